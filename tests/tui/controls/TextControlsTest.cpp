// The controls of the question kinds a text frame offers over a small form set: the password
// change dialogue, the string's length check, the one-of's list, the ordered list's popup and
// the reset button.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "LumoStrings.h"
#include "engine/security/HddSecurity.h"
#include "engine/support/HiiString.h"
#include "forms/cache/VariableCache.h"
#include "forms/callbacks/ControlRefresh.h"
#include "forms/ifr/OpcodeFields.h"
#include "forms/parse/FormSetParser.h"
#include "forms/records/FormTableBuilder.h"
#include "forms/records/FormTables.h"
#include "forms/save/SaveState.h"
#include "platform/uefi/DevicePath.h"
#include "screens/glue/HddPasswordItems.h"
#include "tests/engine/text/TextScreenFixture.h"
#include "tests/firmware/FakeSecurityDrive.h"
#include "tests/forms/records/FormTablesFixture.h"
#include "tests/tui/KeyQueue.h"
#include "tui/TuiEditPopup.h"
#include "tui/TuiInputEvent.h"
#include "tui/TuiMessageBox.h"
#include "tui/controls/TuiOrderedList.h"
#include "tui/controls/TuiTextQuestions.h"
#include "tui/frames/TextFrameFill.h"
#include "tui/frames/TuiClickArea.h"
#include "tui/frames/TuiFrame.h"
#include "tui/frames/TuiScreen.h"

namespace {

using Bytes = std::vector<uint8_t>;
using forms::SETUP_CONTROL_KIND;
using tui_test::Char;
using tui_test::KeyQueue;
using tui_test::Scan;

constexpr EFI_GUID kStoreVendor = {
    0x6E8F0A2C, 0x3D4E, 0x4F50, {0x9A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 0x6A, 0x7B}};
constexpr TEXT_FRAME_LAYOUT kListLayout = {
    FRAME_KIND_CONTROLS, 1, 0, {}, 64, 26, 3, 1, 0x01, 0x70, {}};
// The fixture's controls, in page order.
enum { kLogo, kOrder, kPassword, kTag, kFloor, kDefaults, kApply };
const KEY_CODE_RECORD kEnter = Char(u'\r');

class TextControlsTest : public TextScreenTest {
 protected:
  KeyQueue keys{firmware};
  forms::FormTableBuilder builder;
  forms::FormTableSet tables;
  forms::HII_HANDLE_RECORD records[1];
  TUI_FRAME* frame = nullptr;

