#include "forms/defaults/NvarWalker.h"

#include <cstring>

namespace forms {
namespace {

constexpr uint32_t kNvarSignature = 0x5241564E;  // "NVAR"
constexpr uint16_t kErasedSize = 0xFFFF;
constexpr size_t kGuidIndexOffset = 10;
constexpr size_t kNameAfterIndex = 11;
constexpr size_t kNameAfterGuid = 26;
constexpr size_t kTrailerMinimum = 3;  // its flags byte and its own size

struct NvarHeader {
  uint16_t size;
  uint32_t next;
  uint8_t flags;
};

// The records' part of the image: up to the walker's end.
platform::ByteReader Records(const NVAR_WALKER& walker) {
  return walker.image.Sub(0, walker.end).value_or(platform::ByteReader());
}

std::optional<NvarHeader> ReadHeader(size_t record, const NVAR_WALKER& walker) {
  platform::ByteReader records = Records(walker);
  auto signature = records.Read<uint32_t>(record);
  auto size = records.Read<uint16_t>(record + 4);
  auto next = records.ReadU24(record + 6);
  auto flags = records.Read<uint8_t>(record + 9);
  if (!signature || !size || !next || !flags) return std::nullopt;
  if (*signature != kNvarSignature) return std::nullopt;
  return NvarHeader{*size, *next, *flags};
}

// A size field that can be stepped over, whether or not the record is otherwise sound.
bool IsPlausibleSize(size_t record, uint16_t size, const NVAR_WALKER& walker) {
  return size != kErasedSize && size > kNvarHeaderSize && Records(walker).Contains(record, size);
}

// The trailer's size, 0 without one; nothing when the stored size does not fit the record.
std::optional<size_t> TrailerSize(size_t record, const NvarHeader& header,
                                  const NVAR_WALKER& walker) {
  if ((header.flags & NVAR_HAS_TRAILER) == 0) return 0;
  auto size = Records(walker).Read<uint16_t>(record + header.size - 2);
  if (!size || *size < kTrailerMinimum || *size > header.size - kNvarHeaderSize)
    return std::nullopt;
  return *size;
}

bool ChecksumHolds(size_t record, const NvarHeader& header, size_t trailer,
                   const NVAR_WALKER& walker) {
  auto slice = Records(walker).Slice(record, header.size);
  if (!slice) return false;
  std::span<const uint8_t> bytes = *slice;
  uint8_t trailerFlags = bytes[header.size - trailer];
  if ((header.flags & NVAR_IN_USE) == 0 || (trailerFlags & NVAR_TRAILER_CHECKSUM) == 0) return true;
  uint8_t sum = static_cast<uint8_t>(bytes[4] + bytes[5] + bytes[9]);
  for (size_t at = kNvarHeaderSize; at < bytes.size(); ++at)
    sum = static_cast<uint8_t>(sum + bytes[at]);
  return sum == 0;
}

bool IsUsable(size_t record, const NVAR_WALKER& walker) {
  auto header = ReadHeader(record, walker);
  if (!header || !IsValidNvarRecord(record, walker)) return false;
  return (header->flags & NVAR_IN_USE) != 0 && (header->flags & NVAR_DATA_ONLY) == 0;
}

// From `at`, the first usable record, stepping over others by their size while it is plausible.
std::optional<size_t> ScanFrom(size_t at, const NVAR_WALKER& walker) {
  while (at < walker.end) {
    if (IsUsable(at, walker)) return at;
    auto header = ReadHeader(at, walker);
    uint16_t size = header ? header->size : 0;
    if (!header) {
      auto raw = Records(walker).Read<uint16_t>(at + 4);
      if (!raw) return std::nullopt;
      size = *raw;
    }
    if (!IsPlausibleSize(at, size, walker)) return std::nullopt;
    at += size;
  }
  return std::nullopt;
}

std::optional<EFI_GUID> RecordGuid(size_t record, uint8_t flags, const NVAR_WALKER& walker) {
  platform::ByteReader records = Records(walker);
  if ((flags & NVAR_GUID_IN_RECORD) != 0) return records.Read<EFI_GUID>(record + kGuidIndexOffset);
  auto index = records.Read<uint8_t>(record + kGuidIndexOffset);
  if (!index) return std::nullopt;
  size_t distance = sizeof(EFI_GUID) * *index;
  if (distance > walker.guidTableBase) return std::nullopt;
  return walker.image.Read<EFI_GUID>(walker.guidTableBase - distance);
}

}  // namespace

void InitNvarWalker(NVAR_WALKER& walker, std::span<const uint8_t> image, size_t start) {
  walker.image = platform::ByteReader(image);
  walker.end = image.size();
  walker.guidTableBase = image.size() >= sizeof(EFI_GUID) ? image.size() - sizeof(EFI_GUID) : 0;
  walker.current = start;
  walker.current = FirstNvarRecord(walker);
  if (!walker.current && !IsValidNvarRecord(start, walker))
    walker.end = start < image.size() ? start : image.size();
}

bool IsValidNvarRecord(size_t record, const NVAR_WALKER& walker) {
  auto header = ReadHeader(record, walker);
  if (!header || header->flags == kNvarErased) return false;
  if (!IsPlausibleSize(record, header->size, walker)) return false;
  if (header->next != kNvarNoNext &&
      (header->next < header->size || !Records(walker).Contains(record, header->next)))
    return false;
  auto trailer = TrailerSize(record, *header, walker);
  if (!trailer) return false;
  return *trailer == 0 || ChecksumHolds(record, *header, *trailer, walker);
}

std::optional<size_t> FirstNvarRecord(const NVAR_WALKER& walker) {
  if (!walker.current || !IsValidNvarRecord(*walker.current, walker)) return std::nullopt;
  return ScanFrom(*walker.current, walker);
}

std::optional<size_t> NextNvarRecord(size_t record, const NVAR_WALKER& walker) {
  auto size = Records(walker).Read<uint16_t>(record + 4);
  if (!size || !IsPlausibleSize(record, *size, walker)) return std::nullopt;
  return ScanFrom(record + *size, walker);
}

bool MatchNvarRecord(size_t record, std::u16string_view name, const EFI_GUID& guid,
                     size_t* nameBytes, const NVAR_WALKER& walker) {
  auto header = ReadHeader(record, walker);
  if (!header || !IsValidNvarRecord(record, walker)) return false;
  bool ascii = (header->flags & NVAR_ASCII_NAME) != 0;
  size_t start =
      record + ((header->flags & NVAR_GUID_IN_RECORD) != 0 ? kNameAfterGuid : kNameAfterIndex);
  auto trailer = TrailerSize(record, *header, walker);
  if (!trailer) return false;
  size_t limit = record + header->size - *trailer;
  size_t unit = ascii ? 1 : 2;
  platform::ByteReader records = Records(walker);
  // The stored name and the wanted one must agree up to and including the NUL.
  for (size_t i = 0;; ++i) {
    size_t at = start + i * unit;
    if (at + unit > limit) return false;
    std::optional<uint16_t> stored = records.Read<uint16_t>(at);
    if (ascii) stored = records.Read<uint8_t>(at);
    if (!stored) return false;
    char16_t wanted = i < name.size() ? name[i] : u'\0';
    if (*stored != wanted) return false;
    if (*stored == 0) {
      if (i < name.size()) return false;
      auto recordGuid = RecordGuid(record, header->flags, walker);
      if (!recordGuid || !(*recordGuid == guid)) return false;
      if (nameBytes != nullptr) *nameBytes = (i + 1) * unit;
      return true;
    }
  }
}

std::optional<size_t> FindNvarVariable(std::u16string_view name, const EFI_GUID& guid,
                                       size_t* nameBytes, const NVAR_WALKER& walker) {
  for (auto record = FirstNvarRecord(walker); record; record = NextNvarRecord(*record, walker))
    if (MatchNvarRecord(*record, name, guid, nameBytes, walker)) return record;
  return std::nullopt;
}

std::optional<std::span<const uint8_t>> GetNvarData(size_t record, size_t nameBytes,
                                                    const NVAR_WALKER& walker) {
  // Updates are chained forward from the first record; the last sound one holds the value.
  size_t last = record;
  for (auto header = ReadHeader(last, walker); header && header->next != kNvarNoNext;) {
    size_t next = last + header->next;
    if (next == last || !IsValidNvarRecord(next, walker)) break;
    last = next;
    header = ReadHeader(last, walker);
  }
  auto header = ReadHeader(last, walker);
  if (!header || !IsValidNvarRecord(last, walker)) return std::nullopt;
  size_t headerSize = kNvarHeaderSize;
  if ((header->flags & NVAR_DATA_ONLY) == 0)
    headerSize =
        nameBytes + ((header->flags & NVAR_GUID_IN_RECORD) != 0 ? kNameAfterGuid : kNameAfterIndex);
  auto trailer = TrailerSize(last, *header, walker);
  if (!trailer || headerSize + *trailer > header->size) return std::nullopt;
  return Records(walker).Slice(last + headerSize, header->size - headerSize - *trailer);
}

EFI_STATUS GetNvarVariable(const char16_t* name, const EFI_GUID* guid, UINTN* size, void* buffer,
                           const NVAR_WALKER& walker) {
  if (name == nullptr || guid == nullptr || size == nullptr || (buffer == nullptr && *size != 0))
    return EFI_INVALID_PARAMETER;
  size_t nameBytes = 0;
  auto record = FindNvarVariable(name, *guid, &nameBytes, walker);
  if (!record || !IsValidNvarRecord(*record, walker)) return EFI_NOT_FOUND;
  auto data = GetNvarData(*record, nameBytes, walker);
  if (!data) return EFI_NOT_FOUND;
  if (*size < data->size()) {
    *size = data->size();
    return EFI_BUFFER_TOO_SMALL;
  }
  *size = data->size();
  if (!data->empty()) std::memcpy(buffer, data->data(), data->size());
  return EFI_SUCCESS;
}

}  // namespace forms
