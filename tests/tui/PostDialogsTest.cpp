// The engine's own POST dialogs, run through keys of the fake key-code interface and checked in
// the cells of the screen buffer.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/hii/PlatformLanguages.h"
#include "engine/post/PostScreen.h"
#include "engine/support/HiiString.h"
#include "tests/engine/text/TextScreenFixture.h"
#include "tests/tui/KeyQueue.h"
#include "tui/TuiMessageBox.h"
#include "tui/dialogs/PostDialogs.h"

namespace {

using tui_test::Char;
using tui_test::KeyQueue;
using tui_test::Scan;

constexpr EFI_STRING_ID kA = 9;
constexpr EFI_STRING_ID kB = 10;
constexpr EFI_STRING_ID kC = 11;
constexpr uint16_t kScanF1 = 0x0B;

class PostDialogsTest : public TextScreenTest {
 protected:
  KeyQueue keys{firmware};

  void SetUp() override {
    TextScreenTest::SetUp();
    std::vector<std::optional<std::u16string>> texts = {
        u"English", u"Lumo", u"", u"", u"Ok", u"Cancel", u"Yes", u"No", u"A", u"B", u"C"};
    texts.resize(130, u"");
    SetEngineHiiHandle(hii.AddStrings({{"en-US", texts}}));
    firmware.SetVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE_GUID, {'e', 'n', '-', 'U', 'S', 0});
    gPlatformLanguages.clear();
    KeyQueue::waiting.clear();
    gPostPhase = POST_PHASE_HOT_KEY_WAIT;
  }
  void TearDown() override {
    SetEngineHiiHandle(nullptr);
    gPlatformLanguages.clear();
    gPostPhase = POST_PHASE_NOT_STARTED;
    TextScreenTest::TearDown();
  }
  static int FindRow(const std::u16string& text) {
    for (uint64_t row = 0; row < TextRows(); ++row)
      if (std::u16string(&ScreenBuffer()->Character[row * TextColumns()], TextColumns())
              .find(text) != std::u16string::npos)
        return static_cast<int>(row);
    return -1;
  }
  static int FindColumn(uint64_t row, const std::u16string& text) {
    auto line = std::u16string(&ScreenBuffer()->Character[row * TextColumns()], TextColumns());
    size_t at = line.find(text);
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
  }
};

TEST_F(PostDialogsTest, MessageDialogShowsTheCallersTextsAndReportsTheButton) {
  struct Case {
    std::vector<KEY_CODE_RECORD> keys;
    uint8_t result;
  };
  const Case cases[] = {
      {{Char(u'\r')}, 0},
      {{Scan(tui_test::kScanRight), Char(u'\r')}, 1},
      {{Scan(tui_test::kScanEscape)}, 1},
  };
  for (const Case& c : cases) {
    KeyQueue::waiting.assign(c.keys.begin(), c.keys.end());
    uint8_t result = 0x55;
    EXPECT_EQ(RunMessageDialog(u"Test", u"Continue?", MESSAGE_BOX_YES_NO, &result), EFI_SUCCESS);
    EXPECT_EQ(result, c.result);
  }
}

TEST_F(PostDialogsTest, AnAnsweredMessageBoxPutsBackTheScreenUnderIt) {
  DrawString(0, 12, u"Behind the box", 0x07);
  for (auto run : {+[] {
                     uint8_t result = 0;
                     return RunMessageDialog(u"Test", u"Continue?", MESSAGE_BOX_YES_NO, &result);
                   },
                   +[] {
                     uint8_t result = 0;
                     return RunMessageDialogEx(u"Test", u"Continue?", nullptr, 0, MESSAGE_BOX_OK,
                                               nullptr, 0, nullptr, 0, &result, nullptr);
                   }}) {
    KeyQueue::waiting = {Char(u'\r')};
    ASSERT_EQ(run(), EFI_SUCCESS);
    EXPECT_EQ(FindRow(u"Behind the box"), 12);
    EXPECT_EQ(FindRow(u"Continue?"), -1);
  }
}

