// The firmware's fonts as the build cut them, read for host tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace gui::test {

inline std::vector<uint8_t> ReadFontFile(const char* name) {
  std::ifstream in(std::filesystem::path(LUMO_FONT_DIR) / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace gui::test
