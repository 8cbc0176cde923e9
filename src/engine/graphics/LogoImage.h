// Drawing logo images: decoding, scaling into the top logo's box, placing and collecting the
// area they cover for the boot logo table.
#pragma once

#include "platform/uefi/GraphicsOutput.h"

// Decodes a BMP or JPEG image and draws it at the placement. The mode may change to fit an
// image larger than the screen when `mayChangeMode`; otherwise such an image is not drawn. The
// image's decoded size goes to the out parameters. SUCCESS once it decoded, whether or not it
// was drawn; UNSUPPORTED without graphics output or for another format; decoder errors.
EFI_STATUS DrawImage(const void* image, UINTN imageSize, uint32_t placement, int64_t x, int64_t y,
                     bool mayChangeMode, uint64_t* width, uint64_t* height);

// Copies decoded pixels to the screen at the placement, clipped to the screen.
void BltImage(EFI_GRAPHICS_OUTPUT_BLT_PIXEL* pixels, uint32_t placement, int64_t width,
              int64_t height, int64_t x, int64_t y, uint64_t stride);

// Bilinear scaling of 4-byte pixels in 8.8 fixed point; the fourth byte is not written. Both
// sizes must be at least 1.
void ScaleImageBilinear(const EFI_GRAPHICS_OUTPUT_BLT_PIXEL* source, uint64_t sourceWidth,
                        uint64_t sourceHeight, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* destination,
                        uint64_t destinationWidth, uint64_t destinationHeight);

// With `add`: widens the collected box by the rectangle and counts one more image. Without it:
// gives the box as position and size.
void LogoBoundingBox(int64_t* x, int64_t* y, int64_t* width, int64_t* height, bool add);
