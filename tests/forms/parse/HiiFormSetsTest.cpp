#include "forms/parse/HiiFormSets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/setupdata/SetupDataIndex.h"
#include "engine/setupdata/SetupDataSection.h"
#include "forms/cache/VariableCache.h"
#include "forms/callbacks/RefreshEvents.h"
#include "forms/defaults/DefaultCaches.h"
#include "forms/ifr/IfrOpcode.h"
#include "forms/parse/FormSetParser.h"
#include "forms/parse/PendingPackages.h"
#include "forms/records/FormTables.h"
#include "forms/session/SetupData.h"
#include "tests/engine/setupdata/SetupDataImage.h"
#include "tests/firmware/FakeFirmwareVolume.h"
#include "tests/firmware/FakeHii.h"
#include "tests/forms/records/FormTablesFixture.h"

namespace forms {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr EFI_GUID kDriverFile = {
    0x90442112, 0xCD52, 0x450A, {0xB3, 0xD5, 0x74, 0x49, 0x19, 0x48, 0x99, 0xF6}};

Bytes ReadFile(const std::string& path) {
  Bytes bytes;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return bytes;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) bytes.push_back(uint8_t(c));
  std::fclose(file);
  return bytes;
}

// The board's setup data, loaded and indexed, under an HII database the test fills.
class HiiFormSetsTest : public ::testing::Test {
 protected:
  void SetUp() override { LoadSection(ReadFile(LUMO_BOARD_SETUP_DATA)); }
  void LoadSection(const Bytes& section) {
    firmware.SetVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE_GUID, {'e', 'n', '-', 'U', 'S', 0});
    ASSERT_FALSE(section.empty());
    volume.AddFile(kDriverFile, {fake::SubtypeGuidSection(engine::kSetupDataSectionGuid, section)});
    volume.LoadImageFrom(kDriverFile);
    ASSERT_EQ(engine::LoadSetupData(firmware.image()), EFI_SUCCESS);
    ASSERT_EQ(engine::IndexSetupData(), EFI_SUCCESS);
  }
  ~HiiFormSetsTest() override {
    FreeParseTables();
    engine::ReleaseSetupData();
    gPageList = {};
    gControlData = {};
    gVariableList = {};
    gFormSetList = {};
  }

  EFI_HII_HANDLE AddPackages(const std::string& name) {
    Bytes list = ReadFile(std::string(IFR_PACKAGE_DIR) + "/" + name);
    EXPECT_FALSE(list.empty()) << name;
    return hii.Add(list);
  }

  static std::vector<uint32_t> PagesOf(EFI_HII_HANDLE handle) {
    std::vector<uint32_t> ids;
    for (uint32_t id = 0; id < PageCount(); ++id)
      if (const SETUP_PAGE_RECORD* page = GetPage(id); page && page->hiiHandle == handle)
        ids.push_back(id);
    return ids;
  }

  // The REF controls of a page, in order.
  static std::vector<SETUP_CONTROL_RECORD*> Links(uint32_t pageId) {
    std::vector<SETUP_CONTROL_RECORD*> links;
    const SETUP_PAGE_RECORD* page = GetPage(pageId);
    for (uint32_t i = 0; page != nullptr && i < page->controlCount; ++i) {
      SETUP_CONTROL_RECORD* control = GetControl(page->controlOffsets[i]);
      if (control != nullptr && control->ifrOpcode != 0 &&
          *reinterpret_cast<const uint8_t*>(control->ifrOpcode) == ifr::REF)
        links.push_back(control);
    }
    return links;
  }

  fake::FakeFirmware firmware;
  fake::FakeFirmwareVolume volume{firmware};
  fake::FakeHii hii{firmware};
};

