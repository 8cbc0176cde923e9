#include "engine/services/PlatformHooks.h"

#include <cstring>
#include <string_view>

#include "engine/boot/DefaultOrders.h"
#include "engine/post/BoardSetupVariables.h"
#include "engine/services/SetupServices.h"
#include "engine/support/DevicePath.h"
#include "engine/support/ProtocolEvent.h"
#include "platform/Firmware.h"
#include "platform/Hardware.h"
#include "platform/PerBinding.h"
#include "platform/Pool.h"
#include "platform/uefi/BlockIo.h"
#include "platform/uefi/Console.h"
#include "platform/uefi/FileSystem.h"

namespace {

constexpr EFI_GUID kSecureBootSetupGuid = {
    0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};
constexpr EFI_GUID kValuesSavingGuid = {
    0xF7AE935C, 0xE0CF, 0x42C6, {0xA6, 0x34, 0xE9, 0x2D, 0x73, 0xAE, 0xB1, 0x07}};
constexpr EFI_GUID kUpdateCountGuid = {
    0x81C76078, 0xBFDE, 0x4368, {0x97, 0x90, 0x57, 0x09, 0x14, 0xC0, 0x1A, 0x65}};
constexpr EFI_GUID kLegacyRegionCopyGuid = {
    0x01FA319E, 0xC36C, 0x4F19, {0x9D, 0x9D, 0xD0, 0x29, 0x0D, 0xBE, 0xE9, 0x28}};
constexpr EFI_GUID kPlatformHotKeysGuid = {
    0xC7D5F90C, 0x142D, 0x4378, {0x9C, 0xEA, 0x50, 0x99, 0x9C, 0x88, 0x39, 0x13}};
constexpr EFI_GUID kPlatformImageGuid = {
    0xA33319B5, 0x8EE1, 0x45E0, {0x8C, 0x9F, 0x80, 0x9F, 0x5B, 0x09, 0x02, 0xCC}};
constexpr EFI_GUID kPlatformRecoveryGuid = {
    0x473A2909, 0xED0E, 0x4A61, {0x87, 0x92, 0xDC, 0x33, 0x83, 0xC8, 0xC0, 0x1A}};
constexpr EFI_GUID kCpuInformationGuid = {
    0x9851740C, 0x22E0, 0x440D, {0x90, 0x90, 0xEF, 0x2D, 0x71, 0xC2, 0x51, 0xC9}};
constexpr EFI_GUID kConsoleReadyGroup = {
    0x1BB13967, 0x8B24, 0x411B, {0x98, 0x28, 0x18, 0xD2, 0x85, 0xA9, 0xCC, 0x4D}};
constexpr EFI_GUID kAcpi20TableGuid = {
    0x8868E871, 0xE4F1, 0x11D3, {0xBC, 0x22, 0x00, 0x80, 0xC7, 0x3C, 0x88, 0x81}};
constexpr EFI_GUID kAcpi10TableGuid = {
    0xEB9D2D30, 0x2D88, 0x11D3, {0x9A, 0x16, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};
constexpr EFI_GUID kSmbiosTableGuid = {
    0xEB9D2D31, 0x2D88, 0x11D3, {0x9A, 0x16, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};
constexpr EFI_GUID kImageStartingGuid = {
    0x3677770F, 0xEFB2, 0x43B2, {0xB8, 0xAE, 0xB3, 0x02, 0xE9, 0x60, 0x48, 0x82}};

constexpr uint32_t kAllAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
constexpr size_t kCsmChoice = 422;
constexpr size_t kCsmState = 423;
constexpr size_t kCsmCompanions = 428;
constexpr uint8_t kCsmEnabled = 1;
constexpr uint8_t kCsmDisabled = 2;
constexpr uint8_t kAutomaticCompanions[] = {0, 5, 5, 2, 5};

constexpr size_t kRsdpSize = 36;
constexpr size_t kSmbiosEntrySize = 31;
constexpr UINTN kParagraph = 16;
constexpr char kIfeSignature[] = "IFE$";

constexpr uint32_t kSysCfgMsr = 0xC0010010;
constexpr uint64_t kFixedMtrrModifyAndEnable = (1ull << 18) | (1ull << 19);
constexpr uint32_t kLegacyRegionMtrrs[] = {0x26E, 0x26F, 0x26C, 0x26D};
constexpr uint64_t kReadWriteDram = 0x1818181818181818;

constexpr uint32_t kCpuTypeQuery = 0x83B0;
constexpr size_t kMostRecoveryFolderCharacters = 64;

// A platform interface: its functions by position. Only the positions and arguments the board
// names are used.
struct PlatformService {
  void* functions[4];
};
PlatformService* LocateService(const EFI_GUID& guid) {
  return platform::LocateProtocol<PlatformService>(guid);
}
template <typename F>
F Function(PlatformService* service, size_t position) {
  return reinterpret_cast<F>(service->functions[position]);
}

struct CsmWatch {
  uint8_t stateAtEntry = kCsmEnabled;
  bool forceCsm = false;
  EFI_EVENT event = nullptr;
  void* registration = nullptr;
};
struct LegacyCopy {
  uint64_t address = 0;
  uint64_t length = 0;
};
struct ConsoleReady {
  bool signalled = false;
  EFI_EVENT event = nullptr;
  void* registration = nullptr;
};
platform::PerBinding<CsmWatch> gCsm;
platform::PerBinding<LegacyCopy> gLegacyRsdpCopy;
platform::PerBinding<ConsoleReady> gConsoleReady;

bool VariableExists(const char16_t* name, const EFI_GUID& guid) {
  UINTN size = 0;
  return platform::RuntimeServices().GetVariable(name, &guid, nullptr, &size, nullptr) ==
         EFI_BUFFER_TOO_SMALL;
}
void DeleteVariable(const char16_t* name, const EFI_GUID& guid) {
  platform::RuntimeServices().SetVariable(name, &guid, 0, 0, nullptr);
}
bool ReadSetupByte(size_t offset, uint8_t* value) {
  uint8_t setup[kSetupVariableSize] = {};
  UINTN size = sizeof(setup);
  if (EFI_ERROR(platform::RuntimeServices().GetVariable(u"Setup", &SETUP_VARIABLE_GUID, nullptr,
                                                        &size, setup)) ||
      size <= offset)
    return false;
  *value = setup[offset];
  return true;
}

// Every save, also a second one in the same visit, stores a CSM state that agrees with the
// user's choice and Secure Boot.
void EFIAPI OnValuesSaving(EFI_EVENT, void*) {
  auto* services = platform::LocateProtocol<SETUP_SERVICES_PROTOCOL>(SETUP_SERVICES_PROTOCOL_GUID);
  if (services == nullptr) return;
  uint8_t* setup = nullptr;
  UINTN setupSize = 0;
  uint8_t* secure = nullptr;
  UINTN secureSize = 0;
  if (EFI_ERROR(services->FindVariableBuffer(u"Setup", &SETUP_VARIABLE_GUID, &setup, &setupSize)))
    return;
  const bool haveSecure = !EFI_ERROR(services->FindVariableBuffer(
                              u"SecureBootSetup", &kSecureBootSetupGuid, &secure, &secureSize)) &&
                          secureSize != 0;
  ApplyCsmPolicy(setup, setupSize, haveSecure ? secure[0] : 0, gCsm->forceCsm);
  if (setupSize > kCsmState && gCsm->stateAtEntry == kCsmDisabled &&
      setup[kCsmState] == kCsmEnabled) {
    DeleteVariable(u"DefaultBootOrder", kDefaultBootOrderGuid);
    DeleteVariable(u"DefaultLegacyDevOrder", kDefaultLegacyDevOrderGuid);
  }
}

// Opens (or closes again) the legacy BIOS region for writing through the fixed-range MTRRs.
void UnlockLegacyRegion(bool open, uint64_t saved[4]) {
  const uint64_t sysCfg = platform::ReadMsr(kSysCfgMsr);
  platform::WriteMsr(kSysCfgMsr, sysCfg | kFixedMtrrModifyAndEnable);
  for (size_t i = 0; i < 4; ++i) {
    if (open) {
      saved[i] = platform::ReadMsr(kLegacyRegionMtrrs[i]);
      platform::WriteMsr(kLegacyRegionMtrrs[i], kReadWriteDram);
    } else {
      platform::WriteMsr(kLegacyRegionMtrrs[i], saved[i]);
    }
  }
  platform::WriteMsr(kSysCfgMsr, sysCfg);
}

using CopyToLegacyRegion = EFI_STATUS(EFIAPI*)(PlatformService* self, const void* data,
                                               UINTN alignment, UINTN size, uint64_t* address);

void EFIAPI IgnoreEvent(EFI_EVENT, void*) {}

void SignalConsoleReadyGroup() {
  EFI_EVENT event = nullptr;
  if (EFI_ERROR(platform::BootServices().CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, IgnoreEvent,
                                                       nullptr, &kConsoleReadyGroup, &event)))
    return;
  platform::BootServices().SignalEvent(event);
  platform::BootServices().CloseEvent(event);
}

void EFIAPI SignalConsoleReadyNotify(EFI_EVENT, void*) {
  ConsoleReady& ready = gConsoleReady.Get();
  if (ready.signalled || platform::SystemTable().ConIn == nullptr) return;
  ready.signalled = true;
  SignalConsoleReadyGroup();
}

bool IsFixedDisk(EFI_HANDLE handle) {
  auto* block = platform::HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle, EFI_BLOCK_IO_PROTOCOL_GUID);
  return block != nullptr && block->Media != nullptr && !block->Media->RemovableMedia;
}

bool FileOpens(EFI_HANDLE handle, const char16_t* path) {
  auto* fs = platform::HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(
      handle, EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID);
  EFI_FILE_PROTOCOL* root = nullptr;
  if (fs == nullptr || EFI_ERROR(fs->OpenVolume(fs, &root))) return false;
  EFI_FILE_PROTOCOL* file = nullptr;
  const bool opened =
      !EFI_ERROR(root->Open(root, &file, const_cast<char16_t*>(path), EFI_FILE_MODE_READ, 0));
  if (opened) file->Close(file);
  root->Close(root);
  return opened;
}

}  // namespace

