#include "gui/runtime/Screen.h"

#include <algorithm>

namespace gui {
namespace {

const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* ModeInfo(EFI_GRAPHICS_OUTPUT_PROTOCOL* gop) {
  return gop != nullptr && gop->Mode != nullptr ? gop->Mode->Info : nullptr;
}

}  // namespace

CScreen& CScreen::Instance() {
  static CScreen* screen = new CScreen();
  return *screen;
}

void CScreen::Save() {
  const auto* info = ModeInfo(graphicsOutput);
  if (info == nullptr) return;
  const uint32_t width = info->HorizontalResolution;
  const uint32_t height = info->VerticalResolution;
  saved_.reset();
  savedWidth_ = savedHeight_ = 0;
  saved_ = platform::MakePoolArray<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>(size_t{width} * height);
  if (!saved_) return;
  savedWidth_ = width;
  savedHeight_ = height;
  graphicsOutput->Blt(graphicsOutput, saved_.get(), EfiBltVideoToBltBuffer, 0, 0, 0, 0, width,
                      height, size_t{width} * sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL));
}

// The saved picture keeps its own size: after a change to a larger mode only what was saved is
// put back, and nothing is read beyond the buffer.
void CScreen::Restore() {
  const auto* info = ModeInfo(graphicsOutput);
  if (!saved_ || info == nullptr) return;
  const uint32_t width = std::min(savedWidth_, info->HorizontalResolution);
  const uint32_t height = std::min(savedHeight_, info->VerticalResolution);
  graphicsOutput->Blt(graphicsOutput, saved_.get(), EfiBltBufferToVideo, 0, 0, 0, 0, width, height,
                      size_t{savedWidth_} * sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL));
}

void CScreen::BlitRects(std::span<const canvas::Rect> rects, const uint32_t* pixels) {
  if (graphicsOutput == nullptr || pixels == nullptr) return;
  static_assert(sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL) == sizeof(uint32_t));
  // Blt takes a writable buffer for every operation; it only reads it for this one.
  auto* buffer = reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(const_cast<uint32_t*>(pixels));
  for (const canvas::Rect& r : rects) {
    const auto x = static_cast<UINTN>(std::max(0.0f, r.left));
    const auto y = static_cast<UINTN>(std::max(0.0f, r.top));
    const auto w = static_cast<UINTN>(std::max(0.0f, r.right - r.left));
    const auto h = static_cast<UINTN>(std::max(0.0f, r.bottom - r.top));
    graphicsOutput->Blt(graphicsOutput, buffer, EfiBltBufferToVideo, x, y, x, y, w, h,
                        size_t{screenWidth} * sizeof(uint32_t));
  }
}

}  // namespace gui