TEST_F(PostDialogsTest, ExtendedBoxChecksItsArgumentsBeforeShowingAnything) {
  const uint16_t five[] = {56, 57, 58, 59, 56};
  uint8_t result = 0;
  EXPECT_EQ(RunMessageDialogEx(u"T", u"X", nullptr, 0, MESSAGE_BOX_CUSTOM, five, 5, nullptr, 0,
                               &result, nullptr),
            EFI_UNSUPPORTED);
  EXPECT_EQ(RunMessageDialogEx(u"T", u"X", nullptr, 0, MESSAGE_BOX_CUSTOM, nullptr, 0, nullptr, 0,
                               &result, nullptr),
            EFI_INVALID_PARAMETER);
  EXPECT_EQ(
      RunMessageDialogEx(nullptr, u"X", nullptr, 0, 1, nullptr, 0, nullptr, 0, &result, nullptr),
      EFI_INVALID_PARAMETER);
  EXPECT_EQ(RunMessageDialogEx(u"T", u"X", nullptr, 0, 1, nullptr, 0, nullptr, 2, &result, nullptr),
            EFI_INVALID_PARAMETER);
}

TEST_F(PostDialogsTest, ExtendedBoxEndsAtAnyKeyOrOnlyAtListedKeys) {
  KeyQueue::waiting = {Char(u'x')};
  uint8_t result = 0x55;
  EXPECT_EQ(RunMessageDialogEx(u"T", u"Text", nullptr, 0, MESSAGE_BOX_NO_BUTTONS, nullptr, 0,
                               nullptr, 0, &result, nullptr),
            EFI_SUCCESS);
  EXPECT_EQ(result, 0x55) << "a box without buttons reports no result";

  const POST_DIALOG_KEY list[] = {{kScanF1, 0, 0}, {tui_test::kScanEscape, 0, 0}};
  KeyQueue::waiting = {Char(u'x'), Char(u'\r'), Scan(kScanF1)};
  POST_DIALOG_KEY key{};
  EXPECT_EQ(RunMessageDialogEx(u"T", u"Text", nullptr, 0, MESSAGE_BOX_NO_BUTTONS, nullptr, 0, list,
                               2, &result, &key),
            EFI_SUCCESS);
  EXPECT_TRUE(KeyQueue::waiting.empty());
  EXPECT_EQ(key.scanCode, kScanF1);
}

TEST_F(PostDialogsTest, ProgressBoxDrawsItsPercentAndKeepsItsOwnFooter) {
  void* handle = nullptr;
  const std::u16string text(38, u'x');
  std::u16string footer = u"Footer";
  ASSERT_EQ(
      RunProgressDialog(PROGRESS_OPEN, u"Copy", text.c_str(), footer.c_str(), 0, &handle, nullptr),
      EFI_SUCCESS);
  ASSERT_NE(handle, nullptr);
  footer.assign(u"------");  // the caller's buffer is its own again
  ASSERT_EQ(RunProgressDialog(PROGRESS_UPDATE, nullptr, nullptr, nullptr, 37, &handle, nullptr),
            EFI_SUCCESS);
  const int percentRow = FindRow(u"37%");
  ASSERT_GT(percentRow, 0);
  const int column = FindColumn(percentRow + 1, u"\x2588");
  ASSERT_GT(column, 0);
  EXPECT_EQ(FindColumn(percentRow + 1, std::u16string(13, u'\x2588')), column);
  EXPECT_EQ(FindColumn(percentRow + 1, std::u16string(14, u'\x2588')), -1) << "13 blocks";
  EXPECT_EQ(AttributeAt(column, percentRow + 1), 0x13) << "cyan on the box's blue";
  EXPECT_EQ(FindRow(u"Footer"), percentRow + 2);

  ASSERT_EQ(RunProgressDialog(PROGRESS_UPDATE, nullptr, nullptr, nullptr, 100, &handle, nullptr),
            EFI_SUCCESS);
  EXPECT_EQ(FindColumn(percentRow + 1, std::u16string(40, u'\x2588')), column) << "full at 100";
  EXPECT_EQ(RunProgressDialog(PROGRESS_CLOSE, nullptr, nullptr, nullptr, 0, &handle, nullptr),
            EFI_SUCCESS);
  EXPECT_EQ(handle, nullptr);
  for (uint8_t action : {PROGRESS_UPDATE, PROGRESS_CLOSE, PROGRESS_OPEN})
    EXPECT_EQ(RunProgressDialog(action, u"T", u"X", nullptr, 0, nullptr, nullptr), EFI_UNSUPPORTED);
}

