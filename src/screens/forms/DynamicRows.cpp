#include "screens/forms/DynamicRows.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/boot/BootNowEntries.h"
#include "engine/boot/BootOptions.h"
#include "engine/hii/FormSetStrings.h"
#include "engine/hii/PlatformLanguages.h"
#include "engine/support/FormatText.h"
#include "engine/support/HiiString.h"
#include "forms/cache/ConditionSource.h"
#include "forms/cache/VariableCache.h"
#include "forms/ifr/IfrOpcode.h"
#include "forms/ifr/OpcodeFields.h"
#include "forms/records/FormTables.h"
#include "forms/special/OptionLists.h"
#include "forms/special/SpecialControls.h"
#include "platform/PerBinding.h"
#include "platform/Pool.h"
#include "screens/forms/ControlRows.h"
#include "screens/model/NodeTree.h"
#include "screens/navigation/PageNavigation.h"

namespace screens {
namespace {

using forms::SETUP_CONTROL_RECORD;
using forms::SETUP_PAGE_RECORD;

constexpr uint32_t kFormSetListVariable = 4;
constexpr uint32_t kDriverFormsList = 14;
constexpr uint32_t kBootNowList = 1;
constexpr uint32_t kLanguageList = 5;
constexpr uint32_t kLegacyGroupList = 7;
constexpr uint32_t kDriverOrderList = 18;
constexpr size_t kVarStoreInfoAt = 10;     // a question's offset in its variable
constexpr size_t kEqQuestionValueAt = 4;   // EQ_ID_VAL: op, length, question id, value
constexpr size_t kEqListFirstValueAt = 6;  // EQ_ID_VAL_LIST: op, length, question, count, values
constexpr size_t kMaxScopeDepth = 64;
constexpr size_t kPackageHeaderSize = 4;

// One template's rows on an item list, and the row they follow (null: the list's start).
struct DynamicRun {
  PageNode* list = nullptr;
  const SETUP_CONTROL_RECORD* control = nullptr;
  uint16_t formId = 0;
  PageNode* anchor = nullptr;
  size_t anchorRun = SIZE_MAX;  // when the row before was one of another run's rows
  std::vector<PageNode*> rows;
};

// Caption texts are added to the template's package once per text, so that opening a page
// again does not add strings without end.
struct CaptionId {
  EFI_HII_HANDLE handle;
  std::u16string text;
  uint16_t id;
};

struct DynamicRowsState {
  std::vector<DynamicRun> runs;
  std::vector<CaptionId> captions;
};
platform::PerBinding<DynamicRowsState> gState;

std::span<const uint8_t> PackageOf(const uint8_t* opcode) {
  for (const forms::HII_HANDLE_RECORD& record : forms::gHandleRecords) {
    const uint8_t* start = record.formsPackage.get();
    if (start == nullptr) continue;
    const uint32_t length = start[0] | start[1] << 8 | start[2] << 16;
    if (length < kPackageHeaderSize) continue;
    if (opcode >= start && opcode < start + length) return {start, length};
  }
  return {};
}

uint16_t CaptionFor(EFI_HII_HANDLE handle, const char16_t* text) {
  if (handle == nullptr || text == nullptr) return 0;
  for (const CaptionId& caption : gState->captions)
    if (caption.handle == handle && caption.text == text) return caption.id;
  const uint16_t id = AddStringInAllLanguages(handle, text);
  if (id != 0) gState->captions.push_back({handle, text, id});
  return id;
}

uint16_t CopyOfString(EFI_HII_HANDLE from, uint16_t id, EFI_HII_HANDLE to) {
  if (id == 0) return 0;
  platform::PoolPtr<char16_t> text(HiiGetString(from, id, nullptr));
  return text ? CaptionFor(to, text.get()) : 0;
}

// Puts the entry's number where the condition compares the list's question.
void SetConditionEntry(SETUP_CONTROL_RECORD& copy, uint16_t entry) {
  uint8_t* at = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(copy.conditionOpcode));
  const uint8_t* end = forms::ifr::QuestionOpcode(copy);
  if (at == nullptr || end == nullptr || at >= end) return;
  size_t step = at[1] & forms::ifr::kLengthMask;  // past SUPPRESS_IF or GRAYOUT_IF
  if (step < forms::ifr::kHeaderSize || at + step >= end) return;
  at += step;
  if (at[0] == forms::ifr::NOT) {
    step = at[1] & forms::ifr::kLengthMask;
    if (step < forms::ifr::kHeaderSize || at + step >= end) return;
    at += step;
  }
  const size_t length = at[1] & forms::ifr::kLengthMask;
  size_t valueAt = 0;
  if (at[0] == forms::ifr::EQ_ID_VAL) valueAt = kEqQuestionValueAt;
  if (at[0] == forms::ifr::EQ_ID_VAL_LIST) valueAt = kEqListFirstValueAt;
  if (valueAt == 0 || valueAt + sizeof(entry) > length || at + length > end) return;
  std::memcpy(at + valueAt, &entry, sizeof(entry));
}

// The i-th top page of the form sets parsed at run time.
SETUP_PAGE_RECORD* DriverFormsPage(uint32_t n) {
  for (uint32_t id = 0; id < forms::PageCount(); ++id) {
    SETUP_PAGE_RECORD* page = forms::GetPage(id);
    if (page == nullptr || page->hiiHandle == nullptr ||
        (page->flags & forms::SETUP_PAGE_DYNAMIC_TOP) == 0)
      continue;
    if (n-- == 0) return page;
  }
  return nullptr;
}

uint32_t VisibleBootOptionCount() {
  uint32_t visible = 0;
  for (const BOOT_OPTION& option : gBootOptions)
    if (!option.hidden()) ++visible;
  return visible;
}

// The caption (and for a driver's forms the target and help) of entry `entry`; false when the
// entry has nothing to show.
bool CaptionEntry(SETUP_CONTROL_RECORD& copy, uint32_t listKind, uint16_t entry) {
  switch (listKind) {
    case kDriverFormsList: {
      SETUP_PAGE_RECORD* page = DriverFormsPage(entry);
      if (page == nullptr) return false;
      copy.prompt = CopyOfString(page->hiiHandle, page->title, copy.hiiHandle);
      uint16_t title = 0;
      uint16_t help = 0;
      if (!EFI_ERROR(GetFormSetStrings(page->hiiHandle, &title, &help)) && help != 0)
        copy.help = CopyOfString(page->hiiHandle, help, copy.hiiHandle);
      copy.targetPageId = page->pageId;
      page->parentPageId = copy.pageId;
      return copy.prompt != 0;
    }
    case kBootNowList: {
      // A one-of slot of the boot order keeps its numbered caption. Hidden options are never
      // offered and sit behind all others in the order, so the slots stop where they begin.
      if (forms::ControlKind(copy) != forms::SETUP_CONTROL_KIND::SUBMENU)
        return entry < VisibleBootOptionCount();
      const char16_t* name = GetBootNowEntryName(entry, 0, 0);
      if (name == nullptr) return false;
      copy.prompt = CaptionFor(copy.hiiHandle, name);
      return true;
    }
    default:
      return true;  // the template's own prompt
  }
}

// The template's prompt with the entry's number in place of its "%d". Only that directive is
// filled: the prompt is a text of a package, not a format to trust with other arguments.
std::u16string EntryCaption(const char16_t* prompt, uint32_t number) {
  std::u16string caption(prompt);
  const size_t at = caption.find(u"%d");
  if (at == std::u16string::npos) return caption;
  char16_t digits[12] = {};
  FormatText(digits, u"%d", static_cast<int32_t>(number));
  return caption.replace(at, 2, digits);
}

// A one-of entry edits one 16-bit slot of its list's variable: its prompt is the template's
// with the entry's number, and its options are made for the list.
void ShapeOneOfEntry(SETUP_CONTROL_RECORD& copy, uint32_t listKind, uint32_t variable,
                     uint16_t entry) {
  auto* op = const_cast<uint8_t*>(forms::ifr::QuestionOpcode(copy));
  if (op == nullptr || op[0] != forms::ifr::ONE_OF) return;
  platform::PoolPtr<char16_t> prompt(
      HiiGetString(copy.hiiHandle, forms::ifr::GetPromptStringId(op), nullptr));
  const std::u16string caption = EntryCaption(prompt ? prompt.get() : u" ", entry + 1u);
  const uint16_t id = CaptionFor(copy.hiiHandle, caption.c_str());
  std::memcpy(op + forms::ifr::kPromptOffset, &id, sizeof(id));
  copy.prompt = id;
  const uint16_t slot = static_cast<uint16_t>(entry * sizeof(uint16_t));
  std::memcpy(op + kVarStoreInfoAt, &slot, sizeof(slot));
  if (listKind == kBootNowList && variable == forms::kBootOrderVariable)
    forms::BuildBootOptionOptions(copy, entry);
  if (listKind == kLanguageList && !gPlatformLanguages.empty()) forms::BuildLanguageOptions(copy);
  if (listKind == kLegacyGroupList) forms::BuildLegacyGroupOptions(copy, entry);
  if (listKind == kDriverOrderList && variable == forms::kDriverOrderVariable)
    forms::BuildDriverOptionOptions(copy, entry);
}

uint32_t ListKindOf(const SETUP_CONTROL_RECORD& control) {
  const forms::SETUP_VARIABLE_RECORD* store = forms::FindSpecialStore(control);
  if (store == nullptr || (store->flags & forms::SPECIAL_STORE_LIST) == 0) return 0;
  return store->varStoreId;
}

void LinkAfter(PageNode* list, PageNode* anchor, PageNode* node) {
  RemoveChildNode(list, node);
  node->parent = list;
  node->previousSibling = anchor;
  node->nextSibling = anchor != nullptr ? anchor->nextSibling : list->firstChild;
  if (node->nextSibling != nullptr) node->nextSibling->previousSibling = node;
  if (anchor != nullptr)
    anchor->nextSibling = node;
  else
    list->firstChild = node;
}

PageNode* LastChild(PageNode* list) {
  PageNode* last = list->firstChild;
  while (last != nullptr && last->nextSibling != nullptr) last = last->nextSibling;
  return last;
}

PageNode* AnchorOf(const std::vector<DynamicRun>& runs, size_t index) {
  for (size_t guard = 0; guard < runs.size(); ++guard) {
    const DynamicRun& run = runs[index];
    if (run.anchorRun == SIZE_MAX) return run.anchor;
    const DynamicRun& before = runs[run.anchorRun];
    if (!before.rows.empty()) return before.rows.back();
    index = run.anchorRun;
  }
  return nullptr;
}

// The rows' entries, to see whether an expansion changed anything.
std::vector<uint32_t> Signature(const std::vector<PageNode*>& rows) {
  std::vector<uint32_t> signature;
  for (const PageNode* row : rows) {
    const auto* control =
        row->item != nullptr ? row->item->Source<SETUP_CONTROL_RECORD>() : nullptr;
    if (control == nullptr) continue;
    signature.push_back(static_cast<uint32_t>(control->targetPageId) << 16 | control->prompt);
  }
  return signature;
}

}  // namespace

