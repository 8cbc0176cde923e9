#include "forms/parse/HiiFormSets.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/setupdata/SetupDataIndex.h"
#include "forms/cache/ConditionSource.h"
#include "forms/cache/VariableCache.h"
#include "forms/ifr/IfrOpcode.h"
#include "forms/parse/FormPackageExport.h"
#include "forms/parse/FormSetParser.h"
#include "forms/parse/PendingPackages.h"
#include "forms/parse/RefTarget.h"
#include "forms/records/FormTables.h"
#include "platform/ByteReader.h"
#include "platform/Firmware.h"
#include "platform/PerBinding.h"

namespace forms {
namespace {

constexpr size_t kPackageHeaderSize = 4;
constexpr size_t kFormSetGuidOffset = kPackageHeaderSize + 2;
constexpr size_t kFormSetTitleOffset = kPackageHeaderSize + 18;
constexpr size_t kFormSetHelpOffset = kPackageHeaderSize + 20;
constexpr size_t kFormIdOffset = 2;
constexpr size_t kExtendedOpcodeOffset = 18;
constexpr size_t kExtensionValueOffset = 19;
constexpr uint8_t kExtensionClass = 3;
constexpr uint8_t kExtensionSubclass = 4;

// The root form set: a package header, a FORM_SET opcode, then one REF per entry.
constexpr size_t kRootRefsOffset = 27;
constexpr size_t kRootRefSize = 15;
constexpr size_t kRefPromptOffset = 2;
constexpr size_t kRefHelpOffset = 4;

// Entries that the root page gains for the engine's own tabs, whichever handle carries them.
struct RootEntry {
  EFI_GUID formSetGuid;
  uint16_t formId;
};
constexpr EFI_GUID kEngineFormSetGuid = {
    0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};
constexpr RootEntry kRootEntries[] = {
    {kEngineFormSetGuid, 0x2713}, {kEngineFormSetGuid, 0x2714}, {kEngineFormSetGuid, 0x2719},
    {kEngineFormSetGuid, 0x271A}, {kEngineFormSetGuid, 0x271D}, {kEngineFormSetGuid, 0x271F},
    {kEngineFormSetGuid, 0x2721}, {kEngineFormSetGuid, 0x2722},
};
// Two empty slots, not one, precede the entry added while the root page holds this many.
constexpr uint32_t kDoubleGapEntry = 7;

// The special var store whose list template rows stand for the drivers' forms.
constexpr uint32_t kSpecialListFlag = 0x1;
constexpr uint32_t kDriverFormsList = 14;
constexpr uint16_t kListTemplateEntry = 0xFFFF;

// A page whose handle's forms were removed while setup ran. Its id stays taken; a form of the
// same id and control count, parsed again for that handle, takes it back.
struct RemovedPage {
  uint16_t pageId;
  EFI_HII_HANDLE handle;
  uint16_t formId;
  uint32_t controlCount;
};

// What the last parse made; the live tables point into it.
struct ParseResult {
  std::vector<HII_HANDLE_RECORD> records;  // one per handle, then the root form set's
  FormTableSet tables;
  platform::PoolPtr<uint8_t> pageBuffer;  // the page list, the root page, the other pages
  uint64_t dynamicPageCount = 0;
  bool built = false;
  // What a later parse of one handle continues from.
  std::vector<EFI_GUID> coveredGuids;
  uint32_t rootEntryCount = 0;
  std::vector<RemovedPage> removedPages;
  // Slots of the root page whose entries belonged to a removed handle, for its next parse.
  struct RootSlot {
    EFI_HII_HANDLE handle;
    uint32_t slot;
  };
  std::vector<RootSlot> removedRootEntries;
  // Package copies of removed handles: controls that lost their handle still point into them,
  // so they live as long as the tables.
  std::vector<platform::PoolPtr<uint8_t>> retiredPackages;
};
platform::PerBinding<ParseResult> gResult;

void HangDynamicPages();

uint32_t PackageLength(const HII_HANDLE_RECORD& record) {
  if (!record.formsPackage) return 0;
  const uint8_t* bytes = record.formsPackage.get();
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16;
}

platform::ByteReader PackageOf(const HII_HANDLE_RECORD& record) {
  return {record.formsPackage.get(), PackageLength(record)};
}

// Calls `visit(opcode, offset)` for every opcode of the FORM_SET scope, the FORM_SET included,
// until it returns false or the scope closes.
template <typename Visit>
void WalkFormSet(const platform::ByteReader& package, Visit visit) {
  size_t depth = 0;
  for (size_t at = kPackageHeaderSize; at < package.size();) {
    auto op = ifr::OpcodeAt(package, at);
    if (!op || !visit(*op, at)) return;
    if (op->code() == ifr::END) {
      if (depth <= 1) return;
      --depth;
    } else if (op->opensScope()) {
      ++depth;
    }
    at += op->length();
  }
}

void ReadFormSetClass(HII_HANDLE_RECORD& record) {
  WalkFormSet(PackageOf(record), [&](const ifr::IfrOp& op, size_t) {
    if (op.code() != ifr::GUID) return true;
    const uint8_t extension = op.Get<uint8_t>(kExtendedOpcodeOffset);
    if (extension == kExtensionClass) record.formSetClass = op.Get<uint16_t>(kExtensionValueOffset);
    if (extension != kExtensionSubclass) return true;
    record.formSetSubclass = op.Get<uint16_t>(kExtensionValueOffset);
    return false;
  });
}

EFI_GUID FormSetGuidOf(const HII_HANDLE_RECORD& record) {
  return PackageOf(record).Read<EFI_GUID>(kFormSetGuidOffset).value_or(EFI_GUID{});
}

bool HoldsForm(const HII_HANDLE_RECORD& record, uint16_t formId) {
  bool found = false;
  WalkFormSet(PackageOf(record), [&](const ifr::IfrOp& op, size_t) {
    if (op.code() == ifr::FORM || op.code() == ifr::FORM_MAP)
      found = op.Get<uint16_t>(kFormIdOffset) == formId;
    return !found;
  });
  return found;
}

class HiiParse {
 public:
  HiiParse(ParseResult& result, const engine::SetupDataTables& setup)
      : result_(result), setup_(setup), context_(builder_) {}