POST_SELECTION_ITEM Item(EFI_STRING_ID label, uint8_t kind = POST_SELECTION_SELECTABLE) {
  POST_SELECTION_ITEM item{};
  item.labelId = label;
  item.kind = kind;
  return item;
}

TEST_F(PostDialogsTest, SelectionStepsOverSeparatorAndGreyEntriesAndReportsTheCallersIndex) {
  std::vector<POST_SELECTION_ITEM> items = {Item(kA), Item(kSelectionSeparator),
                                            Item(kB, POST_SELECTION_SHOWN_ONLY), Item(kC)};
  uint16_t selection = 0;
  // Down from A lands on C; Down again wraps to A; Up wraps back to C.
  KeyQueue::waiting = {Scan(tui_test::kScanDown), Scan(tui_test::kScanDown),
                       Scan(tui_test::kScanUp), Char(u'\r')};
  EXPECT_EQ(RunSelectionDialog(nullptr, 0, 0, items.data(), 4, &selection), EFI_SUCCESS);
  EXPECT_EQ(selection, 3);

  KeyQueue::waiting = {Scan(tui_test::kScanEscape)};
  EXPECT_EQ(RunSelectionDialog(nullptr, 0, 0, items.data(), 4, &selection), EFI_ABORTED);
}

TEST_F(PostDialogsTest, SelectionShowsGreyEntriesGreyWhileTheBoxIsOpen) {
  std::vector<POST_SELECTION_ITEM> items = {Item(kA), Item(kB, POST_SELECTION_SHOWN_ONLY)};
  uint16_t selection = 0;
  struct Peek {
    static void EFIAPI Look(void* seen, void*, uint16_t*) {
      const int row = PostDialogsTest::FindRow(u"B");
      *static_cast<int*>(seen) =
          row < 0 ? -1 : AttributeAt(FindColumn(row, u"B"), static_cast<uint64_t>(row));
    }
  };
  int seen = -2;
  items[0].callback = Peek::Look;
  items[0].callbackContext = &seen;
  KeyQueue::waiting = {Char(u'\r'), Scan(tui_test::kScanEscape)};
  EXPECT_EQ(RunSelectionDialog(nullptr, 0, 0, items.data(), 2, &selection), EFI_ABORTED);
  EXPECT_EQ(seen & 0x0F, 0x07) << "grey on the box's background";
}

TEST_F(PostDialogsTest, SelectionOfTwoEntriesWithOneLabelReportsTheOneChosen) {
  std::vector<POST_SELECTION_ITEM> items = {Item(kA), Item(kA)};
  uint16_t selection = 0;
  KeyQueue::waiting = {Scan(tui_test::kScanDown), Char(u'\r')};
  EXPECT_EQ(RunSelectionDialog(nullptr, 0, 0, items.data(), 2, &selection), EFI_SUCCESS);
  EXPECT_EQ(selection, 1);
}

TEST_F(PostDialogsTest, SelectionStartsOnASelectableEntryAndNeedsAShownOne) {
  std::vector<POST_SELECTION_ITEM> items = {Item(kSelectionSeparator), Item(kA), Item(kB)};
  uint16_t selection = 40;  // past the count
  KeyQueue::waiting = {Char(u'\r')};
  EXPECT_EQ(RunSelectionDialog(nullptr, 0, 0, items.data(), 3, &selection), EFI_SUCCESS);
  EXPECT_EQ(selection, 1);

  std::vector<POST_SELECTION_ITEM> hidden = {Item(kA, POST_SELECTION_HOT_KEY_CHOICE),
                                             Item(kSelectionNeverShown)};
  EXPECT_EQ(RunSelectionDialog(nullptr, 0, 0, hidden.data(), 2, &selection), EFI_UNSUPPORTED);
  EXPECT_EQ(hidden[1].kind, POST_SELECTION_HOT_KEY_CHOICE);
}

