#include "engine/boot/BootLaunch.h"

#include <cstring>

#include "engine/boot/BootDeniedMessages.h"
#include "engine/boot/BootDevices.h"
#include "engine/boot/BootOptions.h"
#include "engine/boot/EngineBootSupport.h"
#include "engine/boot/LegacyDevices.h"
#include "engine/boot/LoadOption.h"
#include "engine/boot/ShellWatch.h"
#include "engine/bootflow/BootFlowVariable.h"
#include "engine/console/ConsoleScreen.h"
#include "engine/entry/BootTimer.h"
#include "engine/graphics/GraphicsModes.h"
#include "engine/graphics/LogoScreenState.h"
#include "engine/hooks/HookDispatch.h"
#include "engine/post/BootLogoTable.h"
#include "engine/post/PostFlowState.h"
#include "engine/post/PostScreen.h"
#include "engine/post/TextScreenInfo.h"
#include "engine/support/DevicePath.h"
#include "engine/support/ProtocolEvent.h"
#include "engine/support/StatusCode.h"
#include "engine/text/TextScreen.h"
#include "platform/Firmware.h"
#include "platform/Trace.h"
#include "platform/uefi/Console.h"
#include "platform/uefi/FileSystem.h"
#include "platform/uefi/FirmwareVolume.h"
#include "platform/uefi/Guids.h"
#include "platform/uefi/LegacyBios.h"
#include "platform/uefi/LoadedImage.h"

EFI_STATUS (*gRepairBootController)(const EFI_DEVICE_PATH_PROTOCOL* path) = nullptr;

namespace {

constexpr EFI_STATUS_CODE_VALUE kReadyToBootEvent = 0x03051001;
constexpr EFI_STATUS_CODE_VALUE kBootOptionLoadError = 0x03051002;
constexpr EFI_STATUS_CODE_VALUE kBootOptionFailed = 0x03051003;
constexpr EFI_STATUS_CODE_TYPE kMajorError = EFI_ERROR_CODE | EFI_ERROR_MAJOR;
constexpr uint64_t kLaunchTextRows = 31;
constexpr uint64_t kLaunchTextColumns = 100;
constexpr UINTN kClearedAttribute = 0x0F;

// The platform's own launcher for a boot-once power-on; only its first function is called.
constexpr EFI_GUID kBootOnceHandOffGuid = {
    0x30CB7768, 0xECDE, 0x445A, {0xBA, 0xAC, 0x66, 0x54, 0x45, 0x09, 0x55, 0x22}};
struct BOOT_ONCE_HAND_OFF_PROTOCOL {
  EFI_STATUS(EFIAPI* Launch)();
};

// Marks a boot-now launch while it runs.
constexpr EFI_GUID kBootNowLaunchGuid = {
    0xC8AC3A9A, 0x3AEA, 0x4526, {0xA2, 0xA3, 0xB5, 0x7E, 0x7F, 0x68, 0xC3, 0x7E}};

void EFIAPI IgnoreEvent(EFI_EVENT, void*) {}

EFI_STATUS SignalReadyToBoot() {
  EFI_EVENT event = nullptr;
  EFI_STATUS status =
      platform::BootServices().CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, IgnoreEvent, nullptr,
                                             &EFI_EVENT_GROUP_READY_TO_BOOT, &event);
  if (EFI_ERROR(status)) return status;
  platform::BootServices().SignalEvent(event);
  platform::BootServices().CloseEvent(event);
  return EFI_SUCCESS;
}

void FreezeHddSecurity() {
  auto* support =
      platform::LocateProtocol<ENGINE_BOOT_SUPPORT_PROTOCOL>(ENGINE_BOOT_SUPPORT_PROTOCOL_GUID);
  if (support != nullptr && support->FreezeHddSecurity != nullptr) support->FreezeHddSecurity();
}

bool IsBbsPath(const EFI_DEVICE_PATH_PROTOCOL* path) {
  return (path->Type & 0x7F) == BBS_DEVICE_PATH && path->SubType == BBS_BBS_DP;
}

// An image starts in the resolution that the POST logo was drawn in.
void RestorePostResolution() {
  if (gLogoScreenWidth == 0 || gLogoScreenHeight == 0) return;
  EFI_GRAPHICS_OUTPUT_PROTOCOL* gop = CurrentGraphicsOutput();
  uint64_t width = 0;
  uint64_t height = 0;
  if (gop == nullptr || EFI_ERROR(GetGraphicsResolution(gop, &width, &height))) return;
  if (width != gLogoScreenWidth || height != gLogoScreenHeight)
    SetGraphicsModeNearest(gLogoScreenWidth, gLogoScreenHeight);
}