  EFI_STATUS Run();

 private:
  void LoadHandleRecords();
  size_t FindHandleRecordForForm(const FORM_SET_INFO& formSet, uint16_t formId) const;
  bool SetupDataIsStale(const FORM_SET_INFO& formSet, const HII_HANDLE_RECORD& record) const;
  EFI_STATUS AppendSetupDataTables();
  EFI_STATUS BindRootEntries();
  EFI_STATUS TakeSetupPage(uint32_t pageId);
  EFI_STATUS CopyControls(const SETUP_PAGE_RECORD& page, const HII_HANDLE_RECORD* record,
                          std::vector<uint32_t>& offsets);
  EFI_STATUS AddRootEntry(const SETUP_PAGE_RECORD& page, uint16_t pageId);
  uint64_t NextRootRef(EFI_STRING_ID prompt, EFI_STRING_ID help);
  EFI_STATUS ParseRemainingHandles();
  EFI_STATUS Publish();

  HII_HANDLE_RECORD& root() { return result_.records.back(); }

  ParseResult& result_;
  const engine::SetupDataTables& setup_;
  FormTableBuilder builder_;
  FormSetParseContext context_;
  std::vector<EFI_GUID> covered_;
  std::vector<uint32_t> rootControls_;  // the setup data's root page's, bound
  size_t rootRefs_ = 0;                 // REFs written into the root form set
  size_t rootRefCapacity_ = 0;
};

void HiiParse::LoadHandleRecords() {
  const FORM_BROWSER_REQUEST& request = gSendFormRequest.Get();
  std::vector<EFI_HII_HANDLE> handles = request.active() ? request.handles : ListHiiHandles();
  context_.sendForm = request.active();
  context_.sendFormGuid = request.formSetGuid;
  result_.records.clear();
  result_.records.resize(handles.size() + 1);
  for (size_t i = 0; i < handles.size(); ++i) {
    HII_HANDLE_RECORD& record = result_.records[i];
    FormsPackageCopy copy = ExportFormPackage(handles[i], record.packageListSize);
    if (!copy.bytes) continue;
    record.formsPackage = std::move(copy.bytes);
    record.hiiHandle = handles[i];
    ReadFormSetClass(record);
  }
}

size_t HiiParse::FindHandleRecordForForm(const FORM_SET_INFO& formSet, uint16_t formId) const {
  const size_t rootIndex = result_.records.size() - 1;
  for (size_t i = 0; i < rootIndex; ++i) {
    const HII_HANDLE_RECORD& record = result_.records[i];
    if (record.formsPackage && FormSetGuidOf(record) == EFI_GUID(formSet.formSetGuid) &&
        record.formSetClass == formSet.formSetClass &&
        record.formSetSubclass == formSet.formSetSubclass && HoldsForm(record, formId))
      return i;
  }
  return rootIndex;
}

// The setup data was built from another package of this form set than the one present.
bool HiiParse::SetupDataIsStale(const FORM_SET_INFO& formSet,
                                const HII_HANDLE_RECORD& record) const {
  for (uint32_t k = 1; k < setup_.formSets.count(); ++k) {
    const FORM_SET_INFO* other = FormSetAt(setup_.formSets, k);
    if (other == nullptr || EFI_GUID(other->formSetGuid) != EFI_GUID(formSet.formSetGuid) ||
        other->formSetClass != formSet.formSetClass ||
        other->formSetSubclass != formSet.formSetSubclass)
      continue;
    if (engine::FormPackageLength(k).value_or(0) != PackageLength(record)) return true;
  }
  return false;
}

// The setup data's variables and form sets keep their indexes at run time.
EFI_STATUS HiiParse::AppendSetupDataTables() {
  uint32_t index = 0;
  for (uint32_t i = 0; i < setup_.variables.count(); ++i) {
    const SETUP_VARIABLE_RECORD* variable = VariableAt(setup_.variables, i);
    EFI_STATUS status =
        builder_.AppendVariable(variable ? *variable : SETUP_VARIABLE_RECORD{}, index);
    if (EFI_ERROR(status)) return status;
  }
  for (uint32_t i = 0; i < setup_.formSets.count(); ++i) {
    const FORM_SET_INFO* formSet = FormSetAt(setup_.formSets, i);
    EFI_STATUS status = builder_.AppendFormSet(formSet ? *formSet : FORM_SET_INFO{}, index);
    if (EFI_ERROR(status)) return status;
  }
  for (uint32_t j = 0; j < setup_.pages.count(); ++j) {
    const SETUP_PAGE_RECORD* page = PageAt(setup_.pages, j);
    const FORM_SET_INFO* formSet = page ? FormSetAt(setup_.formSets, page->formSetIndex) : nullptr;
    if (formSet != nullptr) covered_.push_back(EFI_GUID(formSet->formSetGuid));
  }
  context_.coveredGuids = covered_;
  return EFI_SUCCESS;
}

uint64_t HiiParse::NextRootRef(EFI_STRING_ID prompt, EFI_STRING_ID help) {
  if (rootRefs_ >= rootRefCapacity_) return 0;
  uint8_t* ref = root().formsPackage.get() + kRootRefsOffset + rootRefs_ * kRootRefSize;
  ref[0] = ifr::REF;
  ref[1] = kRootRefSize;
  std::memcpy(ref + kRefPromptOffset, &prompt, sizeof(prompt));
  std::memcpy(ref + kRefHelpOffset, &help, sizeof(help));
  ++rootRefs_;
  return reinterpret_cast<uintptr_t>(ref);
}

// The root form set's package, one REF per top-level page of the setup data whose form set is
// present, and the setup data's root controls bound to those REFs.
EFI_STATUS HiiParse::BindRootEntries() {
  const uint32_t pageCount = setup_.pages.count();
  rootRefCapacity_ = pageCount + std::size(kRootEntries) + 1;
  const size_t size = kRootRefsOffset + kRootRefSize * rootRefCapacity_;
  root().formsPackage = platform::MakePoolArray<uint8_t>(size);
  if (!root().formsPackage) return EFI_OUT_OF_RESOURCES;
  uint8_t* package = root().formsPackage.get();
  std::memcpy(package + kFormSetGuidOffset, &setup_.header->rootFormSetGuid, sizeof(EFI_GUID));
  package[kPackageHeaderSize] = ifr::FORM_SET;

  // Empty slots stay the empty record at offset 0.
  std::vector<SETUP_CONTROL_RECORD*> rootControls;
  const SETUP_PAGE_RECORD* rootPage = PageAt(setup_.pages, kRootPageId);
  for (uint32_t slot = 0; rootPage != nullptr && slot < rootPage->controlCount; ++slot) {
    const uint32_t at = rootPage->controlOffsets[slot];
    SETUP_CONTROL_RECORD* control = ControlAt(setup_.controls, at);
    if (at != kEmptyControlOffset && control != nullptr) rootControls.push_back(control);
  }
  std::vector<SETUP_CONTROL_RECORD> bound;
  bound.reserve(rootControls.size());
  for (SETUP_CONTROL_RECORD* control : rootControls) bound.push_back(*control);

  for (uint32_t j = 1; j < pageCount; ++j) {
    const SETUP_PAGE_RECORD* page = PageAt(setup_.pages, j);
    const FORM_SET_INFO* formSet = page ? FormSetAt(setup_.formSets, page->formSetIndex) : nullptr;
    if (formSet == nullptr || page->parentPageId != kRootPageId) continue;
    ++context_.rootEntryCount;
    const size_t found = FindHandleRecordForForm(*formSet, page->formId);
    const HII_HANDLE_RECORD& record = result_.records[found];
    if (&record == &root()) continue;
    const uint32_t position = kRootRefsOffset + rootRefs_ * kRootRefSize;
    platform::ByteReader live = PackageOf(record);
    const uint64_t ref = NextRootRef(live.Read<uint16_t>(kFormSetTitleOffset).value_or(0),
                                     live.Read<uint16_t>(kFormSetHelpOffset).value_or(0));
    for (SETUP_CONTROL_RECORD& control : bound) {
      control.flags &= ~SETUP_CONTROL_ACTIVE;
      if (control.ifrOpcode == position) {
        control.ifrOpcode = ref;
        control.hiiHandle = record.hiiHandle;
      } else if (ControlKind(control) == SETUP_CONTROL_KIND::EMPTY) {
        control.hiiHandle = record.hiiHandle;
      }
    }
  }
  root().hiiHandle = result_.records.front().hiiHandle;
  for (size_t i = 0; i < bound.size(); ++i) {
    uint32_t offset = 0;
    EFI_STATUS status = builder_.AppendControl(bound[i], ControlValues(*rootControls[i]), offset);
    if (EFI_ERROR(status)) return status;
    rootControls_.push_back(offset);
  }
  return EFI_SUCCESS;
}

// Copies the page's controls from the setup data. On a page bound to a present form set the
// controls take its handle, and their stored offsets become addresses in its package copy.
EFI_STATUS HiiParse::CopyControls(const SETUP_PAGE_RECORD& page, const HII_HANDLE_RECORD* record,
                                  std::vector<uint32_t>& offsets) {
  const uint64_t base = record ? reinterpret_cast<uintptr_t>(record->formsPackage.get()) : 0;
  for (uint32_t slot = 0; slot < page.controlCount; ++slot) {
    const uint32_t at = page.controlOffsets[slot];
    SETUP_CONTROL_RECORD* stored = ControlAt(setup_.controls, at);
    if (at == kEmptyControlOffset || stored == nullptr) {
      offsets.push_back(kEmptyControlOffset);
      continue;
    }
    SETUP_CONTROL_RECORD control = *stored;
    if (record != nullptr) {
      const uint64_t length = PackageLength(*record);
      // Offsets that fall outside the package copy are not made into addresses.
      const uint64_t ifr = control.ifrOpcode < length ? control.ifrOpcode : 0;
      const uint64_t opcode = ifr != 0 ? base + ifr : 0;
      const uint64_t condition = control.conditionOpcode + ifr;  // two's complement from the opcode
      control.hiiHandle = record->hiiHandle;
      control.ifrOpcode = opcode;
      control.conditionOpcode =
          control.conditionOpcode != 0 && condition < length ? base + condition : 0;
      if (SETUP_VARIABLE_RECORD* variable = builder_.VariableAt(control.variableIndex);
          variable != nullptr && variable->hiiHandle == nullptr && control.variableIndex != 0)
        variable->hiiHandle = record->hiiHandle;
    } else {
      control.hiiHandle = nullptr;
    }
    uint32_t offset = 0;
    EFI_STATUS status = builder_.AppendControl(control, ControlValues(*stored), offset);
    if (EFI_ERROR(status)) return status;
    offsets.push_back(offset);
  }
  return EFI_SUCCESS;
}

// The engine's own tabs get an entry on the root page: an empty slot (two before the eighth),
// then a submenu over a REF of the root form set.
EFI_STATUS HiiParse::AddRootEntry(const SETUP_PAGE_RECORD& page, uint16_t pageId) {
  const FORM_SET_INFO* formSet = builder_.FormSetAt(page.formSetIndex);
  if (formSet == nullptr) return EFI_SUCCESS;
  for (const RootEntry& row : kRootEntries) {
    if (row.formId != page.formId || row.formSetGuid != EFI_GUID(formSet->formSetGuid)) continue;
    context_.rootControls.push_back(kEmptyControlOffset);
    if (context_.rootEntryCount == kDoubleGapEntry)
      context_.rootControls.push_back(kEmptyControlOffset);
    SETUP_CONTROL_RECORD entry{};
    entry.hiiHandle = page.hiiHandle;
    entry.kind = static_cast<uint16_t>(SETUP_CONTROL_KIND::SUBMENU);
    entry.pageId = kRootPageId;
    entry.targetPageId = pageId;
    entry.flags = SETUP_CONTROL_ACTIVE;
    entry.ifrOpcode = NextRootRef(page.title, 0);
    entry.prompt = page.title;
    uint32_t offset = 0;
    EFI_STATUS status = builder_.AppendControl(entry, {}, offset);
    if (EFI_ERROR(status)) return status;
    context_.rootControls.push_back(offset);
    ++context_.rootEntryCount;
    return EFI_SUCCESS;
  }
  return EFI_SUCCESS;
}

// A page of the setup data: bound to its form set when that is present and the setup data was
// built from its package; else, when present, the form set is parsed live in its place.
EFI_STATUS HiiParse::TakeSetupPage(uint32_t pageId) {
  const SETUP_PAGE_RECORD* stored = PageAt(setup_.pages, pageId);
  if (stored == nullptr) return EFI_VOLUME_CORRUPTED;
  const FORM_SET_INFO* formSet = FormSetAt(setup_.formSets, stored->formSetIndex);
  HII_HANDLE_RECORD* record = nullptr;
  if (formSet != nullptr) {
    const size_t found = FindHandleRecordForForm(*formSet, stored->formId);
    if (found + 1 < result_.records.size()) record = &result_.records[found];
  }
  if (record != nullptr && SetupDataIsStale(*formSet, *record)) {
    if (record->pagesBuilt) return EFI_SUCCESS;
    record->pagesBuilt = true;
    EFI_STATUS status = ParseFormSet(context_, record->hiiHandle,
                                     {record->formsPackage.get(), PackageLength(*record)});
    return status == EFI_OUT_OF_RESOURCES ? status : EFI_SUCCESS;
  }
  if (record != nullptr) record->pagesBuilt = true;
  SETUP_PAGE_RECORD page = *stored;
  page.hiiHandle = record ? record->hiiHandle : nullptr;
  page.pageId = static_cast<uint16_t>(builder_.pageCount());
  std::vector<uint32_t> offsets;
  EFI_STATUS status = CopyControls(*stored, record, offsets);
  if (EFI_ERROR(status)) return status;
  uint32_t appended = 0;
  status = builder_.AppendPage(page, offsets, appended);
  if (EFI_ERROR(status)) return status;
  return record != nullptr ? AddRootEntry(page, static_cast<uint16_t>(appended)) : EFI_SUCCESS;
}

// Every present form set that the setup data did not give is parsed now; the count is kept in
// memory and in its variable.
EFI_STATUS HiiParse::ParseRemainingHandles() {
  uint64_t parsed = 0;
  for (size_t i = 0; i + 1 < result_.records.size(); ++i) {
    HII_HANDLE_RECORD& record = result_.records[i];
    if (!record.formsPackage || record.pagesBuilt) continue;
    record.pagesBuilt = true;
    EFI_STATUS status = ParseFormSet(context_, record.hiiHandle,
                                     {record.formsPackage.get(), PackageLength(record)});
    if (status == EFI_OUT_OF_RESOURCES) return status;
    if (!EFI_ERROR(status)) ++parsed;
  }
  result_.dynamicPageCount = parsed;
  platform::RuntimeServices().SetVariable(u"DynamicPageCount", &kDynamicPageCountGuid,
                                          EFI_VARIABLE_BOOTSERVICE_ACCESS, sizeof(parsed), &parsed);
  return EFI_SUCCESS;
}

// One buffer for the pages: the list, the root page with every entry, then the other pages.
EFI_STATUS HiiParse::Publish() {
  std::vector<uint32_t> rootOffsets = rootControls_;
  rootOffsets.insert(rootOffsets.end(), context_.rootControls.begin(), context_.rootControls.end());
  FormTableSet tables;
  EFI_STATUS status = builder_.Publish(tables);
  if (EFI_ERROR(status)) return status;
  const OffsetTable& pages = tables.pages.table;
  const uint32_t count = pages.count();
  uint64_t size = OffsetListSize(count) + PageRecordSize(rootOffsets.size());
  for (uint32_t id = 1; id < count; ++id)
    if (const SETUP_PAGE_RECORD* page = PageAt(pages, id))
      size += PageRecordSize(page->controlCount);
  auto buffer = platform::MakePoolArray<uint8_t>(size);
  if (!buffer) return EFI_OUT_OF_RESOURCES;
  uint8_t* bytes = buffer.get();
  std::memcpy(bytes, &count, sizeof(count));
  uint32_t at = static_cast<uint32_t>(OffsetListSize(count));
  for (uint32_t id = 0; id < count; ++id) {
    const SETUP_PAGE_RECORD* page = PageAt(pages, id);
    if (page == nullptr) return EFI_VOLUME_CORRUPTED;
    std::memcpy(bytes + kListCountSize + id * kListOffsetSize, &at, sizeof(at));
    SETUP_PAGE_RECORD header = *page;
    std::span<const uint32_t> controls{page->controlOffsets, page->controlCount};
    if (id == kRootPageId) {
      if (const SETUP_PAGE_RECORD* stored = PageAt(setup_.pages, kRootPageId)) header = *stored;
      header.hiiHandle = nullptr;
      header.pageId = kRootPageId;
      controls = rootOffsets;
    }
    header.controlCount = static_cast<uint32_t>(controls.size());
    std::memcpy(bytes + at, &header, sizeof(header));
    if (!controls.empty())
      std::memcpy(bytes + at + sizeof(header), controls.data(), controls.size_bytes());
    at += static_cast<uint32_t>(PageRecordSize(controls.size()));
  }
  std::span<uint8_t> whole{bytes, static_cast<size_t>(size)};
  result_.tables = std::move(tables);
  result_.pageBuffer = std::move(buffer);
  gPageList = {whole.first(OffsetListSize(count)), whole};
  gControlData = result_.tables.controls;
  gVariableList = result_.tables.variables.table;
  gFormSetList = result_.tables.formSets.table;
  gHandleRecords = result_.records;
  return EFI_SUCCESS;
}

EFI_STATUS HiiParse::Run() {
  LoadHandleRecords();
  EFI_STATUS status = AppendSetupDataTables();
  if (EFI_ERROR(status)) return status;
  uint32_t index = 0;
  status = builder_.AppendPage({}, {}, index);  // the root page's place; filled when published
  if (EFI_ERROR(status)) return status;
  status = BindRootEntries();
  if (EFI_ERROR(status)) return status;
  for (uint32_t j = 1; j < setup_.pages.count(); ++j) {
    status = TakeSetupPage(j);
    if (EFI_ERROR(status)) return status;
  }
  status = ParseRemainingHandles();
  if (EFI_ERROR(status)) return status;
  status = Publish();
  if (EFI_ERROR(status)) return status;
  result_.coveredGuids = covered_;
  result_.rootEntryCount = context_.rootEntryCount;
  RefreshVariableCacheEntry(kDynamicPageCountVariable);
  HangDynamicPages();
  for (uint32_t id = 0; id < PageCount(); ++id) {
    const SETUP_PAGE_RECORD* page = GetPage(id);
    for (uint32_t slot = 0; page != nullptr && slot < page->controlCount; ++slot)
      ResolveRefTarget(id, page->controlOffsets[slot]);
  }
  result_.built = true;
  return EFI_SUCCESS;
}

bool IsDriverFormsTemplate(const SETUP_CONTROL_RECORD& control) {
  if (control.conditionOpcode == 0 || GetConditionQuestionId(control) != kListTemplateEntry)
    return false;
  const SETUP_VARIABLE_RECORD* variable = GetVariable(GetConditionVariableIndex(control));
  if (variable == nullptr) return false;
  const OffsetTable& stores = engine::gSetupDataTables.varStores;
  for (uint32_t k = 0; k < stores.count(); ++k) {
    const SETUP_VARIABLE_RECORD* store = VariableAt(stores, k);
    if (store != nullptr && EFI_GUID(store->vendorGuid) == EFI_GUID(variable->vendorGuid) &&
        (store->flags & kSpecialListFlag) != 0 && store->varStoreId == kDriverFormsList)
      return true;
  }
  return false;
}

uint16_t FindDynamicPagesParent() {
  for (uint32_t id = 0; id < PageCount(); ++id) {
    const SETUP_PAGE_RECORD* page = GetPage(id);
    for (uint32_t slot = 0; page != nullptr && slot < page->controlCount; ++slot) {
      const SETUP_CONTROL_RECORD* control = GetControl(page->controlOffsets[slot]);
      if (control != nullptr && control->hiiHandle != nullptr && IsDriverFormsTemplate(*control))
        return static_cast<uint16_t>(id);
    }
  }
  return kRootPageId;
}

// The top pages of the form sets parsed at run time hang under the drivers' forms list.
void HangDynamicPages() {
  gDynamicPagesParent = FindDynamicPagesParent();
  for (uint32_t id = 0; id < PageCount(); ++id) {
    SETUP_PAGE_RECORD* page = GetPage(id);
    if (page != nullptr && (page->flags & SETUP_PAGE_DYNAMIC_TOP) != 0 && id != gDynamicPagesParent)
      page->parentPageId = gDynamicPagesParent;
  }
}

void StoreDynamicPageCount(uint64_t count) {
  platform::RuntimeServices().SetVariable(u"DynamicPageCount", &kDynamicPageCountGuid,
                                          EFI_VARIABLE_BOOTSERVICE_ACCESS, sizeof(count), &count);
  RefreshVariableCacheEntry(kDynamicPageCountVariable);
}

void ResolveAllRefTargets() {
  for (uint32_t id = 0; id < PageCount(); ++id) {
    const SETUP_PAGE_RECORD* page = GetPage(id);
    for (uint32_t slot = 0; page != nullptr && slot < page->controlCount; ++slot)
      ResolveRefTarget(id, page->controlOffsets[slot]);
  }
}

// The record of a handle whose pages are in the tables; the root form set's record (the last)
// is never one.
HII_HANDLE_RECORD* FindLiveRecord(ParseResult& result, EFI_HII_HANDLE handle) {
  for (size_t i = 0; i + 1 < result.records.size(); ++i)
    if (result.records[i].hiiHandle == handle && result.records[i].formsPackage)
      return &result.records[i];
  return nullptr;
}

// One page of a page buffer being composed: its header and its control offsets.
struct PageSlot {
  std::vector<uint32_t> controls;
  SETUP_PAGE_RECORD header;  // the offsets are those above
};

// The page list and records in one buffer, as the live page table keeps them.
platform::PoolPtr<uint8_t> ComposePageBuffer(const std::vector<PageSlot>& slots, OffsetTable& out) {
  const auto count = static_cast<uint32_t>(slots.size());
  uint64_t size = OffsetListSize(count);
  for (const PageSlot& slot : slots) size += PageRecordSize(slot.controls.size());
  if (size > UINT32_MAX) return {};
  auto buffer = platform::MakePoolArray<uint8_t>(size);
  if (!buffer) return {};
  uint8_t* bytes = buffer.get();
  std::memcpy(bytes, &count, sizeof(count));
  auto at = static_cast<uint32_t>(OffsetListSize(count));
  for (uint32_t id = 0; id < count; ++id) {
    std::memcpy(bytes + kListCountSize + id * kListOffsetSize, &at, sizeof(at));
    SETUP_PAGE_RECORD header = slots[id].header;
    header.pageId = static_cast<uint16_t>(id);
    header.controlCount = static_cast<uint32_t>(slots[id].controls.size());
    std::memcpy(bytes + at, &header, sizeof(header));
    if (!slots[id].controls.empty())
      std::memcpy(bytes + at + sizeof(header), slots[id].controls.data(),
                  slots[id].controls.size() * sizeof(uint32_t));
    at += static_cast<uint32_t>(PageRecordSize(slots[id].controls.size()));
  }
  std::span<uint8_t> whole{bytes, static_cast<size_t>(size)};
  out = {whole.first(OffsetListSize(count)), whole};
  return buffer;
}

// Decides the final id of each page that a parse of one handle appended from `firstNew` on: a
// page removed earlier for that handle with the same form id and control count gives its id
// back; the others are numbered on from `firstNew`. Taken ids leave the removed-page list.
std::vector<uint16_t> AssignPageIds(ParseResult& result, FormTableBuilder& builder,
                                    EFI_HII_HANDLE handle, uint32_t firstNew, bool reuse) {
  std::vector<uint16_t> ids;
  uint32_t next = firstNew;
  for (uint32_t id = firstNew; id < builder.pageCount(); ++id) {
    const SETUP_PAGE_RECORD* page = builder.PageAt(id);
    auto taken = result.removedPages.end();
    if (reuse && page != nullptr)
      taken = std::find_if(result.removedPages.begin(), result.removedPages.end(),
                           [&](const RemovedPage& removed) {
                             return removed.handle == handle && removed.formId == page->formId &&
                                    removed.controlCount == page->controlCount;
                           });
    if (taken != result.removedPages.end()) {
      ids.push_back(taken->pageId);
      result.removedPages.erase(taken);
    } else {
      ids.push_back(static_cast<uint16_t>(next++));
    }
  }
  return ids;
}

// Renumbers what the parse appended: the new pages, their parents, their controls' pages and
// links, and the root entries made for the form set.
void RenumberNewPages(FormTableBuilder& builder, const FormSetParseContext& context,
                      uint32_t firstNew, const std::vector<uint16_t>& ids) {
  auto map = [&](uint16_t id) -> uint16_t {
    if (id < firstNew || id - firstNew >= ids.size()) return id;
    return ids[id - firstNew];
  };
  std::span<uint8_t> controls = builder.controlBytes();
  for (uint32_t id = firstNew; id < builder.pageCount(); ++id) {
    SETUP_PAGE_RECORD* page = builder.PageAt(id);
    if (page == nullptr) continue;
    page->parentPageId = map(page->parentPageId);
    for (uint32_t slot = 0; slot < page->controlCount; ++slot) {
      SETUP_CONTROL_RECORD* control = ControlAt(controls, page->controlOffsets[slot]);
      if (control == nullptr || page->controlOffsets[slot] == kEmptyControlOffset) continue;
      control->pageId = map(control->pageId);
      if (control->targetPageId != kNoTargetPage)
        control->targetPageId = map(control->targetPageId);
    }
  }
  for (uint32_t offset : context.rootControls) {
    SETUP_CONTROL_RECORD* entry = ControlAt(controls, offset);
    if (entry != nullptr && offset != kEmptyControlOffset && entry->targetPageId != kNoTargetPage)
      entry->targetPageId = map(entry->targetPageId);
  }
}

// The live pages, with the new ones put at their final ids and the root page's new entries.
std::vector<PageSlot> MergedPageSlots(FormTableBuilder& builder, const FormSetParseContext& context,
                                      uint32_t firstNew, const std::vector<uint16_t>& ids,
                                      std::optional<uint32_t> reusedRootSlot) {
  uint32_t count = firstNew;
  for (uint16_t id : ids) count = std::max<uint32_t>(count, id + 1u);
  std::vector<PageSlot> slots(count);
  auto fill = [&](PageSlot& slot, const SETUP_PAGE_RECORD& page) {
    slot.header = page;
    slot.controls.assign(page.controlOffsets, page.controlOffsets + page.controlCount);
  };
  for (uint32_t id = 0; id < firstNew; ++id)
    if (const SETUP_PAGE_RECORD* page = builder.PageAt(id)) fill(slots[id], *page);
  for (uint32_t k = 0; k < ids.size(); ++k)
    if (const SETUP_PAGE_RECORD* page = builder.PageAt(firstNew + k)) fill(slots[ids[k]], *page);
  std::vector<uint32_t>& root = slots[kRootPageId].controls;
  if (reusedRootSlot && *reusedRootSlot < root.size()) {
    // The form set's entry goes back into the slot it had; the empty slots before it are there.
    for (uint32_t offset : context.rootControls)
      if (offset != kEmptyControlOffset) root[*reusedRootSlot] = offset;
  } else {
    root.insert(root.end(), context.rootControls.begin(), context.rootControls.end());
  }
  return slots;
}

}  // namespace

uint16_t gDynamicPagesParent = kRootPageId;
platform::PerBinding<FORM_BROWSER_REQUEST> gSendFormRequest;
platform::PerBinding<FORM_TABLE_HOOKS> gTableHooks;

void SetFormTableHooks(const FORM_TABLE_HOOKS& hooks) { gTableHooks.Get() = hooks; }

EFI_STATUS ParseHiiFormSets() {
  if (gResult->built) FreeParseTables();
  if (engine::gSetupDataTables.header == nullptr) return EFI_NOT_READY;
  ParseResult fresh;
  HiiParse parse(fresh, engine::gSetupDataTables);
  // The live tables change only once everything is built.
  EFI_STATUS status = parse.Run();
  if (EFI_ERROR(status)) {
    FreeParseTables();
    return status;
  }
  ParseResult& result = gResult.Get();
  result = std::move(fresh);
  gHandleRecords = result.records;
  // Later changes of drivers' forms are queued from now on; without the notifications the
  // tables simply stay as parsed.
  RegisterPackageNotifications();
  return EFI_SUCCESS;
}

EFI_STATUS FreeParseTables() {
  if (gTableHooks->controlsLeaving != nullptr) gTableHooks->controlsLeaving(nullptr);
  const engine::SetupDataTables& setup = engine::gSetupDataTables;
  gPageList = setup.pages;
  gControlData = setup.controls;
  gVariableList = setup.variables;
  gFormSetList = setup.formSets;
  gHandleRecords = {};
  gDynamicPagesParent = kRootPageId;
  gResult.Get() = ParseResult{};
  return EFI_SUCCESS;
}

uint64_t DynamicPageCount() { return gResult->dynamicPageCount; }

bool FormTablesParsed() { return gResult->built; }

bool HandleHasPages(EFI_HII_HANDLE handle) {
  return handle != nullptr && FindLiveRecord(gResult.Get(), handle) != nullptr;
}

EFI_STATUS AddHandlePages(EFI_HII_HANDLE handle, bool reuseRemovedPages) {
  ParseResult& result = gResult.Get();
  if (!result.built || handle == nullptr) return EFI_SUCCESS;
  if (FindLiveRecord(result, handle) != nullptr) return EFI_ALREADY_STARTED;
  const FORM_BROWSER_REQUEST& request = gSendFormRequest.Get();
  if (request.active() &&
      std::find(request.handles.begin(), request.handles.end(), handle) == request.handles.end())
    return EFI_SUCCESS;  // the browser shows its caller's handles only
  HII_HANDLE_RECORD record;
  FormsPackageCopy copy = ExportFormPackage(handle, record.packageListSize);
  if (!copy.bytes) return EFI_SUCCESS;  // nothing of it to show
  record.formsPackage = std::move(copy.bytes);
  record.hiiHandle = handle;
  record.pagesBuilt = true;
  ReadFormSetClass(record);

  FormTableBuilder builder;
  EFI_STATUS status = builder.RestoreFrom(gPageList, gControlData, gVariableList, gFormSetList);
  if (EFI_ERROR(status)) return status;
  FormSetParseContext context(builder);
  context.coveredGuids = result.coveredGuids;
  context.sendForm = request.active();
  context.sendFormGuid = request.formSetGuid;
  context.dynamicPagesParent = gDynamicPagesParent;
  context.rootEntryCount = result.rootEntryCount;
  const uint32_t firstNew = builder.pageCount();
  const EFI_STATUS parsed =
      ParseFormSet(context, handle, {record.formsPackage.get(), PackageLength(record)});
  if (EFI_ERROR(parsed) && parsed != EFI_ABORTED) return parsed;  // the tables stay as they were

  const std::vector<uint16_t> ids =
      AssignPageIds(result, builder, handle, firstNew, reuseRemovedPages);
  RenumberNewPages(builder, context, firstNew, ids);
  std::optional<uint32_t> rootSlot;
  if (reuseRemovedPages) {
    auto& entries = result.removedRootEntries;
    auto found =
        std::find_if(entries.begin(), entries.end(),
                     [&](const ParseResult::RootSlot& entry) { return entry.handle == handle; });
    if (found != entries.end()) {
      rootSlot = found->slot;
      entries.erase(found);
    }
  }
  std::vector<PageSlot> slots = MergedPageSlots(builder, context, firstNew, ids, rootSlot);
  FormTableSet tables;
  status = builder.Publish(tables);
  if (EFI_ERROR(status)) return status;
  OffsetTable pages;
  platform::PoolPtr<uint8_t> pageBuffer = ComposePageBuffer(slots, pages);
  if (!pageBuffer) return EFI_OUT_OF_RESOURCES;

  // The new record goes before the root form set's, which stays last.
  result.records.insert(result.records.end() - 1, std::move(record));
  result.tables = std::move(tables);
  result.pageBuffer = std::move(pageBuffer);
  if (!rootSlot) result.rootEntryCount = context.rootEntryCount;
  gPageList = pages;
  gControlData = result.tables.controls;
  gVariableList = result.tables.variables.table;
  gFormSetList = result.tables.formSets.table;
  gHandleRecords = result.records;
  ResolveAllRefTargets();
  HangDynamicPages();
  if (!EFI_ERROR(parsed)) ++result.dynamicPageCount;
  StoreDynamicPageCount(result.dynamicPageCount);
  if (gTableHooks->pagesAdded != nullptr) gTableHooks->pagesAdded(handle);
  return parsed;
}

EFI_STATUS RemoveHandlePages(EFI_HII_HANDLE handle) {
  ParseResult& result = gResult.Get();
  if (!result.built) return EFI_SUCCESS;
  HII_HANDLE_RECORD* record = FindLiveRecord(result, handle);
  if (record == nullptr) return EFI_NOT_FOUND;
  if (gTableHooks->controlsLeaving != nullptr) gTableHooks->controlsLeaving(handle);
  for (uint32_t id = 0; id < PageCount(); ++id) {
    SETUP_PAGE_RECORD* page = GetPage(id);
    if (page == nullptr) continue;
    // The root page keeps its entries' slots; the handle's entries lose their handle.
    for (uint32_t slot = 0; slot < page->controlCount; ++slot) {
      SETUP_CONTROL_RECORD* control = GetControl(page->controlOffsets[slot]);
      if (control == nullptr || page->controlOffsets[slot] == kEmptyControlOffset ||
          control->hiiHandle != handle)
        continue;
      control->hiiHandle = nullptr;
      if (id == kRootPageId) result.removedRootEntries.push_back({handle, slot});
    }
    if (id == kRootPageId || page->hiiHandle != handle) continue;
    result.removedPages.push_back(
        {static_cast<uint16_t>(id), handle, page->formId, page->controlCount});
    page->hiiHandle = nullptr;
  }
  result.retiredPackages.push_back(std::move(record->formsPackage));
  record->formSetClass = 0;
  record->formSetSubclass = 0;
  record->packageListSize = 0;
  record->pagesBuilt = false;
  if (result.dynamicPageCount > 0) --result.dynamicPageCount;
  StoreDynamicPageCount(result.dynamicPageCount);
  return EFI_SUCCESS;
}

void FinishTableRefresh() {
  gResult->removedPages.clear();
  gResult->removedRootEntries.clear();
}

// Grows the three caches to the variable list; a variable new to the tables starts from what
// storage holds, in every cache.
void GrowCachesForNewVariables(uint32_t countBefore) {
  VariableCacheArray& cache = gVariableCache.Get();
  if (!cache.exists() || VariableCount() <= countBefore) return;
  cache.Grow(VariableCount());
  for (VariableCacheArray* defaults : {&gStdDefaultsCache.Get(), &gMfgDefaultsCache.Get()})
    if (defaults->exists()) defaults->Grow(VariableCount());
  for (uint32_t index = countBefore; index < VariableCount(); ++index) {
    VARIABLE_CACHE_ENTRY* entry = cache.entry(index);
    if (entry == nullptr) continue;
    ReloadCacheEntry(*entry, index);
    for (VariableCacheArray* defaults : {&gStdDefaultsCache.Get(), &gMfgDefaultsCache.Get()})
      if (VARIABLE_CACHE_ENTRY* copy = defaults->entry(index); copy != nullptr && entry->size)
        AssignCacheEntry(*copy, entry->data, entry->size);
  }
}

}  // namespace forms
