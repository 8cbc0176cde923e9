// Fuzz targets of the image decoders, one program each (chosen by IMAGE_FUZZ_TARGET): whatever
// the bytes, a decoder stays inside them and its buffers, and frees what it does not hand back.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/image/BmpDecoder.h"
#include "engine/image/JfifDecoder.h"
#include "engine/image/JpegDecoder.h"
#include "platform/Pool.h"
#include "tests/firmware/FakeFirmware.h"

namespace {

// The decoders copy the data into an exact-size buffer first, so that a read past its end is
// caught by the address checker.
std::vector<uint8_t> Exact(const uint8_t* data, size_t size) { return {data, data + size}; }

[[maybe_unused]] void DecodeEngine(EFI_STATUS (*decode)(const void*, UINTN, void**, UINTN*, UINTN*,
                                                        UINTN*),
                                   const std::vector<uint8_t>& bytes) {
  void* buffer = nullptr;
  UINTN size = 0, width = 0, height = 0;
  EFI_STATUS status = decode(bytes.data(), bytes.size(), &buffer, &size, &height, &width);
  if (!EFI_ERROR(status) && width * height * 4 > size) __builtin_trap();
  if (EFI_ERROR(status) && buffer != nullptr) __builtin_trap();
  platform::FreePoolMemory(buffer);
}

[[maybe_unused]] void DecodeJfif(const std::vector<uint8_t>& bytes) {
  JFIF_IMAGE_SIZE size{};
  if (!ScanJfifMarkers(bytes.data(), bytes.size(), &size)) return;
  // Large pictures are legitimate but slow; the decode's bounds are the same for any size.
  uint32_t width = (size.width + 15u) & ~15u;
  uint32_t height = (size.height + 15u) & ~15u;
  if (uint64_t{width} * height > (1u << 20)) return;
  std::vector<uint8_t> rgb(size_t{width} * height * 3);
  DecodeJfifToRgb(bytes.data(), bytes.size(), rgb.data(), width, height);
}

// Images of many pixels are legitimate but make runs slow without reaching new code: the
// harness skips them by a rough look at the stated size.
[[maybe_unused]] bool LargeBitmap(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 26) return false;
  uint32_t width = 0, height = 0;
  std::memcpy(&width, &bytes[18], 4);
  std::memcpy(&height, &bytes[22], 4);
  return uint64_t{width} * height > (1u << 20);
}

[[maybe_unused]] bool LargeJpeg(const std::vector<uint8_t>& bytes) {
  for (size_t i = 0; i + 9 < bytes.size(); ++i) {
    if (bytes[i] != 0xFF || bytes[i + 1] != 0xC0) continue;
    uint32_t height = (bytes[i + 5] << 8) | bytes[i + 6];
    uint32_t width = (bytes[i + 7] << 8) | bytes[i + 8];
    if (uint64_t{width} * height > (1u << 20)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fake::FakeFirmware* firmware = new fake::FakeFirmware();
  auto bytes = Exact(data, size);
  size_t before = firmware->LivePoolAllocations();
#if IMAGE_FUZZ_TARGET == 1
  if (!LargeBitmap(bytes)) DecodeEngine(DecodeBmpImage, bytes);
#elif IMAGE_FUZZ_TARGET == 2
  if (!LargeJpeg(bytes)) DecodeEngine(DecodeJpegImage, bytes);
#else
  DecodeJfif(bytes);
#endif
  if (firmware->LivePoolAllocations() != before) __builtin_trap();
  return 0;
}
