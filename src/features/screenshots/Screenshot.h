// Pictures of the screen as BMP files: the capture of the display's screen bitmap, the picture's
// name after the real-time clock, and the 32-bit bottom-up file itself.
#pragma once

#include <cstdint>
#include <span>

#include "platform/Pool.h"
#include "platform/uefi/Base.h"
#include "platform/uefi/SystemTable.h"

namespace features {

// A copy of the screen: `rowPixels` (at least `width`) pixels from one row to the next.
struct ScreenCapture {
  platform::PoolPtr<uint32_t> pixels;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t rowPixels = 0;
  bool empty() const { return !pixels; }
};

// Copies `rows` rows of `rowPixels` pixels; an empty capture when the pool is exhausted or the
// sizes are not sound.
ScreenCapture CaptureScreen(std::span<const uint32_t> pixels, uint32_t width, uint32_t height,
                            uint32_t rowPixels);

inline constexpr uint32_t kBmpHeaderBytes = 54;

// The BMP file of the capture: headers, then the rows from the bottom one up, each pixel's bytes
// as the frame buffer holds them. Null when the pool is exhausted; `size` receives the length.
platform::PoolPtr<uint8_t> EncodeBmp(const ScreenCapture& capture, size_t* size);

// "<volume>YYMMDDhhmmss.BMP" with the year counted from 2000, at most `capacity` characters.
void ScreenshotFileName(char16_t* name, size_t capacity, const char16_t* volume,
                        const EFI_TIME& time);

}  // namespace features
