#include "engine/boot/LoadOption.h"

#include "platform/ByteReader.h"

namespace {

constexpr size_t kNodeHeaderSize = sizeof(EFI_DEVICE_PATH_PROTOCOL);
constexpr uint8_t kTypeMask = 0x7F;

// Bytes of the description including its terminator, or nothing when no terminator lies
// within `bytes` (read from the description's start).
std::optional<size_t> DescriptionSize(const platform::ByteReader& reader) {
  for (size_t offset = 0;; offset += sizeof(char16_t)) {
    auto character = reader.Read<uint16_t>(offset);
    if (!character) return std::nullopt;
    if (*character == 0) return offset + sizeof(char16_t);
  }
}

}  // namespace

bool IsWellFormedPathList(std::span<const uint8_t> bytes) {
  platform::ByteReader reader(bytes);
  size_t offset = 0;
  bool lastWasEnd = false;
  while (offset < reader.size()) {
    auto type = reader.Read<uint8_t>(offset);
    auto subType = reader.Read<uint8_t>(offset + 1);
    auto length = reader.Read<uint16_t>(offset + 2);
    if (!type || !subType || !length || *length < kNodeHeaderSize) return false;
    if (!reader.Contains(offset, *length)) return false;
    lastWasEnd =
        (*type & kTypeMask) == END_DEVICE_PATH_TYPE && *subType == END_ENTIRE_DEVICE_PATH_SUBTYPE;
    offset += *length;
  }
  return lastWasEnd;
}

bool PathStartsWith(std::span<const uint8_t> pathList, uint8_t type, uint8_t subType) {
  platform::ByteReader reader(pathList);
  auto nodeType = reader.Read<uint8_t>(0);
  auto nodeSubType = reader.Read<uint8_t>(1);
  return nodeType && nodeSubType && (*nodeType & kTypeMask) == type && *nodeSubType == subType;
}

std::optional<LOAD_OPTION_VIEW> ParseLoadOption(std::span<const uint8_t> bytes) {
  platform::ByteReader reader(bytes);
  auto attributes = reader.Read<uint32_t>(LOAD_OPTION_ATTRIBUTES_OFFSET);
  auto pathLength = reader.Read<uint16_t>(LOAD_OPTION_PATH_LENGTH_OFFSET);
  auto afterHeader = reader.From(LOAD_OPTION_DESCRIPTION_OFFSET);
  if (!attributes || !pathLength || !afterHeader) return std::nullopt;
  auto descriptionSize = DescriptionSize(*afterHeader);
  if (!descriptionSize) return std::nullopt;
  size_t pathOffset = LOAD_OPTION_DESCRIPTION_OFFSET + *descriptionSize;
  auto paths = reader.Slice(pathOffset, *pathLength);
  if (!paths || !IsWellFormedPathList(*paths)) return std::nullopt;
  LOAD_OPTION_VIEW view;
  view.attributes = *attributes;
  view.description =
      bytes.subspan(LOAD_OPTION_DESCRIPTION_OFFSET, *descriptionSize - sizeof(char16_t));
  view.filePathList = *paths;
  view.optionalData = bytes.subspan(pathOffset + *pathLength);
  return view;
}
