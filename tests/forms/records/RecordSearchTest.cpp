#include "forms/records/RecordSearch.h"

#include <gtest/gtest.h>

#include "tests/forms/records/FormTablesFixture.h"

namespace forms::test {
namespace {

constexpr EFI_GUID kMain = {
    0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};
constexpr EFI_GUID kOther = {0x11111111, 0x2222, 0x3333, {4, 4, 4, 4, 4, 4, 4, 4}};

class RecordSearchTest : public FormTablesTest {
 protected:
  void AddFormSet(const EFI_GUID& guid) {
    FORM_SET_INFO formSet{};
    formSet.formSetGuid = guid;
    uint32_t index = 0;
    ASSERT_EQ(builder.AppendFormSet(formSet, index), EFI_SUCCESS);
  }
  void AddPage(uint16_t formSetIndex, uint16_t formId, EFI_HII_HANDLE handle) {
    uint32_t id = 0;
    ASSERT_EQ(builder.AppendPage(Page(formSetIndex, formId, handle), {}, id), EFI_SUCCESS);
  }
  void AddVariable(uint32_t varStoreId, EFI_HII_HANDLE handle) {
    uint32_t index = 0;
    ASSERT_EQ(builder.AppendVariable(Variable(u"v", varStoreId, handle), index), EFI_SUCCESS);
  }
};

TEST_F(RecordSearchTest, FindsTheFirstPresentPageOfTheFormSetAndForm) {
  AddFormSet({});  // the root form set
  AddFormSet(kOther);
  AddFormSet(kMain);
  AddPage(0, 0, Handle(1));      // 0: root
  AddPage(2, 10001, nullptr);    // 1: matches, but its form set is absent
  AddPage(1, 10001, Handle(2));  // 2: same form id, other form set
  AddPage(2, 10002, Handle(3));  // 3: other form
  AddPage(2, 10001, Handle(3));  // 4: the one
  AddPage(2, 10001, Handle(3));  // 5: a later match
  Install();
  EXPECT_EQ(FindPageIdByFormSetGuid(kMain, 10001), 4u);
  EXPECT_EQ(FindPageIdByFormSetGuid(kOther, 10001), 2u);
  EXPECT_EQ(FindPageIdByFormSetGuid(kOther, 10002), std::unexpected(EFI_INVALID_PARAMETER));
}

TEST_F(RecordSearchTest, APageWithoutAFormSetRecordMatchesNothing) {
  AddFormSet({});
  AddPage(7, 10001, Handle(1));
  Install();
  EXPECT_EQ(FindPageIdByFormSetGuid({}, 10001), std::unexpected(EFI_INVALID_PARAMETER));
}

TEST_F(RecordSearchTest, WithoutAPageTableNoPageIsFound) {
  EXPECT_EQ(FindPageIdByFormSetGuid(kMain, 10001), std::unexpected(EFI_INVALID_PARAMETER));
}

TEST_F(RecordSearchTest, FindsTheVariableOfTheControlsFormSetByVarStoreId) {
  SETUP_CONTROL_RECORD control{};
  control.hiiHandle = Handle(2);
  EXPECT_EQ(FindVariableIndexByVarStoreId(5, control), std::unexpected(EFI_NOT_FOUND));

  AddVariable(0, nullptr);    // 0: no variable
  AddVariable(5, nullptr);    // 1: not bound yet
  AddVariable(5, Handle(1));  // 2: another form set's store of the same id
  AddVariable(6, Handle(2));  // 3
  AddVariable(5, Handle(2));  // 4: the one
  AddVariable(5, Handle(2));  // 5
  Install();
  EXPECT_EQ(FindVariableIndexByVarStoreId(5, control), 4u);
  EXPECT_EQ(FindVariableIndexByVarStoreId(7, control), std::unexpected(EFI_NOT_FOUND));
  // A control of an absent form set must not take the unbound store.
  control.hiiHandle = nullptr;
  EXPECT_EQ(FindVariableIndexByVarStoreId(5, control), std::unexpected(EFI_NOT_FOUND));
}

}  // namespace
}  // namespace forms::test
