// Starts Debian's systemd-boot from the first file system that holds it, in place of the
// board's loader, after connecting every controller as the loader does. It notes the time stamp
// counter just before the start, where the loader notes it before it dispatches our driver.
#include <cstring>
#include <vector>

#include "platform/Firmware.h"
#include "platform/Hardware.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"
#include "platform/uefi/DevicePath.h"
#include "platform/uefi/FileSystem.h"

namespace {

// Kept as an array, not a pointer, because FilePathOn takes its sizeof: 32 characters and the
// terminating null make 66 bytes.
constexpr char16_t kBootManager[] = u"\\EFI\\systemd\\systemd-bootx64.efi";

void ConnectAllControllers() {
  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  auto& boot = platform::BootServices();
  if (EFI_ERROR(boot.LocateHandleBuffer(AllHandles, nullptr, nullptr, &count, &handles))) return;
  // The last argument asks for a recursive connect, so that the controllers below a bus are
  // started too. Results are ignored: a handle that no driver manages returns an error, and the
  // others must still get their turn.
  for (UINTN i = 0; i < count; ++i) boot.ConnectController(handles[i], nullptr, nullptr, true);
  boot.FreePool(static_cast<void*>(handles));
}

bool HoldsBootManager(EFI_HANDLE handle) {
  void* interface = nullptr;
  if (EFI_ERROR(platform::BootServices().HandleProtocol(
          handle, &EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID, &interface)))
    return false;
  auto* fileSystem = static_cast<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL*>(interface);
  EFI_FILE_PROTOCOL* root = nullptr;
  if (EFI_ERROR(fileSystem->OpenVolume(fileSystem, &root))) return false;
  EFI_FILE_PROTOCOL* file = nullptr;
  // Opening the file for reading is the whole test. The file is closed only when the open
  // succeeded, while the root is closed either way.
  const bool found = !EFI_ERROR(
      root->Open(root, &file, const_cast<char16_t*>(kBootManager), EFI_FILE_MODE_READ, 0));
  if (found) file->Close(file);
  root->Close(root);
  return found;
}

// The handle's device path with the boot manager's file path node appended.
std::vector<uint8_t> FilePathOn(EFI_HANDLE handle) {
  void* interface = nullptr;
  if (EFI_ERROR(platform::BootServices().HandleProtocol(handle, &EFI_DEVICE_PATH_PROTOCOL_GUID,
                                                        &interface)))
    return {};
  std::vector<uint8_t> path;
  // Copies node by node and stops before the end node, so that the file path node can follow the
  // device's own nodes.
  for (auto* node = static_cast<const uint8_t*>(interface); node[0] != END_DEVICE_PATH_TYPE;) {
    // The length is little-endian in bytes 2 and 3: 0x2A, 0x01 gives 298. A length below the
    // four-byte header would stall the walk or misread it, so the result is then empty.
    const size_t length = node[2] | (node[3] << 8);
    if (length < sizeof(EFI_DEVICE_PATH_PROTOCOL)) return {};
    path.insert(path.end(), node, node + length);
    node += length;
  }
  // Header plus name with its null: 4 + 66 = 70, stored as the bytes 0x46, 0x00.
  const size_t fileLength = sizeof(EFI_DEVICE_PATH_PROTOCOL) + sizeof(kBootManager);
  path.insert(path.end(), {MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP, static_cast<uint8_t>(fileLength),
                           static_cast<uint8_t>(fileLength >> 8)});
  const auto* name = reinterpret_cast<const uint8_t*>(kBootManager);
  path.insert(path.end(), name, name + sizeof(kBootManager));
  path.insert(path.end(), {END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, 4, 0});
  return path;
}

}  // namespace

EFI_STATUS ModuleEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  auto& boot = platform::BootServices();
  // A timeout of zero switches the firmware's watchdog off, so that it can't reset the machine
  // during the run.
  boot.SetWatchdogTimer(0, 0, 0, nullptr);
  ConnectAllControllers();
  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  if (EFI_ERROR(boot.LocateHandleBuffer(ByProtocol, &EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID, nullptr,
                                        &count, &handles)))
    return EFI_NOT_FOUND;
  std::vector<uint8_t> path;
  // A volume that holds the file but yields no path leaves path empty, and the search goes on.
  for (UINTN i = 0; i < count && path.empty(); ++i)
    if (HoldsBootManager(handles[i])) path = FilePathOn(handles[i]);
  boot.FreePool(static_cast<void*>(handles));
  if (path.empty()) {
    platform::Trace("boot bench: no systemd-boot on any file system\n");
    return EFI_NOT_FOUND;
  }
  // The counter is read before LoadImage, so reading the boot manager from disk counts towards the
  // measured cost.
  platform::TraceHex("boot bench: systemd-boot starts at tsc ", platform::ReadTimeStampCounter());
  EFI_HANDLE started = nullptr;
  EFI_STATUS status = boot.LoadImage(
      false, image, reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(path.data()), nullptr, 0, &started);
  // StartImage comes back only if the boot manager exits or can't be started. After a failed load
  // it is skipped, and the status traced below is LoadImage's.
  if (!EFI_ERROR(status)) status = boot.StartImage(started, nullptr, nullptr);
  platform::TraceHex("boot bench: systemd-boot returned, status ", status);
  return status;
}
