// The text message box, run modally through keys of the fake key-code interface and checked in
// the cells of the screen buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LumoStrings.h"
#include "engine/post/PostScreen.h"
#include "engine/post/PostScreenProtocol.h"
#include "engine/support/HiiString.h"
#include "tests/engine/text/TextScreenFixture.h"
#include "tests/tui/KeyQueue.h"
#include "tui/TuiInputEvent.h"
#include "tui/TuiMessageBox.h"

namespace {

using tui_test::Char;
using tui_test::KeyQueue;
using tui_test::Scan;

constexpr EFI_STRING_ID kTitle = 9;
constexpr EFI_STRING_ID kQuestion = 10;
constexpr EFI_STRING_ID kLong = 11;
constexpr EFI_STRING_ID kTall = 12;
constexpr EFI_STRING_ID kMissing = 40;

std::u16string TallText() {
  std::u16string text;
  for (int i = 0; i < 40; ++i) text += u"line\r\n";
  return text + u"end";
}

class MessageBoxTest : public TextScreenTest {
 protected:
  KeyQueue keys{firmware};
  EFI_HII_HANDLE strings = nullptr;

  void SetUp() override {
    TextScreenTest::SetUp();
    strings = hii.AddStrings({{"en-US",
                               {u"English", u"Lumo", u"", u"", u"Ok", u"Cancel", u"Yes", u"No",
                                u"Test", u"Continue?", std::u16string(60, u'x'), TallText()}}});
    SetEngineHiiHandle(strings);
    firmware.SetVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE_GUID, {'e', 'n', '-', 'U', 'S', 0});
    KeyQueue::waiting.clear();
  }
  void TearDown() override {
    SetEngineHiiHandle(nullptr);
    gPostPhase = POST_PHASE_NOT_STARTED;
    TextScreenTest::TearDown();
  }

  // Runs a box with the queued keys. The box puts back the screen under it when it closes, so
  // the screen it showed at its last key is what the live buffer holds afterwards.
  uint64_t Show(EFI_STRING_ID text, uint8_t type, EFI_STRING_ID title = kTitle) {
    const ENGINE_MESSAGE_RECORD message{.title = title, .hiiHandle = OwnHiiHandle(), .text = text};
    KeyQueue::beforeKey = [] { shown = *ScreenBuffer(); };
    const uint64_t result = ShowMessageBox(&message, type);
    KeyQueue::beforeKey = nullptr;
    *ScreenBuffer() = shown;
    return result;
  }
  static inline SCREEN_BUFFER shown{};
  // The first column of the row whose cell holds `c`, or -1.
  static int Find(uint64_t row, char16_t c) {
    for (uint64_t column = 0; column < TextColumns(); ++column) {
      if (CharAt(column, row) == c) return static_cast<int>(column);
    }
    return -1;
  }
};

TEST_F(MessageBoxTest, YesNoReturnsTheButtonChosenAndEscapeTheSecond) {
  struct Case {
    std::vector<KEY_CODE_RECORD> keys;
    uint64_t result;
  };
  const Case cases[] = {
      {{Char(u'\r')}, 0},
      {{Scan(tui_test::kScanRight), Char(u'\r')}, 1},
      {{Scan(tui_test::kScanRight), Scan(tui_test::kScanLeft), Char(u'\r')}, 0},
      {{Scan(tui_test::kScanEscape)}, 1},
  };
  for (const Case& c : cases) {
    KeyQueue::waiting.assign(c.keys.begin(), c.keys.end());
    // Each key is taken in a turn of its own, as though typed one after another.
    EXPECT_EQ(Show(kQuestion, MESSAGE_BOX_YES_NO) & 0xFF, c.result);
  }
  EXPECT_EQ(DialogInputEvent(), nullptr) << "the loop's own input object is gone";
}

