// The setup-data section's tables, and the check that lets the engine rely on them.
#pragma once

#include <expected>
#include <optional>
#include <span>

#include "engine/setupdata/SetupDataLayout.h"
#include "forms/records/OffsetTable.h"

namespace engine {

// Pointers into the loaded section, which stays allocated for the life of the driver. The form
// engine's live tables start out as these and return to them when it discards its own.
struct SetupDataTables {
  SETUP_DATA_HEADER* header = nullptr;
  SCREEN_STRINGS* screenStrings = nullptr;
  forms::OffsetTable pages;
  std::span<uint8_t> controls;
  forms::OffsetTable variables;
  std::span<uint8_t> formPackageTable;  // its size is the table's byte size
  // Records that open with a var store's GUID; only the GUID is promised.
  forms::OffsetTable varStores;
  forms::OffsetTable formSets;  // the first FORM_SET_INFO: forms::FormSetAt(formSets, 0)
};

extern SetupDataTables gSetupDataTables;

// The tables of a section (the bytes from the header to the section's end). VOLUME_CORRUPTED
// when any offset, count, list or record would reach outside it.
std::expected<SetupDataTables, EFI_STATUS> ReadSetupDataTables(std::span<uint8_t> section);

// Points the section's tables and the form engine's live tables at the loaded section, and
// allocates the progress-bar state. NOT_READY before a section is loaded, VOLUME_CORRUPTED for
// a bad section, OUT_OF_RESOURCES; on failure no table pointer changes.
EFI_STATUS IndexSetupData();

// Forgets the section's tables and every live table that still points at them.
void ForgetSetupDataTables();

// The length of the forms package that form set `formSetIndex` (1 and up) was built from;
// nothing for the root form set or past the table's end.
std::optional<uint32_t> FormPackageLength(uint32_t formSetIndex);

}  // namespace engine
