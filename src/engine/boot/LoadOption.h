// The stored form of a Boot#### or Driver#### variable, read through the bounds-checked reader:
// Attributes, FilePathListLength, a NUL-terminated description, the file paths, then optional
// data up to the end of the variable.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/uefi/DevicePath.h"

inline constexpr uint32_t LOAD_OPTION_ACTIVE = 0x00000001;
inline constexpr uint32_t LOAD_OPTION_HIDDEN = 0x00000008;

inline constexpr size_t LOAD_OPTION_ATTRIBUTES_OFFSET = 0;
inline constexpr size_t LOAD_OPTION_PATH_LENGTH_OFFSET = 4;
inline constexpr size_t LOAD_OPTION_DESCRIPTION_OFFSET = 6;

// The u16 at byte 4 of a BBS node is the BBS device type.
inline constexpr size_t BBS_NODE_DEVICE_TYPE_OFFSET = 4;

// Views into the variable's bytes; nothing is copied.
struct LOAD_OPTION_VIEW {
  uint32_t attributes = 0;
  std::span<const uint8_t> description;  // UCS-2 characters without the terminator
  std::span<const uint8_t> filePathList;
  std::span<const uint8_t> optionalData;
};

// The parts of a stored option, or nothing when it is malformed: too short for its header, a
// description without a terminator inside the variable, a path list that does not fit or whose
// nodes do not tile it up to a closing end node.
std::optional<LOAD_OPTION_VIEW> ParseLoadOption(std::span<const uint8_t> bytes);

// True when the nodes, each at least a header long, tile the bytes exactly and the last one is
// an end-entire node. A list may hold several paths, each closed by its own end node.
bool IsWellFormedPathList(std::span<const uint8_t> bytes);

// True when the first node of a well-formed path list is of this type (high bit masked off, as
// BBS paths are compared) and sub-type.
bool PathStartsWith(std::span<const uint8_t> pathList, uint8_t type, uint8_t subType);
