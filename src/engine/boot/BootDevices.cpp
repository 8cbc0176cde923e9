#include "engine/boot/BootDevices.h"

#include <cstring>

#include "engine/support/DevicePath.h"
#include "platform/Firmware.h"
#include "platform/uefi/BlockIo.h"
#include "platform/uefi/DiskIo.h"
#include "platform/uefi/FileSystem.h"
#include "platform/uefi/UsbIo.h"

namespace {

constexpr uint8_t kTypeMask = 0x7F;
constexpr uint16_t kAnyId = 0xFFFF;
constexpr uint8_t kAnyByte = 0xFF;

// Hard-drive media node: partition number at 4, signature at 24 (16 bytes), signature type at 41.
constexpr size_t kPartitionNumberOffset = 4;
constexpr size_t kSignatureOffset = 24;
constexpr size_t kSignatureSize = 16;
constexpr size_t kSignatureTypeOffset = 41;
constexpr size_t kHardDriveNodeLength = 42;

const uint8_t* Bytes(const EFI_DEVICE_PATH_PROTOCOL* node) {
  return reinterpret_cast<const uint8_t*>(node);
}
const EFI_DEVICE_PATH_PROTOCOL* NextNode(const EFI_DEVICE_PATH_PROTOCOL* node) {
  return reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(Bytes(node) +
                                                           DevicePathNodeLength(*node));
}
bool IsEnd(const EFI_DEVICE_PATH_PROTOCOL* node) {
  return (node->Type & kTypeMask) == END_DEVICE_PATH_TYPE;
}
bool IsNode(const EFI_DEVICE_PATH_PROTOCOL* node, uint8_t type, uint8_t subType) {
  return (node->Type & kTypeMask) == type && node->SubType == subType;
}

// What is left of a path after its file system: nothing, or the file that did not load. Either
// way the removable-media loader of that file system stands in for it.
bool OnlyFileNodesLeft(const EFI_DEVICE_PATH_PROTOCOL* node) {
  for (; !IsEnd(node); node = NextNode(node))
    if (!IsNode(node, MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP) || DevicePathNodeLength(*node) < 4)
      return false;
  return true;
}

// The last node before the end node of a handle's own (well-formed) path, or null.
const EFI_DEVICE_PATH_PROTOCOL* LastNode(const EFI_DEVICE_PATH_PROTOCOL* path) {
  const EFI_DEVICE_PATH_PROTOCOL* last = nullptr;
  for (auto* node = path; !IsEnd(node) && DevicePathNodeLength(*node) >= 4; node = NextNode(node))
    last = node;
  return last;
}

bool SamePartition(const EFI_DEVICE_PATH_PROTOCOL* node, const EFI_DEVICE_PATH_PROTOCOL* wanted) {
  if (!IsNode(node, MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP) ||
      DevicePathNodeLength(*node) < kHardDriveNodeLength ||
      DevicePathNodeLength(*wanted) < kHardDriveNodeLength)
    return false;
  const uint8_t* a = Bytes(node);
  const uint8_t* b = Bytes(wanted);
  return std::memcmp(a + kPartitionNumberOffset, b + kPartitionNumberOffset, 4) == 0 &&
         a[kSignatureTypeOffset] == b[kSignatureTypeOffset] &&
         std::memcmp(a + kSignatureOffset, b + kSignatureOffset, kSignatureSize) == 0;
}

template <typename T>
T ReadField(const EFI_DEVICE_PATH_PROTOCOL* node, size_t offset) {
  T value;
  std::memcpy(&value, Bytes(node) + offset, sizeof(T));
  return value;
}

bool IdMatches(uint16_t wanted, uint16_t actual) { return wanted == kAnyId || wanted == actual; }
bool ByteMatches(uint8_t wanted, uint8_t actual) { return wanted == kAnyByte || wanted == actual; }

// The device's serial number in its first language; empty when it has none.
std::u16string SerialNumber(EFI_USB_IO_PROTOCOL* usb, const EFI_USB_DEVICE_DESCRIPTOR& device) {
  uint16_t* languages = nullptr;
  uint16_t tableSize = 0;
  if (device.StrSerialNumber == 0 ||
      EFI_ERROR(usb->UsbGetSupportedLanguages(usb, &languages, &tableSize)) ||
      languages == nullptr || tableSize < sizeof(uint16_t))
    return {};
  char16_t* text = nullptr;
  if (EFI_ERROR(usb->UsbGetStringDescriptor(usb, languages[0], device.StrSerialNumber, &text)) ||
      text == nullptr)
    return {};
  std::u16string serial(text);
  platform::FreePoolMemory(text);
  return serial;
}

bool UsbNodeMatches(const EFI_DEVICE_PATH_PROTOCOL* node, EFI_USB_IO_PROTOCOL* usb) {
  EFI_USB_DEVICE_DESCRIPTOR device{};
  if (EFI_ERROR(usb->UsbGetDeviceDescriptor(usb, &device))) return false;
  uint16_t length = DevicePathNodeLength(*node);
  if (node->SubType == MSG_USB_CLASS_DP) {
    if (length < 11) return false;
    return IdMatches(ReadField<uint16_t>(node, 4), device.IdVendor) &&
           IdMatches(ReadField<uint16_t>(node, 6), device.IdProduct) &&
           ByteMatches(ReadField<uint8_t>(node, 8), device.DeviceClass) &&
           ByteMatches(ReadField<uint8_t>(node, 9), device.DeviceSubClass) &&
           ByteMatches(ReadField<uint8_t>(node, 10), device.DeviceProtocol);
  }
  if (length < 10 || ReadField<uint16_t>(node, 6) != device.IdVendor ||
      ReadField<uint16_t>(node, 8) != device.IdProduct)
    return false;
  std::u16string wanted;
  for (size_t offset = 10; offset + 1 < length; offset += 2) {
    auto c = ReadField<char16_t>(node, offset);
    if (c == 0) break;
    wanted += c;
  }
  return wanted == SerialNumber(usb, device);
}

EFI_STATUS LoadFrom(EFI_HANDLE fileSystem, EFI_HANDLE* image) {
  platform::PoolPtr<EFI_DEVICE_PATH_PROTOCOL> file(
      BuildFileDevicePath(fileSystem, REMOVABLE_MEDIA_LOADER));
  if (!file) return EFI_NOT_FOUND;
  return platform::BootServices().LoadImage(true, platform::ImageHandle(), file.get(), nullptr, 0,
                                            image);
}

// The file systems stacked on a USB device's Disk I/O, in the order they opened it.
EFI_HANDLE LoadFromUsbDisk(EFI_HANDLE device, EFI_HANDLE* image) {
  EFI_OPEN_PROTOCOL_INFORMATION_ENTRY* entries = nullptr;
  UINTN count = 0;
  if (EFI_ERROR(platform::BootServices().OpenProtocolInformation(device, &EFI_DISK_IO_PROTOCOL_GUID,
                                                                 &entries, &count)))
    return nullptr;
  platform::PoolPtr<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> owner(entries);
  for (UINTN i = 0; i < count; ++i) {
    EFI_HANDLE controller = entries[i].ControllerHandle;
    if (platform::HandleProtocol<void>(controller, EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID) == nullptr)
      continue;
    if (!EFI_ERROR(LoadFrom(controller, image))) return controller;
  }
  return nullptr;
}

// Reads block 0 of the device, so that a drive that was asleep reports its media afresh.
void TouchFirstBlock(EFI_HANDLE handle) {
  auto* blockIo =
      platform::HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle, EFI_BLOCK_IO_PROTOCOL_GUID);
  if (blockIo == nullptr || blockIo->Media == nullptr || blockIo->Media->BlockSize == 0) return;
  auto block = platform::MakePoolArray<uint8_t>(blockIo->Media->BlockSize);
  if (!block) return;
  blockIo->ReadBlocks(blockIo, blockIo->Media->MediaId, 0, blockIo->Media->BlockSize, block.get());
}

}  // namespace