// Boot once: the platform starts the target itself.
EFI_STATUS HandBootOnceToPlatform(const EFI_DEVICE_PATH_PROTOCOL* path) {
  if (IsBbsPath(path)) {
    RunHook(HOOK_BEFORE_LEGACY_BOOT, nullptr);
    RemoveBootLogoTable();
  } else {
    RunHook(HOOK_BEFORE_IMAGE_START, StopBootTimer);
    CloseShellWatchers();
    RestorePostResolution();
    SignalProtocolEvent(BOOT_LAUNCH_STARTING_GUID);
    WatchForShellStart();
  }
  auto* handOff = platform::LocateProtocol<BOOT_ONCE_HAND_OFF_PROTOCOL>(kBootOnceHandOffGuid);
  EFI_STATUS status = handOff == nullptr ? EFI_UNSUPPORTED : handOff->Launch();
  SignalProtocolEvent(BOOT_LAUNCH_RETURNED_GUID);
  return status;
}

// A legacy operating system starts on the text screen; the logo is no longer displayed.
void SwitchConsoleToText() {
  CONSOLE_CONTROL_PROTOCOL* control = ConsoleControl();
  if (control == nullptr) return;
  CONSOLE_CONTROL_SCREEN_MODE mode = CONSOLE_CONTROL_SCREEN_TEXT;
  BOOLEAN graphicsExists = false;
  BOOLEAN inputLocked = false;
  if (EFI_ERROR(control->GetMode(control, &mode, &graphicsExists, &inputLocked)) ||
      mode == CONSOLE_CONTROL_SCREEN_TEXT)
    return;
  control->SetMode(control, CONSOLE_CONTROL_SCREEN_TEXT);
  MarkBootLogoRemoved();
}

EFI_STATUS LaunchLegacy(const EFI_DEVICE_PATH_PROTOCOL* path, uint32_t savedPhase) {
  SwitchConsoleToText();
  RunHook(HOOK_BEFORE_LEGACY_BOOT, nullptr);
  RemoveBootLogoTable();
  auto* legacy = platform::LocateProtocol<EFI_LEGACY_BIOS_PROTOCOL>(EFI_LEGACY_BIOS_PROTOCOL_GUID);
  EFI_STATUS status =
      legacy == nullptr
          ? EFI_UNSUPPORTED
          : legacy->LegacyBoot(legacy, const_cast<EFI_DEVICE_PATH_PROTOCOL*>(path), 0, nullptr);
  if (EFI_ERROR(status)) ShowSecureBootViolation(status);
  RunHook(HOOK_LEGACY_BOOT_RETURNED, nullptr);
  gPostPhase = savedPhase;
  SignalProtocolEvent(BOOT_LAUNCH_RETURNED_GUID);
  return status;
}

EFI_STATUS LoadPath(const EFI_DEVICE_PATH_PROTOCOL* path, EFI_HANDLE* image) {
  return platform::BootServices().LoadImage(true, platform::ImageHandle(),
                                            const_cast<EFI_DEVICE_PATH_PROTOCOL*>(path), nullptr, 0,
                                            image);
}

// LoadImage of the path (once more after its controller was repaired), then of the
// removable-media loader of the same device.
EFI_STATUS LoadUefiImage(const EFI_DEVICE_PATH_PROTOCOL* path, EFI_HANDLE* image) {
  EFI_STATUS status = LoadPath(path, image);
  if (!EFI_ERROR(status)) return status;
  ShowBootDeniedMessage(status);
  if (gRepairBootController != nullptr && !EFI_ERROR(gRepairBootController(path))) {
    status = LoadPath(path, image);
    if (!EFI_ERROR(status)) return status;
    ShowBootDeniedMessage(status);
  }
  status = LoadRemovableMediaLoader(path, image);
  if (EFI_ERROR(status)) ShowBootDeniedMessage(status);
  return status;
}

void SetLoadOptions(EFI_HANDLE image, const void* data, uint32_t size) {
  auto* loaded =
      platform::HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image, EFI_LOADED_IMAGE_PROTOCOL_GUID);
  if (loaded == nullptr) return;
  loaded->LoadOptions = const_cast<void*>(data);
  loaded->LoadOptionsSize = size;
}

