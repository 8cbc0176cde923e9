// The screen as it was before setup started a program (a boot target, the shell), put back
// when the program returns: the graphics mode nearest to the saved size, then the picture.
// Without the memory for the picture only the mode comes back.
#pragma once

#include <cstdint>

#include "engine/graphics/GraphicsModes.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/uefi/GraphicsOutput.h"

namespace screens {

class SavedScreen {
 public:
  SavedScreen() {
    graphics_ =
        platform::LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID);
    if (graphics_ == nullptr || graphics_->Mode == nullptr || graphics_->Mode->Info == nullptr)
      return;
    width_ = graphics_->Mode->Info->HorizontalResolution;
    height_ = graphics_->Mode->Info->VerticalResolution;
    pixels_ = platform::MakePoolArray<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>(size_t{width_} * height_);
    if (pixels_ && EFI_ERROR(graphics_->Blt(graphics_, pixels_.get(), EfiBltVideoToBltBuffer, 0, 0,
                                            0, 0, width_, height_, 0)))
      pixels_.reset();
  }
  ~SavedScreen() {
    if (graphics_ == nullptr || width_ == 0) return;
    SetGraphicsModeNearest(width_, height_);
    if (pixels_)
      graphics_->Blt(graphics_, pixels_.get(), EfiBltBufferToVideo, 0, 0, 0, 0, width_, height_, 0);
  }
  SavedScreen(const SavedScreen&) = delete;
  SavedScreen& operator=(const SavedScreen&) = delete;

 private:
  EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics_ = nullptr;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  platform::PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> pixels_;
};

}  // namespace screens