std::vector<EFI_HANDLE> HandlesWithProtocol(const EFI_GUID& guid) {
  EFI_HANDLE* buffer = nullptr;
  UINTN count = 0;
  if (EFI_ERROR(
          platform::BootServices().LocateHandleBuffer(ByProtocol, &guid, nullptr, &count, &buffer)))
    return {};
  platform::PoolPtr<EFI_HANDLE> owner(buffer);
  return std::vector<EFI_HANDLE>(buffer, buffer + count);
}

platform::PoolPtr<EFI_DEVICE_PATH_PROTOCOL> ExpandHardDriveShortPath(
    const EFI_DEVICE_PATH_PROTOCOL* shortPath) {
  for (EFI_HANDLE handle : HandlesWithProtocol(EFI_BLOCK_IO_PROTOCOL_GUID)) {
    auto* blockIo =
        platform::HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle, EFI_BLOCK_IO_PROTOCOL_GUID);
    auto* path =
        platform::HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle, EFI_DEVICE_PATH_PROTOCOL_GUID);
    if (blockIo == nullptr || blockIo->Media == nullptr || !blockIo->Media->LogicalPartition ||
        path == nullptr)
      continue;
    const EFI_DEVICE_PATH_PROTOCOL* last = LastNode(path);
    if (last == nullptr || !SamePartition(last, shortPath)) continue;
    return platform::PoolPtr<EFI_DEVICE_PATH_PROTOCOL>(AppendDevicePath(path, NextNode(shortPath)));
  }
  return nullptr;
}

