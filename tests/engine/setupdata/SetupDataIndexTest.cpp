#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/setupdata/ProgressBarState.h"
#include "tests/engine/setupdata/SetupDataFixture.h"

namespace engine::test {
namespace {

using forms::FORM_SET_INFO;
using forms::SETUP_CONTROL_RECORD;
using forms::SETUP_PAGE_RECORD;

constexpr EFI_GUID kRoot = {0xA1A2A3A4, 0xB1B2, 0xC1C2, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr EFI_GUID kMainFormSet = {
    0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};
constexpr EFI_GUID kVendor = {
    0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};

SETUP_CONTROL_RECORD Control(uint16_t questionId, uint16_t width, uint8_t defaultCount) {
  SETUP_CONTROL_RECORD control{};
  control.questionId = questionId;
  control.valueWidth = width;
  control.recordValueWidth = width;
  control.defaultCount = defaultCount;
  return control;
}

SETUP_PAGE_RECORD Page(uint16_t formSetIndex, uint16_t formId, uint16_t pageId) {
  SETUP_PAGE_RECORD page{};
  page.formSetIndex = formSetIndex;
  page.formId = formId;
  page.pageId = pageId;
  return page;
}

FORM_SET_INFO FormSet(const EFI_GUID& guid, uint16_t formSetClass) {
  FORM_SET_INFO formSet{};
  formSet.formSetGuid = guid;
  formSet.formSetClass = formSetClass;
  return formSet;
}

// A root page and one form with two controls around an empty slot, three variables, a var store
// and two form sets.
SetupDataImage Standard() {
  SetupDataImage image;
  image.rootFormSetGuid = kRoot;
  image.screenStrings.defaultTitle = 3;
  image.screenStrings.defaultSecondLine = 4;
  const uint32_t first = image.AddControl(Control(11, 2, 3), std::vector<uint8_t>(16, 0x22));
  const uint32_t last = image.AddControl(Control(12, 0, 2), {1, 0, 2, 0});
  image.AddPage(Page(0, 0, 0), {});
  image.AddPage(Page(1, 10001, 1), {first, 0, last});
  image.AddVariable(NamedVariable(u""));
  image.AddVariable(NamedVariable(u"PlatformLang"));
  image.AddVariable(NamedVariable(u"Setup", kVendor));
  image.AddVarStore(NamedVariable(u"Special", kVendor));
  image.AddFormSet(FormSet(kRoot, 0));
  image.AddFormSet(FormSet(kMainFormSet, 1), 0x12ABCDEF);
  return image;
}

TEST_F(SetupDataTest, IndexesEveryPartOfTheSectionFromItsOwnBase) {
  SetupDataImage image = Standard();
  ASSERT_EQ(Load(image.Build()), EFI_SUCCESS);
  ASSERT_EQ(IndexSetupData(), EFI_SUCCESS);
  const SetupDataTables& section = gSetupDataTables;

  EXPECT_EQ(EFI_GUID(section.header->rootFormSetGuid), kRoot);
  EXPECT_EQ(+section.screenStrings->defaultTitle, 3);
  EXPECT_EQ(+section.screenStrings->defaultSecondLine, 4);
  ASSERT_EQ(forms::PageCount(), 2u);
  const SETUP_PAGE_RECORD* page = forms::GetPage(1);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(+page->formId, 10001);
  ASSERT_EQ(+page->controlCount, 3u);
  EXPECT_EQ(+forms::GetControl(page->controlOffsets[0])->questionId, 11);
  EXPECT_EQ(+page->controlOffsets[1], forms::kEmptyControlOffset);
  SETUP_CONTROL_RECORD* last = forms::GetControl(page->controlOffsets[2]);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(+last->questionId, 12);
  EXPECT_EQ(ControlValues(*last)[2], 2);
  ASSERT_EQ(forms::VariableCount(), 3u);
  EXPECT_EQ(VariableName(*forms::GetVariable(2)), u"Setup");
  EXPECT_EQ(EFI_GUID(forms::GetVariable(2)->vendorGuid), kVendor);
  const forms::SETUP_VARIABLE_RECORD* special = forms::VariableAt(section.varStores, 0);
  ASSERT_NE(special, nullptr);
  EXPECT_EQ(VariableName(*special), u"Special");
  ASSERT_EQ(forms::FormSetCount(), 2u);
  EXPECT_EQ(EFI_GUID(forms::GetFormSet(1)->formSetGuid), kMainFormSet);
  EXPECT_EQ(+forms::GetFormSet(1)->formSetClass, 1);
  EXPECT_EQ(section.formPackageTable.size(), 8u + 3);  // up to the var-store list
  EXPECT_EQ(FormPackageLength(1), 0xABCDEFu);
  EXPECT_EQ(FormPackageLength(0), std::nullopt);
  EXPECT_EQ(FormPackageLength(2), std::nullopt);
  // The live tables start as the section's own.
  EXPECT_EQ(forms::gPageList.list.data(), section.pages.list.data());
  EXPECT_EQ(forms::gVariableList.list.data(), section.variables.list.data());
  EXPECT_EQ(forms::gFormSetList.list.data(), section.formSets.list.data());
  EXPECT_EQ(forms::gControlData.data(), section.controls.data());
  ASSERT_TRUE(gProgressBarState);

  ReleaseSetupData();
  EXPECT_FALSE(forms::gPageList.exists());
  EXPECT_EQ(firmware.LivePoolAllocations(), 0u);
}

struct Damage {
  const char* what;
  std::function<void(std::vector<uint8_t>&, const SetupDataImage&)> apply;
};

uint32_t ListEntry(uint32_t list, uint32_t index) { return list + 4 + 4 * index; }

const Damage kDamages[] = {
    {"only the sub-type GUID", [](auto& b, auto&) { b.clear(); }},
    {"shorter than the header", [](auto& b, auto&) { b.resize(sizeof(SETUP_DATA_HEADER) - 1); }},
    {"a list inside the header",
     [](auto& b, auto&) { Put<uint32_t>(b, offsetof(SETUP_DATA_HEADER, variableListOffset), 8); }},
    {"screen strings past the end",
     [](auto& b, auto&) {
       Put<uint32_t>(b, offsetof(SETUP_DATA_HEADER, screenStringsOffset), b.size() - 13);
     }},
    {"page list past the end",
     [](auto& b, auto&) {
       Put<uint32_t>(b, offsetof(SETUP_DATA_HEADER, pageListOffset), b.size());
     }},
    {"page count past the end",
     [](auto& b, auto& i) { Put<uint32_t>(b, i.header.pageListOffset, 0x40000000); }},
    {"page record past the end",
     [](auto& b, auto& i) {
       Put<uint32_t>(b, ListEntry(i.header.pageListOffset, 1), b.size() - 31);
     }},
    {"page's control offsets past the end",
     [](auto& b, auto& i) {
       Put<uint32_t>(b, i.pageRecords[1] + offsetof(SETUP_PAGE_RECORD, controlCount), 0x10000000);
     }},
    {"page's control past the control area",
     [](auto& b, auto& i) {
       Put<uint32_t>(b, i.pageRecords[1] + sizeof(SETUP_PAGE_RECORD),
                     i.header.variableListOffset - i.header.controlAreaOffset - 63);
     }},
    {"page's control past the end",
     [](auto& b, auto& i) {
       Put<uint32_t>(b, i.pageRecords[1] + sizeof(SETUP_PAGE_RECORD) + 8, 0xFFFFFFF0);
     }},
    {"control's defaults past the control area",
     [](auto& b, auto& i) {
       Put<uint8_t>(b,
                    i.header.controlAreaOffset + i.controlRecords[2] +
                        offsetof(SETUP_CONTROL_RECORD, defaultCount),
                    200);
     }},
    {"control area past the end",
     [](auto& b, auto&) {
       Put<uint32_t>(b, offsetof(SETUP_DATA_HEADER, controlAreaOffset), b.size() + 1);
     }},
    {"variable list past the end",
     [](auto& b, auto&) {
       Put<uint32_t>(b, offsetof(SETUP_DATA_HEADER, variableListOffset), b.size() - 3);
     }},
    {"variable count past the end",
     [](auto& b, auto& i) { Put<uint32_t>(b, i.header.variableListOffset, 0xFFFFFFFF); }},
    {"variable record across the end",
     [](auto& b, auto& i) {
       Put<uint32_t>(b, ListEntry(i.header.variableListOffset, 2),
                     b.size() - i.header.variableListOffset - 127);
     }},
    {"form-package table behind the var-store list",
     [](auto& b, auto& i) {
       Put<uint32_t>(b, offsetof(SETUP_DATA_HEADER, formPackageTableOffset),
                     i.header.varStoreListOffset + 1);
     }},
    {"var-store record past the end",
     [](auto& b, auto& i) {
       Put<uint32_t>(b, ListEntry(i.header.varStoreListOffset, 0),
                     b.size() - i.header.varStoreListOffset);
     }},
    {"form-set list past the end",
     [](auto& b, auto&) {
       Put<uint32_t>(b, offsetof(SETUP_DATA_HEADER, formSetListOffset), b.size() - 2);
     }},
    {"form-set array past the end",
     [](auto& b, auto& i) {
       // The first record moves to the section's last 20 bytes: it fits, the second does not.
       Put<uint32_t>(b, ListEntry(i.header.formSetListOffset, 0),
                     b.size() - i.header.formSetListOffset - sizeof(FORM_SET_INFO));
     }},
};

TEST_F(SetupDataTest, ABadSectionFailsAndLeavesEveryTablePointerAsItWas) {
  uint8_t sentinel[64] = {};
  const forms::OffsetTable elsewhere{std::span(sentinel).first(4), std::span(sentinel)};
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.what);
    SetupDataImage image = Standard();
    std::vector<uint8_t> bytes = image.Build();
    damage.apply(bytes, image);
    fake::FakeFirmwareVolume driverVolume(firmware);
    driverVolume.AddFile(kDriverFile, {fake::SubtypeGuidSection(kSetupDataSectionGuid, bytes)});
    driverVolume.LoadImageFrom(kDriverFile);
    ASSERT_EQ(LoadSetupData(firmware.image()), EFI_SUCCESS);
    forms::gPageList = forms::gVariableList = forms::gFormSetList = elsewhere;
    forms::gControlData = std::span(sentinel);

    EXPECT_EQ(IndexSetupData(), EFI_VOLUME_CORRUPTED);
    EXPECT_EQ(forms::gPageList.list.data(), sentinel);
    EXPECT_EQ(forms::gVariableList.base.size(), sizeof(sentinel));
    EXPECT_EQ(forms::gFormSetList.list.data(), sentinel);
    EXPECT_EQ(forms::gControlData.data(), sentinel);
    EXPECT_EQ(gSetupDataTables.header, nullptr);
    EXPECT_FALSE(gProgressBarState);
    ReleaseSetupData();
  }
}

TEST_F(SetupDataTest, AnExhaustedPoolFailsTheIndexWithoutChangingTheTables) {
  ASSERT_EQ(Load(Standard().Build()), EFI_SUCCESS);
  firmware.FailPoolAfter(0);
  EXPECT_EQ(IndexSetupData(), EFI_OUT_OF_RESOURCES);
  EXPECT_FALSE(forms::gPageList.exists());
  EXPECT_EQ(gSetupDataTables.header, nullptr);
}

}  // namespace
}  // namespace engine::test
