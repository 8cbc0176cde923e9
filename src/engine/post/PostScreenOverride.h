// Finding the POST screen override and keeping it informed of the engine's state.
#pragma once

#include "engine/post/PostScreenOverrideProtocol.h"

// Ids under which the engine hands its data to the override, in the order they are handed.
enum OVERRIDE_DATA_ID : uint64_t {
  OVERRIDE_DATA_HII_HANDLE = 0,
  OVERRIDE_DATA_PLATFORM_LANGUAGES = 3,  // the list and its count
  OVERRIDE_DATA_GRAPHICS_OUTPUT = 4,
  OVERRIDE_DATA_POST_PHASE = 5,  // only while the engine owns the phase
  OVERRIDE_DATA_LOGO_SHOWN = 6,
  OVERRIDE_DATA_POST_STATE = 7,
  OVERRIDE_DATA_BOOT_ORDER_MARKER = 8,
  OVERRIDE_DATA_DRIVER_ORDER_MARKER = 9,
  OVERRIDE_DATA_BOOT_LOGO_TABLE = 12,
  OVERRIDE_DATA_BOOT_LOGO_KEY = 13,
};

// The engine's POST state word, shared with the override. Its byte 3 is 1 while the override
// owns the power-on phase.
uint32_t& PostStateWord();
bool OverrideOwnsPostPhase();

// Data that modules other than the POST screen own (the language list, the order markers) is
// registered by them once it exists: two pointers handed under the id.
void ShareOverrideData(OVERRIDE_DATA_ID id, void* first, void* second);

// Finds the override (kept once found; a failed lookup is tried again next time), hands it the
// engine's data and the image. Success means it is present. The override, or null.
EFI_STATUS LocatePostScreenOverride();
POST_SCREEN_OVERRIDE_PROTOCOL* PostScreenOverride();