uint32_t DynamicEntryCount(const SETUP_CONTROL_RECORD& control) {
  const uint32_t index = forms::GetConditionVariableIndex(control);
  const forms::SETUP_VARIABLE_RECORD* variable = forms::GetVariable(index);
  if (variable == nullptr) return 0;
  if (index == kFormSetListVariable) forms::RefreshVariableCacheEntry(index);
  // The drivers' forms are counted where they are listed, in the page table, so that the rows
  // follow the forms that drivers publish and take away while setup runs.
  if (index == forms::kDynamicPageCountVariable) {
    uint32_t pages = 0;
    while (DriverFormsPage(pages) != nullptr) ++pages;
    return pages;
  }
  if (forms::VariableName(*variable) == u"PlatformLangCodes") return 1;
  UINTN size = 0;
  platform::PoolPtr<uint8_t> data(forms::GetCachedVariable(index, &size));
  if (!data || size < sizeof(uint16_t)) return 0;
  return static_cast<uint32_t>(data.get()[0] | data.get()[1] << 8);
}

size_t ScopedOpcodeLength(std::span<const uint8_t> package, const uint8_t* begin,
                          const uint8_t* question) {
  const uint8_t* start = package.data();
  const uint8_t* end = start + package.size();
  if (begin < start || begin > question || question + forms::ifr::kHeaderSize > end) return 0;
  const platform::ByteReader bytes(start, package.size());
  size_t at = static_cast<size_t>(question - start);
  auto op = forms::ifr::OpcodeAt(bytes, at);
  if (!op) return 0;
  size_t depth = op->opensScope() ? 1 : 0;
  at += op->length();
  while (depth != 0 && depth <= kMaxScopeDepth) {
    op = forms::ifr::OpcodeAt(bytes, at);
    if (!op) break;  // a broken scope ends where the package's opcodes stop making sense
    if (op->code() == forms::ifr::END) --depth;
    if (op->opensScope()) ++depth;
    at += op->length();
  }
  return at - static_cast<size_t>(begin - start);
}

