#include "forms/records/FormTables.h"

#include "platform/ByteReader.h"

namespace forms {

OffsetTable gPageList;
std::span<uint8_t> gControlData;
OffsetTable gVariableList;
OffsetTable gFormSetList;
std::span<HII_HANDLE_RECORD> gHandleRecords;

SETUP_PAGE_RECORD* PageAt(const OffsetTable& pages, uint32_t id) {
  auto offset = pages.OffsetAt(id);
  if (!offset) return nullptr;
  uint8_t* header = pages.BytesAt(*offset, sizeof(SETUP_PAGE_RECORD));
  if (header == nullptr) return nullptr;
  auto* page = reinterpret_cast<SETUP_PAGE_RECORD*>(header);
  if (pages.BytesAt(*offset, PageRecordSize(page->controlCount)) == nullptr) return nullptr;
  return page;
}

SETUP_CONTROL_RECORD* ControlAt(std::span<uint8_t> controls, uint32_t offset) {
  platform::ByteReader area(controls);
  if (!area.Contains(offset, sizeof(SETUP_CONTROL_RECORD))) return nullptr;
  auto* control = reinterpret_cast<SETUP_CONTROL_RECORD*>(controls.data() + offset);
  if (!area.Contains(offset, ControlRecordSize(*control))) return nullptr;
  return control;
}

SETUP_VARIABLE_RECORD* VariableAt(const OffsetTable& variables, uint32_t index) {
  return reinterpret_cast<SETUP_VARIABLE_RECORD*>(
      variables.Entry(index, sizeof(SETUP_VARIABLE_RECORD)));
}

FORM_SET_INFO* FormSetAt(const OffsetTable& formSets, uint32_t index) {
  if (index >= formSets.count()) return nullptr;
  auto first = formSets.OffsetAt(0);
  if (!first) return nullptr;
  uint64_t offset = *first + uint64_t{index} * sizeof(FORM_SET_INFO);
  return reinterpret_cast<FORM_SET_INFO*>(formSets.BytesAt(offset, sizeof(FORM_SET_INFO)));
}

}  // namespace forms