  void SetUp() override {
    TextScreenTest::SetUp();
    KeyQueue::waiting.clear();
    std::vector<std::optional<std::u16string>> texts(strings::STR_TEXT_CLEAR_OLD_PASSWORD + 1,
                                                     u"text");
    texts[strings::STR_OPTION_ENABLED - 1] = u"Enabled";
    SetEngineHiiHandle(hii.AddStrings({{"en-US", texts}}));
    firmware.SetVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE_GUID, {'e', 'n', '-', 'U', 'S', 0});
    firmware.SetVariable(u"Controls", kStoreVendor, Bytes(64, 0));
    std::ifstream in(TEXT_CONTROLS_PACKAGE, std::ios::binary);
    Bytes list{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GT(list.size(), 24u);
    EFI_HII_HANDLE handle = hii.Add(list);
    const size_t length = list[20] | list[21] << 8 | list[22] << 16;
    records[0].formsPackage = platform::MakePoolArray<uint8_t>(length);
    std::memcpy(records[0].formsPackage.get(), list.data() + 20, length);
    records[0].hiiHandle = handle;
    forms::gHandleRecords = records;
    // Drivers' stores come after the fixed indexes, as behind the board's setup data.
    uint32_t index = 0;
    auto padding = forms::test::Variable(u"");
    padding.flags = forms::SETUP_STORE_READ_ONLY | forms::SETUP_STORE_CACHE_ONLY;
    for (int i = 0; i < 30; ++i) builder.AppendVariable(padding, index);
    builder.AppendPage(forms::test::Page(0, 0), {}, index);
    forms::FormSetParseContext context(builder);
    ASSERT_EQ(forms::ParseFormSet(context, handle, {records[0].formsPackage.get(), length}),
              EFI_SUCCESS);
    ASSERT_EQ(builder.Publish(tables), EFI_SUCCESS);
    forms::gPageList = tables.pages.table;
    forms::gControlData = tables.controls;
    forms::gVariableList = tables.variables.table;
    forms::gFormSetList = tables.formSets.table;
    ASSERT_EQ(forms::LoadVariableCache(nullptr), EFI_SUCCESS);
    TUI_OBJECT* object = nullptr;
    ASSERT_EQ(TuiFrameCreate(&object), EFI_SUCCESS);
    frame = AsFrame(object);
    frame->pageId = 1;
    object->methods->Init(object, const_cast<TEXT_FRAME_LAYOUT*>(&kListLayout));
    const forms::SETUP_PAGE_RECORD* page = forms::GetPage(1);
    ASSERT_NE(page, nullptr);
    for (uint32_t i = 0; i < page->controlCount; ++i) {
      ASSERT_EQ(
          TUI_FRAME_METHODS_TABLE.AddControl(frame, forms::GetControl(page->controlOffsets[i])),
          EFI_SUCCESS);
    }
  }
  void TearDown() override {
    frame->object.methods->Destroy(&frame->object, 1);
    for (auto* cache : {&forms::gVariableSnapshot, &forms::gVariableCache,
                        &forms::gStdDefaultsCache, &forms::gMfgDefaultsCache})
      cache->Get().Release();
    forms::gHandleRecords = {};
    forms::gPageList = {};
    forms::gControlData = {};
    forms::gVariableList = {};
    forms::gFormSetList = {};
    forms::gResetNeeded.Get() = false;
    ResetHddSecurity();
    SetEngineHiiHandle(nullptr);
    TextScreenTest::TearDown();
  }

  TUI_CONTROL* Control(int which) { return frame->controls[which]; }
  Bytes Stored(int which, UINTN width) {
    const forms::SETUP_CONTROL_RECORD& record = Control(which)->control;
    Bytes bytes(width, 0xEE);
    forms::GetVariableValue(record.variableIndex, forms::ifr::GetVariableOffset(record), width,
                            bytes.data(), false);
    return bytes;
  }
  std::u16string StoredText(int which) {
    const Bytes bytes = Stored(which, 16);
    std::u16string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      const char16_t c = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
      if (c == 0) break;
      text += c;
    }
    return text;
  }
  // Selects the control and hands it one key, with the keys its dialogs will read queued.
  EFI_STATUS Press(int which, KEY_CODE_RECORD key, std::vector<KEY_CODE_RECORD> then = {}) {
    EXPECT_TRUE(SelectControl(frame, which));
    KeyQueue::waiting.assign(then.begin(), then.end());
    TUI_INPUT_EVENT event{};
    event.methods = &TUI_INPUT_EVENT_METHODS_TABLE;
    event.actionType = INPUT_ACTION_KEY;
    event.action.key = key;
    const EFI_STATUS status = frame->object.methods->HandleInput(&frame->object, &event);
    EXPECT_TRUE(KeyQueue::waiting.empty()) << "keys left unread";
    return status;
  }
  static std::vector<KEY_CODE_RECORD> Typed(std::u16string_view text, bool enter = true) {
    std::vector<KEY_CODE_RECORD> out;
    for (char16_t c : text) out.push_back(Char(c));
    if (enter) out.push_back(kEnter);
    return out;
  }
  static std::vector<KEY_CODE_RECORD> Join(
      std::initializer_list<std::vector<KEY_CODE_RECORD>> parts) {
    std::vector<KEY_CODE_RECORD> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
  }
  // The boxes shown, by their text's id, in the order shown.
  size_t Messages(EFI_STRING_ID text) const {
    const std::string line = "text message box: " + Hex(text);
    size_t count = 0;
    for (size_t at = firmware.trace().find(line); at != std::string::npos;
         at = firmware.trace().find(line, at + 1))
      ++count;
    return count;
  }
  static std::string Hex(uint64_t value) {
    char text[20];
    std::snprintf(text, sizeof(text), "%llX", static_cast<unsigned long long>(value));
    return text;
  }
};

