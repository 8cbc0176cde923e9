// The whole graphics screen: filled, saved and brought back around the text POST screen.
#pragma once

#include "platform/Pool.h"
#include "platform/uefi/GraphicsOutput.h"

// Fills a rectangle with one pixel; only while the full-screen logo is shown.
void FillGraphicsRect(uint64_t x, uint64_t y, uint64_t width, uint64_t height,
                      EFI_GRAPHICS_OUTPUT_BLT_PIXEL pixel);

// The whole screen's pixels, or null when the logo is not shown, there is no graphics output
// or the pool is exhausted.
platform::PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> SaveGraphicsScreen(uint64_t* width,
                                                                    uint64_t* height);

// Brings a saved screen back (in the mode nearest its size), then, when the logo has gone or
// there is no graphics output, sets the text POST screen up again. Takes the buffer.
void RestoreGraphicsScreen(platform::PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> buffer, uint64_t width,
                           uint64_t height);
