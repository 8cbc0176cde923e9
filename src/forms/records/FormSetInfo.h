// The identity of a form set: its GUID, class and subclass together. A page's form-set index is
// the position of its FORM_SET_INFO in the form-set list.
#pragma once

#include <cstddef>

#include "forms/records/PackedGuid.h"

namespace forms {

// Form set 0 is the root form set, which the parser builds from the setup data.
inline constexpr uint32_t kRootFormSetIndex = 0;

// The records lie back to back, 20 bytes apart, and are addressed as an array from the first.
struct __attribute__((packed)) FORM_SET_INFO {
  PackedGuid formSetGuid;
  uint16_t formSetClass;     // from the class GUID-extension opcode; 0 when absent
  uint16_t formSetSubclass;  // from the subclass GUID-extension opcode; 0 when absent
};
static_assert(sizeof(FORM_SET_INFO) == 20);
static_assert(offsetof(FORM_SET_INFO, formSetClass) == 16);
static_assert(offsetof(FORM_SET_INFO, formSetSubclass) == 18);

}  // namespace forms
