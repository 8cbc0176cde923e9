#include "forms/save/PageSubmit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "forms/cache/VariableCache.h"
#include "forms/conditions/OneOfOptions.h"
#include "forms/ifr/OpcodeFields.h"
#include "forms/parse/IfrAccessors.h"
#include "forms/records/FormTables.h"
#include "forms/save/OrderSave.h"
#include "platform/Pool.h"

namespace forms {

void GetOptionValueType(SETUP_CONTROL_RECORD* control, uint8_t* type, uint8_t* size) {
  if (control == nullptr) return;
  const std::optional<OptionValueType> first = GetOptionValueType(*control);
  if (!first) return;
  if (type != nullptr) *type = first->type;
  if (size != nullptr) *size = first->size;
}

namespace {

constexpr uint8_t kIfrOrderedListOp = 0x23;
constexpr size_t kOrderedListMaxContainers = 13;

platform::PerBinding<std::vector<uint32_t>> gVisitedPages;

const uint8_t* Opcode(const SETUP_CONTROL_RECORD& control) {
  return reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(control.ifrOpcode));
}

bool IsLink(const SETUP_CONTROL_RECORD& control) {
  SETUP_CONTROL_KIND kind = ControlKind(control);
  return kind == SETUP_CONTROL_KIND::SUBMENU || kind == SETUP_CONTROL_KIND::BUILD_TIME_LINK;
}

// These hold what the cache shows in another form (the language's code, the orders with their
// disabled markers): they move whole, never a control's bytes at a time.
bool MovesWhole(uint32_t index) {
  return index == kLanguageVariable || index == kBootOrderVariable ||
         index == kLegacyDevOrderVariable || index == kDriverOrderVariable;
}

UINTN ValueWidth(SETUP_CONTROL_RECORD& control) {
  const uint8_t* op = Opcode(control);
  if (ControlKind(control) != SETUP_CONTROL_KIND::ORDERED_LIST) return ifr::GetQuestionWidth(op);
  if (op[0] != kIfrOrderedListOp) return 0;
  uint8_t type = 0;
  uint8_t size = 1;
  GetOptionValueType(&control, &type, &size);
  return static_cast<UINTN>(size) * op[kOrderedListMaxContainers];
}

// The stored variable with this control's bytes taken from the edited cache, written back.
EFI_STATUS SubmitControl(SETUP_CONTROL_RECORD& control) {
  uint32_t index = control.variableIndex;
  UINTN storedSize = 0;
  platform::PoolPtr<uint8_t> stored(ReadVariable(index, &storedSize));
  if (!stored) return EFI_SUCCESS;
  if (MovesWhole(index)) {
    if (index == kBootOrderVariable || index == kDriverOrderVariable)
      return StoreCachedOrder(index);
    if (index == kLegacyDevOrderVariable) {
      if (VARIABLE_CACHE_ENTRY* entry = gVariableCache->entry(index)) SaveLegacyDevOrder(*entry);
      return EFI_SUCCESS;
    }
    UINTN size = 0;
    platform::PoolPtr<uint8_t> cached(GetCachedVariable(index, &size));
    return cached ? StoreVariable(index, cached.get(), size) : EFI_SUCCESS;
  }
  UINTN width = ValueWidth(control);
  if (width != 0) {
    UINTN offset = ifr::GetVariableOffset(control);
    UINTN end = offset + width;
    if (end > storedSize) {
      platform::PoolPtr<uint8_t> grown = platform::MakePoolArray<uint8_t>(end);
      if (!grown) return EFI_OUT_OF_RESOURCES;
      std::memcpy(grown.get(), stored.get(), storedSize);
      stored = std::move(grown);
      storedSize = end;
    }
    EFI_STATUS status = GetVariableValue(index, offset, width, stored.get() + offset, false);
    if (EFI_ERROR(status)) return EFI_SUCCESS;
  }
  return StoreVariable(index, stored.get(), storedSize);
}

// This control's bytes of the edited cache replaced by the stored ones (zero past their end).
EFI_STATUS DiscardControl(SETUP_CONTROL_RECORD& control) {
  uint32_t index = control.variableIndex;
  VARIABLE_CACHE_ENTRY* entry = gVariableCache->entry(index);
  if (entry == nullptr) return EFI_SUCCESS;
  UINTN storedSize = 0;
  platform::PoolPtr<uint8_t> stored(ReadVariable(index, &storedSize));
  if (!stored) return EFI_SUCCESS;
  if (MovesWhole(index)) {
    ReloadCacheEntry(*entry, index);
    return EFI_SUCCESS;
  }
  UINTN width = ValueWidth(control);
  if (width == 0) return EFI_SUCCESS;
  UINTN offset = ifr::GetVariableOffset(control);
  std::vector<uint8_t> value(width, 0);
  if (EFI_ERROR(GetVariableValue(index, offset, width, value.data(), false))) return EFI_SUCCESS;
  std::fill(value.begin(), value.end(), 0);
  if (offset < storedSize)
    std::copy_n(stored.get() + offset, std::min<UINTN>(width, storedSize - offset), value.begin());
  return AccessCacheEntry(CacheAccess::Write, gVariableCache.Get(), index, offset, width,
                          value.data());
}

using ControlAction = EFI_STATUS (*)(SETUP_CONTROL_RECORD&);
EFI_STATUS WalkPage(uint32_t page, ControlAction action);

EFI_STATUS WalkControl(SETUP_CONTROL_RECORD& control, ControlAction action, bool linksToo) {
  if (control.ifrOpcode == 0) return EFI_SUCCESS;
  EFI_STATUS status = EFI_SUCCESS;
  if (IsLink(control) && control.targetPageId != kNoTargetPage &&
      !IsPageVisited(control.targetPageId))
    status = WalkPage(control.targetPageId, action);
  if (IsLink(control) && !linksToo) return status;
  EFI_STATUS own = action(control);
  return EFI_ERROR(status) ? status : own;
}

// Every control of the page, and first the pages its links open; the first failure is kept.
EFI_STATUS WalkPage(uint32_t page, ControlAction action) {
  MarkPageVisited(page);
  uint32_t count = 0;
  EFI_STATUS status = GetPageControlCount(page, &count);
  if (EFI_ERROR(status)) return status;
  EFI_STATUS first = EFI_SUCCESS;
  for (uint32_t n = 0; n < count; ++n) {
    SETUP_CONTROL_RECORD* control = nullptr;
    status = GetPageControl(page, n, &control);
    if (EFI_ERROR(status)) return EFI_ERROR(first) ? first : status;
    status = WalkControl(*control, action, action == DiscardControl);
    if (EFI_ERROR(status) && !EFI_ERROR(first)) first = status;
  }
  return first;
}

}  // namespace

