// Tests of the form tables run on the fake firmware and leave no anchor behind.
#pragma once

#include <gtest/gtest.h>

#include "forms/records/FormTableBuilder.h"
#include "forms/records/FormTables.h"
#include "tests/firmware/FakeFirmware.h"

namespace forms::test {

// Distinct HII handles; only their identity matters.
inline EFI_HII_HANDLE Handle(size_t n) {
  static char handles[8];
  return &handles[n];
}

inline SETUP_VARIABLE_RECORD Variable(std::u16string_view name, uint32_t varStoreId = 0,
                                      EFI_HII_HANDLE handle = nullptr) {
  SETUP_VARIABLE_RECORD variable{};
  for (size_t i = 0; i < name.size() && i + 1 < kVariableNameCapacity; ++i)
    variable.name[i] = name[i];
  variable.varStoreId = varStoreId;
  variable.hiiHandle = handle;
  return variable;
}

inline SETUP_PAGE_RECORD Page(uint16_t formSetIndex, uint16_t formId,
                              EFI_HII_HANDLE handle = nullptr) {
  SETUP_PAGE_RECORD page{};
  page.hiiHandle = handle;
  page.formSetIndex = formSetIndex;
  page.formId = formId;
  return page;
}

class FormTablesTest : public ::testing::Test {
 protected:
  ~FormTablesTest() override { Uninstall(); }

  // Publishes what the builder holds and makes it the live tables.
  void Install() {
    ASSERT_EQ(builder.Publish(tables), EFI_SUCCESS);
    gPageList = tables.pages.table;
    gControlData = tables.controls;
    gVariableList = tables.variables.table;
    gFormSetList = tables.formSets.table;
  }

  static void Uninstall() {
    gPageList = {};
    gControlData = {};
    gVariableList = {};
    gFormSetList = {};
  }

  fake::FakeFirmware firmware;
  FormTableBuilder builder;
  FormTableSet tables;
};

}  // namespace forms::test
