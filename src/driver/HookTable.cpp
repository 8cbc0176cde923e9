// The build-time hook table: who runs at each of the engine's extension points, in order.
#include "driver/HookTable.h"

#include "engine/boot/BootMenu.h"
#include "engine/boot/DriveNames.h"
#include "engine/boot/EngineBootSupport.h"
#include "engine/boot/OptionDeletion.h"
#include "engine/bootflow/SetupPagePreparation.h"
#include "engine/entry/BootTimer.h"
#include "engine/entry/EngineStarted.h"
#include "engine/graphics/GraphicsModes.h"
#include "engine/hooks/HookDispatch.h"
#include "engine/input/KeyMap.h"
#include "engine/post/PostHotKeys.h"
#include "engine/post/PostLogo.h"
#include "engine/security/HddSecurity.h"
#include "engine/security/Passwords.h"
#include "engine/security/SecureBootKeys.h"
#include "engine/services/BoardHooks.h"
#include "engine/services/ConsoleReady.h"
#include "engine/services/CsmPolicy.h"
#include "engine/services/LegacyRegionTables.h"
#include "engine/services/OsRecoveryLoader.h"
#include "engine/services/PlatformHooks.h"
#include "engine/services/SaveCounter.h"
#include "engine/services/SetupServices.h"
#include "engine/text/TextColourScheme.h"
#include "screens/glue/TextControlHandlers.h"