TEST_F(MessageBoxTest, ABoxIsCentredWhiteOnBlueWithTheFirstButtonHighlighted) {
  KeyQueue::waiting = {Scan(tui_test::kScanEscape)};
  Show(kQuestion, MESSAGE_BOX_YES_NO);
  // "Continue?" is 9 wide: the box is 13 by 7 (a text row, a blank row around it, the buttons).
  const uint64_t column = (100 - 13) / 2;
  const uint64_t row = (31 - 7) / 2;
  EXPECT_EQ(CharAt(column, row), u'\x250C');
  EXPECT_EQ(AttributeAt(column + 1, row + 1), 0x1F);
  // The title is centred across the screen, so on the box's top line.
  EXPECT_EQ(RowText(row, (100 - 6) / 2, 6), u" Test ");
  EXPECT_EQ(RowText(row + 2, column + 2, 9), u"Continue?");
  EXPECT_EQ(CharAt(column, row + 4), u'\x251C');
  const int yes = Find(row + 5, u'Y');
  ASSERT_EQ(yes, static_cast<int>(column + 13 / 3 - 2));
  EXPECT_EQ(AttributeAt(yes, row + 5), 0x0F);
  EXPECT_EQ(AttributeAt(Find(row + 5, u'N'), row + 5), 0x1F);
}

TEST_F(MessageBoxTest, WithoutButtonsOnlyEscapeEndsTheBox) {
  KeyQueue::waiting = {Char(u'\r'), Char(u'a'), Scan(tui_test::kScanEscape)};
  EXPECT_EQ(Show(kQuestion, MESSAGE_BOX_NO_BUTTONS) & 0xFF, 1u);
  EXPECT_TRUE(KeyQueue::waiting.empty()) << "Enter and a letter did not end it";
}

TEST_F(MessageBoxTest, ALongTextIsWrappedInABoxOfAtMost45Columns) {
  KeyQueue::waiting = {Char(u'\r')};
  EXPECT_EQ(Show(kLong, MESSAGE_BOX_OK | 1 << kMessageBoxAlignShift) & 0xFF, 0u);
  const uint64_t column = (100 - 45) / 2;
  // 60 characters in 43 columns: two lines, the box 8 rows high.
  const uint64_t row = (31 - 8) / 2;
  EXPECT_EQ(CharAt(column, row), u'\x250C');
  EXPECT_EQ(CharAt(column + 44, row), u'\x2510');
  EXPECT_EQ(RowText(row + 2, column + 1, 43), std::u16string(43, u'x'));
  EXPECT_EQ(RowText(row + 3, column + 1, 18), std::u16string(17, u'x') + u" ") << "left-aligned";
  EXPECT_EQ(RowText(row + 6, column + 22, 2), u"Ok");
}

TEST_F(MessageBoxTest, AMessageTallerThanTheScreenIsCutSoTheButtonsStayOnIt) {
  KeyQueue::waiting = {Char(u'\r')};
  EXPECT_EQ(Show(kTall, MESSAGE_BOX_OK) & 0xFF, 0u);
  const int row = [] {
    for (uint64_t r = 0; r < 31; ++r) {
      if (CharAt(50, r) == u'O' && CharAt(51, r) == u'k') return static_cast<int>(r);
    }
    return -1;
  }();
  EXPECT_GT(row, 0);
  EXPECT_LT(row, 30);
}

TEST_F(MessageBoxTest, ACustomSetWithoutButtonsIsAnOkBox) {
  KeyQueue::waiting = {Char(u'\r')};
  EXPECT_EQ(Show(kQuestion, MESSAGE_BOX_CUSTOM) & 0xFF, 0u);
  EXPECT_GE(Find((31 - 7) / 2 + 5, u'O'), 0);
}

TEST_F(MessageBoxTest, AMessageThatCannotBeReadFailsWithNoResult) {
  const uint64_t result = Show(kMissing, MESSAGE_BOX_OK);
  EXPECT_EQ(result & 0xFF, kNoResult);
  EXPECT_TRUE(EFI_ERROR(result));
  firmware.FailPoolAfter(0);
  EXPECT_EQ(Show(kQuestion, MESSAGE_BOX_OK), EFI_OUT_OF_RESOURCES | kNoResult);
}