TEST_F(TextControlsTest, APasswordIsSetChangedAndClearedThroughItsDialogue) {
  // None yet: new, confirmation, stored as typed (not the engine's own password variable).
  Press(kPassword, kEnter, Join({Typed(u"abc"), Typed(u"abc")}));
  EXPECT_EQ(StoredText(kPassword), u"abc");

  // A wrong current password is refused and nothing more is asked.
  Press(kPassword, kEnter, Join({Typed(u"xyz"), {kEnter}}));
  EXPECT_EQ(Messages(strings::STR_PASSWORD_INVALID), 1u);
  EXPECT_EQ(StoredText(kPassword), u"abc");

  // Too short is refused before any confirmation.
  Press(kPassword, kEnter, Join({Typed(u"abc"), Typed(u"ab"), {kEnter}}));
  EXPECT_EQ(Messages(strings::STR_TEXT_INVALID_INPUT_RANGE), 1u);

  // A confirmation that differs changes nothing.
  Press(kPassword, kEnter, Join({Typed(u"abc"), Typed(u"abcd"), Typed(u"abce"), {kEnter}}));
  EXPECT_EQ(Messages(strings::STR_PASSWORD_INVALID), 2u);
  EXPECT_EQ(StoredText(kPassword), u"abc");

  // Changed.
  Press(kPassword, kEnter, Join({Typed(u"abc"), Typed(u"secret"), Typed(u"secret")}));
  EXPECT_EQ(StoredText(kPassword), u"secret");

  // Empty, then No asks again; Esc there ends the change.
  Press(kPassword, kEnter,
        Join({Typed(u"secret"),
              Typed(u""),
              {Scan(tui_test::kScanRight), kEnter},
              {Scan(tui_test::kScanEscape)}}));
  EXPECT_EQ(Messages(strings::STR_TEXT_CLEAR_OLD_PASSWORD), 1u);
  EXPECT_EQ(StoredText(kPassword), u"secret");

  // Empty, then Yes clears it: the whole field is zeros, not only the first character.
  Press(kPassword, kEnter, Join({Typed(u"secret"), Typed(u""), {kEnter}}));
  EXPECT_EQ(Stored(kPassword, 16), Bytes(16, 0));
}

TEST_F(TextControlsTest, AShortPasswordBoxKeepsItsTitleAboveTheMaskedEntry) {
  TUI_OBJECT* popup = nullptr;
  ASSERT_EQ(TuiEditPopupCreate(&popup), EFI_SUCCESS);
  const auto& methods = MethodsOf<TUI_EDIT_POPUP_METHODS>(popup);
  methods.SetType(AsControl(popup), EDIT_POPUP_MASKED);
  methods.SetText(AsControl(popup), u"ab");
  forms::SETUP_CONTROL_RECORD record = Control(kPassword)->control;
  ASSERT_EQ(popup->methods->Init(popup, &record), EFI_SUCCESS);
  ASSERT_EQ(popup->methods->Draw(popup), EFI_SUCCESS);
  const TUI_CONTROL& box = *AsControl(popup);
  ASSERT_EQ(box.height, 3) << "frame, one entry row, frame";
  const std::u16string top = RowText(box.row, box.column, box.width);
  EXPECT_NE(top.find(u"Password"), std::u16string::npos) << std::string(top.begin(), top.end());
  EXPECT_EQ(RowText(box.row + 1, box.column + 1, 3), u"** ");
  popup->methods->Destroy(popup, 1);
}

TEST_F(TextControlsTest, ADrivesPasswordNeedsTheCurrentOneAndGoesToTheDrive) {
  fake::FakeSecurityDrive drive;
  drive.InstallOn(firmware);
  ASSERT_EQ(EnumerateHddSecurityDevices(), 1);
  // The security page of that drive: security enabled, a user password set.
  Bytes page(kHddSecurityVariableSize, 0);
  page[4] = 1;
  page[12] = 1;
  ASSERT_TRUE(forms::AssignCacheEntry(*forms::gVariableCache->entry(forms::kHddSecurityVariable),
                                      page.data(), page.size()));
  Control(kPassword)->control.variableIndex = forms::kHddSecurityVariable;

  // A wrong current password tries the drive, is refused, and nothing is set.
  Press(kPassword, kEnter, Join({Typed(u"xyz"), {kEnter}}));
  EXPECT_EQ(drive.unlocks, std::vector<std::string>{"XYZ"});
  EXPECT_EQ(Messages(strings::STR_PASSWORD_INVALID), 1u);
  EXPECT_TRUE(drive.sets.empty());

  // The right one; the new password reaches the drive, upper-cased, and not the cache.
  Press(kPassword, kEnter, Join({Typed(u"abc"), Typed(u"new1"), Typed(u"new1")}));
  // The question's field is the drive's master password.
  EXPECT_EQ(drive.sets, std::vector<std::string>{"1:NEW1"});
}

