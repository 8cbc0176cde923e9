// The board's setup data as the image build writes it, read by the engine: the tool and the
// engine must agree on every offset, and the variable list must give the engine's fixed indexes
// their variables.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/engine/setupdata/SetupDataFixture.h"

namespace engine::test {
namespace {

using forms::SETUP_STORE_CACHE_ONLY;
using forms::SETUP_STORE_EFI_VARIABLE;
using forms::SETUP_STORE_READ_ONLY;
using forms::SETUP_VARIABLE_RECORD;

constexpr EFI_GUID kGlobal = {
    0x8BE4DF61, 0x93CA, 0x11D2, {0xAA, 0x0D, 0x00, 0xE0, 0x98, 0x03, 0x2B, 0x8C}};
constexpr EFI_GUID kSetup = {
    0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
constexpr EFI_GUID kVeda = {
    0xC811FA38, 0x42C8, 0x4579, {0xA9, 0xBB, 0x60, 0xE9, 0x4E, 0xDD, 0xFB, 0x34}};
constexpr EFI_GUID kHddSecurity = {
    0x3DD0DE67, 0x02D7, 0x4129, {0x91, 0x4A, 0x9F, 0x37, 0x7C, 0xC3, 0x4B, 0x0D}};
constexpr EFI_GUID kBootManager = {
    0xB4909CF3, 0x7B93, 0x4751, {0x9B, 0xD8, 0x5B, 0xA8, 0x22, 0x0B, 0x9B, 0xB2}};
constexpr EFI_GUID kDriverManager = {
    0xC0B4FB05, 0x15E5, 0x4588, {0x9F, 0xE9, 0xB3, 0xD3, 0x9C, 0x06, 0x77, 0x15}};
constexpr EFI_GUID kBootNow = {
    0x052E6EB0, 0xF240, 0x42C5, {0x83, 0x09, 0x45, 0x87, 0x45, 0x45, 0xC6, 0xB4}};
constexpr EFI_GUID kLegacyDevices = {
    0xA56074DB, 0x65FE, 0x45F7, {0xBD, 0x21, 0x2D, 0x2B, 0xDD, 0x8E, 0x96, 0x52}};
constexpr EFI_GUID kDynamicPages = {
    0xB63BF800, 0xF267, 0x4F55, {0x92, 0x17, 0xE9, 0x7F, 0xB3, 0xB6, 0x98, 0x46}};
constexpr EFI_GUID kDriverHealth = {
    0x58279C2D, 0xFB19, 0x466E, {0xB4, 0x2E, 0xCD, 0x43, 0x70, 0x16, 0xDC, 0x25}};
constexpr EFI_GUID kMainFormSet = {
    0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};

std::vector<uint8_t> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The indexes the engine treats as storage by position.
bool StoredByPosition(uint32_t index) {
  return (index >= 1 && index <= 15) || (index >= 22 && index <= 25) ||
         (index >= 47 && index <= 54);
}

class BoardSetupDataTest : public SetupDataTest {
 protected:
  void SetUp() override {
    std::vector<uint8_t> section = ReadFile(LUMO_BOARD_SETUP_DATA);
    ASSERT_FALSE(section.empty());
    ASSERT_EQ(Load(section), EFI_SUCCESS);
    ASSERT_EQ(IndexSetupData(), EFI_SUCCESS);
  }
};

struct Named {
  uint32_t index;
  std::u16string_view name;
  EFI_GUID vendor;
  uint16_t size;
  uint32_t attributes;  // 0: the engine takes what storage reports
};

TEST_F(BoardSetupDataTest, TheVariableListGivesTheFixedIndexesTheirVariables) {
  constexpr uint32_t kNvBsRt = 7, kNvBs = 3, kBs = 2;
  const Named named[] = {
      {1, u"PlatformLang", kGlobal, 0, kNvBsRt},
      {5, u"VEDADASetup", kVeda, 81, 0},
      {6, u"IDESecDev", kHddSecurity, 144, kBs},
      {7, u"BootOrder", kGlobal, 0, kNvBsRt},
      {8, u"LegacyDevOrder", kLegacyDevices, 0, kNvBs},
      {11, u"BootManager", kBootManager, 2, kBs},
      {12, u"BootNowCount", kBootNow, 2, kBs},
      {15, u"LegacyDev", kLegacyDevices, 2, kBs},
      {16, u"Setup", kSetup, 455, 0},
      {17, u"PlatformLangCodes", kGlobal, 0, 6},
      {18, u"DynamicPageCount", kDynamicPages, 8, kBs},
      {19, u"DrvHealthCtrlCnt", kDriverHealth, 8, kBs},
      {22, u"DriverManager", kDriverManager, 2, kBs},
      {23, u"DriverOrder", kGlobal, 0, kNvBsRt},
  };
  for (const Named& n : named) {
    SCOPED_TRACE(n.index);
    const SETUP_VARIABLE_RECORD* variable = forms::GetVariable(n.index);
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(VariableName(*variable), n.name);
    EXPECT_EQ(EFI_GUID(variable->vendorGuid), n.vendor);
    EXPECT_EQ(+variable->size, n.size);
    EXPECT_EQ(+variable->attributes, n.attributes);
  }
  // The time-out, the user defaults, the form-set list data and the delete selectors have names
  // of the engine's own.
  for (uint32_t index : {2u, 3u, 4u, 9u, 25u})
    EXPECT_FALSE(VariableName(*forms::GetVariable(index)).empty()) << index;
  EXPECT_EQ(+forms::GetVariable(2)->size, 2);
}

TEST_F(BoardSetupDataTest, PaddingFillsTheListAndOthersAreMarkedAsStoredVariables) {
  ASSERT_EQ(forms::VariableCount(), 55u);
  uint32_t resetRequests = 0;
  for (uint32_t i = 0; i < forms::VariableCount(); ++i) {
    SCOPED_TRACE(i);
    const SETUP_VARIABLE_RECORD* variable = forms::GetVariable(i);
    ASSERT_NE(variable, nullptr);
    if (variable->varStoreId == forms::kResetRequestVarStoreId) {
      ++resetRequests;
      EXPECT_EQ(+variable->size, 2);
    }
    if (VariableName(*variable).empty()) {
      EXPECT_EQ(+variable->flags, SETUP_STORE_READ_ONLY | SETUP_STORE_CACHE_ONLY);
    } else if (!StoredByPosition(i)) {
      EXPECT_NE(variable->flags & SETUP_STORE_EFI_VARIABLE, 0u) << "no storage for it";
    }
  }
  EXPECT_EQ(resetRequests, 1u);
  EXPECT_EQ(forms::GetVariable(17)->flags & SETUP_STORE_READ_ONLY, SETUP_STORE_READ_ONLY);
}

TEST_F(BoardSetupDataTest, TheMainFormSetsFormIsPageOneAndIsParsedLive) {
  ASSERT_EQ(forms::PageCount(), 2u);
  const forms::SETUP_PAGE_RECORD* page = forms::GetPage(1);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(+page->formId, 10001);
  EXPECT_EQ(+page->pageId, 1);
  const forms::FORM_SET_INFO* formSet = forms::GetFormSet(page->formSetIndex);
  ASSERT_NE(formSet, nullptr);
  EXPECT_EQ(EFI_GUID(formSet->formSetGuid), kMainFormSet);
  EXPECT_EQ(+formSet->formSetClass, 1);
  EXPECT_EQ(+formSet->formSetSubclass, 0);
  EXPECT_EQ(FormPackageLength(page->formSetIndex), 0u);  // matches no live package
  EXPECT_EQ(EFI_GUID(forms::GetFormSet(0)->formSetGuid),
            EFI_GUID(gSetupDataTables.header->rootFormSetGuid));
  const forms::SETUP_CONTROL_RECORD* empty = forms::GetControl(forms::kEmptyControlOffset);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(ControlKind(*empty), forms::SETUP_CONTROL_KIND::EMPTY);
  EXPECT_EQ(+gSetupDataTables.screenStrings->defaultTitle, 0);
}

TEST_F(SetupDataTest, TheBoardsCorruptVariantIsRefused) {
  ASSERT_EQ(Load(ReadFile(LUMO_BOARD_BAD_SETUP_DATA)), EFI_SUCCESS);
  EXPECT_EQ(IndexSetupData(), EFI_VOLUME_CORRUPTED);
}

}  // namespace
}  // namespace engine::test
