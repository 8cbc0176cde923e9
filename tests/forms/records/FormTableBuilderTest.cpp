#include "forms/records/FormTableBuilder.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/forms/records/FormTablesFixture.h"

namespace forms::test {
namespace {

constexpr EFI_GUID kFormSetGuid = {
    0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};

SETUP_CONTROL_RECORD Control(uint16_t questionId, uint16_t width, uint8_t defaultCount) {
  SETUP_CONTROL_RECORD control{};
  control.questionId = questionId;
  control.valueWidth = width;
  control.recordValueWidth = width;
  control.defaultCount = defaultCount;
  control.kind = static_cast<uint16_t>(SETUP_CONTROL_KIND::NUMERIC);
  return control;
}

using FormTableBuilderTest = FormTablesTest;

TEST_F(FormTableBuilderTest, PublishedTablesReadLikeTheSetupDataThroughTheAccessors) {
  uint32_t first = 0, second = 0, index = 0;
  // Width 2 with three defaults: manufacturing, standard, then {id, value} three times.
  const std::vector<uint8_t> values = {1, 0, 2, 0, 0, 0, 3, 0, 1, 0, 4, 0, 2, 0, 5, 0};
  ASSERT_EQ(builder.AppendControl(Control(7, 2, 3), values, first), EFI_SUCCESS);
  ASSERT_EQ(builder.AppendControl(Control(8, 1, 0), std::vector<uint8_t>{9, 9}, second),
            EFI_SUCCESS);
  EXPECT_EQ(first, 64u);    // behind the empty record
  EXPECT_EQ(second, 144u);  // 80 bytes further on
  ASSERT_EQ(builder.AppendPage(Page(0, 0), {}, index), EFI_SUCCESS);
  const uint32_t slots[] = {first, kEmptyControlOffset, second};
  ASSERT_EQ(builder.AppendPage(Page(1, 10001, Handle(1)), slots, index), EFI_SUCCESS);
  EXPECT_EQ(index, 1u);
  for (std::u16string_view name : {u"", u"PlatformLang", u"Timeout"})
    ASSERT_EQ(builder.AppendVariable(Variable(name), index), EFI_SUCCESS);
  FORM_SET_INFO formSet{};
  formSet.formSetGuid = kFormSetGuid;
  formSet.formSetClass = 1;
  ASSERT_EQ(builder.AppendFormSet({}, index), EFI_SUCCESS);
  ASSERT_EQ(builder.AppendFormSet(formSet, index), EFI_SUCCESS);
  Install();

  // Every list begins its buffer, and its offsets count from there.
  EXPECT_EQ(gPageList.list.data(), gPageList.base.data());
  EXPECT_EQ(gVariableList.list.data(), gVariableList.base.data());
  ASSERT_EQ(PageCount(), 2u);
  SETUP_PAGE_RECORD* page = GetPage(1);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(+page->formId, 10001);
  ASSERT_EQ(+page->controlCount, 3u);
  EXPECT_EQ(ControlKind(*GetControl(page->controlOffsets[1])), SETUP_CONTROL_KIND::EMPTY);
  SETUP_CONTROL_RECORD* control = GetControl(page->controlOffsets[0]);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(+control->questionId, 7);
  std::span<uint8_t> stored = ControlValues(*control);
  EXPECT_EQ(std::vector<uint8_t>(stored.begin(), stored.end()), values);
  EXPECT_EQ(+GetControl(page->controlOffsets[2])->questionId, 8);
  ASSERT_EQ(VariableCount(), 3u);
  EXPECT_EQ(VariableName(*GetVariable(1)), u"PlatformLang");
  ASSERT_NE(GetFormSet(1), nullptr);
  EXPECT_EQ(EFI_GUID(GetFormSet(1)->formSetGuid), kFormSetGuid);
  EXPECT_EQ(+GetFormSet(1)->formSetClass, 1);
}

TEST_F(FormTableBuilderTest, AccessorsGiveNullForWhatLiesOutsideTheirTable) {
  uint32_t offset = 0, index = 0;
  ASSERT_EQ(builder.AppendControl(Control(7, 2, 3), std::vector<uint8_t>(16), offset), EFI_SUCCESS);
  const uint32_t slots[] = {offset, offset};
  ASSERT_EQ(builder.AppendPage(Page(0, 1), slots, index), EFI_SUCCESS);
  ASSERT_EQ(builder.AppendVariable(Variable(u"Setup"), index), EFI_SUCCESS);
  ASSERT_EQ(builder.AppendFormSet({}, index), EFI_SUCCESS);
  Install();

  EXPECT_NE(GetPage(0), nullptr);
  EXPECT_EQ(GetPage(1), nullptr);
  EXPECT_EQ(GetVariable(1), nullptr);
  EXPECT_EQ(GetFormSet(1), nullptr);
  EXPECT_EQ(GetControl(static_cast<uint32_t>(gControlData.size())), nullptr);
  EXPECT_EQ(GetControl(UINT32_MAX), nullptr);
  // A record whose defaults run past the area, and a page whose offsets run past its buffer.
  gControlData = gControlData.first(offset + 79);
  EXPECT_EQ(GetControl(offset), nullptr);
  gPageList.base = gPageList.base.first(gPageList.base.size() - 1);
  EXPECT_EQ(GetPage(0), nullptr);
}

TEST_F(FormTableBuilderTest, ControlValuesMustMatchTheRecordsWidthAndDefaultCount) {
  uint32_t offset = 0;
  EXPECT_EQ(builder.AppendControl(Control(1, 2, 1), std::vector<uint8_t>(7), offset),
            EFI_INVALID_PARAMETER);
  EXPECT_EQ(builder.AppendControl(Control(1, 2, 1), std::vector<uint8_t>(8), offset), EFI_SUCCESS);
}

TEST_F(FormTableBuilderTest, AnExhaustedPoolFailsTheAppendAndKeepsWhatWasBuilt) {
  uint32_t index = 0;
  // Two variable records fill the first step of the record buffer.
  ASSERT_EQ(builder.AppendVariable(Variable(u"One"), index), EFI_SUCCESS);
  ASSERT_EQ(builder.AppendVariable(Variable(u"Two"), index), EFI_SUCCESS);
  firmware.FailPoolAfter(0);
  EXPECT_EQ(builder.AppendVariable(Variable(u"Three"), index), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(builder.variableCount(), 2u);
  EXPECT_EQ(builder.Publish(tables), EFI_OUT_OF_RESOURCES);

  firmware.FailPoolAfter(1000);
  Install();
  ASSERT_EQ(VariableCount(), 2u);
  EXPECT_EQ(VariableName(*GetVariable(1)), u"Two");
  EXPECT_EQ(builder.variableCount(), 0u);  // published tables leave the builder empty
}

}  // namespace
}  // namespace forms::test
