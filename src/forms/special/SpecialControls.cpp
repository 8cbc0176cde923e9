#include "forms/special/SpecialControls.h"

#include <algorithm>
#include <vector>

#include "engine/boot/BootLaunch.h"
#include "engine/boot/LegacyPriorities.h"
#include "engine/hii/HiiProtocols.h"
#include "engine/post/PostToBoot.h"
#include "engine/security/HddSecurity.h"
#include "engine/setupdata/SetupDataIndex.h"
#include "engine/text/TextScreen.h"
#include "forms/cache/ConditionSource.h"
#include "forms/cache/ConfigStringAccess.h"
#include "forms/cache/VariableCache.h"
#include "forms/health/DriverHealth.h"
#include "forms/parse/PendingPackages.h"
#include "forms/records/FormTables.h"
#include "forms/save/EngineMessages.h"
#include "forms/save/SaveActions.h"
#include "forms/special/SpecialActions.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/uefi/Console.h"
#include "platform/uefi/HiiConfig.h"

namespace forms {
namespace {

constexpr size_t kMaxPathLength = 39;
constexpr uint8_t kBootAttribute = 0x0F;
constexpr uint8_t kOkBox = 1;
constexpr uint8_t kTypeUint64 = 3;

// The console is made ready for a boot once: no cursor, white on black, cleared.
class BootConsole {
 public:
  void Prepare() {
    if (prepared_) return;
    prepared_ = true;
    EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = platform::SystemTable().ConOut;
    if (out == nullptr) return;
    out->EnableCursor(out, false);
    out->SetAttribute(out, kBootAttribute);
    out->ClearScreen(out);
  }
  bool prepared() const { return prepared_; }

