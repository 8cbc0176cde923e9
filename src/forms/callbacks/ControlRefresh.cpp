#include "forms/callbacks/ControlRefresh.h"

#include <cstring>
#include <vector>

#include "engine/support/Variables.h"
#include "forms/cache/ConfigStringAccess.h"
#include "forms/cache/ControlValueSize.h"
#include "forms/cache/VariableCache.h"
#include "forms/callbacks/QuestionCallback.h"
#include "forms/conditions/OneOfOptions.h"
#include "forms/ifr/IfrOpcode.h"
#include "forms/ifr/OpcodeFields.h"
#include "forms/records/FormTables.h"
#include "platform/Pool.h"

namespace forms {

namespace {

constexpr size_t kDateTimeFlagsOffset = 13;
constexpr uint8_t kDateTimeStorageMask = 0x30;
constexpr uint8_t kStorageClock = 0x10;
constexpr uint8_t kStorageWakeup = 0x20;
constexpr uint32_t kDefaultAttributes = 7;  // non-volatile, boot service and runtime access

bool HoldsOwnValue(SETUP_CONTROL_KIND kind) {
  switch (kind) {
    case SETUP_CONTROL_KIND::DATE:
    case SETUP_CONTROL_KIND::TIME:
    case SETUP_CONTROL_KIND::OPTION_SELECTOR:
    case SETUP_CONTROL_KIND::ENGINE_OPTION_SELECTOR:
    case SETUP_CONTROL_KIND::NUMERIC:
    case SETUP_CONTROL_KIND::PASSWORD:
    case SETUP_CONTROL_KIND::ORDERED_LIST:
    case SETUP_CONTROL_KIND::STRING:
      return true;
    default:
      return false;
  }
}

// The question's `width` bytes at `offset` as storage holds them now; empty when storage gives
// nothing for them.
std::vector<uint8_t> StoredBytes(uint32_t index, SETUP_VARIABLE_RECORD& record, UINTN offset,
                                 UINTN width) {
  if (IsNvramVariable(index, record)) {
    if (record.attributes == 0) record.attributes = kDefaultAttributes;
    const std::u16string name = VariableName(record);
    const EFI_GUID guid = record.vendorGuid;
    UINTN size = 0;
    void* raw = nullptr;
    const EFI_STATUS status = ReadVariableRealloc(name.c_str(), &guid, nullptr, &size, &raw);
    platform::PoolPtr<uint8_t> data(static_cast<uint8_t*>(raw));
    if (status == EFI_NOT_FOUND) return std::vector<uint8_t>(width, 0);  // absent reads as zeros
    if (EFI_ERROR(status) || data == nullptr || size < offset + width) return {};
    return {data.get() + offset, data.get() + offset + width};
  }
  if (record.size < offset + width) return {};
  uint8_t* raw = nullptr;
  if (EFI_ERROR(ReadVariableByConfigString(record, &raw, offset, width))) return {};
  platform::PoolPtr<uint8_t> data(raw);
  if (data == nullptr) return {};
  return {data.get(), data.get() + width};
}

}  // namespace

EFI_STATUS RefreshControlValue(const SETUP_CONTROL_RECORD& control) {
  const uint8_t* op = ifr::QuestionOpcode(control);
  SETUP_VARIABLE_RECORD* record = GetVariable(control.variableIndex);
  if (op == nullptr || record == nullptr) return EFI_SUCCESS;
  const SETUP_CONTROL_KIND kind = ControlKind(control);
  const UINTN offset = ifr::GetVariableOffset(control);
  UINTN width = ifr::GetQuestionWidth(op);
  if (kind == SETUP_CONTROL_KIND::ORDERED_LIST) {
    const std::optional<OptionValueType> type = GetOptionValueType(control);
    width = type ? UINTN{type->size} * GetControlOptions(control, nullptr).size() : 0;
  }
  if (width == 0) return EFI_SUCCESS;
  const std::vector<uint8_t> stored = StoredBytes(control.variableIndex, *record, offset, width);
  if (stored.size() != width) return EFI_SUCCESS;
  if (GetControlValueSize(control) < width) return EFI_UNSUPPORTED;
  if (kind == SETUP_CONTROL_KIND::DATE || kind == SETUP_CONTROL_KIND::TIME) {
    const uint8_t storage = op[kDateTimeFlagsOffset] & kDateTimeStorageMask;
    if (storage == kStorageClock || storage == kStorageWakeup) return EFI_SUCCESS;
  }
  if (!HoldsOwnValue(kind)) return EFI_UNSUPPORTED;
  std::vector<uint8_t> cached(width, 0);
  const EFI_STATUS read =
      GetVariableValue(control.variableIndex, offset, width, cached.data(), false);
  if (EFI_ERROR(read) || cached != stored) {
    std::vector<uint8_t> value = stored;
    return AccessCacheEntry(CacheAccess::Write, gVariableCache.Get(), control.variableIndex, offset,
                            width, value.data());
  }
  if ((control.flags & SETUP_CONTROL_INTERACTIVE) != 0)
    CallQuestionCallback(control, control.questionId, 0, QUESTION_RETRIEVE);
  return EFI_SUCCESS;
}

}  // namespace forms