// An image that failed leaves a clean text screen for what the POST shows next; the copy of
// what the console showed is forgotten, so the next flush rewrites every cell.
void ClearConsoleAfterFailure() {
  if (SCREEN_BUFFER* flushed = FlushedScreen()) std::memset(flushed, 0, sizeof(*flushed));
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = platform::SystemTable().ConOut;
  if (console != nullptr) {
    console->EnableCursor(console, false);
    console->SetAttribute(console, kClearedAttribute);
    console->ClearScreen(console);
  }
  if (TextRows() != 0) MarkRowsDirty(0, TextRows() - 1);
}

EFI_STATUS StartUefiImage(EFI_HANDLE image, const void* data, uint32_t size, uint8_t report) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = platform::SystemTable().ConOut;
  if (console != nullptr) console->EnableCursor(console, false);
  SetLoadOptions(image, data, size);
  RunHook(HOOK_BEFORE_IMAGE_START, StopBootTimer);
  RestorePostResolution();
  SignalProtocolEvent(BOOT_LAUNCH_STARTING_GUID);
  WatchForShellStart();
  EFI_STATUS status = platform::BootServices().StartImage(image, nullptr, nullptr);
  CloseShellWatchers();
  RunHook(HOOK_IMAGE_RETURNED, nullptr);
  SignalProtocolEvent(BOOT_LAUNCH_RETURNED_GUID);
  ClearGraphicsScreen();
  if (EFI_ERROR(status)) {
    if (report == 1) ReportStatusCode(kMajorError, kBootOptionFailed);
    ClearConsoleAfterFailure();
  } else {
    MarkBootLogoRemoved();
  }
  return status;
}

EFI_STATUS LaunchUefi(const EFI_DEVICE_PATH_PROTOCOL* path, const void* data, uint32_t size,
                      uint8_t report) {
  platform::PoolPtr<EFI_DEVICE_PATH_PROTOCOL> expanded;
  if (path->Type == MEDIA_DEVICE_PATH && path->SubType == MEDIA_HARDDRIVE_DP) {
    expanded = ExpandHardDriveShortPath(path);
    if (!expanded) return EFI_NOT_FOUND;
    path = expanded.get();
  }
  EFI_HANDLE image = nullptr;
  EFI_STATUS status = LoadUefiImage(path, &image);
  if (EFI_ERROR(status)) {
    if (report == 1) ReportStatusCode(kMajorError, kBootOptionLoadError);
    return status;
  }
  return StartUefiImage(image, data, size, report);
}

bool SetBootCurrent(uint16_t number) {
  return !EFI_ERROR(platform::RuntimeServices().SetVariable(
      BOOT_CURRENT_VARIABLE_NAME, &EFI_GLOBAL_VARIABLE_GUID,
      EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS, sizeof(number), &number));
}

void DeleteBootCurrent() {
  platform::RuntimeServices().SetVariable(
      BOOT_CURRENT_VARIABLE_NAME, &EFI_GLOBAL_VARIABLE_GUID,
      EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS, 0, nullptr);
}

EFI_STATUS LaunchOption(const BOOT_OPTION& option) {
  return LaunchBootOption(
      reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(option.devicePath.data()),
      option.optionalDataOrNull(), static_cast<uint32_t>(option.optionalData.size()), 1);
}

}  // namespace

EFI_STATUS LaunchBootOption(const EFI_DEVICE_PATH_PROTOCOL* path, const void* optionalData,
                            uint32_t optionalDataSize, uint8_t report) {
  if (path == nullptr) return EFI_INVALID_PARAMETER;
  uint32_t savedPhase = gPostPhase;
  gPostPhase = POST_PHASE_BOOTING;
  if (EFI_STATUS status = SignalReadyToBoot(); EFI_ERROR(status)) return status;
  ReportStatusCode(EFI_PROGRESS_CODE, kReadyToBootEvent);
  FreezeHddSecurity();
  if (gBootFlowRequest == BOOT_FLOW_BOOT_ONCE) return HandBootOnceToPlatform(path);

  TextRows() = kLaunchTextRows;
  TextColumns() = kLaunchTextColumns;
  if (IsBbsPath(path)) return LaunchLegacy(path, savedPhase);

  // The image runs at the application level whatever level the caller is at.
  EFI_TPL oldTpl = platform::BootServices().RaiseTPL(TPL_HIGH_LEVEL);
  platform::BootServices().RestoreTPL(TPL_APPLICATION);
  EFI_STATUS status = LaunchUefi(path, optionalData, optionalDataSize, report);
  gPostPhase = savedPhase;
  if (oldTpl > TPL_APPLICATION) platform::BootServices().RaiseTPL(oldTpl);
  return status;
}

