// The source question of a control's condition: a dynamic-list template on one page whose
// SUPPRESS_IF NOT EQ_ID_VAL compares a question kept on another page of its form set.
#include "forms/cache/ConditionSource.h"

#include <gtest/gtest.h>

#include <array>

#include "forms/records/FormTables.h"
#include "tests/engine/setupdata/SetupDataFixture.h"
#include "tests/engine/setupdata/SetupDataImage.h"

namespace forms::test {
namespace {

using engine::test::NamedVariable;
using engine::test::SetupDataImage;

class ConditionSource : public engine::test::SetupDataTest {
 protected:
  ConditionSource() {
    SETUP_CONTROL_RECORD control{};
    control.pageId = 1;
    template_ = image.AddControl(control, {});
    control.pageId = 2;
    control.variableIndex = 2;
    source = image.AddControl(control, {});
    SETUP_PAGE_RECORD page{};
    image.AddPage(page, {});
    page.hiiHandle = reinterpret_cast<EFI_HII_HANDLE>(uintptr_t{0x1000});
    page.pageId = 1;
    image.AddPage(page, {template_});
    page.pageId = 2;
    image.AddPage(page, {source});
    for (int i = 0; i < 3; ++i) image.AddVariable(NamedVariable(u"V"));
    image.AddFormSet({});
    EXPECT_EQ(Load(image.Build()), EFI_SUCCESS);
    EXPECT_EQ(engine::IndexSetupData(), EFI_SUCCESS);
    Template()->conditionOpcode = reinterpret_cast<uintptr_t>(package.data());
    Template()->ifrOpcode = reinterpret_cast<uintptr_t>(package.data() + 10);
    GetControl(image.controlRecords.at(source))->ifrOpcode =
        reinterpret_cast<uintptr_t>(sourceOp.data());
  }
  SETUP_CONTROL_RECORD* Template() { return GetControl(image.controlRecords.at(template_)); }

  SetupDataImage image;
  uint32_t template_ = 0, source = 0;
  // SUPPRESS_IF NOT EQ_ID_VAL (question 0x1234, value 3), then the template's ONE_OF.
  std::array<uint8_t, 24> package = {0x0A, 0x82, 0x17, 0x02, 0x12, 0x06, 0x34, 0x12,
                                     0x03, 0x00, 0x05, 14,   0,    0,    0,    0,
                                     0x99, 0,    1,    0,    0,    0,    0,    0};
  std::array<uint8_t, 14> sourceOp = {0x05, 14, 0, 0, 0, 0, 0x34, 0x12, 1, 0, 0, 0, 0, 0};
};

TEST_F(ConditionSource, TheComparedValueAndTheSourcesVariable) {
  EXPECT_EQ(GetConditionQuestionId(*Template()), 3);
  EXPECT_EQ(GetConditionVariableIndex(*Template()), 2u);
  uint32_t position = 9;
  ASSERT_EQ(FindControlByQuestionId(2, 0x1234, &position), EFI_SUCCESS);
  EXPECT_EQ(position, 0u);
  EXPECT_EQ(FindControlByQuestionId(1, 0x1234, &position), EFI_NOT_FOUND);
}

TEST_F(ConditionSource, OtherConditionsHaveNoSource) {
  package[0] = 0x5F;  // not SUPPRESS_IF or GRAY_OUT_IF
  EXPECT_EQ(GetConditionQuestionId(*Template()), kNoConditionValue);
  EXPECT_EQ(GetConditionVariableIndex(*Template()), kNoVariable);
  package[0] = 0x19;  // GRAY_OUT_IF, but the condition is cut before its comparison's value
  Template()->ifrOpcode = reinterpret_cast<uintptr_t>(package.data() + 8);
  EXPECT_EQ(GetConditionQuestionId(*Template()), kNoConditionValue);
}

}  // namespace
}  // namespace forms::test
