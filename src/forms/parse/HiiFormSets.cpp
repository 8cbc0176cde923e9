#include "forms/parse/HiiFormSets.h"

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

// What the last parse made; the live tables point into it.
struct ParseResult {
  std::vector<HII_HANDLE_RECORD> records;  // one per handle, then the root form set's
  FormTableSet tables;
  platform::PoolPtr<uint8_t> pageBuffer;  // the page list, the root page, the other pages
  uint64_t dynamicPageCount = 0;
  bool built = false;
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

}  // namespace

uint16_t gDynamicPagesParent = kRootPageId;
platform::PerBinding<FORM_BROWSER_REQUEST> gSendFormRequest;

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

}  // namespace forms
