#include "features/screenshots/Screenshot.h"

#include <cstdarg>
#include <cstring>

#include "engine/support/FormatText.h"

namespace features {
namespace {

constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint16_t kPlanes = 1;
constexpr uint16_t kBitsPerPixel = 32;
constexpr uint32_t kBytesPerPixel = 4;

void Put16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}
void Put32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

void FormatBounded(char16_t* buffer, size_t capacity, const char16_t* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  FormatTextV(buffer, capacity, format, arguments);
  va_end(arguments);
}

}  // namespace

ScreenCapture CaptureScreen(std::span<const uint32_t> pixels, uint32_t width, uint32_t height,
                            uint32_t rowPixels) {
  ScreenCapture capture;
  if (width == 0 || height == 0 || rowPixels < width) return capture;
  const uint64_t count = static_cast<uint64_t>(rowPixels) * height;
  if (count > pixels.size() || count > SIZE_MAX / kBytesPerPixel) return capture;
  capture.pixels = platform::MakePoolArray<uint32_t>(static_cast<size_t>(count));
  if (!capture.pixels) return capture;
  std::memcpy(capture.pixels.get(), pixels.data(), static_cast<size_t>(count) * kBytesPerPixel);
  capture.width = width;
  capture.height = height;
  capture.rowPixels = rowPixels;
  return capture;
}

platform::PoolPtr<uint8_t> EncodeBmp(const ScreenCapture& capture, size_t* size) {
  *size = 0;
  if (capture.empty()) return nullptr;
  const uint64_t imageBytes =
      static_cast<uint64_t>(capture.width) * capture.height * kBytesPerPixel;
  if (imageBytes > UINT32_MAX - kBmpHeaderBytes) return nullptr;
  const auto fileBytes = static_cast<uint32_t>(kBmpHeaderBytes + imageBytes);
  platform::PoolPtr<uint8_t> file = platform::MakePoolArray<uint8_t>(fileBytes);
  if (!file) return nullptr;
  uint8_t* header = file.get();
  header[0] = 'B';
  header[1] = 'M';
  Put32(header + 2, fileBytes);
  Put32(header + 10, kBmpHeaderBytes);
  Put32(header + 14, kInfoHeaderBytes);
  Put32(header + 18, capture.width);
  Put32(header + 22, capture.height);  // positive: the rows are stored bottom-up
  Put16(header + 26, kPlanes);
  Put16(header + 28, kBitsPerPixel);
  Put32(header + 34, static_cast<uint32_t>(imageBytes));
  const size_t rowBytes = static_cast<size_t>(capture.width) * kBytesPerPixel;
  uint8_t* out = file.get() + kBmpHeaderBytes;
  for (uint32_t row = capture.height; row-- > 0;) {
    std::memcpy(out, capture.pixels.get() + static_cast<size_t>(row) * capture.rowPixels, rowBytes);
    out += rowBytes;
  }
  *size = fileBytes;
  return file;
}

void ScreenshotFileName(char16_t* name, size_t capacity, const char16_t* volume,
                        const EFI_TIME& time) {
  FormatBounded(name, capacity, u"%s%02d%02d%02d%02d%02d%02d.BMP", volume,
                static_cast<int32_t>(time.Year) - 2000, time.Month, time.Day, time.Hour,
                time.Minute, time.Second);
}

}  // namespace features
