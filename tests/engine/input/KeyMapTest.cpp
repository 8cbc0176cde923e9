// The default maps from keys and pointer events to action codes, and the colour scheme.
#include "engine/input/KeyMap.h"

#include <gtest/gtest.h>

#include "engine/input/KeyCodeInput.h"
#include "engine/text/TextColourScheme.h"

namespace {

struct KeyCase {
  char16_t character;
  uint16_t scan;
  uint32_t shift;
  uint64_t action;
};

TEST(KeyMap, KeysMapByCharacterScanCodeAndShiftState) {
  constexpr uint32_t valid = 0x80000000;
  const KeyCase cases[] = {
      {u'\r', 0, 0, KEYCODE_ENTER},
      {u'\r', 0, valid, KEYCODE_ENTER},  // valid bit without modifiers matches state 0
      {u'\t', 0, 0, KEYCODE_TAB},
      {u'\t', 0, valid | 0x1, KEYCODE_SHIFT_TAB},  // right Shift
      {u'\t', 0, valid | 0x2, KEYCODE_SHIFT_TAB},  // left Shift
      {u'\t', 0, valid | 0x10, KEYCODE_NONE},      // Alt+Tab
      {u'k', 0, 0, KEYCODE_K},
      {u'K', 0, valid | 0x2, KEYCODE_LETTER},
      {u'm', 0, 0, KEYCODE_M},
      {u'7', 0, 0, KEYCODE_DIGIT},
      {0, 0x04, 0, KEYCODE_LEFT},
      {0, 0x17, 0, KEYCODE_ESCAPE},
      {0, 0x0A, 0, KEYCODE_PAGE_DOWN},
      {0, 0x06, 0, KEYCODE_END},
      {u' ', 0, 0, KEYCODE_SPACE},
      {u'+', 0, 0, KEYCODE_PLUS},
      {u'?', 0, 0, KEYCODE_NONE},
      {0, 0x0B, 0, KEYCODE_NONE},  // F1
  };
  for (const KeyCase& c : cases) {
    KEY_CODE_RECORD key{};
    key.ScanCode = c.scan;
    key.UnicodeChar = c.character;
    key.KeyShiftState = c.shift;
    EXPECT_EQ(MapKeyByTable(&key), c.action) << static_cast<int>(c.character) << " " << c.scan;
  }
}

TEST(KeyMap, PointerEventsMapByKind) {
  const std::pair<uint32_t, uint64_t> cases[] = {
      {1, KEYCODE_ESCAPE},         {2, KEYCODE_POINTER_KIND_2}, {4, KEYCODE_ENTER},
      {6, KEYCODE_POINTER_KIND_6}, {9, KEYCODE_POINTER_KIND_9}, {3, KEYCODE_NONE}};
  for (auto [kind, action] : cases) {
    POINTER_ACTION_RECORD event{.Row = 1, .Column = 2, .ButtonEvent = kind};
    EXPECT_EQ(MapPointerByKind(&event), action) << kind;
  }
  EXPECT_EQ(MapPointerByKind(nullptr), KEYCODE_NONE);
}

TEST(KeyMap, AShiftOrToggleChangeAloneIsNoKey) {
  KEY_CODE_RECORD stateOnly{};
  stateOnly.KeyToggleState = EFI_TOGGLE_STATE_VALID | EFI_KEY_STATE_EXPOSED;
  EXPECT_FALSE(IsKeyPress(stateOnly));
  KEY_CODE_RECORD key = stateOnly;
  key.UnicodeChar = u'a';
  EXPECT_TRUE(IsKeyPress(key));
  KEY_CODE_RECORD escape{};
  escape.ScanCode = 0x17;
  EXPECT_TRUE(IsKeyPress(escape));
}

TEST(TextColourScheme, PairsAreHandedSwapped) {
  std::array<uint8_t, 15> values{};
  ControlColourOutputs outputs{};
  for (size_t i = 0; i < outputs.size(); ++i) outputs[i] = &values[i];
  outputs[4] = nullptr;
  EXPECT_EQ(GetTextColourScheme(outputs), EFI_SUCCESS);
  const std::array<uint8_t, 15> expected = {0x70, 0x08, 0x70, 0x01, 0x00, 0x0F, 0x70, 0x01,
                                            0x70, 0x0F, 0x01, 0x10, 0x0F, 0x0F, 0x10};
  EXPECT_EQ(values, expected);
}

}  // namespace
