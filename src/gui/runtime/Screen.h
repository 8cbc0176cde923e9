// The frame buffer behind the graphics output: whole-screen save and restore around the
// text-mode screens, and the copy of the display's changed rectangles to the screen.
#pragma once

#include <cstdint>
#include <span>

#include "gui/canvas/Geometry.h"
#include "platform/Pool.h"
#include "platform/uefi/GraphicsOutput.h"

namespace gui {

class CScreen {
 public:
  static CScreen& Instance();

  // Copies the visible screen of the current mode into a new saved buffer (none without memory).
  void Save();
  // Puts the saved screen back; the buffer stays for a further restore.
  void Restore();
  // Copies each rectangle of a screen-sized image of 32-bit pixels to the same place on the
  // screen. Coordinates are truncated toward zero; empty rectangles are passed on as well.
  void BlitRects(std::span<const canvas::Rect> rects, const uint32_t* pixels);

  // Set by the screens once they have chosen the mode.
  EFI_GRAPHICS_OUTPUT_PROTOCOL* graphicsOutput = nullptr;
  uint32_t screenWidth = 0;
  uint32_t screenHeight = 0;

 private:
  CScreen() = default;

  platform::PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> saved_;
  uint32_t savedWidth_ = 0;
  uint32_t savedHeight_ = 0;
};

}  // namespace gui
