// A small bitmap with a canvas on it, and ways to look at what was drawn.
#pragma once

#include <gtest/gtest.h>

#include "gui/canvas/Canvas.h"
#include "tests/firmware/FakeFirmware.h"

namespace canvas::test {

class CanvasFixture : public ::testing::Test {
 protected:
  void SetUp() override { Reset(32, 32); }

  void Reset(int32_t width, int32_t height, Color background = kWhite) {
    ASSERT_TRUE(bitmap_.Allocate(width, height));
    bitmap_.Erase(background);
    canvas_.SetTarget(&bitmap_);
  }

  Pixel At(int32_t x, int32_t y) const { return bitmap_.At(x, y); }

  // The smallest rectangle holding every pixel that differs from the colour.
  IRect InkBounds(Color background = kWhite) const {
    IRect ink{bitmap_.Width(), bitmap_.Height(), 0, 0};
    for (int32_t y = 0; y < bitmap_.Height(); ++y)
      for (int32_t x = 0; x < bitmap_.Width(); ++x)
        if (At(x, y) != Premultiply(background)) {
          ink.left = std::min(ink.left, x);
          ink.top = std::min(ink.top, y);
          ink.right = std::max(ink.right, x + 1);
          ink.bottom = std::max(ink.bottom, y + 1);
        }
    return ink;
  }

  // How many pixels are neither the background nor the given full colour.
  int PartialPixels(Color full, Color background = kWhite) const {
    int count = 0;
    for (int32_t y = 0; y < bitmap_.Height(); ++y)
      for (int32_t x = 0; x < bitmap_.Width(); ++x)
        count += At(x, y) != Premultiply(full) && At(x, y) != Premultiply(background) ? 1 : 0;
    return count;
  }

  static Paint Solid(Color color, bool antiAlias = false) {
    Paint paint;
    paint.color = color;
    paint.antiAlias = antiAlias;
    return paint;
  }

  fake::FakeFirmware firmware_;  // first in, last out: the pool the pixels come from
  Bitmap bitmap_;
  Canvas canvas_;
};

}  // namespace canvas::test
