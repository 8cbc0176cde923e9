// The boot-now entries and the boot-device popup: names, which entries may boot, what the popup
// offers and what is booted after a choice.
#include "engine/boot/BootMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LumoStrings.h"
#include "engine/boot/BootNowEntries.h"
#include "engine/boot/BootOptions.h"
#include "engine/bootflow/BootFlowVariable.h"
#include "engine/hii/PlatformLanguages.h"
#include "engine/hii/SetHiiString.h"
#include "engine/post/PostDialogRecords.h"
#include "engine/post/PostFlowState.h"
#include "engine/post/PostScreenProtocol.h"
#include "engine/support/HiiString.h"
#include "platform/uefi/Guids.h"
#include "platform/uefi/LoadedImage.h"
#include "tests/engine/boot/LoadOptionBytes.h"
#include "tests/firmware/FakeCollation.h"
#include "tests/firmware/FakeFirmware.h"
#include "tests/firmware/FakeHii.h"
#include "tests/firmware/FakeHiiFont.h"

namespace {

using namespace boot_test;

constexpr uint32_t kActive = 0x1;
constexpr uint32_t kHidden = 0x8;

// What the fake selection box was given, and what it answers.
struct FakeSelection {
  std::vector<POST_SELECTION_ITEM> items;
  EFI_STATUS answer = EFI_SUCCESS;
  uint16_t chosen = 0;
};
// ShowSelection is a bare firmware callback with no context argument, so it reaches the running
// test's FakeSelection through this pointer. The fixture sets it before a popup can open and
// clears it when the test ends.
FakeSelection* gSelection = nullptr;

EFI_STATUS EFIAPI ShowSelection(EFI_HII_HANDLE, uint16_t titleId, uint16_t helpId,
                                POST_SELECTION_ITEM* items, uint16_t count, uint16_t* selection) {
  // The ids are checked inside the callback, so whichever test opens the popup also checks its
  // title and help text.
  EXPECT_EQ(titleId, strings::STR_BOOT_MENU_TITLE);
  EXPECT_EQ(helpId, strings::STR_BOOT_MENU_HELP);
  // The items are copied during the call because the array belongs to the caller. assign drops
  // what an earlier popup left, so a test sees the last one alone.
  gSelection->items.assign(items, items + count);
  *selection = gSelection->chosen;
  return gSelection->answer;
}

// The log of started images. An entry is the digit of the option that BootCurrent named at that
// moment, in the order of the attempts.
std::vector<std::u16string> gStarted;

EFI_STATUS EFIAPI LoadImage(BOOLEAN, EFI_HANDLE, EFI_DEVICE_PATH_PROTOCOL* path, void*, UINTN,
                            EFI_HANDLE* image) {
  *image = fake::FakeFirmware::Current().NewHandle();
  // Loading succeeds whatever the path, so what ends up in gStarted depends on which entries the
  // code under test tries, not on the file.
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI StartImage(EFI_HANDLE, UINTN*, char16_t**) {
  // Stays 0 when BootCurrent is missing or is not two bytes long, so such a start is logged as "0"
  // and matches no option of these tests.
  uint16_t current = 0;
  const fake::Variable* variable =
      fake::FakeFirmware::Current().GetVariable(u"BootCurrent", EFI_GLOBAL_VARIABLE_GUID);
  if (variable != nullptr && variable->data.size() == 2)
    current = static_cast<uint16_t>(variable->data[0] | variable->data[1] << 8);
  // One character is enough for the options 1 to 3 used here: the bytes {2, 0} give 2 and are
  // logged as u"2". The sum would leave the digits from 10 on.
  gStarted.push_back(std::u16string(1, static_cast<char16_t>(u'0' + current)));
  return EFI_LOAD_ERROR;  // every image returns, so the next one is tried
}
EFI_STATUS EFIAPI UnloadImage(EFI_HANDLE) { return EFI_SUCCESS; }

// Wires the fake boot services, the popup protocol and the engine's globals together, so that a
// test can go from load option variables through the popup to the images started.
class BootMenuTest : public ::testing::Test {
 protected:
  BootMenuTest() {
    gSelection = &selection;
    gStarted.clear();
    firmware.system()->BootServices->LoadImage = LoadImage;
    firmware.system()->BootServices->StartImage = StartImage;
    firmware.system()->BootServices->UnloadImage = UnloadImage;
    fake::InstallUnicodeCollation();
    post.ShowSelectionDialog = ShowSelection;
    EFI_HANDLE handle = nullptr;
    firmware.Install(&handle, POST_SCREEN_PROTOCOL_GUID, &post);
    gEnterSetupRequest = 0;
    // The popup test expects 0 here after a choice, so the request starts out as the boot menu to
    // make the change visible.
    gBootFlowRequest = BOOT_FLOW_BOOT_MENU;
    // The engine takes its strings from this handle. One language, matching PlatformLang below, is
    // enough for the entry names.
    SetEngineHiiHandle(hii.AddStrings({{"en-US", {u"English"}}}));
    firmware.SetVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE_GUID, {'e', 'n', '-', 'U', 'S', 0});
    gPlatformLanguages.clear();
  }
  ~BootMenuTest() override {
    // These globals outlive the fixture, while the selection and the fake firmware behind them do
    // not, so they are emptied before the next test.
    gSelection = nullptr;
    gBootNowList.clear();
    gEnterSetupRequest = 0;
    SetEngineHiiHandle(nullptr);
    gPlatformLanguages.clear();
  }
  // Options 1 to 3: A active, B hidden and active, C inactive; each a file on one disk.
  void AddOptions() {
    std::vector<uint8_t> disk;
    AppendNode(disk, HARDWARE_DEVICE_PATH, 1, {1, 0});
    AppendEnd(disk);
    const uint32_t attributes[] = {kActive, kActive | kHidden, 0};
    const char16_t* names[] = {u"A", u"B", u"C"};
    for (int i = 0; i < 3; ++i) {
      // The last 4 bytes of the disk path are its end node. They are left out because a path is
      // read up to its first end node, and the file node added next would lie behind it.
      std::vector<uint8_t> path(disk.begin(), disk.end() - 4);
      auto file = FilePath(u"\\x.efi");
      path.insert(path.end(), file.begin(), file.end());
      // i from 0 to 2 gives Boot0001 to Boot0003, with A, B and C in that order.
      firmware.SetVariable(std::u16string(u"Boot000") + static_cast<char16_t>(u'1' + i),
                           EFI_GLOBAL_VARIABLE_GUID, LoadOption(attributes[i], names[i], path, {}));
    }
    // The variables have to be enumerated before the entries are counted and named below. A
    // failure here leaves this helper, not the calling test.
    ASSERT_EQ(EnumerateLoadOptions(), EFI_SUCCESS);
    gBootNowList.clear();
    for (uint16_t i = 0; i < CountBootNowEntries(); ++i)
      gBootNowList.push_back({GetBootNowEntryName(i, 0, BOOT_NOW_LIST_ORDER), i});
  }
  // The entry index of the option of that description.
  static uint16_t EntryOf(const char16_t* name) {
    // Nameless entries are passed over first, since a string cannot be built from a null pointer.
    // Comparing the start alone allows for more text after the description. UINT16_MAX means that
    // no entry matches.
    for (uint16_t i = 0; i < gBootNowList.size(); ++i)
      if (gBootNowList[i].name != nullptr && std::u16string(gBootNowList[i].name).starts_with(name))
        return i;
    return UINT16_MAX;
  }
  static uint16_t HiddenEntry() {
    // Returns the first entry without a name. With AddOptions that is B, the one hidden option.
    for (uint16_t i = 0; i < gBootNowList.size(); ++i)
      if (gBootNowList[i].name == nullptr) return i;
    return UINT16_MAX;
  }

  // Declared first because hii and font take it in their initialisers. Members are destroyed in
  // reverse, so it also outlives them.
  fake::FakeFirmware firmware;
  fake::FakeHii hii{firmware};
  fake::FakeHiiFont font{firmware};  // the engine's HII lookups want all three interfaces
  FakeSelection selection;
  POST_SCREEN_PROTOCOL post{};
};

TEST_F(BootMenuTest, EntriesNameVisibleOptionsAndJudgeThemByTheirActiveFlag) {
  AddOptions();
  ASSERT_EQ(CountBootNowEntries(), 3);
  // The indexes are looked up by name because enumeration may arrange the options differently from
  // their numbers.
  const uint16_t a = EntryOf(u"A");
  const uint16_t c = EntryOf(u"C");
  const uint16_t b = HiddenEntry();
  ASSERT_NE(a, UINT16_MAX);
  ASSERT_NE(c, UINT16_MAX);
  ASSERT_NE(b, UINT16_MAX) << "a hidden option still takes an entry, without a name";
  EXPECT_FALSE(IsBootNowEntryDisabled(a, 0, BOOT_NOW_LIST_ORDER, 0));
  // Hiding takes away the name but not the right to boot: B carries the active flag, so its entry
  // counts as enabled.
  EXPECT_FALSE(IsBootNowEntryDisabled(b, 0, BOOT_NOW_LIST_ORDER, 0));
  EXPECT_TRUE(IsBootNowEntryDisabled(c, 0, BOOT_NOW_LIST_ORDER, 0));
  // With three entries the valid indexes are 0 to 2. Index 3 is answered with "not disabled" and a
  // null name rather than read.
  EXPECT_FALSE(IsBootNowEntryDisabled(3, 0, BOOT_NOW_LIST_ORDER, 0)) << "past the last entry";
  EXPECT_EQ(GetBootNowEntryName(3, 0, BOOT_NOW_LIST_ORDER), nullptr);
}

TEST_F(BootMenuTest, ThePopupOffersChoosableEntriesAndEnterSetupLast) {
  AddOptions();
  const uint16_t a = EntryOf(u"A");
  ASSERT_NE(a, UINT16_MAX);
  selection.chosen = a;
  ASSERT_EQ(ShowBootDeviceSelection(), EFI_SUCCESS);
  // Three entries plus Enter Setup. Entries that are not shown still take a slot, so an item's
  // index equals its entry's index and the answer of the dialog can be used directly.
  ASSERT_EQ(selection.items.size(), 4u);
  EXPECT_EQ(selection.items.back().labelId, strings::STR_BOOT_MENU_ENTER_SETUP);
  EXPECT_NE(selection.items[a].labelId, kSelectionNeverShown);
  EXPECT_NE(selection.items[a].labelId, kNoStringId);
  EXPECT_EQ(selection.items[HiddenEntry()].labelId, kSelectionNeverShown) << "nameless";
  EXPECT_EQ(selection.items[EntryOf(u"C")].labelId, kSelectionNeverShown) << "inactive";
  EXPECT_EQ(gBootNowSelection, a);
  EXPECT_EQ(gEnterSetupRequest, 0);
  // A choice uses up the request: the boot flow is back to 0 and the stored variable reads as a
  // normal boot, so the popup is not asked for again.
  EXPECT_EQ(gBootFlowRequest, 0u);
  EXPECT_EQ(ReadBootFlowVariable(), static_cast<uint32_t>(BOOT_FLOW_NORMAL));

  // One past the entries 0 to 2, which is the slot of the item added at the end.
  selection.chosen = 3;  // Enter Setup
  ASSERT_EQ(ShowBootDeviceSelection(), EFI_SUCCESS);
  EXPECT_EQ(gEnterSetupRequest, 1);
  BootSelectedThenRest();
  EXPECT_TRUE(gStarted.empty()) << "setup was asked for: nothing boots";
}

TEST_F(BootMenuTest, AfterAChoiceTheChosenEntryBootsThenTheOtherEnabledOnes) {
  AddOptions();
  // B is not offered on screen, but the fake may answer with its index. That shows that a nameless
  // entry still boots first when it is selected.
  selection.chosen = HiddenEntry();
  ASSERT_EQ(ShowBootDeviceSelection(), EFI_SUCCESS);
  BootSelectedThenRest();
  // Option 2 is the chosen one and 1 the other enabled one. StartImage returns an error for both,
  // which is what lets the walk reach the second.
  EXPECT_EQ(gStarted, (std::vector<std::u16string>{u"2", u"1"})) << "C is inactive";

  // Esc leaves entry 0 chosen; when that entry is disabled it is skipped like any other.
  gStarted.clear();
  // selection.chosen still holds B's index, and the fake writes it along with the abort. The
  // expected 0 shows that an index delivered with a failure is not used.
  selection.answer = EFI_ABORTED;
  ASSERT_EQ(ShowBootDeviceSelection(), EFI_SUCCESS);
  EXPECT_EQ(gBootNowSelection, 0);
  // Puts the entry of C in front, so that the selected entry 0 is a disabled one.
  std::swap(gBootNowList[0], gBootNowList[EntryOf(u"C")]);
  gBootNowSelection = 0;
  // The list was built while A and B were active. Clearing the flag afterwards must still stop
  // them, so the entries are judged when booting, from the options as they are then.
  for (BOOT_OPTION& option : gBootOptions) option.attributes &= ~kActive;
  BootSelectedThenRest();
  EXPECT_TRUE(gStarted.empty()) << "every entry is disabled";
}

}  // namespace
