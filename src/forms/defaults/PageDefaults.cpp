#include "forms/defaults/PageDefaults.h"

#include <optional>
#include <vector>

#include "forms/cache/VariableCache.h"
#include "forms/conditions/ControlExpressionContext.h"
#include "forms/expr/ExpressionEvaluator.h"
#include "forms/ifr/IfrOpcode.h"
#include "forms/ifr/OpcodeFields.h"
#include "forms/records/FormTables.h"

namespace forms {

namespace {

constexpr size_t kDefaultIdOffset = 2;

uint16_t WordAt(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

// The stored default of `defaultId` in the control record: its `width` value bytes, or null.
const uint8_t* RecordDefault(const SETUP_CONTROL_RECORD& control, uint16_t defaultId) {
  const uint16_t width = control.recordValueWidth;
  const auto* entries =
      reinterpret_cast<const uint8_t*>(&control) + sizeof(SETUP_CONTROL_RECORD) + 2u * width;
  for (uint8_t d = 0; d < control.defaultCount; ++d) {
    const uint8_t* entry = entries + size_t{d} * (width + 2u);
    if (WordAt(entry) == defaultId) return entry + 2;
  }
  return nullptr;
}

struct ExpressionValue {
  bool isExpression = false;                  // the store's DEFAULT gives its value by expression
  std::optional<std::vector<uint8_t>> value;  // its result, when it gives one that fits
};

// The question's DEFAULT of that store, when its value is an expression: the result as the
// question's `width` bytes (numbers, booleans, dates and times little-endian).
ExpressionValue ExpressionDefault(const SETUP_CONTROL_RECORD& control, uint16_t defaultId,
                                  uint16_t width) {
  auto package = FormsPackageHolding(control.ifrOpcode);
  if (!package) return {};
  const auto base = reinterpret_cast<uintptr_t>(package->bytes().data());
  const size_t start = control.ifrOpcode - base;
  auto question = ifr::OpcodeAt(*package, start);
  if (!question || !question->opensScope()) return {};
  // The DEFAULTs stand directly in the question's scope.
  size_t at = start + question->length();
  int depth = 1;
  while (depth > 0) {
    auto op = ifr::OpcodeAt(*package, at);
    if (!op) return {};
    if (depth == 1 && op->code() == ifr::DEFAULT && op->length() >= kDefaultIdOffset + 2 &&
        op->Get<uint16_t>(kDefaultIdOffset) == defaultId) {
      if (!op->opensScope()) return {};
      ControlExpressionContext context(control);
      auto result = EvaluateExpression(*package, at + op->length(), context);
      if (!result || !result->value.isArithmetic()) return {true, std::nullopt};
      std::vector<uint8_t> bytes(width, 0);
      for (size_t i = 0; i < width && i < sizeof(uint64_t); ++i)
        bytes[i] = static_cast<uint8_t>(result->value.number >> (8 * i));
      return {true, std::move(bytes)};
    }
    if (op->code() == ifr::END) --depth;
    if (op->opensScope()) ++depth;
    at += op->length();
  }
  return {};
}

}  // namespace

EFI_STATUS ApplyDefaultStoreToPage(const SETUP_CONTROL_RECORD& control, uint16_t defaultId) {
  const SETUP_PAGE_RECORD* page = GetPage(control.pageId);
  if (page == nullptr || page->hiiHandle == nullptr) return EFI_UNSUPPORTED;
  EFI_STATUS first = EFI_SUCCESS;
  const auto keep = [&first](EFI_STATUS status) {
    if (EFI_ERROR(status) && !EFI_ERROR(first)) first = status;
  };
  for (uint32_t i = 0; i < page->controlCount; ++i) {
    const SETUP_CONTROL_RECORD* question = GetControl(page->controlOffsets[i]);
    if (question == nullptr || question->variableIndex == 0 || question->ifrOpcode == 0) continue;
    const uint16_t width = question->recordValueWidth;
    if (width == 0) continue;
    const uint8_t* stored = RecordDefault(*question, defaultId);
    if (stored == nullptr) continue;
    const UINTN offset = ifr::GetVariableOffset(*question);
    if ((question->flags & SETUP_CONTROL_DEFAULT_NOT_LOADABLE) == 0) {
      keep(SetVariableValue(question->variableIndex, offset, width, stored));
      continue;
    }
    // Only some of its defaults may be expressions; the others are kept in the record.
    ExpressionValue expression = ExpressionDefault(*question, defaultId, width);
    if (!expression.isExpression) {
      keep(SetVariableValue(question->variableIndex, offset, width, stored));
      continue;
    }
    if (!expression.value) continue;
    uint8_t* value = expression.value->data();
    keep(SetVariableValue(question->variableIndex, offset, width, value));
    if (defaultId == kStandardDefaultsStore)
      keep(AccessCacheEntry(CacheAccess::Write, gStdDefaultsCache.Get(), question->variableIndex,
                            offset, width, value));
  }
  return first;
}

}  // namespace forms
