// Builds the run-time tables that the form-set parser makes: pages, controls, variables and form
// sets, each growing in its own steps. Published tables have the layout of the setup data's,
// every list at the start of its buffer with offsets counting from there.
#pragma once

#include "forms/records/FormSetInfo.h"
#include "forms/records/OffsetTable.h"
#include "forms/records/RecordTableBuilder.h"
#include "forms/records/SetupControlRecord.h"
#include "forms/records/SetupPageRecord.h"
#include "forms/records/SetupVariableRecord.h"

namespace forms {

inline constexpr GrowthSteps kPageListGrowth{512, 128};
inline constexpr GrowthSteps kPageDataGrowth{4096, 4096};
inline constexpr GrowthSteps kControlAreaGrowth{4096, 4096};
inline constexpr GrowthSteps kVariableListGrowth{128, 128};
inline constexpr GrowthSteps kVariableRecordGrowth{256, 256};  // two records a step
inline constexpr GrowthSteps kFormSetListGrowth{128, 128};
inline constexpr GrowthSteps kFormSetRecordGrowth{256, 256};

struct FormTableSet {
  OwnedOffsetTable pages;
  platform::PoolPtr<uint8_t> controlBuffer;
  std::span<uint8_t> controls;
  OwnedOffsetTable variables;
  OwnedOffsetTable formSets;
};

class FormTableBuilder {
 public:
  // The page record is `header` with its control count set to the offsets given; a page of
  // kPageControlLimit controls or more is reported and kept.
  EFI_STATUS AppendPage(const SETUP_PAGE_RECORD& header, std::span<const uint32_t> controlOffsets,
                        uint32_t& pageId);
  // `values` are the default bytes behind the header, as its width and default count size them
  // (INVALID_PARAMETER otherwise). The area always begins with the empty record, so the first
  // control appended lands at offset 64.
  EFI_STATUS AppendControl(const SETUP_CONTROL_RECORD& header, std::span<const uint8_t> values,
                           uint32_t& offset);
  // A list of kVariableLimit entries or more is reported after each append; the variable stays.
  EFI_STATUS AppendVariable(const SETUP_VARIABLE_RECORD& variable, uint32_t& index);
  EFI_STATUS AppendFormSet(const FORM_SET_INFO& formSet, uint32_t& index);
  // Starts again from published tables, so that a parse can append to them: every page id,
  // control offset, variable index and form-set index handed out from them stays valid. Only for
  // an empty builder (INVALID_PARAMETER otherwise); the limits are not reported again.
  EFI_STATUS RestoreFrom(const OffsetTable& pages, std::span<const uint8_t> controls,
                         const OffsetTable& variables, const OffsetTable& formSets);

  // A variable appended so far, to be changed in place; null for an index not appended. Valid
  // until the next append.
  SETUP_VARIABLE_RECORD* VariableAt(uint32_t index) {
    return reinterpret_cast<SETUP_VARIABLE_RECORD*>(
        variables_.RecordAt(index, sizeof(SETUP_VARIABLE_RECORD)));
  }

  // A page appended so far, to be changed in place (its control offsets follow it); null for an
  // id not appended. Valid until the next append.
  SETUP_PAGE_RECORD* PageAt(uint32_t id) {
    return reinterpret_cast<SETUP_PAGE_RECORD*>(pages_.RecordAt(id, sizeof(SETUP_PAGE_RECORD)));
  }
  // The control area as built so far, for records to be changed in place.
  std::span<uint8_t> controlBytes() { return controls_.bytes(); }

  FORM_SET_INFO* FormSetAt(uint32_t index) {
    return reinterpret_cast<FORM_SET_INFO*>(formSets_.RecordAt(index, sizeof(FORM_SET_INFO)));
  }

  uint32_t pageCount() const { return pages_.count(); }
  uint32_t variableCount() const { return variables_.count(); }
  uint32_t formSetCount() const { return formSets_.count(); }

  // Hands the tables over and starts again empty. On failure nothing is handed over and the
  // builder keeps its records.
  EFI_STATUS Publish(FormTableSet& tables);

 private:
  EFI_STATUS EnsureEmptyControl();

  RecordTableBuilder pages_{kPageListGrowth, kPageDataGrowth};
  GrowablePoolBuffer controls_{kControlAreaGrowth};
  RecordTableBuilder variables_{kVariableListGrowth, kVariableRecordGrowth};
  RecordTableBuilder formSets_{kFormSetListGrowth, kFormSetRecordGrowth};
};

}  // namespace forms
