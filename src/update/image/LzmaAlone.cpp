#include "update/image/LzmaAlone.h"

#include <cstring>
#include <optional>

#include "lzma.h"

namespace update {
namespace {

// A damaged header may ask for any dictionary size; past this the decoder refuses it rather
// than allocate it. Firmware volumes use dictionaries of a few MiB.
constexpr uint64_t kDecoderMemoryLimit = 64ull << 20;

constexpr size_t kUnpackedSizeOffset = 5;

}  // namespace

std::optional<uint64_t> LzmaAloneUnpackedSize(std::span<const uint8_t> data) {
  if (data.size() < kLzmaAloneHeaderSize) return std::nullopt;
  uint64_t size = 0;
  std::memcpy(&size, data.data() + kUnpackedSizeOffset, sizeof(size));
  return size;
}

EFI_STATUS DecodeLzmaAlone(std::span<const uint8_t> data, std::span<uint8_t> out) {
  lzma_stream stream = LZMA_STREAM_INIT;
  if (lzma_alone_decoder(&stream, kDecoderMemoryLimit) != LZMA_OK) return EFI_OUT_OF_RESOURCES;
  stream.next_in = data.data();
  stream.avail_in = data.size();
  stream.next_out = out.data();
  stream.avail_out = out.size();
  // With all input given, every call either makes progress or ends: the decoder answers
  // LZMA_BUF_ERROR rather than wait for more.
  lzma_ret status = LZMA_OK;
  while (status == LZMA_OK) status = lzma_code(&stream, LZMA_FINISH);
  bool whole = status == LZMA_STREAM_END && stream.total_out == out.size();
  lzma_end(&stream);
  if (status == LZMA_MEM_ERROR || status == LZMA_MEMLIMIT_ERROR) return EFI_OUT_OF_RESOURCES;
  return whole ? EFI_SUCCESS : EFI_VOLUME_CORRUPTED;
}

}  // namespace update
