// One page of the form engine: a form of a form set, with the offsets of its controls.
//
// Stored in the setup data and in the run-time page table alike. Page records lie back to back
// at any byte offset (a record is 32 + 4n bytes), so the layout is packed and read in place.
#pragma once

#include <cstddef>

#include "platform/uefi/Base.h"

namespace forms {

// Page flags.
inline constexpr uint32_t SETUP_PAGE_NESTED = 0x01;  // kept off the top-level page list
inline constexpr uint32_t SETUP_PAGE_MODAL =
    0x10;  // the form holds a modal tag: leaving is refused
// The top form of a form set parsed at run time; its parent is the page that lists such pages.
inline constexpr uint32_t SETUP_PAGE_DYNAMIC_TOP = 0x20;
// A form map with a method of the standard form GUID: its questions may carry read and write
// expressions.
inline constexpr uint32_t SETUP_PAGE_STANDARD_MAP = 0x40;

// Control offset 0 is the empty record that begins every control area; a page uses it as an
// empty slot. Page id 0 is the root page, and a parent of 0 marks a top-level page.
inline constexpr uint32_t kEmptyControlOffset = 0;
inline constexpr uint32_t kRootPageId = 0;

struct __attribute__((packed)) SETUP_PAGE_RECORD {
  EFI_HII_HANDLE hiiHandle;  // 0 in the setup data until bound; 0 at run time: form set absent
  uint16_t formSetIndex;     // position of the form set's FORM_SET_INFO
  uint16_t formId;
  EFI_STRING_ID screenTitle;  // replaces the default screen title; 0 = the default
  EFI_STRING_ID title;
  uint16_t pageId;  // its own position in the page list
  uint16_t parentPageId;
  uint32_t flags;
  uint32_t reserved;
  uint32_t controlCount;
  uint32_t controlOffsets[];  // controlCount offsets into the control area, in display order
};
static_assert(sizeof(SETUP_PAGE_RECORD) == 32);
static_assert(offsetof(SETUP_PAGE_RECORD, formSetIndex) == 8);
static_assert(offsetof(SETUP_PAGE_RECORD, formId) == 10);
static_assert(offsetof(SETUP_PAGE_RECORD, screenTitle) == 12);
static_assert(offsetof(SETUP_PAGE_RECORD, title) == 14);
static_assert(offsetof(SETUP_PAGE_RECORD, pageId) == 16);
static_assert(offsetof(SETUP_PAGE_RECORD, parentPageId) == 18);
static_assert(offsetof(SETUP_PAGE_RECORD, flags) == 20);
static_assert(offsetof(SETUP_PAGE_RECORD, controlCount) == 28);
static_assert(offsetof(SETUP_PAGE_RECORD, controlOffsets) == 32);

constexpr uint64_t PageRecordSize(uint64_t controlCount) {
  return sizeof(SETUP_PAGE_RECORD) + controlCount * sizeof(uint32_t);
}

}  // namespace forms
