#include "engine/support/DevicePath.h"

#include <cstring>
#include <string_view>

#include "engine/support/Memory.h"
#include "platform/ByteReader.h"
#include "platform/Firmware.h"

namespace {

constexpr UINTN kNodeHeaderSize = sizeof(EFI_DEVICE_PATH_PROTOCOL);
constexpr EFI_DEVICE_PATH_PROTOCOL kEndNode = {
    END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, {kNodeHeaderSize, 0}};

bool IsEndEntire(const EFI_DEVICE_PATH_PROTOCOL& node) {
  return node.Type == END_DEVICE_PATH_TYPE && node.SubType == END_ENTIRE_DEVICE_PATH_SUBTYPE;
}

const EFI_DEVICE_PATH_PROTOCOL* NextNode(const EFI_DEVICE_PATH_PROTOCOL* node) {
  return reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(reinterpret_cast<const uint8_t*>(node) +
                                                           DevicePathNodeLength(*node));
}

// The bytes of a path before its end node. A path that a type-0 or zero-length node cut short
// has no end node, so nothing of it is dropped. A null path has none.
UINTN NodesSize(const EFI_DEVICE_PATH_PROTOCOL* path) {
  UINTN size = 0;
  for (const auto* node = path; node != nullptr; node = NextNode(node)) {
    if (node->Type == 0 || DevicePathNodeLength(*node) == 0 || IsEndEntire(*node)) break;
    size += DevicePathNodeLength(*node);
  }
  return size;
}

// A new path of the given pieces, each copied as it is, followed by an end node.
EFI_DEVICE_PATH_PROTOCOL* JoinNodes(std::span<const std::span<const uint8_t>> pieces) {
  UINTN size = kNodeHeaderSize;
  for (auto piece : pieces) size += piece.size();
  auto* bytes = static_cast<uint8_t*>(AllocBuffer(size));
  if (bytes == nullptr) return nullptr;
  uint8_t* next = bytes;
  for (auto piece : pieces) {
    if (!piece.empty()) std::memcpy(next, piece.data(), piece.size());
    next += piece.size();
  }
  std::memcpy(next, &kEndNode, kNodeHeaderSize);
  return reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(bytes);
}

std::span<const uint8_t> NodesOf(const EFI_DEVICE_PATH_PROTOCOL* path) {
  return {reinterpret_cast<const uint8_t*>(path), NodesSize(path)};
}

}  // namespace

UINTN GetDevicePathSize(const EFI_DEVICE_PATH_PROTOCOL* path) {
  if (path == nullptr) return 0;
  UINTN size = NodesSize(path);
  const auto* last = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(
      reinterpret_cast<const uint8_t*>(path) + size);
  if (IsEndEntire(*last) && DevicePathNodeLength(*last) != 0) size += DevicePathNodeLength(*last);
  return size;
}

bool IsWellFormedDevicePath(std::span<const uint8_t> bytes) {
  platform::ByteReader reader(bytes);
  size_t offset = 0;
  while (auto header = reader.Read<EFI_DEVICE_PATH_PROTOCOL>(offset)) {
    uint16_t length = DevicePathNodeLength(*header);
    if (length < kNodeHeaderSize || !reader.Contains(offset, length)) return false;
    offset += length;
    if (IsEndEntire(*header)) return offset == bytes.size();
  }
  return false;
}

EFI_DEVICE_PATH_PROTOCOL* DuplicateDevicePath(const EFI_DEVICE_PATH_PROTOCOL* path) {
  // A copy always ends in an end node, also when the original was cut short without one.
  const std::span<const uint8_t> pieces[] = {NodesOf(path)};
  return JoinNodes(pieces);
}

EFI_DEVICE_PATH_PROTOCOL* AppendDevicePath(const EFI_DEVICE_PATH_PROTOCOL* first,
                                           const EFI_DEVICE_PATH_PROTOCOL* second) {
  const std::span<const uint8_t> pieces[] = {NodesOf(first), NodesOf(second)};
  return JoinNodes(pieces);
}

EFI_DEVICE_PATH_PROTOCOL* AppendPathNode(const EFI_DEVICE_PATH_PROTOCOL* path,
                                         const EFI_DEVICE_PATH_PROTOCOL* node) {
  if (node != nullptr && DevicePathNodeLength(*node) < kNodeHeaderSize) return nullptr;
  std::span<const uint8_t> nodeBytes;
  if (node != nullptr)
    nodeBytes = {reinterpret_cast<const uint8_t*>(node), DevicePathNodeLength(*node)};
  const std::span<const uint8_t> pieces[] = {NodesOf(path), nodeBytes};
  return JoinNodes(pieces);
}

EFI_DEVICE_PATH_PROTOCOL* BuildFileDevicePath(EFI_HANDLE device, const char16_t* fileName) {
  std::u16string_view name(fileName);
  UINTN nodeSize = kNodeHeaderSize + (name.size() + 1) * sizeof(char16_t);
  if (nodeSize > UINT16_MAX) return nullptr;  // a node's length field cannot say it
  auto* node = static_cast<EFI_DEVICE_PATH_PROTOCOL*>(AllocZeroedBuffer(nodeSize));
  if (node == nullptr) return nullptr;
  *node = {MEDIA_DEVICE_PATH,
           MEDIA_FILEPATH_DP,
           {static_cast<uint8_t>(nodeSize), static_cast<uint8_t>(nodeSize >> 8)}};
  std::memcpy(node + 1, name.data(), name.size() * sizeof(char16_t));
  auto* devicePath =
      platform::HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(device, EFI_DEVICE_PATH_PROTOCOL_GUID);
  EFI_DEVICE_PATH_PROTOCOL* path = AppendPathNode(devicePath, node);
  FreeAndClear(&node);
  return path;
}
