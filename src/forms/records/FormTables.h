// The form engine's run-time tables and the only way to reach their records.
//
// The anchors point at the setup data's tables once it is indexed; the form-set parser replaces
// them with pool buffers of its own and returns to the setup data's when it discards those. So
// no reader keeps a record pointer across a re-parse: fetch records again by id, offset or index.
// Every accessor checks that the whole record lies inside its table and gives null when it does
// not. A record whose HII handle is 0 belongs to a form set absent on this machine; the
// accessors still give it (the parser binds such records), and readers skip it.
#pragma once

#include <span>

#include "forms/records/FormSetInfo.h"
#include "forms/records/HiiHandleRecord.h"
#include "forms/records/OffsetTable.h"
#include "forms/records/SetupControlRecord.h"
#include "forms/records/SetupPageRecord.h"
#include "forms/records/SetupVariableRecord.h"

namespace forms {

// Page records; a page id is the page's position in the list.
extern OffsetTable gPageList;
// Control records, reached by their offset from the area's first byte.
extern std::span<uint8_t> gControlData;
// Variable records; a variable index is the variable's position in the list.
extern OffsetTable gVariableList;
// FORM_SET_INFO records, addressed as an array from the first one.
extern OffsetTable gFormSetList;
// One record per HII handle that has a form set, then the root form set's. Owned by the
// form-set parser.
extern std::span<HII_HANDLE_RECORD> gHandleRecords;

// The same reads on any table (the setup data's own, or one being built).
SETUP_PAGE_RECORD* PageAt(const OffsetTable& pages, uint32_t id);
SETUP_CONTROL_RECORD* ControlAt(std::span<uint8_t> controls, uint32_t offset);
SETUP_VARIABLE_RECORD* VariableAt(const OffsetTable& variables, uint32_t index);
FORM_SET_INFO* FormSetAt(const OffsetTable& formSets, uint32_t index);

inline SETUP_PAGE_RECORD* GetPage(uint32_t id) { return PageAt(gPageList, id); }
inline SETUP_CONTROL_RECORD* GetControl(uint32_t offset) { return ControlAt(gControlData, offset); }
inline SETUP_VARIABLE_RECORD* GetVariable(uint32_t index) {
  return VariableAt(gVariableList, index);
}
inline FORM_SET_INFO* GetFormSet(uint32_t index) { return FormSetAt(gFormSetList, index); }

inline uint32_t PageCount() { return gPageList.count(); }
inline uint32_t VariableCount() { return gVariableList.count(); }
inline uint32_t FormSetCount() { return gFormSetList.count(); }

}  // namespace forms