TEST_F(PostDialogsTest, ClosingHotKeysEndTheBoxAndTakeOverEscape) {
  std::vector<POST_SELECTION_ITEM> items = {Item(kA), Item(kB, POST_SELECTION_HOT_KEY_CLOSES)};
  items[1].hotKeyScanCode = kScanF1;
  uint16_t selection = 0;
  // Esc alone does not end the box while a closing hot key exists.
  KeyQueue::waiting = {Scan(tui_test::kScanEscape), Scan(kScanF1)};
  EXPECT_EQ(RunSelectionDialog(nullptr, 0, 0, items.data(), 2, &selection), EFI_ABORTED);
  EXPECT_TRUE(KeyQueue::waiting.empty());
}

TEST_F(PostDialogsTest, AHotKeyChoiceIsReportedWithoutBeingShown) {
  std::vector<POST_SELECTION_ITEM> items = {Item(kA), Item(kB, POST_SELECTION_HOT_KEY_CHOICE),
                                            Item(kC)};
  items[1].hotKeyCharacter = u'b';
  uint16_t selection = 0;
  KeyQueue::waiting = {Char(u'b')};
  EXPECT_EQ(RunSelectionDialog(nullptr, 0, 0, items.data(), 3, &selection), EFI_SUCCESS);
  EXPECT_EQ(selection, 1);
}

}  // namespace

