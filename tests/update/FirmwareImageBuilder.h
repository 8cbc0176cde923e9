// Firmware images built in memory for the tests: sections, files and volumes in the layouts
// that the platform's firmware-volume format gives them.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "platform/uefi/FirmwareVolume.h"

namespace testimage {

using Bytes = std::vector<uint8_t>;

inline void Append(Bytes& to, const Bytes& what) { to.insert(to.end(), what.begin(), what.end()); }

inline void PutU24(Bytes& to, size_t at, size_t value) {
  to[at] = value & 0xFF;
  to[at + 1] = (value >> 8) & 0xFF;
  to[at + 2] = (value >> 16) & 0xFF;
}

template <typename T>
inline void Put(Bytes& to, size_t at, T value) {
  std::memcpy(to.data() + at, &value, sizeof(value));
}

inline Bytes Section(uint8_t type, const Bytes& payload, bool extended = false) {
  Bytes section(extended ? 8 : 4);
  Append(section, payload);
  section[3] = type;
  if (extended) {
    PutU24(section, 0, 0xFFFFFF);
    Put<uint32_t>(section, 4, static_cast<uint32_t>(section.size()));
  } else {
    PutU24(section, 0, section.size());
  }
  return section;
}

// A run of sections, each on a 4-byte boundary.
inline Bytes Sections(std::initializer_list<Bytes> sections) {
  Bytes run;
  for (const auto& s : sections) {
    run.resize((run.size() + 3) & ~size_t{3});
    Append(run, s);
  }
  return run;
}

inline Bytes GuidDefined(const EFI_GUID& definition, const Bytes& inner) {
  Bytes payload(20);
  std::memcpy(payload.data(), &definition, sizeof(definition));
  Put<uint16_t>(payload, 16, 24);  // data offset from the section start
  Append(payload, inner);
  return Section(EFI_SECTION_GUID_DEFINED, payload);
}

inline Bytes File(const EFI_GUID& name, uint8_t type, const Bytes& contents, bool large = false) {
  Bytes file(large ? 32 : 24);
  std::memcpy(file.data(), &name, sizeof(name));
  file[18] = type;
  file[23] = 0xF8;  // valid
  Append(file, contents);
  if (large) {
    file[19] = 0x01;
    Put<uint32_t>(file, 24, static_cast<uint32_t>(file.size()));
  } else {
    PutU24(file, 20, file.size());
  }
  return file;
}

// A volume with a 72-byte header, files on 8-byte boundaries, erased space to a 4 KiB multiple.
inline Bytes Volume(std::initializer_list<Bytes> files, bool extendedHeader = false) {
  Bytes volume(72);
  Put<uint32_t>(volume, 40, EFI_FVH_SIGNATURE);
  Put<uint16_t>(volume, 48, 72);
  if (extendedHeader) {
    Put<uint16_t>(volume, 52, 72);
    volume.resize(72 + 20);
    Put<uint32_t>(volume, 72 + 16, 20);
  }
  for (const auto& f : files) {
    volume.resize((volume.size() + 7) & ~size_t{7}, 0xFF);
    Append(volume, f);
  }
  volume.resize((volume.size() + 4095) & ~size_t{4095}, 0xFF);
  Put<uint64_t>(volume, 32, volume.size());
  return volume;
}

}  // namespace testimage
