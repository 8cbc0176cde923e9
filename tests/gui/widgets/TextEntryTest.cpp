/*
 * Exercises the text store behind an entry field without any widget. It keeps a saved text and a
 * length-limited edit buffer side by side: typing changes the buffer, a successful replace sets
 * the saved text too, and a restore copies the saved text back.
 */
#include "gui/widgets/TextEntry.h"

#include <gtest/gtest.h>

#include <string>

namespace gui::widgets {
namespace {

TEST(TextEntry, TheEditBufferHoldsAtMostTheMaximumAndRestoresTheSavedText) {
  CTextEntry entry;
  entry.SetLimits(1, 4);
  entry.Load(u"abcdef");
  EXPECT_EQ(std::u16string(entry.Edit()), u"abcd");
  EXPECT_EQ(std::u16string(entry.Saved()), u"abcdef");
  EXPECT_FALSE(entry.Append(u'x'));
  EXPECT_TRUE(entry.RemoveLast());
  EXPECT_TRUE(entry.Append(u'x'));
  EXPECT_EQ(std::u16string(entry.EditText()), u"abcx");
  // Five characters against a maximum of 4: the call fails as a whole and does not cut the text,
  // as Load does.
  EXPECT_FALSE(entry.Replace(u"12345"));  // a text longer than the field is never stored
  EXPECT_TRUE(entry.Replace(u"42"));
  EXPECT_EQ(std::u16string(entry.Saved()), u"42");
  entry.Clear();
  EXPECT_FALSE(entry.RemoveLast());
  entry.RestoreSaved();
  EXPECT_EQ(std::u16string(entry.Edit()), u"42");
}

TEST(TextEntry, APasswordShowsOneMaskCharacterPerCharacter) {
  CTextEntry entry;
  entry.SetMaskCharacter(u'#');
  entry.SetLimits(0, 8);
  entry.Load(u"secret");
  EXPECT_EQ(std::u16string(entry.MaskText()), u"######");
  entry.RemoveLast();
  entry.Append(u'!');
  entry.Append(u'?');
  // Six characters, one removed and two added, make seven masks.
  EXPECT_EQ(std::u16string(entry.MaskText()), u"#######");
}

TEST(TextEntry, WithoutAMaximumThereIsNoBufferToType) {
  CTextEntry entry;
  entry.Load(u"0");
  EXPECT_TRUE(entry.HasSaved());
  EXPECT_FALSE(entry.HasBuffer());
  EXPECT_FALSE(entry.Append(u'1'));
  EXPECT_EQ(entry.Length(), 0);
}

}  // namespace
}  // namespace gui::widgets