TEST_F(MessageBoxTest, InEveryPhaseButBootingTheScreenUnderTheBoxComesBack) {
  // A first box settles what the string lookups keep for later ones.
  KeyQueue::waiting = {Char(u'\r')};
  Show(kQuestion, MESSAGE_BOX_OK);
  for (uint32_t phase : {POST_PHASE_NOT_STARTED, POST_PHASE_HOT_KEY_WAIT, POST_PHASE_FRONT_END}) {
    gPostPhase = phase;
    DrawString(0, 12, std::u16string(100, u'#').c_str(), 0x17);
    SCREEN_BUFFER* before = SaveScreen();
    ASSERT_NE(before, nullptr);
    const size_t pool = firmware.LivePoolAllocations();
    KeyQueue::waiting = {Char(u'\r')};
    const ENGINE_MESSAGE_RECORD message{
        .title = kTitle, .hiiHandle = OwnHiiHandle(), .text = kQuestion};
    ShowMessageBox(&message, MESSAGE_BOX_OK);
    EXPECT_EQ(std::u16string(ScreenBuffer()->Character, kScreenCells),
              std::u16string(before->Character, kScreenCells))
        << phase;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(ScreenBuffer()->Attribute), kScreenCells),
              std::string(reinterpret_cast<char*>(before->Attribute), kScreenCells))
        << phase;
    EXPECT_EQ(firmware.LivePoolAllocations(), pool);
    RestoreScreen(before);
  }
}

TEST_F(MessageBoxTest, AProgressBoxDrawsABlockForEveryStepBegunAndKeepsItsOwnFooter) {
  TUI_OBJECT* object = nullptr;
  ASSERT_EQ(TuiMessageBoxCreate(&object), EFI_SUCCESS);
  std::u16string footer = u"Please wait";
  ASSERT_EQ(TuiMessageBoxSetFooter(object, footer.data()), EFI_SUCCESS);
  footer.assign(footer.size(), u'?');
  // In a box 42 wide 33 is the first number to divide 99, so one block for every 3 % begun.
  const ENGINE_MESSAGE_RECORD message{.title = 0, .hiiHandle = OwnHiiHandle(), .text = kLong};
  forms::SETUP_CONTROL_RECORD record{};
  record.hiiHandle = OwnHiiHandle();
  record.flags = forms::SETUP_CONTROL_ACTIVE;
  record.ifrOpcode = reinterpret_cast<uintptr_t>(&message);
  ASSERT_EQ(object->methods->Init(object, &record), EFI_SUCCESS);
  MethodsOf<TUI_MESSAGE_BOX_METHODS>(object).SetType(AsControl(object), MESSAGE_BOX_PROGRESS);
  TUI_MESSAGE_BOX* box = AsMessageBox(object);
  box->popup.control.width = 42;
  struct Case {
    uint64_t percent;
    size_t blocks;
  };
  for (const Case& c : {Case{37, 13}, Case{0, 0}, Case{1, 1}, Case{100, 40}, Case{250, 40}}) {
    box->percent = c.percent;
    ASSERT_EQ(object->methods->Draw(object), EFI_SUCCESS);
    const TUI_CONTROL& control = box->popup.control;
    const std::u16string bar = RowText(control.row + control.height - 2, control.column + 1, 40);
    EXPECT_EQ(static_cast<size_t>(std::count(bar.begin(), bar.end(), u'\x2588')), c.blocks)
        << c.percent;
    EXPECT_EQ(AttributeAt(control.column + 1, control.row + control.height - 2),
              c.blocks != 0 ? 0x13 : 0x1F);
  }
  const TUI_CONTROL& control = box->popup.control;
  EXPECT_EQ(RowText(control.row + control.height - 3, control.column + 19, 4), u"100%");
  EXPECT_EQ(RowText(control.row + control.height - 1, control.column + 15, 11), u"Please wait");
  object->methods->Destroy(object, 1);
}

}  // namespace