void ApplyCsmPolicy(uint8_t* setup, uint64_t setupSize, uint8_t secureBoot, bool forceCsm) {
  if (setup == nullptr || setupSize < kCsmCompanions + sizeof(kAutomaticCompanions)) return;
  if (setup[kCsmChoice] != 0) {
    setup[kCsmState] = setup[kCsmChoice];
    return;
  }
  setup[kCsmState] = secureBoot == 1 ? kCsmDisabled : kCsmEnabled;
  std::memcpy(setup + kCsmCompanions, kAutomaticCompanions, sizeof(kAutomaticCompanions));
  if (forceCsm) setup[kCsmState] = kCsmEnabled;
}

void PollPlatformHotKeys(void*, uint64_t) {
  if (PlatformService* service = LocateService(kPlatformHotKeysGuid))
    Function<EFI_STATUS(EFIAPI*)(PlatformService*, uint64_t)>(service, 0)(service, 0);
}

void WatchCsmPolicy() {
  CsmWatch& watch = gCsm.Get();
  DeleteVariable(u"VgaNotFoundFlag", SETUP_VARIABLE_GUID);
  if (!ReadSetupByte(kCsmState, &watch.stateAtEntry)) watch.stateAtEntry = kCsmEnabled;
  watch.forceCsm = VariableExists(u"ForceCsmEnable", SETUP_VARIABLE_GUID);
  if (watch.event != nullptr) return;
  EFI_BOOT_SERVICES& boot = platform::BootServices();
  if (EFI_ERROR(
          boot.CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, OnValuesSaving, nullptr, &watch.event)))
    return;
  if (EFI_ERROR(
          boot.RegisterProtocolNotify(&kValuesSavingGuid, watch.event, &watch.registration))) {
    boot.CloseEvent(watch.event);
    watch.event = nullptr;
  }
}

