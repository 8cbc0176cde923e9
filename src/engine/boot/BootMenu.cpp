#include "engine/boot/BootMenu.h"

#include <string_view>
#include <vector>

#include "LumoStrings.h"
#include "engine/boot/BootLaunch.h"
#include "engine/boot/BootNowEntries.h"
#include "engine/bootflow/BootFlowVariable.h"
#include "engine/hii/PlatformLanguages.h"
#include "engine/hii/SetHiiString.h"
#include "engine/hooks/HookDispatch.h"
#include "engine/post/PostDialogRecords.h"
#include "engine/post/PostFlowState.h"
#include "engine/post/PostScreenProtocol.h"
#include "engine/support/HiiString.h"
#include "engine/text/TextScreen.h"
#include "platform/Firmware.h"
#include "platform/Trace.h"

namespace {

constexpr EFI_GUID kBbsPopupCalledGuid = {
    0xB540A530, 0x6978, 0x4DA7, {0x91, 0xCB, 0x72, 0x07, 0xD7, 0x64, 0xD2, 0x62}};
constexpr uint32_t kBbsPopupCalled = 0x55AA55AA;

void EmptyHook() {}

void PopupEntry() {
  RunHook(HOOK_BOOT_POPUP, [] { ShowBootDeviceSelection(); });
}

}  // namespace

EFI_STATUS ShowBootDeviceSelection() {
  auto* post = platform::LocateProtocol<POST_SCREEN_PROTOCOL>(POST_SCREEN_PROTOCOL_GUID);
  if (post == nullptr) return EFI_NOT_FOUND;
  ClearScreen();
  const auto count = static_cast<uint16_t>(gBootNowList.size());
  std::vector<POST_SELECTION_ITEM> items(size_t{count} + 1);
  for (uint16_t i = 0; i < count; ++i) {
    const char16_t* name = gBootNowList[i].name;
    uint16_t id = kNoStringId;
    if (name != nullptr && !IsBootNowEntryDisabled(i, 0, BOOT_NOW_LIST_ORDER, 0))
      id = AddStringInAllLanguages(OwnHiiHandle(), name);
    // An entry without a name or a string cannot be chosen.
    items[i].labelId = id == kNoStringId ? kSelectionNeverShown : id;
  }
  items[count].labelId = strings::STR_BOOT_MENU_ENTER_SETUP;
  gBootNowSelection = 0;
  uint16_t chosen = 0;
  const EFI_STATUS shown =
      post->ShowSelectionDialog(EngineHiiHandle(), strings::STR_BOOT_MENU_TITLE,
                                strings::STR_BOOT_MENU_HELP, items.data(), count + 1u, &chosen);
  if (shown == EFI_ABORTED) RunHook(HOOK_BOOT_BEGINS, EmptyHook);
  if (shown == EFI_SUCCESS) {
    if (chosen == count)
      gEnterSetupRequest = 1;
    else
      gBootNowSelection = chosen;
  }
  gBootFlowRequest = 0;
  return WriteBootFlowVariable(gBootFlowRequest);
}

void BootSelectedThenRest() {
  if (gEnterSetupRequest != 0) return;
  const auto count = static_cast<uint16_t>(gBootNowList.size());
  // A disabled entry is never booted, the chosen one included (Esc leaves entry 0 chosen).
  if (!IsBootNowEntryDisabled(gBootNowSelection, 0, BOOT_NOW_LIST_ORDER, 0))
    BootNowEntry(gBootNowSelection, 0);
  for (uint16_t i = 0; i < count; ++i) {
    if (i == gBootNowSelection || IsBootNowEntryDisabled(i, 0, BOOT_NOW_LIST_ORDER, 0)) continue;
    BootNowEntry(i, 0);
  }
}

void BootSelectedAfterPopup() {
  uint32_t called = kBbsPopupCalled;
  platform::RuntimeServices().SetVariable(u"BbsPopupCalled", &kBbsPopupCalledGuid,
                                          EFI_VARIABLE_BOOTSERVICE_ACCESS, sizeof(called), &called);
  BootSelectedThenRest();
}

namespace {

// The names as the menu lists them, for the developer trace (characters beyond ASCII as '?').
void TraceEntryName(const char16_t* name) {
  char line[96] = {};
  size_t length = 0;
  for (; name != nullptr && name[length] != u'\0' && length + 1 < sizeof line; ++length)
    line[length] = name[length] < 0x80 ? static_cast<char>(name[length]) : '?';
  platform::Trace("lumo: boot menu entry \"");
  platform::Trace(std::string_view(line, length));
  platform::Trace("\"\n");
}

}  // namespace

void RunBootMenu() {
  gEnterSetupRequest = 0;
  if (EFI_ERROR(BuildBootNowList())) platform::Trace("lumo: boot menu without setup values\n");
  platform::Trace("lumo: boot menu\n");
  for (const BOOT_NOW_ENTRY& entry : gBootNowList) TraceEntryName(entry.name);
  PopupEntry();
  RunHook(HOOK_BOOT_SELECTED, BootSelectedThenRest);
}
