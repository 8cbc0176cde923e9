// One-colour PNG files for the tests that serve pictures from a fake image package or volume.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <vector>

namespace gui::test {

// A one-colour opaque PNG of the given size.
inline std::vector<uint8_t> SolidPng(uint32_t width, uint32_t height, uint32_t rgb) {
  std::vector<uint8_t> rgba;
  for (uint32_t i = 0; i < width * height; ++i)
    rgba.insert(rgba.end(), {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                             static_cast<uint8_t>(rgb), 255});
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, rgba.data(), 0, nullptr));
  std::vector<uint8_t> out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr));
  out.resize(size);
  return out;
}

}  // namespace gui::test
