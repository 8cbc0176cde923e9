#include "engine/boot/DeviceSizeText.h"

#include <cstring>

#include "engine/support/DevicePath.h"
#include "engine/support/FormatText.h"
#include "platform/ByteReader.h"
#include "platform/Firmware.h"
#include "platform/uefi/BlockIo.h"

namespace {

constexpr uint8_t kTypeMask = 0x7F;
constexpr uint8_t LEGACY_DEVICE_LOCATION_SUBTYPE = 9;
constexpr uint32_t kUnknownBlockSize = 0xFFFF;
constexpr size_t kSizeTextCharacters = 32;

bool IsDiskNode(uint8_t type, uint8_t subType) {
  if (type == MESSAGING_DEVICE_PATH)
    return subType == MSG_ATAPI_DP || subType == MSG_USB_DP || subType == MSG_SATA_DP ||
           subType == MSG_NVME_NAMESPACE_DP;
  return type == BBS_DEVICE_PATH && subType == LEGACY_DEVICE_LOCATION_SUBTYPE;
}

EFI_BLOCK_IO_MEDIA* MediaOf(EFI_HANDLE handle) {
  auto* blockIo =
      platform::HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle, EFI_BLOCK_IO_PROTOCOL_GUID);
  return blockIo == nullptr ? nullptr : blockIo->Media;
}

EFI_HANDLE LocateBlockIo(EFI_DEVICE_PATH_PROTOCOL* path) {
  EFI_HANDLE handle = nullptr;
  auto* remaining = path;
  if (EFI_ERROR(platform::BootServices().LocateDevicePath(&EFI_BLOCK_IO_PROTOCOL_GUID, &remaining,
                                                          &handle)))
    return nullptr;
  return handle;
}

// The path without its last node, closed by a new end node.
platform::PoolPtr<EFI_DEVICE_PATH_PROTOCOL> ParentPath(const EFI_DEVICE_PATH_PROTOCOL* path) {
  platform::PoolPtr<EFI_DEVICE_PATH_PROTOCOL> copy(DuplicateDevicePath(path));
  if (!copy) return nullptr;
  auto* bytes = reinterpret_cast<uint8_t*>(copy.get());
  EFI_DEVICE_PATH_PROTOCOL* last = nullptr;
  for (auto* node = copy.get(); (node->Type & kTypeMask) != END_DEVICE_PATH_TYPE;) {
    last = node;
    bytes += DevicePathNodeLength(*node);
    node = reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(bytes);
  }
  if (last == nullptr) return nullptr;
  *last = {END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, {4, 0}};
  return copy;
}

EFI_DEVICE_PATH_PROTOCOL* PathOf(EFI_HANDLE handle) {
  return platform::HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle, EFI_DEVICE_PATH_PROTOCOL_GUID);
}

}  // namespace

EFI_HANDLE GetWholeDiskHandle(EFI_HANDLE handle) {
  auto* media = MediaOf(handle);
  if (media == nullptr || !media->LogicalPartition) return handle;
  EFI_HANDLE current = handle;
  while (true) {
    auto* path = PathOf(current);
    if (path == nullptr) return handle;
    auto parent = ParentPath(path);
    if (!parent) return handle;
    EFI_HANDLE found = LocateBlockIo(parent.get());
    auto* foundMedia = found == nullptr ? nullptr : MediaOf(found);
    if (foundMedia == nullptr || found == current) return handle;
    if (!foundMedia->LogicalPartition) return found;
    current = found;
  }
}

platform::PoolPtr<char16_t> GetDeviceSizeText(const EFI_DEVICE_PATH_PROTOCOL* path) {
  platform::PoolPtr<EFI_DEVICE_PATH_PROTOCOL> copy(DuplicateDevicePath(path));
  if (!copy) return nullptr;
  EFI_HANDLE handle = LocateBlockIo(copy.get());
  if (handle == nullptr) return nullptr;
  auto* media = MediaOf(GetWholeDiskHandle(handle));
  if (media == nullptr || !media->MediaPresent || media->BlockSize == kUnknownBlockSize)
    return nullptr;
  uint64_t megabytes = (static_cast<uint64_t>(media->BlockSize) * (media->LastBlock + 1)) >> 20;
  // Room for any 64-bit count, so the formatter's unbounded form cannot overrun.
  char16_t formatted[kSizeTextCharacters];
  INTN length = FormatText(formatted, u" (%ldMB) ", static_cast<int64_t>(megabytes));
  auto text = platform::MakePoolArray<char16_t>(static_cast<size_t>(length) + 1);
  if (!text) return nullptr;
  std::memcpy(text.get(), formatted, (static_cast<size_t>(length) + 1) * sizeof(char16_t));
  return text;
}

platform::PoolPtr<char16_t> FindDeviceSizeText(std::span<const uint8_t> path) {
  platform::ByteReader reader(path);
  for (size_t offset = 0;;) {
    auto type = reader.Read<uint8_t>(offset);
    auto subType = reader.Read<uint8_t>(offset + 1);
    auto length = reader.Read<uint16_t>(offset + 2);
    if (!type || !subType || !length || *length < sizeof(EFI_DEVICE_PATH_PROTOCOL)) return nullptr;
    if ((*type & kTypeMask) == END_DEVICE_PATH_TYPE && *subType == END_ENTIRE_DEVICE_PATH_SUBTYPE)
      return nullptr;
    if (IsDiskNode(*type & kTypeMask, *subType)) {
      auto text = GetDeviceSizeText(reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(path.data()));
      if (text) return text;
    }
    offset += *length;
  }
}