SETUP_CONTROL_RECORD* CopyDynamicControl(const SETUP_CONTROL_RECORD& control, uint16_t entry) {
  const uint8_t* question = forms::ifr::QuestionOpcode(control);
  const uint8_t* condition = forms::ifr::ConditionOpcode(control);
  if (question == nullptr) return nullptr;
  const uint8_t* begin = condition != nullptr && condition < question ? condition : question;
  const size_t opcodes = ScopedOpcodeLength(PackageOf(question), begin, question);
  if (opcodes == 0) return nullptr;
  const size_t record =
      (forms::ControlRecordSize(control.recordValueWidth, control.defaultCount) + 7) & ~size_t{7};
  auto* block = static_cast<uint8_t*>(platform::AllocatePoolChecked(record + opcodes));
  if (block == nullptr) return nullptr;
  std::memcpy(block, &control, record);
  std::memcpy(block + record, begin, opcodes);
  auto* copy = reinterpret_cast<SETUP_CONTROL_RECORD*>(block);
  copy->ifrOpcode = reinterpret_cast<uintptr_t>(block + record + (question - begin));
  copy->conditionOpcode = begin == question ? 0 : reinterpret_cast<uintptr_t>(block + record);
  SetConditionEntry(*copy, entry);
  return copy;
}

