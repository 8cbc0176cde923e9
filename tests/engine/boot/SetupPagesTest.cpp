#include <gtest/gtest.h>

#include "driver/BootFlowTable.h"
#include "engine/bootflow/BootFlowTable.h"
#include "engine/bootflow/BootFlowVariable.h"
#include "engine/bootflow/SetupPagePreparation.h"
#include "engine/post/PostFlowState.h"
#include "tests/forms/records/FormTablesFixture.h"

namespace {

using namespace forms;
using namespace forms::test;

constexpr EFI_GUID kMainFormSet = {
    0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};
constexpr EFI_GUID kOtherFormSet = {
    0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};

// Form set 0 is the main one (class 1), form set 1 another driver's.
class SetupPagesTest : public FormTablesTest {
 protected:
  void AddFormSet(const EFI_GUID& guid, uint16_t formSetClass) {
    FORM_SET_INFO formSet{};
    formSet.formSetGuid = guid;
    formSet.formSetClass = formSetClass;
    uint32_t index = 0;
    ASSERT_EQ(builder.AppendFormSet(formSet, index), EFI_SUCCESS);
  }
  void AddPage(uint16_t formSetIndex, uint16_t formId, uint16_t parent, uint32_t flags) {
    SETUP_PAGE_RECORD page = Page(formSetIndex, formId);
    page.parentPageId = parent;
    page.flags = flags;
    uint32_t index = 0;
    ASSERT_EQ(builder.AppendPage(page, {}, index), EFI_SUCCESS);
  }
  void Build() {
    AddFormSet(kMainFormSet, 1);
    AddFormSet(kOtherFormSet, 1);
    AddPage(0, 0, 0, 0);                            // root
    AddPage(0, 0x2714, 5, 0);                       // lifted to the top
    AddPage(1, 0x2714, 5, 0);                       // same form id, other form set: kept
    AddPage(0, 0x2711, 0, SETUP_PAGE_DYNAMIC_TOP);  // kept nested
    Install();
  }
};

TEST_F(SetupPagesTest, LiftsAndNestsOnlyThePagesOfTheirFormSet) {
  Build();
  PrepareSetupPages();
  EXPECT_EQ(+GetPage(1)->parentPageId, 0);
  EXPECT_EQ(+GetPage(2)->parentPageId, 5);
  EXPECT_EQ(+GetPage(3)->flags, SETUP_PAGE_NESTED);
}

TEST_F(SetupPagesTest, FirmwareUiRequestOpensSetupOnItsPage) {
  Build();
  InstallBootFlowTable(BuildTimeBootFlowTable());
  gEnterSetupRequest = 0;
  WriteBootFlowVariable(BOOT_FLOW_FIRMWARE_UI);
  EXPECT_EQ(RunBootFlowEntry(), EFI_SUCCESS);
  EXPECT_EQ(gEnterSetupRequest, 1);
  EXPECT_EQ(gFirstSetupPage, 1u);  // the first page of class 1, subclass 0, form 0x2714
  gEnterSetupRequest = 0;
}

}  // namespace
