// One variable of the form engine: a variable store of a form set, or a variable that the setup
// data names. The variable list's position of the record is its variable index.
//
// Records lie at any byte offset of the setup data, so the layout is packed and read in place.
#pragma once

#include <cstddef>
#include <string>

#include "forms/records/PackedGuid.h"

namespace forms {

// Store flags.
inline constexpr uint32_t SETUP_STORE_READ_ONLY = 0x0002;   // setup data only: never written
inline constexpr uint32_t SETUP_STORE_CACHE_ONLY = 0x0004;  // setup data only: never read
inline constexpr uint32_t SETUP_STORE_EFI_VARIABLE = 0x1000;
inline constexpr uint32_t SETUP_STORE_NAME_VALUE = 0x2000;

// The var-store id of the variable that carries a reset request to the next save.
inline constexpr uint32_t kResetRequestVarStoreId = 0xF017;
// Variable index 0: the control has no variable.
inline constexpr uint32_t kNoVariable = 0;

inline constexpr size_t kVariableNameCapacity = 40;  // characters, the NUL included

struct __attribute__((packed)) SETUP_VARIABLE_RECORD {
  PackedGuid vendorGuid;
  char16_t name[kVariableNameCapacity];  // NUL-terminated
  uint32_t attributes;                   // EFI variable attributes
  uint32_t varStoreId;
  uint32_t flags;
  // VarOffset or name string id of the last question of an EFI-variable or name/value store that
  // was parsed.
  uint16_t varStoreInfo;
  uint16_t reserved110;
  EFI_HII_HANDLE hiiHandle;  // the owning form set; 0: not bound yet
  uint16_t size;
  uint8_t reserved122[6];
};
static_assert(sizeof(SETUP_VARIABLE_RECORD) == 128);
static_assert(offsetof(SETUP_VARIABLE_RECORD, name) == 16);
static_assert(offsetof(SETUP_VARIABLE_RECORD, attributes) == 96);
static_assert(offsetof(SETUP_VARIABLE_RECORD, varStoreId) == 100);
static_assert(offsetof(SETUP_VARIABLE_RECORD, flags) == 104);
static_assert(offsetof(SETUP_VARIABLE_RECORD, varStoreInfo) == 108);
static_assert(offsetof(SETUP_VARIABLE_RECORD, hiiHandle) == 112);
static_assert(offsetof(SETUP_VARIABLE_RECORD, size) == 120);

// Whether the variable lives in NVRAM: an EFI-variable store, or one of the indexes that the
// setup data gives to NVRAM variables by position.
constexpr bool IsNvramBackedStore(uint32_t index, uint32_t flags) {
  return (flags & SETUP_STORE_EFI_VARIABLE) != 0 || (index >= 1 && index <= 15) ||
         (index >= 22 && index <= 25) || (index >= 47 && index <= 54);
}

// Whether the store holds one record per question, named by the question's name string.
constexpr bool IsNameValueStore(const SETUP_VARIABLE_RECORD& record) {
  return (record.flags & SETUP_STORE_NAME_VALUE) != 0;
}

// The name up to its NUL, or all 40 characters when a record lacks the NUL.
inline std::u16string VariableName(const SETUP_VARIABLE_RECORD& variable) {
  std::u16string name;
  for (size_t i = 0; i < kVariableNameCapacity && variable.name[i] != 0; ++i)
    name += variable.name[i];
  return name;
}

}  // namespace forms
