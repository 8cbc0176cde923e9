#include "engine/services/OsRecoveryLoader.h"

#include "engine/services/PlatformService.h"
#include "engine/support/DevicePath.h"
#include "engine/support/ProtocolEvent.h"
#include "platform/Pool.h"
#include "platform/uefi/BlockIo.h"
#include "platform/uefi/FileSystem.h"

namespace {

constexpr EFI_GUID kPlatformRecoveryGuid = {
    0x473A2909, 0xED0E, 0x4A61, {0x87, 0x92, 0xDC, 0x33, 0x83, 0xC8, 0xC0, 0x1A}};
constexpr EFI_GUID kImageStartingGuid = {
    0x3677770F, 0xEFB2, 0x43B2, {0xB8, 0xAE, 0xB3, 0x02, 0xE9, 0x60, 0x48, 0x82}};
constexpr size_t kMostRecoveryFolderCharacters = 64;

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
