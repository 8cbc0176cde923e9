#include "update/download/CopyToUsb.h"

#include "net/trace/NetDebugPrint.h"
#include "platform/ByteReader.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/uefi/DevicePath.h"
#include "platform/uefi/FileSystem.h"

namespace update {

namespace {

constexpr size_t kMaxDevicePathScan = 64;  // the three nodes looked at are far shorter

// ACPI root bridge, then a PCI node, then a USB port: a stick on a root-bridge controller.
bool IsRootBridgeUsbStick(EFI_HANDLE handle) {
  auto* path =
      platform::HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle, EFI_DEVICE_PATH_PROTOCOL_GUID);
  if (path == nullptr) return false;
  constexpr uint8_t kExpected[3][2] = {
      {ACPI_DEVICE_PATH, 0x01}, {HARDWARE_DEVICE_PATH, 0x01}, {MESSAGING_DEVICE_PATH, 0x05}};
  platform::ByteReader reader(path, kMaxDevicePathScan);
  size_t offset = 0;
  for (const auto& node : kExpected) {
    auto header = reader.Read<EFI_DEVICE_PATH_PROTOCOL>(offset);
    if (!header || header->Type != node[0] || header->SubType != node[1]) return false;
    uint16_t length = DevicePathNodeLength(*header);
    if (length < sizeof(EFI_DEVICE_PATH_PROTOCOL)) return false;
    offset += length;
  }
  return true;
}

bool IsPlainName(const char16_t* name) {
  if (name == nullptr || name[0] == u'\0') return false;
  for (const char16_t* c = name; *c != u'\0'; ++c)
    if (*c < u' ' || *c == u'\\' || *c == u'/' || *c == u':') return false;
  return true;
}

// A file of that name is deleted first, so that an older, longer one leaves no tail.
EFI_STATUS WriteInRoot(EFI_FILE_PROTOCOL& root, std::span<const uint8_t> bytes,
                       const char16_t* name) {
  EFI_FILE_PROTOCOL* file = nullptr;
  if (!EFI_ERROR(root.Open(&root, &file, name, EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE, 0))) {
    EFI_STATUS status = file->Delete(file);
    if (status != EFI_SUCCESS) return EFI_ERROR(status) ? status : EFI_WRITE_PROTECTED;
  }
  EFI_STATUS status = root.Open(&root, &file, name,
                                EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE | EFI_FILE_MODE_CREATE, 0);
  if (EFI_ERROR(status)) return status;
  UINTN written = bytes.size();
  status = file->Write(file, &written, bytes.data());
  if (!EFI_ERROR(status) && written != bytes.size()) status = EFI_VOLUME_FULL;
  EFI_STATUS closed = file->Close(file);
  return EFI_ERROR(status) ? status : closed;
}

EFI_STATUS CopyToVolume(EFI_HANDLE handle, std::span<const uint8_t> bytes, const char16_t* name) {
  auto* volume = platform::HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(
      handle, EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID);
  EFI_FILE_PROTOCOL* root = nullptr;
  if (volume == nullptr) return EFI_NOT_FOUND;
  EFI_STATUS status = volume->OpenVolume(volume, &root);
  if (EFI_ERROR(status)) return status;
  status = WriteInRoot(*root, bytes, name);
  root->Close(root);
  return status;
}

}  // namespace

EFI_STATUS CopyFileToUSB(std::span<const uint8_t> bytes, const char16_t* name) {
  if (!IsPlainName(name)) return EFI_INVALID_PARAMETER;
  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  EFI_STATUS status = platform::BootServices().LocateHandleBuffer(
      ByProtocol, &EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID, nullptr, &count, &handles);
  if (EFI_ERROR(status)) return EFI_NOT_FOUND;
  EFI_STATUS result = EFI_NOT_FOUND;
  for (UINTN i = 0; i < count; ++i) {
    if (!IsRootBridgeUsbStick(handles[i])) continue;
    status = CopyToVolume(handles[i], bytes, name);
    if (EFI_ERROR(status)) net::NET_DebugPrint(net::kNetTraceAll, "Copy to USB = %r\n", status);
    if (result == EFI_NOT_FOUND || (!EFI_ERROR(result) && EFI_ERROR(status))) result = status;
  }
  platform::FreePoolMemory(static_cast<void*>(handles));
  return result;
}

}  // namespace update