void CopyTablesToLegacyRegion() {
  const void* rsdp = platform::FindConfigurationTable(kAcpi20TableGuid);
  if (rsdp == nullptr) rsdp = platform::FindConfigurationTable(kAcpi10TableGuid);
  if (rsdp == nullptr) return;
  PlatformService* service = LocateService(kLegacyRegionCopyGuid);
  if (service == nullptr || VariableExists(u"Exitflag", kLegacyRegionCopyGuid)) return;
  auto copy = Function<CopyToLegacyRegion>(service, 1);
  uint64_t address = 0;
  if (!EFI_ERROR(copy(service, rsdp, kParagraph, kRsdpSize, &address)) && address != 0)
    gLegacyRsdpCopy.Get() = {address, kRsdpSize};
  copy(service, kIfeSignature, kParagraph, sizeof(kIfeSignature), nullptr);
  if (const void* smbios = platform::FindConfigurationTable(kSmbiosTableGuid))
    copy(service, smbios, kParagraph, kSmbiosEntrySize, nullptr);
}

void ClearLegacyRsdpCopy() {
  const LegacyCopy copy = gLegacyRsdpCopy.Get();
  uint8_t csm = 0;
  if (copy.address == 0 || copy.length == 0 || !ReadSetupByte(kCsmState, &csm) ||
      csm != kCsmEnabled)
    return;
  uint64_t saved[4] = {};
  UnlockLegacyRegion(true, saved);
  for (uint64_t i = 0; i < copy.length; ++i) platform::MmioWrite8(copy.address + i, 0);
  UnlockLegacyRegion(false, saved);
}

