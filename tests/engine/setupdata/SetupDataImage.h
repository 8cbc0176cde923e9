// Setup-data sections made in a test. The parts come in the order the build tool writes them,
// but each begins at an odd offset behind a few filler bytes, so that a reader that counts from
// the wrong base or assumes alignment fails. The layout is kept so that a test can damage it.
#pragma once

#include <cstring>
#include <vector>

#include "engine/setupdata/SetupDataLayout.h"
#include "forms/records/FormSetInfo.h"
#include "forms/records/SetupControlRecord.h"
#include "forms/records/SetupPageRecord.h"
#include "forms/records/SetupVariableRecord.h"

namespace engine::test {

class SetupDataImage {
 public:
  // A control record with its default bytes; gives its number for AddPage (0 is the empty record).
  uint32_t AddControl(const forms::SETUP_CONTROL_RECORD& header, std::vector<uint8_t> values);
  // A page listing controls by number.
  void AddPage(const forms::SETUP_PAGE_RECORD& header, std::vector<uint32_t> controls);
  void AddVariable(const forms::SETUP_VARIABLE_RECORD& variable);
  void AddVarStore(const forms::SETUP_VARIABLE_RECORD& varStore);
  // Form sets from 1 on also get their entry in the form-package table.
  void AddFormSet(const forms::FORM_SET_INFO& formSet, uint32_t packageLength = 0);

  std::vector<uint8_t> Build();

  EFI_GUID rootFormSetGuid{};
  SCREEN_STRINGS screenStrings{};

  // Where Build() put things, as offsets from the header.
  SETUP_DATA_HEADER header{};
  std::vector<uint32_t> pageRecords;
  std::vector<uint32_t> controlRecords;  // from the control area, the empty record first
  std::vector<uint32_t> variableRecords;
  std::vector<uint32_t> varStoreRecords;
  std::vector<uint32_t> formSetRecords;

 private:
  struct Page {
    std::vector<uint32_t> controls;
    forms::SETUP_PAGE_RECORD header;  // last: the record's control offsets follow it
  };
  struct Control {
    forms::SETUP_CONTROL_RECORD header;
    std::vector<uint8_t> values;
  };

  std::vector<Page> pages_;
  std::vector<Control> controls_;
  std::vector<forms::SETUP_VARIABLE_RECORD> variables_;
  std::vector<forms::SETUP_VARIABLE_RECORD> varStores_;
  std::vector<forms::FORM_SET_INFO> formSets_;
  std::vector<uint32_t> packageLengths_;
};

template <typename T>
void Put(std::vector<uint8_t>& bytes, size_t offset, const T& value) {
  std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

template <typename T>
T Get(const std::vector<uint8_t>& bytes, size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return value;
}

forms::SETUP_VARIABLE_RECORD NamedVariable(std::u16string_view name, const EFI_GUID& vendor = {});

}  // namespace engine::test
