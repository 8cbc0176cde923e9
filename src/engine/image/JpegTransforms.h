// The integer arithmetic that turns decoded JPEG coefficients into pixels: the 8-point
// inverse transform and the colour conversion, both with 14 fractional bits.
#pragma once

#include "platform/uefi/Base.h"

// Transforms eight values in place, `values[0]`, `values[stride]`, ... `values[7 * stride]`.
void InverseDct8(int32_t* values, size_t stride);

// A level-shifted luma sample and two chroma samples centred on 0, as 0x00RRGGBB.
uint32_t YCbCrToRgb(int32_t y, int32_t cb, int32_t cr);
