// The decoder fixtures: images written by other encoders and the pixels they decode to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

std::vector<uint8_t> ReadFixture(const std::string& name);

// A binary PPM as red, green, blue bytes.
struct RgbImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgb;
};
RgbImage ReadPpm(const std::string& name);

}  // namespace fixtures