void ReleaseDynamicControl(void* copy) {
  if (copy != nullptr) platform::FreePoolMemory(copy);
}

uint32_t ExpandDynamicControl(PageNode* itemList, const SETUP_CONTROL_RECORD& control,
                              uint16_t formId, ControlRowMaker makeRow) {
  if (itemList == nullptr || makeRow == nullptr) return 0;
  const uint32_t listKind = ListKindOf(control);
  DynamicRun run{itemList, &control, formId, LastChild(itemList), SIZE_MAX, {}};
  for (size_t k = 0; k < gState->runs.size(); ++k) {
    const DynamicRun& other = gState->runs[k];
    if (other.list != itemList || run.anchor == nullptr) continue;
    for (const PageNode* row : other.rows)
      if (row == run.anchor) run.anchorRun = k;
  }
  const uint32_t count = DynamicEntryCount(control);
  for (uint32_t i = 0; i < count && i < kDynamicTemplateEntry; ++i) {
    SETUP_CONTROL_RECORD* copy = CopyDynamicControl(control, static_cast<uint16_t>(i));
    if (copy == nullptr) continue;
    ShapeOneOfEntry(*copy, listKind, copy->variableIndex, static_cast<uint16_t>(i));
    if (!CaptionEntry(*copy, listKind, static_cast<uint16_t>(i))) {
      ReleaseDynamicControl(copy);
      continue;
    }
    PageNode* before = LastChild(itemList);
    makeRow(itemList, copy, formId);
    PageNode* row = LastChild(itemList);
    if (row == nullptr || row == before || row->item == nullptr) {
      ReleaseDynamicControl(copy);
      continue;
    }
    row->item->releaseSource = ReleaseDynamicControl;
    run.rows.push_back(row);
  }
  const uint32_t made = static_cast<uint32_t>(run.rows.size());
  gState->runs.push_back(std::move(run));
  return made;
}

bool RefreshDynamicRows(PageNode* itemList, ControlRowMaker makeRow) {
  std::vector<DynamicRun>& runs = gState->runs;
  bool changed = false;
  for (size_t k = 0; k < runs.size(); ++k) {
    if (runs[k].list != itemList) continue;
    std::vector<PageNode*> oldRows = std::move(runs[k].rows);
    runs[k].rows.clear();
    // The entries are expanded at the list's end, compared with the rows shown, and moved to
    // where the old rows stood when they differ.
    const size_t scratch = runs.size();
    ExpandDynamicControl(itemList, *runs[k].control, runs[k].formId, makeRow);
    std::vector<PageNode*> newRows = std::move(runs[scratch].rows);
    runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(scratch));
    if (Signature(newRows) == Signature(oldRows)) {
      for (PageNode* row : newRows) FreeControlRow(row);
      runs[k].rows = std::move(oldRows);
      continue;
    }
    for (PageNode* row : oldRows) {
      DestroyNodeWidgets(row);
      FreeControlRow(row);
    }
    PageNode* at = AnchorOf(runs, k);
    for (PageNode* row : newRows) {
      LinkAfter(itemList, at, row);
      at = row;
    }
    runs[k].rows = std::move(newRows);
    changed = true;
  }
  return changed;
}

void RebindDynamicTemplates(uintptr_t previousControls, size_t previousControlsSize) {
  for (DynamicRun& run : gState->runs) {
    const auto address = reinterpret_cast<uintptr_t>(run.control);
    if (address < previousControls || address - previousControls >= previousControlsSize) continue;
    run.control = forms::GetControl(static_cast<uint32_t>(address - previousControls));
  }
}

void ForgetDynamicRows(PageNode* itemList) {
  std::vector<DynamicRun>& runs = gState->runs;
  for (size_t k = runs.size(); k-- > 0;)
    if (runs[k].list == itemList) runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(k));
}

}  // namespace screens