EFI_HANDLE FindUsbBootFileHandle(const EFI_DEVICE_PATH_PROTOCOL* path) {
  if (!IsNode(path, MESSAGING_DEVICE_PATH, MSG_USB_CLASS_DP) &&
      !IsNode(path, MESSAGING_DEVICE_PATH, MSG_USB_WWID_DP))
    return nullptr;
  for (EFI_HANDLE device : HandlesWithProtocol(EFI_USB_IO_PROTOCOL_GUID)) {
    auto* usb = platform::HandleProtocol<EFI_USB_IO_PROTOCOL>(device, EFI_USB_IO_PROTOCOL_GUID);
    if (usb == nullptr || !UsbNodeMatches(path, usb)) continue;
    if (platform::HandleProtocol<void>(device, EFI_DISK_IO_PROTOCOL_GUID) == nullptr) continue;
    EFI_HANDLE image = nullptr;
    EFI_HANDLE fileSystem = LoadFromUsbDisk(device, &image);
    if (image != nullptr) platform::BootServices().UnloadImage(image);
    if (fileSystem != nullptr) return fileSystem;
  }
  return nullptr;
}

EFI_STATUS LoadRemovableMediaLoader(const EFI_DEVICE_PATH_PROTOCOL* path, EFI_HANDLE* image) {
  EFI_HANDLE handle = FindUsbBootFileHandle(path);
  if (handle == nullptr) {
    platform::PoolPtr<EFI_DEVICE_PATH_PROTOCOL> copy(DuplicateDevicePath(path));
    EFI_DEVICE_PATH_PROTOCOL* remaining = copy.get();
    EFI_HANDLE found = nullptr;
    if (copy &&
        !EFI_ERROR(platform::BootServices().LocateDevicePath(&EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID,
                                                             &remaining, &found)) &&
        OnlyFileNodesLeft(remaining))
      handle = found;
  }
  if (handle == nullptr) return EFI_NOT_FOUND;
  TouchFirstBlock(handle);
  return LoadFrom(handle, image);
}
