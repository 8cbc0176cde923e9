// The setup-data section: the pages, controls and variables of the platform's form sets,
// prepared at build time in the form engine's record layouts, with a few screen strings and the
// form sets' descriptions. It is a sub-type GUID section of the driver's own firmware file; the
// section data opens with the sub-type GUID and the header follows it. Every offset in the
// header counts from the header's first byte. Parts may begin at any byte offset, so the layouts
// are packed.
#pragma once

#include <cstddef>

#include "forms/records/PackedGuid.h"

namespace engine {

inline constexpr EFI_GUID kSetupDataSectionGuid = {
    0xFE612B72, 0x203C, 0x47B1, {0x85, 0x60, 0xA6, 0x6D, 0x94, 0x6E, 0xB3, 0x71}};

struct __attribute__((packed)) SETUP_DATA_HEADER {
  uint8_t toolReserved[20];  // the build tool's; not read
  // The synthetic form set that the parser builds from this section.
  forms::PackedGuid rootFormSetGuid;
  uint8_t toolReserved36[4];
  uint32_t screenStringsOffset;
  // Page list; its offsets count from the header, a page's control offsets from the control area.
  uint32_t pageListOffset;
  uint32_t controlAreaOffset;
  // The variable, var-store and form-set lists' offsets each count from their own list.
  uint32_t variableListOffset;
  uint32_t formPackageTableOffset;  // the table ends where the var-store list begins
  uint32_t varStoreListOffset;
  uint32_t formSetListOffset;
};
static_assert(sizeof(SETUP_DATA_HEADER) == 68);
static_assert(offsetof(SETUP_DATA_HEADER, rootFormSetGuid) == 20);
static_assert(offsetof(SETUP_DATA_HEADER, screenStringsOffset) == 40);
static_assert(offsetof(SETUP_DATA_HEADER, pageListOffset) == 44);
static_assert(offsetof(SETUP_DATA_HEADER, controlAreaOffset) == 48);
static_assert(offsetof(SETUP_DATA_HEADER, variableListOffset) == 52);
static_assert(offsetof(SETUP_DATA_HEADER, formPackageTableOffset) == 56);
static_assert(offsetof(SETUP_DATA_HEADER, varStoreListOffset) == 60);
static_assert(offsetof(SETUP_DATA_HEADER, formSetListOffset) == 64);

// String ids in the engine's own string package. The text-mode page frame shows the first two
// when a page has no title of its own.
struct __attribute__((packed)) SCREEN_STRINGS {
  uint8_t reserved[8];
  EFI_STRING_ID defaultTitle;
  EFI_STRING_ID defaultSecondLine;  // the version line
  EFI_STRING_ID thirdLine;          // not shown
};
static_assert(sizeof(SCREEN_STRINGS) == 14);
static_assert(offsetof(SCREEN_STRINGS, defaultTitle) == 8);
static_assert(offsetof(SCREEN_STRINGS, defaultSecondLine) == 10);
static_assert(offsetof(SCREEN_STRINGS, thirdLine) == 12);

// One entry per form set from form set 1 on (entry k - 1 belongs to form set k): the length of
// the forms package that its records were built from, which the parser compares with the live
// package's.
struct __attribute__((packed)) FORM_PACKAGE_TABLE_ENTRY {
  uint32_t packageLength;  // 24 bits used
  uint32_t notInterpreted;
};
static_assert(sizeof(FORM_PACKAGE_TABLE_ENTRY) == 8);
inline constexpr uint32_t kFormPackageLengthMask = 0x00FFFFFF;

}  // namespace engine
