// Reading variables out of an NVRAM-store image: NVAR records one after another from the start,
// and a table of GUIDs at the end that records may point into. The platform keeps its default
// settings as such images. Every field of an image is checked against the image before use.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "platform/ByteReader.h"
#include "platform/uefi/Base.h"

namespace forms {

// Record header fields and flags.
inline constexpr size_t kNvarHeaderSize = 10;  // signature, size, next, flags
inline constexpr uint32_t kNvarNoNext = 0xFFFFFF;
inline constexpr uint8_t NVAR_IN_USE = 0x80;
inline constexpr uint8_t NVAR_HAS_TRAILER = 0x10;
inline constexpr uint8_t NVAR_DATA_ONLY = 0x08;
inline constexpr uint8_t NVAR_GUID_IN_RECORD = 0x04;
inline constexpr uint8_t NVAR_ASCII_NAME = 0x02;
inline constexpr uint8_t kNvarErased = 0xFF;
inline constexpr uint8_t NVAR_TRAILER_CHECKSUM = 0x01;

// The walker over one image. Records are named by their offset from the image start.
struct NVAR_WALKER {
  platform::ByteReader image;
  size_t guidTableBase = 0;  // offset of GUID index 0
  size_t end = 0;            // records stop here; the start when the image holds none
  std::optional<size_t> current;
};

// Sets the walker on `image` with the first usable record at or after `start` as current.
void InitNvarWalker(NVAR_WALKER& walker, std::span<const uint8_t> image, size_t start);
bool IsValidNvarRecord(size_t record, const NVAR_WALKER& walker);
// The current record when it is usable (valid, in use, not a chain continuation), else the next.
std::optional<size_t> FirstNvarRecord(const NVAR_WALKER& walker);
std::optional<size_t> NextNvarRecord(size_t record, const NVAR_WALKER& walker);
// Whether the record stores `name` and `guid`; *nameBytes gets the stored name's size.
bool MatchNvarRecord(size_t record, std::u16string_view name, const EFI_GUID& guid,
                     size_t* nameBytes, const NVAR_WALKER& walker);
std::optional<size_t> FindNvarVariable(std::u16string_view name, const EFI_GUID& guid,
                                       size_t* nameBytes, const NVAR_WALKER& walker);
// The data of the last update of the variable whose first record this is.
std::optional<std::span<const uint8_t>> GetNvarData(size_t record, size_t nameBytes,
                                                    const NVAR_WALKER& walker);
// GetVariable over the image: INVALID_PARAMETER, NOT_FOUND, BUFFER_TOO_SMALL with the size
// needed, or SUCCESS with the data copied.
EFI_STATUS GetNvarVariable(const char16_t* name, const EFI_GUID* guid, UINTN* size, void* buffer,
                           const NVAR_WALKER& walker);

}  // namespace forms
