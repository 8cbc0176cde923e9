#include "engine/post/PostHotKeys.h"

#include "LumoStrings.h"

#include "engine/bootflow/BootFlowVariable.h"
#include "engine/console/ConsoleScreen.h"
#include "engine/graphics/LogoScreenState.h"
#include "engine/graphics/TextPostScreen.h"
#include "engine/hooks/HookDispatch.h"
#include "engine/input/KeyCodeInput.h"
#include "engine/post/BootLogoTable.h"
#include "engine/post/HotKeyList.h"
#include "engine/post/PostFlowState.h"
#include "engine/post/PostScreen.h"
#include "engine/post/PostScreenProtocol.h"
#include "engine/support/HiiString.h"
#include "engine/support/ShiftState.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/Trace.h"

namespace {

constexpr uint16_t kScanDelete = 0x08;
constexpr uint16_t kScanF2 = 0x0C;
constexpr uint16_t kScanF8 = 0x12;

// "Entering Boot Menu..." is printed the first time F8 is seen.
bool gBootMenuAnnounced = false;

bool Plain(const KEY_CODE_RECORD& key) { return MatchShiftState(key.KeyShiftState, 0); }

bool IsSetupKey(const KEY_CODE_RECORD& key) {
  if (!Plain(key)) return false;
  if (key.UnicodeChar == 0) return key.ScanCode == kScanDelete || key.ScanCode == kScanF2;
  return key.UnicodeChar == u'.' && key.ScanCode == 0;
}

const HOT_KEY_ENTRY* FindHotKey(const KEY_CODE_RECORD& key) {
  for (const auto& entry : gHotKeyList)
    if (entry.scanCode == key.ScanCode && entry.unicodeChar == key.UnicodeChar &&
        MatchShiftState(key.KeyShiftState, entry.shiftState))
      return &entry;
  return nullptr;
}

// Tab takes the full-screen logo away, so that the POST messages behind it show.
void DismissLogo() {
  platform::Trace("lumo: logo taken away\n");
  gLogoShown = false;
  ClearGraphicsScreen();
  MarkBootLogoRemoved();
  RunHook(HOOK_LOGO_DISMISSED, nullptr);
  SetUpTextPostScreen();
}

void ActOnKey(const KEY_CODE_RECORD& key) {
  if (IsSetupKey(key)) {
    gEnterSetupRequest = 1;
  } else if (key.UnicodeChar == 0 && key.ScanCode == kScanF8 && Plain(key)) {
    if (!gBootMenuAnnounced) {
      gBootMenuAnnounced = true;
      platform::PoolPtr<char16_t> text(
          HiiGetString(OwnHiiHandle(), strings::STR_ENTERING_BOOT_MENU, nullptr));
      if (text) EnginePostScreen().PrintPostLine(text.get());
    }
    gBootFlowRequest = BOOT_FLOW_BOOT_MENU;
  } else if (const HOT_KEY_ENTRY* hotKey = FindHotKey(key)) {
    gBootFlowRequest = BOOT_FLOW_HOT_KEY_BOOT;
    gHotKeyBootOption = hotKey->bootOption;
  } else if (key.UnicodeChar == u'\t' && key.ScanCode == 0 && Plain(key) && gLogoShown) {
    DismissLogo();
  }
}

bool ReadOneKey(KEY_CODE_PROTOCOL* keys, KEY_CODE_RECORD* key) {
  *key = {};
  return !EFI_ERROR(keys->ReadKeyCode(keys, key)) && IsKeyPress(*key);
}

}  // namespace

EFI_STATUS PollPostHotKeysStatus() {
  EFI_HANDLE input = platform::SystemTable().ConsoleInHandle;
  void* interface = nullptr;
  EFI_STATUS status = input == nullptr ? EFI_NOT_FOUND
                                       : platform::BootServices().HandleProtocol(
                                             input, &KEY_CODE_PROTOCOL_GUID, &interface);
  if (EFI_ERROR(status)) return status;
  auto* keys = static_cast<KEY_CODE_PROTOCOL*>(interface);
  KEY_CODE_RECORD key{};
  while (gEnterSetupRequest == 0 && gBootFlowRequest == 0 && ReadOneKey(keys, &key)) {
    // One key is acted on per read: whatever else is queued is dropped.
    KEY_CODE_RECORD dropped{};
    while (ReadOneKey(keys, &dropped)) {
    }
    ActOnKey(key);
  }
  return EFI_SUCCESS;
}

void PollPostHotKeys(void*, uint64_t) { PollPostHotKeysStatus(); }