 private:
  bool prepared_ = false;
};

// The drive security page shows drive n: its security state is read into the cached page
// variable, which the page's questions show.
void ShowDriveSecurity(uint16_t drive) {
  if (VariableCount() <= kHddSecurityVariable) return;
  UINTN size = 0;
  platform::PoolPtr<uint8_t> cached(GetCachedVariable(kHddSecurityVariable, &size));
  std::vector<uint8_t> page(kHddSecurityVariableSize, 0);
  if (cached) std::copy_n(cached.get(), std::min<size_t>(size, page.size()), page.begin());
  ReadHddSecurityStatus(page.data(), drive);
  SetVariableValue(kHddSecurityVariable, 0, page.size(), page.data());
}

bool RunList(SETUP_CONTROL_RECORD& control, const SETUP_VARIABLE_RECORD& store, uint16_t n,
             BootConsole& console) {
  switch (store.varStoreId) {
    case SPECIAL_LIST_BOOT_NOW:
      if (gResetNeeded.Get()) return SaveAndReset();
      if (gSkipBoot != 0) return true;
      console.Prepare();
      BootNowEntry(n, 1);
      return true;
    case SPECIAL_LIST_ACTIONS:
      RunSpecialAction(static_cast<uint8_t>(n));
      return true;
    case SPECIAL_LIST_DRIVER_NOTICE:
      NotifyQuestionChanged(control.hiiHandle, n, reinterpret_cast<uintptr_t>(&store));
      return false;
    case SPECIAL_LIST_DRIVE_SECURITY:
      ShowDriveSecurity(n);
      return false;
    case SPECIAL_LIST_HEALTH_DRIVERS:
      BuildDriverHealthList(n);
      return false;
    case SPECIAL_LIST_HEALTH_CONTROLLERS:
      RepairDriverHealth(control, n);
      return false;
    case SPECIAL_LIST_LEGACY_GROUPS:
      // The group's page shows as many priority slots as the group has devices.
      SelectLegacyBootOption(n);
      if (const BOOT_OPTION* option = CurrentLegacyOption()) {
        const uint16_t count = option->legacyDeviceCount();
        SetVariableValue(kLegacyGroupSizeVariable, 0, sizeof(count), &count);
      }
      return false;
    default:
      return false;
  }
}

// The record's text cut at each '|' into paths of at most 39 characters.
std::vector<std::u16string> FilePaths(const SETUP_VARIABLE_RECORD& store) {
  std::vector<std::u16string> paths(1);
  for (size_t i = 0; i < kVariableNameCapacity && store.name[i] != 0; ++i) {
    if (store.name[i] == u'|') {
      paths.emplace_back();
      continue;
    }
    if (paths.back().size() < kMaxPathLength) paths.back() += store.name[i];
  }
  return paths;
}

}  // namespace

const SETUP_VARIABLE_RECORD* FindSpecialStore(const SETUP_CONTROL_RECORD& control) {
  const SETUP_VARIABLE_RECORD* variable = GetVariable(GetConditionVariableIndex(control));
  if (variable == nullptr || control.conditionOpcode == 0) return nullptr;
  const OffsetTable& stores = engine::gSetupDataTables.varStores;
  for (uint32_t k = 0; k < stores.count(); ++k) {
    const SETUP_VARIABLE_RECORD* store = VariableAt(stores, k);
    if (store != nullptr && EFI_GUID(store->vendorGuid) == EFI_GUID(variable->vendorGuid))
      return store;
  }
  return nullptr;
}

EFI_STATUS NotifyQuestionChanged(EFI_HII_HANDLE handle, uint16_t questionId, uint64_t value) {
  EFI_STATUS status = LocateHiiProtocols();
  if (EFI_ERROR(status)) return status;
  EFI_HII_DATABASE_PROTOCOL* database = HiiProtocols().database;
  EFI_HANDLE driver = nullptr;
  status = database->GetPackageListHandle(database, handle, &driver);
  if (EFI_ERROR(status)) return status;
  auto* access = platform::HandleProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(
      driver, EFI_HII_CONFIG_ACCESS_PROTOCOL_GUID);
  if (access == nullptr || access->Callback == nullptr) return EFI_UNSUPPORTED;
  {
    RoutingCallScope routing;
    EFI_IFR_TYPE_VALUE typed{};
    typed.u64 = value;
    EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE;
    access->Callback(access, EFI_BROWSER_ACTION_CHANGED, questionId, kTypeUint64, &typed, &request);
  }
  return DrainPendingPackages();
}

bool RunSpecialControlAction(SETUP_CONTROL_RECORD& control) {
  const uint16_t n = GetConditionQuestionId(control);
  if (n == kNoConditionValue) return false;
  const SETUP_VARIABLE_RECORD* store = FindSpecialStore(control);
  if (store == nullptr) return false;
  SCREEN_BUFFER* saved = SaveScreen();
  BootConsole console;
  bool result = false;
  bool failed = false;
  if ((store->flags & SPECIAL_STORE_LIST) != 0) result = RunList(control, *store, n, console);
  if ((store->flags & SPECIAL_STORE_FIRMWARE_FILE) != 0) {
    if (gResetNeeded.Get()) {
      result = SaveAndReset();
    } else if (gSkipBoot == 0) {
      console.Prepare();
      failed = EFI_ERROR(BootFirmwareFile(EFI_GUID(store->vendorGuid)));
      result = !failed;
    }
  }
  if ((store->flags & SPECIAL_STORE_FILE_PATHS) != 0 && !result) {
    if (gResetNeeded.Get()) {
      result = SaveAndReset();
    } else if (gSkipBoot == 0) {
      for (const std::u16string& path : FilePaths(*store)) {
        console.Prepare();
        failed = EFI_ERROR(BootFilePath(path.c_str()));
        if (!failed) {
          result = true;
          break;
        }
      }
    }
  }
  if (failed) {
    // An unsigned shell is what Secure Boot refuses most often.
    RestoreScreen(saved);
    const ENGINE_MESSAGE_RECORD message = EngineMessage(MSG_SECURE_BOOT_SHELL);
    ShowMessageBox(&message, kOkBox);
    return result;
  }
  if (saved != nullptr) platform::FreePoolMemory(saved);
  return result;
}

}  // namespace forms
