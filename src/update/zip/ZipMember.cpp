/*
 * Parses a zip local header into a view of one member, reduces its stored name to a bare file
 * name, and inflates its data with zlib. The parsed member borrows its name and data from the
 * archive bytes, so these must outlive it.
 */
#include "update/zip/ZipMember.h"

#include <zlib.h>

#include "platform/ByteReader.h"

namespace update {

namespace {

// Bit 3: sizes and CRC follow the data. Bit 0: encrypted.
constexpr uint16_t kDeferredSizesFlag = 1u << 3;
constexpr uint16_t kEncryptedFlag = 1u << 0;

}  // namespace

std::optional<ZipMember> ReadFirstZipMember(std::span<const uint8_t> archive) {
  platform::ByteReader reader(archive);
  auto header = reader.Read<ZipLocalHeader>(0);
  if (!header || header->Signature != kZipLocalHeaderSignature) return std::nullopt;
  if (header->Method != kZipMethodDeflate) return std::nullopt;
  if ((header->Flags & (kDeferredSizesFlag | kEncryptedFlag)) != 0) return std::nullopt;
  if (header->NameLength == 0 || header->UncompressedSize > kMaxUnpackedSize) return std::nullopt;
  auto name = reader.Slice(sizeof(ZipLocalHeader), header->NameLength);
  // An 8-byte name and no extra field put the data at 30 + 8 + 0 = 38.
  size_t dataOffset = sizeof(ZipLocalHeader) + header->NameLength + header->ExtraLength;
  auto packed = reader.Slice(dataOffset, header->CompressedSize);
  if (!name || !packed) return std::nullopt;
  return ZipMember{.crc32 = header->Crc32,
                   .unpackedSize = header->UncompressedSize,
                   .name = {reinterpret_cast<const char*>(name->data()), name->size()},
                   .packed = *packed};
}

std::string_view MemberFileName(std::string_view name) {
  // "fw/A.ROM" becomes "A.ROM", while "fw/" leaves an empty name, which the caller refuses.
  size_t separator = name.find_last_of("/\\");
  if (separator != std::string_view::npos) name.remove_prefix(separator + 1);
  for (char c : name)
    if (static_cast<unsigned char>(c) < ' ' || c == 0x7F || c == ':') return {};
  if (name == "." || name == "..") return {};
  return name;
}

EFI_STATUS InflateZipMember(const ZipMember& member, std::span<uint8_t> out) {
  if (out.size() != member.unpackedSize) return EFI_BUFFER_TOO_SMALL;
  z_stream stream{};
  // Negative window bits: raw deflate data, without the zlib wrapper.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return EFI_OUT_OF_RESOURCES;
  stream.next_in = const_cast<Bytef*>(member.packed.data());
  stream.avail_in = static_cast<uInt>(member.packed.size());
  // One byte more than announced lets a member that inflates to more be caught.
  uint8_t spare = 0;
  // zlib rejects a null output pointer, so even an empty member needs a real buffer here.
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  int result = inflate(&stream, Z_FINISH);
  // A full buffer may only mean that the end-of-stream code is still unread, so a second call gets
  // room to reach it.
  if (result == Z_BUF_ERROR && stream.avail_out == 0) {
    stream.next_out = &spare;
    stream.avail_out = 1;
    result = inflate(&stream, Z_FINISH);
  }
  // With 1000 bytes announced, a stream ending at 900 fails on the total, and one yielding 1001
  // fails through the spare byte.
  bool complete = result == Z_STREAM_END && stream.total_out == out.size();
  inflateEnd(&stream);
  if (!complete) return EFI_VOLUME_CORRUPTED;
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, out.data(), static_cast<uInt>(out.size()));
  return crc == member.crc32 ? EFI_SUCCESS : EFI_CRC_ERROR;
}

}  // namespace update