namespace {

constexpr uint64_t kSecond = 10'000'000;

TEST_F(PostDialogsTest, InfoBoxStaysUntilItsTimerAndANewerBoxOutlivesAnOlderTimer) {
  EFI_EVENT closer = nullptr;
  ASSERT_EQ(RunInfoDialog(u"Note", u"Copying", 3, &closer), EFI_SUCCESS);
  ASSERT_NE(closer, nullptr);
  EXPECT_GE(FindRow(u"Copying"), 0);
  firmware.AdvanceTime(2 * kSecond);
  EXPECT_GE(FindRow(u"Copying"), 0) << "still there after 2 s";
  // A second box replaces the first; the first box's timer must leave it alone.
  ASSERT_EQ(RunInfoDialog(u"Note", u"Second", 5, &closer), EFI_SUCCESS);
  firmware.AdvanceTime(2 * kSecond);
  EXPECT_GE(FindRow(u"Second"), 0);
  firmware.AdvanceTime(4 * kSecond);
  EXPECT_EQ(FindRow(u"Second"), -1) << "gone once its own time is up";
}

POST_INPUT_FIELD Field(char16_t* buffer, uint8_t length, uint8_t filter, uint8_t masked) {
  POST_INPUT_FIELD field{};
  field.promptId = kA;
  field.maximumLength = length;
  field.filter = filter;
  field.masked = masked;
  field.buffer = buffer;
  return field;
}

TEST_F(PostDialogsTest, InputBoxMasksCutsAndFiltersWhatIsTyped) {
  char16_t password[5] = u"";
  POST_INPUT_FIELD masked = Field(password, 4, 0, 1);
  struct Peek {
    static uint8_t EFIAPI Never(uint16_t, char16_t, const char16_t*) { return 0; }
  };
  // 12345 into four characters keeps 1234; Backspace drops the 4.
  KeyQueue::waiting = {Char(u'1'), Char(u'2'), Char(u'3'), Char(u'4'), Char(u'5')};
  KeyQueue::waiting.push_back(Char(u'\b'));
  KeyQueue::waiting.push_back(Char(u'\r'));
  ASSERT_EQ(RunInputDialog(EngineHiiHandle(), kB, &masked, 1, nullptr), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(password), u"123");

  char16_t digits[9] = u"";
  POST_INPUT_FIELD numbers = Field(digits, 8, POST_INPUT_DIGITS, 0);
  KeyQueue::waiting = {Char(u'1'), Char(u'a'), Char(u'2'), Char(u'3'), Char(u'\r')};
  ASSERT_EQ(RunInputDialog(EngineHiiHandle(), kB, &numbers, 1, nullptr), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(digits), u"123");

  char16_t refused[9] = u"";
  POST_INPUT_FIELD byFunction = Field(refused, 8, POST_INPUT_BY_FUNCTION, 0);
  KeyQueue::waiting = {Char(u'x'), Char(u'\r')};
  ASSERT_EQ(RunInputDialog(EngineHiiHandle(), kB, &byFunction, 1, Peek::Never), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(refused), u"");
}

TEST_F(PostDialogsTest, InputBoxShowsStarsWhileTyping) {
  char16_t password[5] = u"";
  POST_INPUT_FIELD masked = Field(password, 4, 0, 1);
  static bool seen = false;
  struct Peek {
    // Asked before each character: by the third, the first two show as stars.
    static uint8_t EFIAPI Look(uint16_t, char16_t ch, const char16_t* text) {
      if (ch == u'3')
        seen = PostDialogsTest::FindRow(u"[**  ]") >= 0 && std::u16string(text) == u"12";
      return 1;
    }
  };
  masked.filter = POST_INPUT_BY_FUNCTION;
  KeyQueue::waiting = {Char(u'1'), Char(u'2'), Char(u'3'), Char(u'\r')};
  ASSERT_EQ(RunInputDialog(EngineHiiHandle(), kB, &masked, 1, Peek::Look), EFI_SUCCESS);
  EXPECT_TRUE(seen);
  EXPECT_EQ(FindRow(u"**"), -1) << "the screen under the box is back";
}

TEST_F(PostDialogsTest, InputBoxMovesBetweenFieldsAndEscLeavesEveryBuffer) {
  char16_t first[5] = u"ab";
  char16_t second[5] = u"cd";
  POST_INPUT_FIELD fields[] = {Field(first, 4, 0, 0), Field(second, 4, 0, 0)};
  // Enter on the first field goes to the second; Up goes back; End to the last; Enter ends.
  KeyQueue::waiting = {Char(u'1'), Char(u'\r'),
                       Char(u'2'), Scan(tui_test::kScanUp),
                       Char(u'3'), Scan(tui_test::kScanDown),
                       Char(u'\r')};
  ASSERT_EQ(RunInputDialog(EngineHiiHandle(), kB, fields, 2, nullptr), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(first), u"ab13");
  EXPECT_EQ(std::u16string(second), u"cd2");

  KeyQueue::waiting = {Char(u'x'), Char(u'\r'), Char(u'y'), Scan(tui_test::kScanEscape)};
  EXPECT_EQ(RunInputDialog(EngineHiiHandle(), kB, fields, 2, nullptr), EFI_ABORTED);
  EXPECT_EQ(std::u16string(first), u"ab13");
  EXPECT_EQ(std::u16string(second), u"cd2");
}

TEST_F(PostDialogsTest, InputBoxRefusesWhatItCannotShow) {
  char16_t buffer[5] = u"";
  POST_INPUT_FIELD empty = Field(nullptr, 4, 0, 0);
  POST_INPUT_FIELD noRoom = Field(buffer, 0, 0, 0);
  POST_INPUT_FIELD tooWide = Field(buffer, 200, 0, 0);
  EXPECT_EQ(RunInputDialog(nullptr, kB, &empty, 1, nullptr), EFI_UNSUPPORTED);
  EXPECT_EQ(RunInputDialog(EngineHiiHandle(), kB, &empty, 1, nullptr), EFI_INVALID_PARAMETER);
  EXPECT_EQ(RunInputDialog(EngineHiiHandle(), kB, &noRoom, 1, nullptr), EFI_INVALID_PARAMETER);
  EXPECT_EQ(RunInputDialog(EngineHiiHandle(), kB, &tooWide, 1, nullptr), EFI_UNSUPPORTED);
}

}  // namespace