TEST_F(HiiFormSetsTest, TheBoardsFormSetReplacesItsStubAndADriversFormSetHangsBelow) {
  EFI_HII_HANDLE board = AddPackages("board-forms.hpk");
  EFI_HII_HANDLE driver = AddPackages("checks.hpk");
  hii.AddStrings({{"en-US", {u"no forms here"}}});
  const uint32_t setupVariables = engine::gSetupDataTables.variables.count();
  ASSERT_EQ(ParseHiiFormSets(), EFI_SUCCESS);

  // The stub page's package length differs from the live one: the board's forms are parsed in
  // its place, form 10001 first, and keep their place at the top.
  ASSERT_EQ(PagesOf(board).size(), 12u);
  EXPECT_EQ(PagesOf(board).front(), 1u);
  EXPECT_EQ(GetPage(1)->formId, 10001);
  EXPECT_EQ(GetPage(1)->flags & SETUP_PAGE_DYNAMIC_TOP, 0u);
  EXPECT_TRUE(GetPage(kRootPageId)->hiiHandle == nullptr);

  // The driver's form set is the one built at run time beyond the setup data.
  std::vector<uint32_t> driverPages = PagesOf(driver);
  ASSERT_FALSE(driverPages.empty());
  EXPECT_NE(GetPage(driverPages.front())->flags & SETUP_PAGE_DYNAMIC_TOP, 0u);
  EXPECT_EQ(DynamicPageCount(), 1u);
  const fake::Variable* stored = firmware.GetVariable(u"DynamicPageCount", kDynamicPageCountGuid);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->data, Bytes({1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(stored->attributes, EFI_VARIABLE_BOOTSERVICE_ACCESS);

  // The root page lists an entry for each form set parsed, over its top page.
  bool listed = false;
  const SETUP_PAGE_RECORD* root = GetPage(kRootPageId);
  for (uint32_t i = 0; i < root->controlCount; ++i) {
    const SETUP_CONTROL_RECORD* entry = GetControl(root->controlOffsets[i]);
    listed = listed || (entry->targetPageId == driverPages.front() && entry->hiiHandle == driver);
  }
  EXPECT_TRUE(listed);

  // The setup data's variables keep their indexes; every handle, then the root, has a record
  // that owns its package copy.
  ASSERT_GE(VariableCount(), setupVariables);
  for (uint32_t i = 0; i < setupVariables; ++i)
    EXPECT_EQ(std::u16string(GetVariable(i)->name),
              std::u16string(VariableAt(engine::gSetupDataTables.variables, i)->name));
  ASSERT_EQ(gHandleRecords.size(), hii.PackageListCount() + 1);
  EXPECT_EQ(gHandleRecords[0].hiiHandle, board);
  EXPECT_TRUE(gHandleRecords[0].pagesBuilt);
  EXPECT_EQ(gHandleRecords[2].hiiHandle, nullptr);  // strings only
  EXPECT_TRUE(gHandleRecords.back().formsPackage);
}

TEST_F(HiiFormSetsTest, AnAbsentFormSetKeepsItsPageUnboundAndNothingIsBuiltAtRunTime) {
  ASSERT_EQ(ParseHiiFormSets(), EFI_SUCCESS);
  ASSERT_EQ(PageCount(), 2u);
  EXPECT_TRUE(GetPage(1)->hiiHandle == nullptr);
  EXPECT_EQ(GetPage(1)->formId, 10001);
  EXPECT_EQ(DynamicPageCount(), 0u);
}

TEST_F(HiiFormSetsTest, AParseStartsFromScratchAndFreeingReturnsToTheSetupData) {
  AddPackages("checks.hpk");
  ASSERT_EQ(ParseHiiFormSets(), EFI_SUCCESS);
  const uint32_t pages = PageCount();
  ASSERT_EQ(ParseHiiFormSets(), EFI_SUCCESS);
  EXPECT_EQ(PageCount(), pages);
  EXPECT_EQ(DynamicPageCount(), 1u);

  ASSERT_EQ(FreeParseTables(), EFI_SUCCESS);
  EXPECT_EQ(gPageList.list.data(), engine::gSetupDataTables.pages.list.data());
  EXPECT_EQ(gControlData.data(), engine::gSetupDataTables.controls.data());
  EXPECT_EQ(gVariableList.list.data(), engine::gSetupDataTables.variables.list.data());
  EXPECT_EQ(gFormSetList.list.data(), engine::gSetupDataTables.formSets.list.data());
  EXPECT_TRUE(gHandleRecords.empty());
}

TEST_F(HiiFormSetsTest, LinksIntoOtherFormSetsLeadToTheFormTheyName) {
  EFI_HII_HANDLE network = AddPackages("checks.hpk");
  EFI_HII_HANDLE links = AddPackages("links.hpk");
  ASSERT_EQ(ParseHiiFormSets(), EFI_SUCCESS);
  const uint32_t networkPage = PagesOf(network).front();
  const std::vector<uint32_t> linkPages = PagesOf(links);
  ASSERT_EQ(linkPages.size(), 2u);
  std::vector<SETUP_CONTROL_RECORD*> refs = Links(linkPages[0]);
  ASSERT_EQ(refs.size(), 4u);

  // A form-set link: the page and question it names; the target hangs under the link's page.
  EXPECT_EQ(refs[0]->targetPageId, networkPage);
  EXPECT_EQ(refs[0]->refTargetQuestionId, 3);
  EXPECT_EQ(GetPage(networkPage)->parentPageId, linkPages[0]);
  // With no device-path string the form set and form still name the target.
  EXPECT_EQ(refs[1]->targetPageId, networkPage);
  // A form set that is absent: the link keeps the form its own form set gave.
  EXPECT_EQ(refs[2]->targetPageId, linkPages[1]);
  EXPECT_EQ(refs[3]->targetPageId, linkPages[1]);
}

// A section whose var-store list names the drivers' forms list: the page holding its template
// row is where form sets parsed at run time hang.
class DynamicPagesParentTest : public HiiFormSetsTest {
 protected:
  void SetUp() override {
    engine::test::SetupDataImage image;
    image.AddVariable({});
    image.AddFormSet({});
    image.AddPage({}, {});
    SETUP_VARIABLE_RECORD list{};
    list.vendorGuid =
        EFI_GUID{0x7C8D9EAF, 0x3333, 0x4444, {0x85, 0x55, 0xB6, 0x66, 0x77, 0x77, 0x99, 0x99}};
    list.flags = 0x1;
    list.varStoreId = 14;
    image.AddVarStore(list);
    LoadSection(image.Build());
  }
};

TEST_F(DynamicPagesParentTest, FormSetsParsedAtRunTimeHangUnderTheDriversFormsTemplate) {
  EFI_HII_HANDLE drivers = AddPackages("driverlist.hpk");
  EFI_HII_HANDLE network = AddPackages("checks.hpk");
  ASSERT_EQ(ParseHiiFormSets(), EFI_SUCCESS);
  const uint32_t listPage = PagesOf(drivers).front();
  EXPECT_EQ(gDynamicPagesParent, listPage);
  EXPECT_EQ(GetPage(PagesOf(network).front())->parentPageId, listPage);
  EXPECT_EQ(GetPage(listPage)->parentPageId, kRootPageId);  // the list itself stays at the top

  ASSERT_EQ(FreeParseTables(), EFI_SUCCESS);
  EXPECT_EQ(gDynamicPagesParent, kRootPageId);
}

// A section built from the board's current package: its pages are bound, not parsed again.
class BoundSetupDataTest : public HiiFormSetsTest {
 protected:
  void SetUp() override {
    Bytes list = ReadFile(std::string(IFR_PACKAGE_DIR) + "/board-forms.hpk");
    ASSERT_GT(list.size(), 23u);
    const uint32_t length = list[20] | list[21] << 8 | list[22] << 16;
    engine::test::SetupDataImage image;
    image.rootFormSetGuid = kRootGuid;
    image.AddVariable({});
    image.AddFormSet({});
    image.AddFormSet({kBoardGuid, 1, 0}, length);
    SETUP_CONTROL_RECORD control{};
    control.kind = static_cast<uint16_t>(SETUP_CONTROL_KIND::TEXT);
    control.ifrOpcode = 4;  // the FORM_SET opcode, from the package start
    control.flags = SETUP_CONTROL_ACTIVE;
    const uint32_t text = image.AddControl(control, {});
    image.AddPage({}, {});
    for (uint16_t formId : {10001, 10003, 10004}) image.AddPage(test::Page(1, formId), {text, 0});
    LoadSection(image.Build());
    board = hii.Add(list);
  }
  static constexpr EFI_GUID kRootGuid = {
      0x01020304, 0x0506, 0x0708, {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10}};
  static constexpr EFI_GUID kBoardGuid = {
      0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};
  EFI_HII_HANDLE board = nullptr;
};

TEST_F(BoundSetupDataTest, PagesOfAnUnchangedPackageAreBoundAndTheEnginesTabsListedOnTheRoot) {
  ASSERT_EQ(ParseHiiFormSets(), EFI_SUCCESS);
  ASSERT_EQ(PageCount(), 4u);  // nothing parsed again
  EXPECT_EQ(DynamicPageCount(), 0u);
  for (uint32_t id = 1; id < 4; ++id) {
    const SETUP_PAGE_RECORD* page = GetPage(id);
    EXPECT_TRUE(page->hiiHandle == board) << id;
    const SETUP_CONTROL_RECORD* text = GetControl(page->controlOffsets[0]);
    EXPECT_TRUE(text->hiiHandle == board);
    ASSERT_NE(text->ifrOpcode, 0u);
    EXPECT_EQ(*reinterpret_cast<const uint8_t*>(text->ifrOpcode), ifr::FORM_SET);
    EXPECT_EQ(page->controlOffsets[1], kEmptyControlOffset);
  }
  // Forms 10003 and 10004 are tabs of the engine's form set: each gets an empty slot and a
  // submenu on the root page, over a REF of the root form set; 10001 is none.
  const SETUP_PAGE_RECORD* root = GetPage(kRootPageId);
  ASSERT_EQ(root->controlCount, 4u);
  EXPECT_EQ(root->controlOffsets[0], kEmptyControlOffset);
  EXPECT_EQ(root->controlOffsets[2], kEmptyControlOffset);
  for (uint32_t slot : {1u, 3u}) {
    const SETUP_CONTROL_RECORD* entry = GetControl(root->controlOffsets[slot]);
    EXPECT_EQ(ControlKind(*entry), SETUP_CONTROL_KIND::SUBMENU);
    EXPECT_EQ(entry->targetPageId, slot == 1 ? 2 : 3);
    ASSERT_NE(entry->ifrOpcode, 0u);
    EXPECT_EQ(*reinterpret_cast<const uint8_t*>(entry->ifrOpcode), ifr::REF);
  }
  const uint8_t* rootPackage = gHandleRecords.back().formsPackage.get();
  EXPECT_EQ(std::memcmp(rootPackage + 6, &kRootGuid, sizeof(EFI_GUID)), 0);
}

TEST_F(HiiFormSetsTest, WithoutADriversFormsTemplateTheyHangUnderTheRoot) {
  EFI_HII_HANDLE drivers = AddPackages("driverlist.hpk");
  ASSERT_EQ(ParseHiiFormSets(), EFI_SUCCESS);
  EXPECT_EQ(gDynamicPagesParent, kRootPageId);
  EXPECT_EQ(GetPage(PagesOf(drivers).front())->parentPageId, kRootPageId);
}

// Drivers that change their forms while setup runs: the queue folds each handle's changes into
// one, and the drain brings the tables up to date without losing an edited value.
TEST_F(HiiFormSetsTest, ChangesOfOneHandleFoldIntoOne) {
  EFI_HII_HANDLE known = AddPackages("checks.hpk");
  ASSERT_EQ(ParseHiiFormSets(), EFI_SUCCESS);
  EFI_HII_HANDLE fresh = AddPackages("links.hpk");
  EFI_HII_HANDLE gone = AddPackages("driverlist.hpk");
  auto notify = [](EFI_HII_HANDLE handle, EFI_HII_DATABASE_NOTIFY_TYPE type) {
    EXPECT_EQ(OnFormPackageNotify(2, nullptr, nullptr, handle, type), EFI_SUCCESS);
  };
  notify(gone, EFI_HII_DATABASE_NOTIFY_NEW_PACK);
  notify(fresh, EFI_HII_DATABASE_NOTIFY_NEW_PACK);
  notify(known, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK);
  notify(gone, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK);
  notify(fresh, EFI_HII_DATABASE_NOTIFY_ADD_PACK);
  notify(known, EFI_HII_DATABASE_NOTIFY_ADD_PACK);
  std::vector<PendingHandle> folded = TakePendingHandles();
  ASSERT_EQ(folded.size(), 2u);  // the handle published and removed again is gone
  EXPECT_EQ(folded[0].handle, fresh);
  EXPECT_EQ(folded[0].change, PACKAGE_CHANGE::Parse);
  EXPECT_EQ(folded[1].handle, known);
  EXPECT_EQ(folded[1].change, PACKAGE_CHANGE::Parse);  // removed, then added back
  EXPECT_FALSE(PackageChangesPending());

  notify(known, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK);
  folded = TakePendingHandles();
  ASSERT_EQ(folded.size(), 1u);
  EXPECT_EQ(folded[0].change, PACKAGE_CHANGE::Remove);
}

TEST_F(HiiFormSetsTest, DrainAddsANewDriversPagesAndKeepsEditedValues) {
  EFI_HII_HANDLE driver = AddPackages("checks.hpk");
  ASSERT_EQ(ParseHiiFormSets(), EFI_SUCCESS);
  ASSERT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
  // The driver's first question, edited in the cache.
  const SETUP_CONTROL_RECORD* question = nullptr;
  for (uint32_t id : PagesOf(driver))
    for (uint32_t i = 0; i < GetPage(id)->controlCount && question == nullptr; ++i)
      if (GetControl(GetPage(id)->controlOffsets[i])->variableIndex != kNoVariable)
        question = GetControl(GetPage(id)->controlOffsets[i]);
  ASSERT_NE(question, nullptr);
  const SETUP_VARIABLE_RECORD store = *GetVariable(question->variableIndex);
  const uint8_t edited = 0x5A;
  ASSERT_EQ(SetVariableValueSilently(question->variableIndex, 0, 1, &edited), EFI_SUCCESS);

  EFI_HII_HANDLE added = AddPackages("links.hpk");
  ASSERT_EQ(OnFormPackageNotify(2, nullptr, nullptr, added, EFI_HII_DATABASE_NOTIFY_NEW_PACK),
            EFI_SUCCESS);
  ASSERT_EQ(DrainPendingPackages(), EFI_SUCCESS);
  EXPECT_FALSE(PagesOf(added).empty());
  uint32_t index = 0;
  while (index < VariableCount() &&
         std::memcmp(GetVariable(index), &store, offsetof(SETUP_VARIABLE_RECORD, hiiHandle)) != 0)
    ++index;
  ASSERT_LT(index, VariableCount());
  uint8_t value = 0;
  ASSERT_EQ(GetVariableValue(index, 0, 1, &value, false), EFI_SUCCESS);
  EXPECT_EQ(value, edited);
  gVariableCache->Release();
  gVariableSnapshot->Release();
}

// A driver's form set that arrives while setup runs: its questions' defaults join the default
// caches as the first parse's do.
class RunTimeDefaultsTest : public HiiFormSetsTest {
 protected:
  static constexpr EFI_GUID kNetCfg = {
      0x5A6B7C8D, 0x1111, 0x4222, {0x83, 0x33, 0x94, 0x44, 0x55, 0x55, 0x66, 0x66}};
  static constexpr size_t kRetries = 2;  // u16: standard default 3, manufacturing 4

  void SetUp() override {
    HiiFormSetsTest::SetUp();
    ASSERT_EQ(ParseHiiFormSets(), EFI_SUCCESS);
    ASSERT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
    ASSERT_EQ(BuildDefaultCaches(), EFI_SUCCESS);
  }
  void TearDown() override {
    DiscardPendingPackages();
    for (auto* cache :
         {&gVariableCache, &gVariableSnapshot, &gStdDefaultsCache, &gMfgDefaultsCache})
      cache->Get().Release();
  }
  // The driver's Retries in each cache once its forms were drained: standard, manufacturing,
  // edited.
  std::vector<int> RetriesAfterDrain() {
    EFI_HII_HANDLE added = AddPackages("checks.hpk");
    EXPECT_EQ(OnFormPackageNotify(2, nullptr, nullptr, added, EFI_HII_DATABASE_NOTIFY_NEW_PACK),
              EFI_SUCCESS);
    EXPECT_EQ(DrainPendingPackages(), EFI_SUCCESS);
    uint32_t index = 0;
    while (index < VariableCount() && VariableName(*GetVariable(index)) != u"NetCfg") ++index;
    std::vector<int> values;
    for (VariableCacheArray* cache :
         {&gStdDefaultsCache.Get(), &gMfgDefaultsCache.Get(), &gVariableCache.Get()}) {
      VARIABLE_CACHE_ENTRY* entry = cache->entry(index);
      values.push_back(entry == nullptr || entry->size < kRetries + 2
                           ? -1
                           : entry->data[kRetries] | entry->data[kRetries + 1] << 8);
    }
    return values;
  }
};

TEST_F(RunTimeDefaultsTest, AVariableNewToStorageStartsFromItsStandardDefaults) {
  EXPECT_EQ(RetriesAfterDrain(), (std::vector<int>{3, 4, 3}));
}

TEST_F(RunTimeDefaultsTest, AVariableInStorageKeepsTheUsersValue) {
  Bytes value(64, 0);
  value[kRetries] = 7;
  firmware.SetVariable(u"NetCfg", kNetCfg, value);
  EXPECT_EQ(RetriesAfterDrain(), (std::vector<int>{3, 4, 7}));
}

// Forms that change while setup runs are merged into the tables without a new parse: what the
// screens hold by page id, control offset or variable index stays valid.
class ReparseTest : public HiiFormSetsTest {
 protected:
  struct PageView {
    EFI_HII_HANDLE handle;
    uint16_t formId;
    uint32_t controlCount;
    bool operator==(const PageView&) const = default;
  };
  static std::vector<PageView> Pages() {
    std::vector<PageView> pages;
    pages.reserve(PageCount());
    for (uint32_t id = 0; id < PageCount(); ++id)
      pages.push_back({GetPage(id)->hiiHandle, GetPage(id)->formId, GetPage(id)->controlCount});
    return pages;
  }
  static void Notify(EFI_HII_HANDLE handle, EFI_HII_DATABASE_NOTIFY_TYPE type) {
    ASSERT_EQ(OnFormPackageNotify(2, nullptr, nullptr, handle, type), EFI_SUCCESS);
  }
  static uint64_t StoredDynamicPageCount(fake::FakeFirmware& firmware) {
    const fake::Variable* stored = firmware.GetVariable(u"DynamicPageCount", kDynamicPageCountGuid);
    uint64_t count = 0;
    if (stored != nullptr && stored->data.size() == sizeof(count))
      std::memcpy(&count, stored->data.data(), sizeof(count));
    return count;
  }
  static void Listen(const FORM_TABLE_CHANGE& change) { last = change; }
  static inline FORM_TABLE_CHANGE last;

  void SetUp() override {
    HiiFormSetsTest::SetUp();
    board = AddPackages("board-forms.hpk");
    network = AddPackages("checks.hpk");
    ASSERT_EQ(ParseHiiFormSets(), EFI_SUCCESS);
    ASSERT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
    SetFormTableListener(Listen);
    last = {};
  }
  void TearDown() override {
    SetFormTableListener(nullptr);
    DiscardPendingPackages();
    gVariableCache->Release();
    gVariableSnapshot->Release();
  }

  EFI_HII_HANDLE board = nullptr;
  EFI_HII_HANDLE network = nullptr;
};

TEST_F(ReparseTest, AHandleAddedAndRemovedLeavesEveryOtherPageWhereItWas) {
  const std::vector<PageView> before = Pages();
  const uint64_t dynamic = DynamicPageCount();
  EFI_HII_HANDLE links = AddPackages("links.hpk");
  Notify(links, EFI_HII_DATABASE_NOTIFY_NEW_PACK);
  ASSERT_EQ(DrainPendingPackages(), EFI_SUCCESS);

  // The new form set's pages follow the others, which keep their ids; the root lists it.
  std::vector<PageView> now = Pages();
  ASSERT_EQ(now.size(), before.size() + 2);
  EXPECT_EQ(std::vector<PageView>(now.begin() + 1, now.begin() + before.size()),
            std::vector<PageView>(before.begin() + 1, before.end()));
  EXPECT_EQ(PagesOf(links),
            (std::vector<uint32_t>{uint32_t(before.size()), uint32_t(before.size() + 1)}));
  EXPECT_EQ(uint16_t{GetPage(before.size())->parentPageId}, gDynamicPagesParent);
  EXPECT_EQ(DynamicPageCount(), dynamic + 1);
  EXPECT_EQ(StoredDynamicPageCount(firmware), dynamic + 1);
  EXPECT_EQ(last.added, std::vector<EFI_HII_HANDLE>{links});
  bool listed = false;
  const SETUP_PAGE_RECORD* root = GetPage(kRootPageId);
  for (uint32_t i = 0; i < root->controlCount; ++i) {
    const SETUP_CONTROL_RECORD* entry = GetControl(root->controlOffsets[i]);
    listed = listed || (entry->hiiHandle == links && entry->targetPageId == before.size());
  }
  EXPECT_TRUE(listed);
  // Links of the new form set lead into the network form set, which was there before.
  std::vector<SETUP_CONTROL_RECORD*> refs = Links(before.size());
  ASSERT_FALSE(refs.empty());
  EXPECT_EQ(uint32_t{refs.front()->targetPageId}, PagesOf(network).front());

  // Removing the network form set takes its pages out of use; their ids stay taken.
  const std::vector<uint32_t> networkPages = PagesOf(network);
  ASSERT_EQ(hii.database()->RemovePackageList(hii.database(), network), EFI_SUCCESS);
  Notify(network, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK);
  ASSERT_EQ(DrainPendingPackages(), EFI_SUCCESS);
  EXPECT_EQ(PageCount(), now.size());
  EXPECT_TRUE(PagesOf(network).empty());
  for (uint32_t id : networkPages) EXPECT_EQ(Pages()[id].handle, nullptr);
  for (uint32_t id = 0; id < now.size(); ++id)
    if (std::find(networkPages.begin(), networkPages.end(), id) == networkPages.end())
      EXPECT_EQ(Pages()[id], now[id]) << id;
  for (uint32_t i = 0; i < root->controlCount; ++i)
    EXPECT_TRUE(GetControl(GetPage(kRootPageId)->controlOffsets[i])->hiiHandle != network);
  EXPECT_EQ(StoredDynamicPageCount(firmware), dynamic);
  EXPECT_EQ(last.removed, std::vector<EFI_HII_HANDLE>{network});
  EXPECT_FALSE(HandleHasPages(network));

  // A removal that comes after the handle left is nothing to do.
  Notify(network, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK);
  last = {};
  ASSERT_EQ(DrainPendingPackages(), EFI_SUCCESS);
  EXPECT_TRUE(last.removed.empty());
  EXPECT_EQ(PageCount(), now.size());
}

TEST_F(ReparseTest, AnUpdatedFormSetKeepsThePageIdsOfFormsThatKeptTheirShape) {
  // An edit of the network form set's store, which its update must not lose.
  const SETUP_PAGE_RECORD* first = GetPage(PagesOf(network).front());
  uint32_t store = kNoVariable;
  for (uint32_t i = 0; i < first->controlCount && store == kNoVariable; ++i)
    if (uint32_t index = GetControl(first->controlOffsets[i])->variableIndex;
        index != kNoVariable && (GetVariable(index)->flags & SETUP_STORE_EFI_VARIABLE) != 0)
      store = index;
  ASSERT_NE(store, kNoVariable);
  const uint8_t edited = 0x5A;
  ASSERT_EQ(SetVariableValueSilently(store, 0, 1, &edited), EFI_SUCCESS);
  const std::vector<PageView> before = Pages();
  const uint32_t variables = VariableCount();

  // The driver updates its package list with the same forms: removed, then added.
  Notify(network, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK);
  Notify(network, EFI_HII_DATABASE_NOTIFY_ADD_PACK);
  ASSERT_EQ(DrainPendingPackages(), EFI_SUCCESS);
  EXPECT_EQ(Pages(), before);
  uint8_t value = 0;
  ASSERT_EQ(GetVariableValue(store, 0, 1, &value, false), EFI_SUCCESS);
  EXPECT_EQ(value, edited);
  const EFI_HII_HANDLE owner = GetVariable(store)->hiiHandle;
  EXPECT_EQ(owner, network);
  EXPECT_GE(VariableCount(), variables);
  EXPECT_EQ(gVariableCache->count(), VariableCount());

  // A form that grew comes back under a new id, as does a form new to the form set; the form
  // that kept its shape keeps its id, and links lead to the new pages.
  EFI_HII_HANDLE links = AddPackages("links.hpk");
  Notify(links, EFI_HII_DATABASE_NOTIFY_NEW_PACK);
  ASSERT_EQ(DrainPendingPackages(), EFI_SUCCESS);
  const std::vector<uint32_t> old = PagesOf(links);
  ASSERT_EQ(old.size(), 2u);
  ASSERT_TRUE(hii.Replace(links, ReadFile(std::string(IFR_PACKAGE_DIR) + "/links-grown.hpk")));
  Notify(links, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK);
  Notify(links, EFI_HII_DATABASE_NOTIFY_ADD_PACK);
  const uint32_t count = PageCount();
  ASSERT_EQ(DrainPendingPackages(), EFI_SUCCESS);
  const std::vector<uint32_t> now = PagesOf(links);
  ASSERT_EQ(now, (std::vector<uint32_t>{old[0], count, count + 1}));
  EXPECT_EQ(Pages()[old[1]].handle, nullptr);
  EXPECT_EQ(Pages()[count].formId, 2);
  EXPECT_EQ(Pages()[count + 1].formId, 3);
  EXPECT_EQ(uint32_t{GetPage(count)->parentPageId}, old[0]);
  EXPECT_EQ(uint32_t{GetPage(count + 1)->parentPageId}, count);
  const std::vector<SETUP_CONTROL_RECORD*> inner = Links(count);
  ASSERT_EQ(inner.size(), 1u);
  EXPECT_EQ(uint32_t{inner[0]->targetPageId}, count + 1);
  EXPECT_EQ(uint32_t{Links(old[0]).back()->targetPageId}, count);
  for (const SETUP_CONTROL_RECORD* control : Links(old[0]))
    EXPECT_EQ(uint32_t{control->pageId}, old[0]);
}

TEST_F(ReparseTest, APackageThatDoesNotParseLeavesTheTablesAsTheyWere) {
  const std::vector<PageView> before = Pages();
  Bytes list = ReadFile(std::string(IFR_PACKAGE_DIR) + "/links.hpk");
  // The forms package's first opcode claims more bytes than the package holds.
  constexpr size_t kListHeader = 20, kPackageHeader = 4;
  list[kListHeader + kPackageHeader + 1] = 0x7F;
  EFI_HII_HANDLE broken = hii.Add(list);
  ASSERT_NE(broken, nullptr);
  Notify(broken, EFI_HII_DATABASE_NOTIFY_NEW_PACK);
  EXPECT_EQ(DrainPendingPackages(), EFI_VOLUME_CORRUPTED);
  EXPECT_EQ(Pages(), before);
  EXPECT_FALSE(HandleHasPages(broken));
}

// A question that names an event group is read again when a driver signals the group; its
// event goes when its form set leaves the tables.
constexpr EFI_GUID kRefreshGroup = {
    0x4D2A7C10, 0x93B5, 0x4E61, {0xA8, 0x0F, 0x1C, 0x6E, 0x25, 0xB9, 0x7D, 0x43}};
constexpr EFI_GUID kRefreshStore = {
    0x5B17E2C4, 0x0A3D, 0x4F98, {0xB6, 0x21, 0x7E, 0x90, 0xC4, 0x58, 0x13, 0xAF}};

void EFIAPI IgnoreSignal(EFI_EVENT, void*) {}

// One form with one numeric over an EFI variable "Fan", its scope naming kRefreshGroup.
Bytes RefreshFormSet() {
  auto bytesOf = [](const EFI_GUID& guid) {
    const auto* raw = reinterpret_cast<const uint8_t*>(&guid);
    return Bytes(raw, raw + sizeof(guid));
  };
  Bytes ops = {ifr::FORM_SET, 0x80 | 39};
  const Bytes formSetGuid = bytesOf(kRefreshStore);
  ops.insert(ops.end(), formSetGuid.begin(), formSetGuid.end());
  ops.insert(ops.end(), {1, 0, 1, 0, 1});  // title, help, one class GUID
  const Bytes platformSetup = bytesOf(EFI_HII_PLATFORM_SETUP_FORMSET_GUID);
  ops.insert(ops.end(), platformSetup.begin(), platformSetup.end());
  Bytes store = {ifr::VARSTORE_EFI, 30, 1, 0};
  store.insert(store.end(), formSetGuid.begin(), formSetGuid.end());
  store.insert(store.end(), {0x07, 0, 0, 0, 2, 0, 'F', 'a', 'n', 0});
  ops.insert(ops.end(), store.begin(), store.end());
  ops.insert(ops.end(), {ifr::FORM, 0x80 | 6, 1, 0, 1, 0});
  ops.insert(ops.end(), {ifr::NUMERIC, 0x80 | 17, 1, 0, 1, 0, 9, 0, 1, 0, 0, 0, 0, 0, 0, 99, 1});
  Bytes refresh = {ifr::REFRESH_ID, 18};
  const Bytes group = bytesOf(kRefreshGroup);
  refresh.insert(refresh.end(), group.begin(), group.end());
  ops.insert(ops.end(), refresh.begin(), refresh.end());
  ops.insert(ops.end(), {ifr::END, 2, ifr::END, 2, ifr::END, 2});
  const size_t length = ops.size() + 4;
  Bytes forms = {uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16), 2};
  forms.insert(forms.end(), ops.begin(), ops.end());
  return fake::PackageList(kRefreshStore, {forms, fake::StringPackage("en-US", {u"Fan"})});
}

TEST_F(HiiFormSetsTest, ASignalledRefreshGroupReadsItsQuestionAgainUntilTheFormSetLeaves) {
  firmware.SetVariable(u"Fan", kRefreshStore, {3, 0});
  EFI_HII_HANDLE driver = hii.Add(RefreshFormSet());
  ASSERT_NE(driver, nullptr);
  ASSERT_EQ(InitializeSetupData(), EFI_SUCCESS);
  ASSERT_EQ(PagesOf(driver).size(), 1u);
  EXPECT_EQ(RefreshEventCount(), 1u);
  const SETUP_PAGE_RECORD* page = GetPage(PagesOf(driver).front());
  const uint32_t fan = GetControl(page->controlOffsets[0])->variableIndex;
  auto cached = [&] {
    uint8_t value = 0;
    EXPECT_EQ(GetVariableValue(fan, 0, 1, &value, false), EFI_SUCCESS);
    return value;
  };
  EXPECT_EQ(cached(), 3);

  // Storage changes behind the engine's back; the driver signals the group.
  firmware.SetVariable(u"Fan", kRefreshStore, {5, 0});
  EXPECT_EQ(cached(), 3);
  EFI_EVENT signal = nullptr;
  ASSERT_EQ(platform::BootServices().CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, IgnoreSignal,
                                                   nullptr, &kRefreshGroup, &signal),
            EFI_SUCCESS);
  static std::vector<uint16_t> refreshedPages;
  refreshedPages.clear();
  SetRefreshedPageListener([](uint16_t pageId) { refreshedPages.push_back(pageId); });
  ASSERT_EQ(platform::BootServices().SignalEvent(signal), EFI_SUCCESS);
  EXPECT_EQ(cached(), 5);
  EXPECT_EQ(refreshedPages, std::vector<uint16_t>{page->pageId});  // its screen draws it again
  SetRefreshedPageListener(nullptr);

  // Once the form set is removed, its question's event is closed.
  ASSERT_EQ(hii.database()->RemovePackageList(hii.database(), driver), EFI_SUCCESS);
  ASSERT_EQ(OnFormPackageNotify(2, nullptr, nullptr, driver, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK),
            EFI_SUCCESS);
  ASSERT_EQ(DrainPendingPackages(), EFI_SUCCESS);
  EXPECT_EQ(RefreshEventCount(), 0u);
  firmware.SetVariable(u"Fan", kRefreshStore, {8, 0});
  ASSERT_EQ(platform::BootServices().SignalEvent(signal), EFI_SUCCESS);
  EXPECT_EQ(cached(), 5);
  platform::BootServices().CloseEvent(signal);
  FreeParseTables();
  gVariableCache->Release();
}

}  // namespace
}  // namespace forms
