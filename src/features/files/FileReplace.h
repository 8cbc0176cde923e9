// Writing a whole file so that a failure loses nothing older: the bytes go into a temporary file
// beside the target first, and only a temporary that holds every byte takes the target's place.
// The screenshot tool and the O.C. profiles save through here.
#pragma once

#include <cstdint>
#include <span>

#include "screens/storage/UsbStorage.h"

namespace features {

enum class FileWrite : uint8_t {
  Written,     // the target holds exactly the bytes
  NotCreated,  // no file could be created there (a file system that cannot be written)
  NotWritten,  // a write fell short (the drive is full or failing); the target is unchanged
};

// `path` is a volume-prefixed path ("fs1:\dir\name.ext") of `volumes`.
FileWrite ReplaceFileContents(const screens::VolumeList& volumes, const char16_t* path,
                              std::span<const uint8_t> bytes);

}  // namespace features