TEST_F(TextControlsTest, AnEmptyNewPasswordWithoutAnOldOneIsRefused) {
  Press(kPassword, kEnter, Join({Typed(u""), {kEnter}}));
  EXPECT_EQ(Messages(strings::STR_PASSWORD_INVALID), 1u);
  EXPECT_EQ(Messages(strings::STR_TEXT_CLEAR_OLD_PASSWORD), 0u);
}

TEST_F(TextControlsTest, AStringOutsideItsLengthsIsRefusedAndTheOldValueKept) {
  Press(kTag, kEnter, Typed(u"lab4"));
  EXPECT_EQ(StoredText(kTag), u"lab4");
  // One character (minimum 2): backspace four times, type one.
  std::vector<KEY_CODE_RECORD> shorter(4, Char(u'\b'));
  shorter.push_back(Char(u'x'));
  shorter.push_back(kEnter);
  shorter.push_back(kEnter);  // the message
  Press(kTag, kEnter, shorter);
  EXPECT_EQ(Messages(strings::STR_TEXT_INVALID_INPUT_RANGE), 1u);
  EXPECT_EQ(StoredText(kTag), u"lab4");
  // Esc keeps it too.
  Press(kTag, kEnter, Join({Typed(u"zz", false), {Scan(tui_test::kScanEscape)}}));
  EXPECT_EQ(StoredText(kTag), u"lab4");
}

TEST_F(TextControlsTest, TheOneOfListStoresTheChosenOptionAndEscapeNothing) {
  Press(kLogo, kEnter);
  ASSERT_EQ(Control(kLogo)->state, 1) << "the list is open";
  Press(kLogo, Scan(tui_test::kScanDown));
  Press(kLogo, Scan(tui_test::kScanEscape));
  EXPECT_EQ(Control(kLogo)->state, 0);
  EXPECT_EQ(Stored(kLogo, 4), (Bytes{0, 0, 0, 0})) << "Esc stores nothing";
  Press(kLogo, kEnter);
  Press(kLogo, Scan(tui_test::kScanDown));
  Press(kLogo, Scan(tui_test::kScanDown));
  Press(kLogo, kEnter);
  EXPECT_EQ(Stored(kLogo, 4), (Bytes{2, 0, 0, 0}));
  // A later list closed with Esc does not store what it highlights.
  Press(kLogo, kEnter);
  Press(kLogo, Scan(tui_test::kScanUp));
  Press(kLogo, Scan(tui_test::kScanEscape));
  EXPECT_EQ(Stored(kLogo, 4), (Bytes{2, 0, 0, 0}));
}

TEST_F(TextControlsTest, TheOrderedListReordersInItsPopupAndStoresOnClose) {
  auto* list = reinterpret_cast<TUI_OPTION_SELECTOR*>(Control(kOrder));
  Press(kOrder, kEnter);
  ASSERT_NE(list->listPopup, nullptr);
  Press(kOrder, Char(u'+'));
  EXPECT_EQ(list->selected, 0) << "the first entry cannot move up";
  Press(kOrder, Scan(tui_test::kScanDown));
  Press(kOrder, Char(u'-'));  // B below C
  Press(kOrder, Scan(tui_test::kScanEscape));
  EXPECT_EQ(list->listPopup, nullptr);
  EXPECT_EQ(Stored(kOrder, 4), (Bytes{1, 3, 2, 0})) << "Esc stores the new order";
  // Drawn in the stored order.
  ASSERT_EQ(frame->object.methods->Draw(&frame->object), EFI_SUCCESS);
  EXPECT_EQ(list->options[1].value, 3u);
}

