// A driver's page submit and discard over a small form: two pages that link to each other and a
// page whose variable is read-only.
#include "forms/save/PageSubmit.h"

#include <gtest/gtest.h>

#include <array>

#include "forms/cache/VariableCache.h"
#include "forms/parse/IfrAccessors.h"
#include "forms/records/FormTables.h"
#include "tests/engine/setupdata/SetupDataFixture.h"
#include "tests/engine/setupdata/SetupDataImage.h"

namespace forms::test {
namespace {

using Bytes = std::vector<uint8_t>;
using engine::test::NamedVariable;
using engine::test::SetupDataImage;

constexpr EFI_GUID kVendor = {
    0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
constexpr uint32_t kSetup = 16;
constexpr uint32_t kLocked = 17;

// A ONE_OF question at `offset` of `width` (1 or 2) bytes.
std::array<uint8_t, 14> OneOf(uint16_t offset, uint8_t width) {
  return {0x05,
          14,
          0,
          0,
          0,
          0,
          1,
          0,
          1,
          0,
          static_cast<uint8_t>(offset),
          0,
          0,
          static_cast<uint8_t>(width == 2 ? 1 : 0)};
}

SETUP_CONTROL_RECORD Control(SETUP_CONTROL_KIND kind, uint32_t variable, uint16_t target) {
  SETUP_CONTROL_RECORD control{};
  control.kind = static_cast<uint16_t>(kind);
  control.variableIndex = variable;
  control.targetPageId = target;
  return control;
}

class PageSubmit : public engine::test::SetupDataTest {
 protected:
  PageSubmit() {
    link12 = image.AddControl(Control(SETUP_CONTROL_KIND::SUBMENU, 0, 2), {});
    a = image.AddControl(Control(SETUP_CONTROL_KIND::OPTION_SELECTOR, kSetup, kNoTargetPage), {});
    link21 = image.AddControl(Control(SETUP_CONTROL_KIND::SUBMENU, 0, 1), {});
    b = image.AddControl(Control(SETUP_CONTROL_KIND::OPTION_SELECTOR, kSetup, kNoTargetPage), {});
    c = image.AddControl(Control(SETUP_CONTROL_KIND::OPTION_SELECTOR, kLocked, kNoTargetPage), {});
    SETUP_PAGE_RECORD page{};
    image.AddPage(page, {});
    page.hiiHandle = reinterpret_cast<EFI_HII_HANDLE>(uintptr_t{0x1000});
    for (uint16_t id = 1; id <= 3; ++id) {
      page.pageId = id;
      image.AddPage(page, id == 1   ? std::vector{link12, a}
                          : id == 2 ? std::vector{link21, b}
                                    : std::vector{c});
    }
    for (uint32_t i = 0; i < kSetup; ++i) {
      SETUP_VARIABLE_RECORD padding = NamedVariable(u"");
      padding.flags = SETUP_STORE_CACHE_ONLY | SETUP_STORE_READ_ONLY;
      image.AddVariable(padding);
    }
    SETUP_VARIABLE_RECORD setup = NamedVariable(u"Setup", kVendor);
    setup.flags = SETUP_STORE_EFI_VARIABLE;
    image.AddVariable(setup);
    SETUP_VARIABLE_RECORD locked = NamedVariable(u"Locked", kVendor);
    locked.flags = SETUP_STORE_EFI_VARIABLE | SETUP_STORE_READ_ONLY;
    image.AddVariable(locked);
    image.AddFormSet({});
    EXPECT_EQ(Load(image.Build()), EFI_SUCCESS);
    EXPECT_EQ(engine::IndexSetupData(), EFI_SUCCESS);

    // The parser points each control at its opcode in the engine's copy of the package.
    for (auto [control, op] : {std::pair{link12, opLink.data()},
                               {link21, opLink.data()},
                               {a, opA.data()},
                               {b, opB.data()},
                               {c, opC.data()}})
      GetControl(image.controlRecords.at(control))->ifrOpcode = reinterpret_cast<uintptr_t>(op);
    firmware.SetVariable(u"Setup", kVendor, {1, 2, 3, 4, 5, 6});
    firmware.SetVariable(u"Locked", kVendor, {7});
    EXPECT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
  }
  ~PageSubmit() override {
    gVariableCache->Release();
    gVariableSnapshot->Release();
    ClearVisitedPages();
  }

  Bytes Stored(const char16_t* name) { return firmware.GetVariable(name, kVendor)->data; }
  Bytes Cached(uint32_t index) {
    VARIABLE_CACHE_ENTRY* entry = gVariableCache->entry(index);
    return {entry->data, entry->data + entry->size};
  }
  void Edit(uint32_t index, UINTN offset, Bytes value) {
    ASSERT_EQ(SetVariableValue(index, offset, value.size(), value.data()), EFI_SUCCESS);
  }

  SetupDataImage image;
  uint32_t link12 = 0, a = 0, link21 = 0, b = 0, c = 0;
  std::array<uint8_t, 2> opLink = {0x0F, 2};
  std::array<uint8_t, 14> opA = OneOf(0, 1);
  std::array<uint8_t, 14> opB = OneOf(2, 2);
  std::array<uint8_t, 14> opC = OneOf(0, 1);
};

TEST_F(PageSubmit, LinkedPagesAreSubmittedOnceEachAndOnlyTheirControlsBytes) {
  for (uint32_t start : {1u, 2u}) {
    SCOPED_TRACE(start);
    firmware.SetVariable(u"Setup", kVendor, {1, 2, 3, 4, 5, 6});
    Edit(kSetup, 0, {0xA0});
    Edit(kSetup, 2, {0xB0, 0xB1});
    Edit(kSetup, 5, {0xEE});  // no control of these pages covers it
    ClearVisitedPages();
    ASSERT_EQ(SavePageValues(start), EFI_SUCCESS);
    EXPECT_EQ(Stored(u"Setup"), (Bytes{0xA0, 2, 0xB0, 0xB1, 5, 6}));
    EXPECT_TRUE(IsPageVisited(1) && IsPageVisited(2));
    EXPECT_FALSE(IsPageVisited(3));
  }
}

TEST_F(PageSubmit, AReadOnlyVariableIsNotWritten) {
  Edit(kLocked, 0, {9});
  EXPECT_EQ(SavePageValues(3), EFI_SUCCESS);
  EXPECT_EQ(Stored(u"Locked"), Bytes{7});
}

TEST_F(PageSubmit, DiscardRestoresThePagesBytesAndKeepsOthers) {
  Edit(kSetup, 0, {0xA0});
  Edit(kSetup, 3, {0xB1});
  Edit(kSetup, 5, {0xEE});
  ASSERT_EQ(LoadPageValues(1), EFI_SUCCESS);
  EXPECT_EQ(Cached(kSetup), (Bytes{1, 2, 3, 4, 5, 0xEE}));
  EXPECT_EQ(Stored(u"Setup"), (Bytes{1, 2, 3, 4, 5, 6}));
}

TEST_F(PageSubmit, PagesWithoutControlsOrPastTheEndAreReported) {
  uint32_t count = 0;
  EXPECT_EQ(GetPageControlCount(4, &count), EFI_INVALID_PARAMETER);
  SETUP_CONTROL_RECORD* control = nullptr;
  EXPECT_EQ(GetPageControl(1, 2, &control), EFI_INVALID_PARAMETER);
  EXPECT_EQ(GetPageControl(0, 0, &control), EFI_NOT_FOUND);
  EXPECT_EQ(SavePageValues(0), EFI_SUCCESS);  // the root page has no controls
}

}  // namespace
}  // namespace forms::test
