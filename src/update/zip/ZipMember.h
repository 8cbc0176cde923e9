// The first member of a zip archive, read from its local header: the firmware archive holds
// one deflated image, with its sizes and CRC-32 in that header.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/uefi/Base.h"

namespace update {

inline constexpr uint32_t kZipLocalHeaderSignature = 0x04034B50;
inline constexpr uint16_t kZipMethodDeflate = 8;
// The largest image the client unpacks; the header's size is allocated before inflating.
inline constexpr uint32_t kMaxUnpackedSize = 64u << 20;

#pragma pack(push, 1)
struct ZipLocalHeader {
  uint32_t Signature;
  uint16_t VersionNeeded;
  uint16_t Flags;
  uint16_t Method;
  uint16_t Time;
  uint16_t Date;
  uint32_t Crc32;
  uint32_t CompressedSize;
  uint32_t UncompressedSize;
  uint16_t NameLength;
  uint16_t ExtraLength;
};
#pragma pack(pop)
static_assert(sizeof(ZipLocalHeader) == 30);

struct ZipMember {
  uint32_t crc32 = 0;
  uint32_t unpackedSize = 0;
  std::string_view name;            // as stored: may hold directories
  std::span<const uint8_t> packed;  // the raw deflate data, within the archive
};

// The first member, or nothing when the header is not a local header, the member is not
// deflated, its sizes were deferred to a trailing descriptor, its name is empty, or a length
// reaches past the archive.
std::optional<ZipMember> ReadFirstZipMember(std::span<const uint8_t> archive);

// The file name a member is copied under: the part after its last '/' or '\\', without
// control characters. Empty when nothing usable is left.
std::string_view MemberFileName(std::string_view name);

// Inflates the member into `out` (exactly its unpacked size) and checks the CRC-32.
// EFI_VOLUME_CORRUPTED for bad or short deflate data, EFI_CRC_ERROR for a mismatch.
EFI_STATUS InflateZipMember(const ZipMember& member, std::span<uint8_t> out);

}  // namespace update