TEST_F(TextControlsTest, TheResetButtonLoadsItsPageDefaultsAndTheActionAsksForAReset) {
  uint8_t floor = 55;
  const forms::SETUP_CONTROL_RECORD& record = Control(kFloor)->control;
  ASSERT_EQ(forms::SetVariableValue(record.variableIndex, forms::ifr::GetVariableOffset(record), 1,
                                    &floor),
            EFI_SUCCESS);
  EXPECT_EQ(Press(kDefaults, kEnter), EFI_SUCCESS);
  EXPECT_EQ(Stored(kFloor, 1), Bytes{20});
  EXPECT_EQ(Stored(kLogo, 4), (Bytes{2, 0, 0, 0}));
  EXPECT_FALSE(forms::gResetNeeded.Get());
  EXPECT_EQ(Press(kApply, kEnter), EFI_SUCCESS);
  EXPECT_TRUE(forms::gResetNeeded.Get());
}

// The key help's lines and the control area answer clicks with the whole-setup commands: save
// and exit, and leaving without saving, each asked first.
TEST_F(TextControlsTest, ClicksOnTheKeyHelpAndTheControlAreaSaveOrLeave) {
  TUI_SCREEN screen{};
  ASSERT_EQ(TuiInputEventCreate(&screen.inputEvent), EFI_SUCCESS);
  screen.currentPage = 1;
  TextScreen() = &screen;
  TUI_OBJECT* keyHelp = nullptr;
  ASSERT_EQ(TuiClickAreaCreate(&keyHelp), EFI_SUCCESS);
  keyHelp->methods->Init(keyHelp, const_cast<TUI_CLICK_AREA_ROW*>(&TextClickAreaTable()[2]));
  const auto click = [&](uint32_t row, uint32_t button, std::vector<KEY_CODE_RECORD> answer) {
    KeyQueue::waiting.assign(answer.begin(), answer.end());
    screen.inputEvent->action.pointer = {row, 70, button};
    screen.exitRequested = 0xFF;
  };
  constexpr uint32_t kEnterButton = 4;
  constexpr uint32_t kSaveExitLine = 16 + 7;
  const Bytes before = firmware.GetVariable(u"Controls", kStoreVendor)->data;
  uint8_t floor = 55;
  const forms::SETUP_CONTROL_RECORD& record = Control(kFloor)->control;
  ASSERT_EQ(forms::SetVariableValue(record.variableIndex, forms::ifr::GetVariableOffset(record), 1,
                                    &floor),
            EFI_SUCCESS);

  click(kSaveExitLine, kEnterButton, {Scan(tui_test::kScanRight), kEnter});
  OnKeyHelpClicked(&screen, keyHelp, nullptr);
  EXPECT_EQ(screen.exitRequested, 0) << "declined: setup goes on";
  EXPECT_EQ(firmware.GetVariable(u"Controls", kStoreVendor)->data, before);

  click(kSaveExitLine, kEnterButton, {kEnter});
  OnKeyHelpClicked(&screen, keyHelp, nullptr);
  EXPECT_EQ(screen.exitRequested, 1);
  EXPECT_TRUE(forms::gValuesSavedInSetup.Get());
  EXPECT_NE(firmware.GetVariable(u"Controls", kStoreVendor)->data, before);
  EXPECT_EQ(Messages(strings::STR_SAVE_AND_EXIT_PROMPT), 2u);

  // Only a click of button event 1 in the control area asks to leave.
  click(10, kEnterButton, {});
  OnControlAreaClicked(&screen, nullptr, nullptr);
  EXPECT_EQ(screen.exitRequested, 0xFF);
  floor = 66;
  forms::SetVariableValue(record.variableIndex, forms::ifr::GetVariableOffset(record), 1, &floor);
  click(10, 1, {kEnter});
  OnControlAreaClicked(&screen, nullptr, nullptr);
  EXPECT_EQ(screen.exitRequested, 1);
  EXPECT_EQ(Stored(kFloor, 1), Bytes{55}) << "the edit is dropped";
  EXPECT_TRUE(KeyQueue::waiting.empty());

  keyHelp->methods->Destroy(keyHelp, 1);
  screen.inputEvent->methods->Destroy(screen.inputEvent, 1);
  TextScreen() = nullptr;
  forms::gValuesSavedInSetup.Get() = false;
}