EFI_STATUS SavePageValues(uint32_t page) { return WalkPage(page, SubmitControl); }

EFI_STATUS LoadPageValues(uint32_t page) { return WalkPage(page, DiscardControl); }

void MarkPageVisited(uint32_t page) {
  if (!IsPageVisited(page)) gVisitedPages->push_back(page);
}

bool IsPageVisited(uint32_t page) {
  const std::vector<uint32_t>& visited = gVisitedPages.Get();
  return std::find(visited.begin(), visited.end(), page) != visited.end();
}

void ClearVisitedPages() { gVisitedPages->clear(); }

EFI_STATUS GetPageControlCount(uint32_t page, uint32_t* count) {
  if (count == nullptr) return EFI_INVALID_PARAMETER;
  if (PageCount() == 0) return EFI_NOT_READY;
  SETUP_PAGE_RECORD* record = GetPage(page);
  if (record == nullptr) return EFI_INVALID_PARAMETER;
  *count = record->controlCount;
  return EFI_SUCCESS;
}

EFI_STATUS GetPageControl(uint32_t page, uint32_t n, SETUP_CONTROL_RECORD** control) {
  if (control == nullptr) return EFI_INVALID_PARAMETER;
  if (PageCount() == 0) return EFI_NOT_READY;
  SETUP_PAGE_RECORD* record = GetPage(page);
  if (record == nullptr) return EFI_INVALID_PARAMETER;
  if (record->hiiHandle == nullptr) return EFI_NOT_FOUND;
  if (n >= record->controlCount) return EFI_INVALID_PARAMETER;
  uint32_t offset = 0;
  std::memcpy(
      &offset,
      reinterpret_cast<const uint8_t*>(record) + sizeof(SETUP_PAGE_RECORD) + n * sizeof(uint32_t),
      sizeof(offset));
  *control = GetControl(offset);
  return *control == nullptr ? EFI_NOT_FOUND : EFI_SUCCESS;
}

}  // namespace forms
