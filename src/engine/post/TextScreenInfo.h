// The second, smaller interface beside the POST screen: other drivers read the engine's current
// text geometry here, and tell it that the boot logo was taken off the screen.
#pragma once

#include "platform/uefi/Base.h"

inline constexpr EFI_GUID TEXT_SCREEN_INFO_PROTOCOL_GUID = {
    0x73905351, 0xEB4D, 0x4637, {0xA8, 0x3B, 0xD1, 0xBF, 0x6C, 0x1C, 0x48, 0xEB}};

struct TEXT_SCREEN_INFO_PROTOCOL {
  EFI_STATUS(EFIAPI* MarkLogoRemoved)();
  uint64_t Rows;
  uint64_t Columns;
};
static_assert(sizeof(TEXT_SCREEN_INFO_PROTOCOL) == 24);

inline constexpr uint64_t kDefaultTextRows = 31;
inline constexpr uint64_t kDefaultTextColumns = 100;

// The instance the entry installs; its two numbers are the engine's text geometry, which the
// console code changes in place.
TEXT_SCREEN_INFO_PROTOCOL& EngineTextScreenInfo();
inline uint64_t& TextRows() { return EngineTextScreenInfo().Rows; }
inline uint64_t& TextColumns() { return EngineTextScreenInfo().Columns; }
