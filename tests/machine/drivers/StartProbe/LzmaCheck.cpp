// liblzma: decode the ".lzma" alone format, as firmware volumes' LZMA sections use it.
#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "LibraryChecks.h"
#include "ProbeInputs.h"
#include "lzma.h"

namespace probe {
namespace {

// A damaged header may ask for any dictionary size; past this the decoder refuses it.
constexpr uint64_t kMemoryLimit = 64ull << 20;

// The unpacked bytes, or nothing when the stream is damaged, ends early or unpacks to another
// size. The output buffer has one spare byte so that a stream that runs long is caught.
std::optional<std::vector<uint8_t>> Unpack(std::span<const uint8_t> packed, size_t size) {
  std::vector<uint8_t> out(size + 1);
  lzma_stream stream = LZMA_STREAM_INIT;
  if (lzma_alone_decoder(&stream, kMemoryLimit) != LZMA_OK) return std::nullopt;
  stream.next_in = packed.data();
  stream.avail_in = packed.size();
  stream.next_out = out.data();
  stream.avail_out = out.size();
  // Every call either makes progress or ends; with all input given, the decoder says
  // LZMA_BUF_ERROR rather than wait for more.
  lzma_ret status = LZMA_OK;
  while (status == LZMA_OK) status = lzma_code(&stream, LZMA_FINISH);
  bool whole = status == LZMA_STREAM_END && stream.total_out == size && stream.avail_in == 0;
  lzma_end(&stream);
  if (!whole) return std::nullopt;
  out.resize(size);
  return out;
}

}  // namespace

void CheckLzma(ProbeReport& report) {
  auto expected = inputs::PlainText();
  auto unpacked = Unpack(inputs::Lzma(), expected.size());
  if (!unpacked) {
    report.Failed("lzma decode", {"the good stream was refused"});
  } else if (!std::equal(unpacked->begin(), unpacked->end(), expected.begin())) {
    report.Failed("lzma decode", {"the unpacked bytes differ"});
  } else {
    report.Passed("lzma decode", {unpacked->size(), " bytes, content matches"});
  }
  report.ExpectRefused("lzma corrupt", !Unpack(inputs::LzmaCorrupt(), expected.size()));
  report.ExpectRefused("lzma truncated", !Unpack(inputs::LzmaTruncated(), expected.size()));
}

}  // namespace probe
