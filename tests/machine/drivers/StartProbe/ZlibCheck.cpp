// zlib: inflate a stream whose unpacked size is known, as the update archive's entries are.
#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "LibraryChecks.h"
#include "ProbeInputs.h"
#include "zlib.h"

namespace probe {
namespace {

// The unpacked bytes, or nothing when the stream is damaged, ends early or unpacks to another
// size. The output buffer has one spare byte so that a stream that runs long is caught.
std::optional<std::vector<uint8_t>> Inflate(std::span<const uint8_t> packed, size_t size) {
  std::vector<uint8_t> out(size + 1);
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return std::nullopt;
  stream.next_in = const_cast<Bytef*>(packed.data());
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  int status = inflate(&stream, Z_FINISH);
  bool whole = status == Z_STREAM_END && stream.total_out == size && stream.avail_in == 0;
  inflateEnd(&stream);
  if (!whole) return std::nullopt;
  out.resize(size);
  return out;
}

}  // namespace

void CheckZlib(ProbeReport& report) {
  auto expected = inputs::PlainText();
  auto unpacked = Inflate(inputs::Zlib(), expected.size());
  if (!unpacked) {
    report.Failed("zlib inflate", {"the good stream was refused"});
  } else if (!std::equal(unpacked->begin(), unpacked->end(), expected.begin())) {
    report.Failed("zlib inflate", {"the unpacked bytes differ"});
  } else {
    report.Passed("zlib inflate", {unpacked->size(), " bytes, content matches"});
  }
  report.ExpectRefused("zlib corrupt", !Inflate(inputs::ZlibCorrupt(), expected.size()));
  report.ExpectRefused("zlib truncated", !Inflate(inputs::ZlibTruncated(), expected.size()));
}

}  // namespace probe
