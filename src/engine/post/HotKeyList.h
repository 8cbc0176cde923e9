// The boot hot keys of the Key#### variables: a key (or key combination) that boots one option.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/uefi/UnicodeCollation.h"

struct HOT_KEY_ENTRY {
  uint16_t scanCode;
  char16_t unicodeChar;
  uint32_t shiftState;
  uint32_t reserved;
  uint16_t bootOption;
  uint16_t reserved2;
  uint32_t bootOptionCrc;
};
static_assert(sizeof(HOT_KEY_ENTRY) == 20);

extern std::vector<HOT_KEY_ENTRY> gHotKeyList;

// Adds the hot key of one Key#### variable when it is well formed and its CRC still matches
// the Boot#### it names.
void AddKeyOptionHotKey(const char16_t* variableName);

// Whether a variable name (its size in bytes with the terminator) is that of a Key####.
bool IsKeyOptionName(EFI_UNICODE_COLLATION_PROTOCOL* collation, char16_t* name, UINTN nameBytes);

// Rebuilds the list from every Key#### variable, and tells the operating system through
// BootOptionSupport that key options are honoured.
void BuildKeyOptionList();
