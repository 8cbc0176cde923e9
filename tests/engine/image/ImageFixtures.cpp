#include "tests/engine/image/ImageFixtures.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace fixtures {

std::vector<uint8_t> ReadFixture(const std::string& name) {
  std::ifstream file(std::string(IMAGE_FIXTURES) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

RgbImage ReadPpm(const std::string& name) {
  auto bytes = ReadFixture(name);
  std::string text(bytes.begin(), bytes.end());
  std::istringstream header(text);
  std::string magic;
  int maxValue = 0;
  RgbImage image;
  header >> magic >> image.width >> image.height >> maxValue;
  size_t start = static_cast<size_t>(header.tellg()) + 1;
  image.rgb.assign(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end());
  return image;
}

}  // namespace fixtures