TEST_F(TextControlsTest, ARefreshReadsOnlyItsQuestionAgainAndKeepsOtherEdits) {
  uint8_t floor = 55;
  const forms::SETUP_CONTROL_RECORD& record = Control(kFloor)->control;
  ASSERT_EQ(forms::SetVariableValue(record.variableIndex, forms::ifr::GetVariableOffset(record), 1,
                                    &floor),
            EFI_SUCCESS);
  // Something behind the engine's back puts "Small" into the stored logo setting.
  Bytes stored(64, 0);
  stored[0] = 1;
  firmware.SetVariable(u"Controls", kStoreVendor, stored);
  EXPECT_EQ(forms::RefreshControlValue(Control(kLogo)->control), EFI_SUCCESS);
  EXPECT_EQ(Stored(kLogo, 4), (Bytes{1, 0, 0, 0}));
  EXPECT_EQ(Stored(kFloor, 1), Bytes{55});
  // A stored variable too short for the question changes nothing.
  firmware.SetVariable(u"Controls", kStoreVendor, Bytes(2, 0));
  EXPECT_EQ(forms::RefreshControlValue(Control(kLogo)->control), EFI_SUCCESS);
  EXPECT_EQ(Stored(kLogo, 4), (Bytes{1, 0, 0, 0}));
}

TEST_F(TextControlsTest, OnlyTheDriveSecurityPageHoldsDrivePasswords) {
  Bytes page(kHddSecurityVariableSize, 0);
  page[4] = 1;  // security enabled, no user password
  ASSERT_TRUE(forms::AssignCacheEntry(*forms::gVariableCache->entry(forms::kHddSecurityVariable),
                                      page.data(), page.size()));
  forms::SETUP_CONTROL_RECORD user = Control(kPassword)->control;
  EXPECT_EQ(screens::CheckHddPasswordItem(user, nullptr, false), EFI_INVALID_PARAMETER);
  EXPECT_EQ(screens::SetHddPasswordItem(user, u"x"), EFI_INVALID_PARAMETER);
  user.variableIndex = forms::kHddSecurityVariable;
  // The first field (offset 16) is the user password, which is not set; the master password
  // question is one whenever security is on.
  forms::SETUP_CONTROL_RECORD master = user;
  const auto* password = reinterpret_cast<const uint8_t*>(master.ifrOpcode);
  ASSERT_NE(password, nullptr);
  Bytes op(password, password + (password[1] & 0x7F));
  ASSERT_NE(op[10], 16);
  master.ifrOpcode = reinterpret_cast<uintptr_t>(op.data());
  EXPECT_EQ(screens::CheckHddPasswordItem(master, nullptr, false), EFI_SUCCESS);
  Bytes userOp = op;
  userOp[10] = 16;  // the question's offset
  user.ifrOpcode = reinterpret_cast<uintptr_t>(userOp.data());
  EXPECT_EQ(screens::CheckHddPasswordItem(user, nullptr, false), EFI_INVALID_PARAMETER);
  // No drive to unlock: the check with a text is refused.
  EXPECT_EQ(screens::CheckHddPasswordItem(master, u"abc", true), EFI_INVALID_PARAMETER);
  // Nor is there one to take a new password: the change fails and the page's variable keeps
  // nothing of the text.
  TUI_CONTROL& control = *Control(kPassword);
  const forms::SETUP_CONTROL_RECORD own = control.control;
  control.control = master;
  NOTIFY_PASSWORD_RECORD record = PasswordChangedRecord();
  record.variableIndex = forms::kHddSecurityVariable;
  record.offset = 16;
  record.width = 64;
  record.text = u"SECRET";
  EXPECT_TRUE(EFI_ERROR(OnPasswordChanged(nullptr, &control.object, &record)));
  control.control = own;
  Bytes field(64, 0xEE);
  ASSERT_EQ(
      forms::GetVariableValue(forms::kHddSecurityVariable, 16, field.size(), field.data(), false),
      EFI_SUCCESS);
  EXPECT_EQ(field, Bytes(64, 0));
}

}  // namespace