namespace {

void EmptyHook() {}
void EmptyHookWithArgs(void*, uint64_t) {}
uint64_t SpareResult(void*) { return 0; }

// Entry functions: each runs its hook with the engine's default, so that any module can run a
// hook through one address.
template <HOOK_ID id>
void RunPlainHookEntry() {
  RunHook(id, EmptyHook);
}
template <HOOK_ID id>
void RunHookWithArgsEntry(void* pointer, uint64_t value) {
  RunHookWithArgs(id, EmptyHookWithArgs, pointer, value);
}
// The 0.5-second POST timer runs this entry as its notify function.
void PollHotKeysEntry(void* pointer, uint64_t value) {
  RunHookWithArgs(HOOK_POLL_HOT_KEYS, PollPostHotKeys, pointer, value);
}
void SetupDataReadyEntry() { RunHook(HOOK_SETUP_DATA_READY, PrepareSetupPages); }
template <HOOK_ID id>
uint64_t RunSpareHookEntry(void* pointer) {
  return RunHookWithResult(id, SpareResult, pointer);
}

// The entries of the hooks that run a loop of their own.
uint64_t MapKeyEntry(KEY_CODE_RECORD* key) { return MapKeyToAction(*key, MapKeyByTable); }
EFI_STATUS ControlColoursEntry(const ControlColourOutputs& colours) {
  return GetControlColours(colours, GetTextColourScheme);
}
uint64_t MapPointerEntry(POINTER_ACTION_RECORD* event) {
  return MapPointerToAction(event, MapPointerByKind);
}
void DrawPostLogoEntry() { RunHook(HOOK_DRAW_POST_LOGO, DrawPostLogo); }
void EngineStartedEntry() { RunHook(HOOK_ENGINE_STARTED, OnEngineStarted); }
void BeforeImageStartEntry() { RunHook(HOOK_BEFORE_IMAGE_START, StopBootTimer); }
// The board shows the boot-device popup as a selection box.
void BootDeviceSelection() { ShowBootDeviceSelection(); }
void BootPopupEntry() { RunHook(HOOK_BOOT_POPUP, BootDeviceSelection); }
void BootSelectedEntry() { RunHook(HOOK_BOOT_SELECTED, BootSelectedThenRest); }
void BootSupportStarted() { InstallBootSupportProtocol(); }
uint64_t BootPasswordEntry() { return RunBootPasswordHook(BootPasswordCheck); }
void SetupPasswordEntry() { RunHook(HOOK_SETUP_PASSWORD, SetupPasswordCheck); }
void EncodePasswordEntry(void* pointer, uint64_t value) {
  RunHookWithArgs(HOOK_ENCODE_PASSWORD, EncodePassword, pointer, value);
}

using W = HOOK_TABLE_WORD;

constexpr HookFunction kEmpty = EmptyHook;
constexpr HookFunctionWithArgs kEmptyWithArgs = EmptyHookWithArgs;
constexpr HookFunctionWithResult kSpareResult = SpareResult;

template <HOOK_ID id>
constexpr HookFunction kPlainEntry = RunPlainHookEntry<id>;
template <HOOK_ID id>
constexpr HookFunctionWithArgs kArgsEntry = RunHookWithArgsEntry<id>;
template <HOOK_ID id>
constexpr HookFunctionWithResult kSpareEntry = RunSpareHookEntry<id>;

// clang-format off
constexpr HOOK_TABLE_WORD kHookTable[] = {
    W::Row(HOOK_DRAW_POST_LOGO), W::Entry(HookFunction{DrawPostLogoEntry}), W::Fn(HookFunction{DrawPostLogo}), W::Fn(HookFunction{RunPendingResetRequest}), W::Fn(HookFunction{DrawUhdPostLogo}), W::Fn(HookFunction{SignalConsoleReady}),
    W::Row(HOOK_BOOT_PASSWORD), W::Entry(HookBootPasswordFunction{BootPasswordEntry}), W::Fn(HookBootPasswordFunction{CheckBootPasswordPolicy}), W::Fn(HookBootPasswordFunction{RegisterHddSecurityNotify}),
    W::Row(HOOK_SETUP_PASSWORD), W::Entry(HookFunction{SetupPasswordEntry}), W::Fn(HookFunction{SetupPasswordCheck}), W::Fn(HookFunction{RenameHardDriveOptions}), W::Fn(HookFunction{PlatformSetupEntry}),
    W::Row(HOOK_BOOT_BEGINS), W::Entry(kPlainEntry<HOOK_BOOT_BEGINS>), W::Fn(kEmpty),
    W::Row(HOOK_ENGINE_STARTED), W::Entry(HookFunction{EngineStartedEntry}), W::Fn(HookFunction{OnEngineStarted}), W::Fn(HookFunction{BootSupportStarted}),
    W::Row(HOOK_POST_FLOW_START), W::Entry(kPlainEntry<HOOK_POST_FLOW_START>), W::Fn(kEmpty),
    W::Row(HOOK_MAP_KEY), W::Entry(HookMapKeyFunction{MapKeyEntry}), W::Fn(HookMapKeyFunction{MapKeyByTable}),
    W::Row(HOOK_POLL_HOT_KEYS), W::Entry(HookFunctionWithArgs{PollHotKeysEntry}), W::Fn(HookFunctionWithArgs{PollPostHotKeys}), W::Fn(HookFunctionWithArgs{PollPlatformHotKeys}),
    W::Row(HOOK_BEFORE_LEGACY_BOOT), W::Entry(kPlainEntry<HOOK_BEFORE_LEGACY_BOOT>), W::Fn(kEmpty), W::Fn(HookFunction{SetGraphicsModeFromEdid}), W::Fn(HookFunction{ClearLegacyRsdpCopy}),
    W::Row(HOOK_LEGACY_BOOT_RETURNED), W::Entry(kPlainEntry<HOOK_LEGACY_BOOT_RETURNED>), W::Fn(HookFunction{DeleteLastBoot}), W::Fn(kEmpty), W::Fn(HookFunction{RetryLegacyBootCurrent}),
    W::Row(HOOK_BEFORE_IMAGE_START), W::Entry(HookFunction{BeforeImageStartEntry}), W::Fn(HookFunction{StopBootTimer}), W::Fn(HookFunction{SetGraphicsModeFromEdid}), W::Fn(HookFunction{CopyTablesToLegacyRegion}), W::Fn(HookFunction{PlatformBeforeImageStart}), W::Fn(HookFunction{StartOsRecoveryLoader}),
    W::Row(HOOK_IMAGE_RETURNED), W::Entry(kPlainEntry<HOOK_IMAGE_RETURNED>), W::Fn(kEmpty), W::Fn(HookFunction{PlatformImageReturned}),
    W::Row(HOOK_VALUES_SAVED), W::Entry(kPlainEntry<HOOK_VALUES_SAVED>), W::Fn(kEmpty), W::Fn(HookFunction{CountSave}), W::Fn(HookFunction{CommitDeletedOptions}),
    W::Row(HOOK_DEFAULTS_LOADED), W::Entry(kPlainEntry<HOOK_DEFAULTS_LOADED>), W::Fn(HookFunction{UpdateSecureBootKeyStatus}), W::Fn(HookFunction{RestoreTpmPageValues}),
    W::Row(HOOK_POST_WAIT_TICK), W::Entry(kPlainEntry<HOOK_POST_WAIT_TICK>), W::Fn(kEmpty),
    W::Row(HOOK_SPARE_10), W::Entry(kSpareEntry<HOOK_SPARE_10>), W::Fn(kSpareResult),
    W::Row(HOOK_SPARE_11), W::Entry(kSpareEntry<HOOK_SPARE_11>), W::Fn(kSpareResult),
    W::Row(HOOK_SPARE_12), W::Entry(kSpareEntry<HOOK_SPARE_12>), W::Fn(kSpareResult),
    W::Row(HOOK_SPARE_13), W::Entry(kSpareEntry<HOOK_SPARE_13>), W::Fn(kSpareResult),
    W::Row(HOOK_ENCODE_PASSWORD), W::Entry(HookFunctionWithArgs{EncodePasswordEntry}), W::Fn(HookFunctionWithArgs{EncodePassword}),
    W::Row(HOOK_CONTROL_COLOURS), W::Entry(HookControlColoursFunction{ControlColoursEntry}), W::Fn(HookControlColoursFunction{GetTextColourScheme}),
    W::Row(HOOK_REJECTED_KEY), W::Entry(kPlainEntry<HOOK_REJECTED_KEY>), W::Fn(kEmpty),
    W::Row(HOOK_USER_DEFAULTS_RESTORED), W::Entry(kPlainEntry<HOOK_USER_DEFAULTS_RESTORED>), W::Fn(kEmpty),
    W::Row(HOOK_DEFAULT_ORDERS_BUILT), W::Entry(kPlainEntry<HOOK_DEFAULT_ORDERS_BUILT>), W::Fn(kEmpty),
    W::Row(HOOK_VALUES_DISCARDED), W::Entry(kPlainEntry<HOOK_VALUES_DISCARDED>), W::Fn(HookFunction{UpdateSecureBootKeyStatus}),
    W::Row(HOOK_VALUE_WRITTEN), W::Entry(kPlainEntry<HOOK_VALUE_WRITTEN>), W::Fn(kEmpty),
    W::Row(HOOK_BOOT_POPUP), W::Entry(HookFunction{BootPopupEntry}), W::Fn(HookFunction{BootDeviceSelection}),
    W::Row(HOOK_BOOT_SELECTED), W::Entry(HookFunction{BootSelectedEntry}), W::Fn(HookFunction{BootSelectedAfterPopup}),
    W::Row(HOOK_SETUP_SCREEN_OPENED), W::Entry(kPlainEntry<HOOK_SETUP_SCREEN_OPENED>), W::Fn(HookFunction{ClearCmosFlagBit}), W::Fn(kEmpty), W::Fn(kEmpty), W::Fn(kEmpty), W::Fn(HookFunction{DisableSataSoftwareSettingsPreservation}),
    W::Row(HOOK_MAP_POINTER), W::Entry(HookMapPointerFunction{MapPointerEntry}), W::Fn(HookMapPointerFunction{MapPointerByKind}),
    W::Row(HOOK_BEFORE_BOOT_NOW), W::Entry(kPlainEntry<HOOK_BEFORE_BOOT_NOW>), W::Fn(kEmpty),
    W::Row(HOOK_SIGN_ON_FINISHED), W::Entry(kPlainEntry<HOOK_SIGN_ON_FINISHED>), W::Fn(kEmpty),
    W::Row(HOOK_SETUP_DATA_READY), W::Entry(HookFunction{SetupDataReadyEntry}), W::Fn(HookFunction{PrepareSetupPages}), W::Fn(HookFunction{InstallTextControlHandlers}),
    W::Row(HOOK_TEXT_POST_SCREEN_SHOWN), W::Entry(kPlainEntry<HOOK_TEXT_POST_SCREEN_SHOWN>), W::Fn(kEmpty), W::Fn(HookFunction{SignalConsoleReady}),
    W::Row(HOOK_SPARE_24), W::Entry(kArgsEntry<HOOK_SPARE_24>), W::Fn(kEmptyWithArgs),
    W::Row(HOOK_LOGO_DISMISSED), W::Entry(kPlainEntry<HOOK_LOGO_DISMISSED>), W::Fn(kEmpty),
    W::Row(HOOK_SETUP_VARIABLES_READY), W::Entry(kPlainEntry<HOOK_SETUP_VARIABLES_READY>), W::Fn(kEmpty), W::Fn(kEmpty), W::Fn(HookFunction{WatchCsmPolicy}), W::Fn(HookFunction{InstallSetupServicesProtocol}),
    W::Row(HOOK_SPARE_27), W::Entry(kPlainEntry<HOOK_SPARE_27>),
    W::Row(HOOK_TABLE_END), W::Entry(kEmpty),
    W::End(),
};
// clang-format on
static_assert(IsWellFormedHookTable(kHookTable));

}  // namespace

std::span<const HOOK_TABLE_WORD> BuildTimeHookTable() { return kHookTable; }
