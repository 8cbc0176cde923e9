#include "forms/records/FormTableBuilder.h"

#include <cstring>

#include "forms/records/FormTables.h"
#include "forms/records/TableLimitMessage.h"

namespace forms {
namespace {

template <typename Record>
std::span<const uint8_t> BytesOf(const Record& record) {
  return {reinterpret_cast<const uint8_t*>(&record), sizeof(Record)};
}

}  // namespace

EFI_STATUS FormTableBuilder::AppendPage(const SETUP_PAGE_RECORD& header,
                                        std::span<const uint32_t> controlOffsets,
                                        uint32_t& pageId) {
  if (controlOffsets.size() > UINT32_MAX) return EFI_INVALID_PARAMETER;
  SETUP_PAGE_RECORD page = header;
  page.controlCount = static_cast<uint32_t>(controlOffsets.size());
  std::span<const uint8_t> offsets(reinterpret_cast<const uint8_t*>(controlOffsets.data()),
                                   controlOffsets.size_bytes());
  EFI_STATUS status = pages_.Append(BytesOf(page), offsets, pageId);
  if (EFI_ERROR(status)) return status;
  if (page.controlCount >= kPageControlLimit) ShowTableLimitMessage(kControlLimitText);
  return EFI_SUCCESS;
}

EFI_STATUS FormTableBuilder::EnsureEmptyControl() {
  if (controls_.size() != 0) return EFI_SUCCESS;
  size_t at = 0;
  return controls_.Extend(PaddedControlRecordSize(0, 0), at);
}

EFI_STATUS FormTableBuilder::AppendControl(const SETUP_CONTROL_RECORD& header,
                                           std::span<const uint8_t> values, uint32_t& offset) {
  if (sizeof(header) + values.size() != ControlRecordSize(header)) return EFI_INVALID_PARAMETER;
  EFI_STATUS status = EnsureEmptyControl();
  if (EFI_ERROR(status)) return status;
  const uint64_t padded = PaddedControlRecordSize(header.recordValueWidth, header.defaultCount);
  if (controls_.size() + padded > UINT32_MAX) return EFI_OUT_OF_RESOURCES;
  size_t at = 0;
  status = controls_.Extend(padded, at);
  if (EFI_ERROR(status)) return status;
  uint8_t* record = controls_.bytes().data() + at;
  std::memcpy(record, &header, sizeof(header));
  if (!values.empty()) std::memcpy(record + sizeof(header), values.data(), values.size());
  offset = static_cast<uint32_t>(at);
  return EFI_SUCCESS;
}

EFI_STATUS FormTableBuilder::RestoreFrom(const OffsetTable& pages,
                                         std::span<const uint8_t> controls,
                                         const OffsetTable& variables,
                                         const OffsetTable& formSets) {
  if (pages_.count() != 0 || controls_.size() != 0 || variables_.count() != 0 ||
      formSets_.count() != 0)
    return EFI_INVALID_PARAMETER;
  uint32_t index = 0;
  for (uint32_t id = 0; id < pages.count(); ++id) {
    const SETUP_PAGE_RECORD* page = forms::PageAt(pages, id);
    if (page == nullptr) return EFI_VOLUME_CORRUPTED;
    std::span<const uint8_t> offsets(reinterpret_cast<const uint8_t*>(page->controlOffsets),
                                     page->controlCount * sizeof(uint32_t));
    EFI_STATUS status = pages_.Append(BytesOf(*page), offsets, index);
    if (EFI_ERROR(status)) return status;
  }
  for (uint32_t i = 0; i < variables.count(); ++i) {
    const SETUP_VARIABLE_RECORD* variable = forms::VariableAt(variables, i);
    const SETUP_VARIABLE_RECORD record = variable ? *variable : SETUP_VARIABLE_RECORD{};
    EFI_STATUS status = variables_.Append(BytesOf(record), {}, index);
    if (EFI_ERROR(status)) return status;
  }
  for (uint32_t i = 0; i < formSets.count(); ++i) {
    const FORM_SET_INFO* formSet = forms::FormSetAt(formSets, i);
    const FORM_SET_INFO record = formSet ? *formSet : FORM_SET_INFO{};
    EFI_STATUS status = formSets_.Append(BytesOf(record), {}, index);
    if (EFI_ERROR(status)) return status;
  }
  if (controls.empty()) return EnsureEmptyControl();
  size_t at = 0;
  EFI_STATUS status = controls_.Extend(controls.size(), at);
  if (EFI_ERROR(status)) return status;
  std::memcpy(controls_.bytes().data(), controls.data(), controls.size());
  return EFI_SUCCESS;
}

EFI_STATUS FormTableBuilder::AppendVariable(const SETUP_VARIABLE_RECORD& variable,
                                            uint32_t& index) {
  EFI_STATUS status = variables_.Append(BytesOf(variable), {}, index);
  if (EFI_ERROR(status)) return status;
  if (variables_.count() >= kVariableLimit) ShowTableLimitMessage(kVariableLimitText);
  return EFI_SUCCESS;
}

EFI_STATUS FormTableBuilder::AppendFormSet(const FORM_SET_INFO& formSet, uint32_t& index) {
  return formSets_.Append(BytesOf(formSet), {}, index);
}

EFI_STATUS FormTableBuilder::Publish(FormTableSet& tables) {
  OwnedOffsetTable pages, variables, formSets;
  EFI_STATUS status = EnsureEmptyControl();
  if (!EFI_ERROR(status)) status = pages_.Join(pages);
  if (!EFI_ERROR(status)) status = variables_.Join(variables);
  if (!EFI_ERROR(status)) status = formSets_.Join(formSets);
  if (EFI_ERROR(status)) return status;

  tables.pages = std::move(pages);
  tables.variables = std::move(variables);
  tables.formSets = std::move(formSets);
  const size_t controlSize = controls_.size();
  tables.controlBuffer = controls_.Release();
  tables.controls = {tables.controlBuffer.get(), controlSize};
  pages_.Clear();
  variables_.Clear();
  formSets_.Clear();
  return EFI_SUCCESS;
}

}  // namespace forms