EFI_STATUS BootOptionByNumber(uint16_t number, const uint16_t* rest, size_t restCount) {
  const BOOT_OPTION* option = FindBootOption(number);
  if (option == nullptr) return EFI_NOT_FOUND;
  // A legacy boot tries the option's devices, then the rest of the list, in BBS priority order.
  if (option->isBbs()) {
    if (EFI_STATUS status = AssignBootPriorities(*option, rest, restCount); EFI_ERROR(status))
      return status;
  }
  SetBootCurrent(number);
  platform::TraceHex("lumo: boot option ", number);
  EFI_STATUS status = LaunchOption(*option);
  platform::TraceHex("lumo: boot option returned, status ", status);
  DeleteBootCurrent();
  return status;
}

EFI_STATUS BootNowEntry(uint16_t index, uint64_t) {
  RunHook(HOOK_BEFORE_BOOT_NOW, nullptr);
  if (gBootOptions.empty()) return EFI_NOT_FOUND;
  const BOOT_OPTION* target = nullptr;
  size_t first = 0;
  for (const auto& option : gBootOptions) {
    size_t covers = option.isBbs() ? option.legacyDeviceCount() : 1;
    if (index < first + covers) {
      target = &option;
      break;
    }
    first += covers;
  }
  if (target == nullptr) return EFI_OUT_OF_RESOURCES;
  // The chosen device of a legacy group boots first (a platform without a legacy BIOS has no
  // way to choose it).
  if (target->isBbs()) {
    EFI_STATUS status = SelectBbsDeviceForBoot(*target, static_cast<uint16_t>(index - first));
    if (EFI_ERROR(status)) return status;
  }
  SetBootCurrent(target->number);
  EFI_HANDLE marker = nullptr;
  EFI_STATUS installed = platform::BootServices().InstallProtocolInterface(
      &marker, &kBootNowLaunchGuid, EFI_NATIVE_INTERFACE, nullptr);
  EFI_STATUS status = LaunchOption(*target);
  if (!EFI_ERROR(installed))
    platform::BootServices().UninstallProtocolInterface(marker, &kBootNowLaunchGuid, nullptr);
  DeleteBootCurrent();
  return status;
}

EFI_DEVICE_PATH_PROTOCOL* NextFileSystemFilePath(int32_t* index, const char16_t* path) {
  auto handles = HandlesWithProtocol(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID);
  for (size_t i = *index < 0 ? handles.size() : static_cast<size_t>(*index); i < handles.size();
       ++i) {
    if (EFI_DEVICE_PATH_PROTOCOL* file = BuildFileDevicePath(handles[i], path)) {
      *index = static_cast<int32_t>(i + 1);
      return file;
    }
  }
  *index = -1;
  return nullptr;
}

EFI_STATUS BootFilePath(const char16_t* path) {
  EFI_STATUS status = EFI_UNSUPPORTED;
  for (int32_t index = 0; index >= 0;) {
    platform::PoolPtr<EFI_DEVICE_PATH_PROTOCOL> file(NextFileSystemFilePath(&index, path));
    if (!file) break;
    status = LaunchBootOption(file.get(), nullptr, 0, 0);
    if (!EFI_ERROR(status)) break;
  }
  return status;
}

EFI_STATUS BootFirmwareFile(const EFI_GUID& file) {
  constexpr uint16_t kFileNodeLength = sizeof(EFI_DEVICE_PATH_PROTOCOL) + sizeof(EFI_GUID);
  struct FileNode {
    EFI_DEVICE_PATH_PROTOCOL header;
    EFI_GUID name;
  } node{{MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_FILE_DP, {kFileNodeLength, 0}}, file};
  static_assert(sizeof(FileNode) == kFileNodeLength);
  EFI_STATUS status = EFI_UNSUPPORTED;
  for (EFI_HANDLE volume : HandlesWithProtocol(EFI_FIRMWARE_VOLUME2_PROTOCOL_GUID)) {
    auto* volumePath =
        platform::HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(volume, EFI_DEVICE_PATH_PROTOCOL_GUID);
    if (volumePath == nullptr) continue;
    platform::PoolPtr<EFI_DEVICE_PATH_PROTOCOL> path(AppendPathNode(volumePath, &node.header));
    if (!path) continue;
    status = LaunchBootOption(path.get(), nullptr, 0, 0);
    if (!EFI_ERROR(status)) break;
  }
  return status;
}