void SignalConsoleReady() {
  ConsoleReady& ready = gConsoleReady.Get();
  if (platform::SystemTable().ConIn != nullptr) {
    if (!ready.signalled) {
      ready.signalled = true;
      SignalConsoleReadyGroup();
    }
    return;
  }
  if (ready.event != nullptr) return;
  EFI_BOOT_SERVICES& boot = platform::BootServices();
  if (!EFI_ERROR(boot.CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, SignalConsoleReadyNotify,
                                  nullptr, &ready.event)))
    boot.RegisterProtocolNotify(&EFI_SIMPLE_TEXT_INPUT_PROTOCOL_GUID, ready.event,
                                &ready.registration);
}

void CountSave() {
  uint32_t count = 0;
  UINTN size = sizeof(count);
  EFI_RUNTIME_SERVICES& runtime = platform::RuntimeServices();
  if (EFI_ERROR(
          runtime.GetVariable(u"SetUpdateCountVar", &kUpdateCountGuid, nullptr, &size, &count)) ||
      size != sizeof(count))
    count = 0;
  ++count;
  runtime.SetVariable(u"SetUpdateCountVar", &kUpdateCountGuid, kAllAttributes, sizeof(count),
                      &count);
}

void PlatformBeforeImageStart() {
  if (PlatformService* service = LocateService(kPlatformImageGuid))
    Function<EFI_STATUS(EFIAPI*)()>(service, 0)();
}

void PlatformImageReturned() {
  if (PlatformService* service = LocateService(kPlatformImageGuid))
    Function<EFI_STATUS(EFIAPI*)()>(service, 1)();
}

void PlatformSetupEntry() {
  if (PlatformService* service = LocateService(kPlatformRecoveryGuid))
    Function<EFI_STATUS(EFIAPI*)()>(service, 0)();
}

void StartOsRecoveryLoader() {
  PlatformService* service = LocateService(kPlatformRecoveryGuid);
  if (service == nullptr) return;
  // A state byte, then from byte 2 the folder's UCS-2 name.
  struct RecoveryState {
    uint8_t state;
    uint8_t reserved;
    char16_t folder[kMostRecoveryFolderCharacters + 1];
  } recovery{};
  Function<void(EFIAPI*)(void*)>(service, 3)(&recovery);
  if (recovery.state != 1 || !Function<BOOLEAN(EFIAPI*)()>(service, 2)()) return;
  // The folder name is the platform's: only as much as fits is taken.
  recovery.folder[kMostRecoveryFolderCharacters] = u'\0';
  char16_t path[kMostRecoveryFolderCharacters + 32] = u"EFI\\";
  size_t n = 4;
  for (size_t i = 0; recovery.folder[i] != u'\0'; ++i) path[n++] = recovery.folder[i];
  for (const char16_t* tail = u"\\Boot\\bootmgfw.efi"; *tail != u'\0'; ++tail) path[n++] = *tail;
  path[n] = u'\0';

  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  EFI_BOOT_SERVICES& boot = platform::BootServices();
  if (EFI_ERROR(boot.LocateHandleBuffer(ByProtocol, &EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID, nullptr,
                                        &count, &handles)))
    return;
  for (UINTN i = 0; i < count; ++i) {
    if (!IsFixedDisk(handles[i]) || !FileOpens(handles[i], path)) continue;
    platform::PoolPtr<EFI_DEVICE_PATH_PROTOCOL> file(BuildFileDevicePath(handles[i], path));
    EFI_HANDLE image = nullptr;
    if (!file ||
        EFI_ERROR(boot.LoadImage(true, platform::ImageHandle(), file.get(), nullptr, 0, &image)))
      continue;  // only an image that loaded is started
    SignalProtocolEvent(kImageStartingGuid);
    boot.StartImage(image, nullptr, nullptr);
    break;
  }
  boot.FreePool(static_cast<void*>(handles));
}

EFI_STATUS GetCpuTypeCode(uint8_t* type, uint8_t* flag) {
  PlatformService* service = LocateService(kCpuInformationGuid);
  if (service == nullptr) return EFI_NOT_FOUND;
  uint8_t code = 0;
  const EFI_STATUS status = Function<EFI_STATUS(EFIAPI*)(PlatformService*, uint32_t, uint8_t*)>(
      service, 0)(service, kCpuTypeQuery, &code);
  if (type != nullptr) *type = code & 0x0F;
  if (flag != nullptr) *flag = (code & 0x80) != 0 ? 1 : 0;
  return status;
}

bool IsCpuFamily17hModel08h() { return (platform::Cpuid(0x80000001).eax & 0xFF0FF0) == 0x800F80; }
