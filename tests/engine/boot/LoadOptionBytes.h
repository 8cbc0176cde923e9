// Builds stored load options and device paths for the boot tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/uefi/DevicePath.h"

namespace boot_test {

inline void AppendNode(std::vector<uint8_t>& path, uint8_t type, uint8_t subType,
                       std::vector<uint8_t> data = {}) {
  uint16_t length = static_cast<uint16_t>(4 + data.size());
  path.insert(path.end(),
              {type, subType, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8)});
  path.insert(path.end(), data.begin(), data.end());
}

inline void AppendEnd(std::vector<uint8_t>& path) {
  AppendNode(path, END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE);
}

// A file path node then an end node: a path to nowhere in particular.
inline std::vector<uint8_t> FilePath(const std::u16string& file = u"\\a.efi") {
  std::vector<uint8_t> data;
  for (char16_t c : file + u'\0') data.insert(data.end(), {uint8_t(c), uint8_t(c >> 8)});
  std::vector<uint8_t> path;
  AppendNode(path, MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP, data);
  AppendEnd(path);
  return path;
}

inline std::vector<uint8_t> LoadOption(uint32_t attributes, const std::u16string& description,
                                       const std::vector<uint8_t>& paths,
                                       const std::vector<uint8_t>& optional = {}) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(attributes >> (8 * i)));
  bytes.push_back(uint8_t(paths.size()));
  bytes.push_back(uint8_t(paths.size() >> 8));
  for (char16_t c : description + u'\0') bytes.insert(bytes.end(), {uint8_t(c), uint8_t(c >> 8)});
  bytes.insert(bytes.end(), paths.begin(), paths.end());
  bytes.insert(bytes.end(), optional.begin(), optional.end());
  return bytes;
}

inline std::vector<uint8_t> U16Bytes(std::initializer_list<uint16_t> values) {
  std::vector<uint8_t> bytes;
  for (uint16_t v : values) bytes.insert(bytes.end(), {uint8_t(v), uint8_t(v >> 8)});
  return bytes;
}

}  // namespace boot_test
