#include "forms/cache/ConditionSource.h"

#include <optional>
#include <span>

#include "forms/records/FormTables.h"
#include "platform/ByteReader.h"

namespace forms {
namespace {

constexpr uint8_t kIfrSuppressIfOp = 0x0A;
constexpr uint8_t kIfrGrayOutIfOp = 0x19;
constexpr uint8_t kIfrNotOp = 0x17;
constexpr uint8_t kIfrEqIdValOp = 0x12;
constexpr uint8_t kIfrEqIdValListOp = 0x14;
constexpr uint8_t kLengthMask = 0x7F;
constexpr size_t kQuestionIdAt = 6;  // in a question opcode
constexpr size_t kEqQuestionAt = 2;
constexpr size_t kEqValueAt = 4;
constexpr size_t kEqListFirstValueAt = 6;

const uint8_t* Address(uint64_t value) {
  return reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(value));
}

bool IsQuestionOp(uint8_t op) {
  return (op >= 0x05 && op <= 0x08) || op == 0x0C || op == 0x0F || (op >= 0x1A && op <= 0x1C) ||
         op == 0x23;
}

// The condition's bytes: from its first opcode up to the control's own opcode, which follows it.
platform::ByteReader ConditionBytes(const SETUP_CONTROL_RECORD& control) {
  const uint8_t* condition = Address(control.conditionOpcode);
  const uint8_t* op = Address(control.ifrOpcode);
  if (condition == nullptr || op == nullptr || op <= condition) return {};
  return platform::ByteReader(condition, static_cast<size_t>(op - condition));
}

struct Comparison {
  uint16_t questionId;
  uint16_t value;
};

// SUPPRESS_IF or GRAY_OUT_IF, an optional NOT, then EQ_ID_VAL or EQ_ID_VAL_LIST.
std::optional<Comparison> ConditionComparison(const SETUP_CONTROL_RECORD& control) {
  platform::ByteReader bytes = ConditionBytes(control);
  auto first = bytes.Read<uint8_t>(0);
  auto length = bytes.Read<uint8_t>(1);
  if (!first || !length || (*first != kIfrSuppressIfOp && *first != kIfrGrayOutIfOp))
    return std::nullopt;
  size_t at = *length & kLengthMask;
  if (auto op = bytes.Read<uint8_t>(at); op && *op == kIfrNotOp) {
    auto notLength = bytes.Read<uint8_t>(at + 1);
    if (!notLength) return std::nullopt;
    at += *notLength & kLengthMask;
  }
  auto eq = bytes.Read<uint8_t>(at);
  auto question = bytes.Read<uint16_t>(at + kEqQuestionAt);
  if (!eq || !question) return std::nullopt;
  std::optional<uint16_t> value;
  if (*eq == kIfrEqIdValOp) value = bytes.Read<uint16_t>(at + kEqValueAt);
  if (*eq == kIfrEqIdValListOp) value = bytes.Read<uint16_t>(at + kEqListFirstValueAt);
  if (!value) return std::nullopt;
  return Comparison{*question, *value};
}

std::optional<uint32_t> VariableOfQuestion(uint32_t page, uint16_t questionId) {
  uint32_t position = 0;
  if (EFI_ERROR(FindControlByQuestionId(page, questionId, &position))) return std::nullopt;
  SETUP_PAGE_RECORD* record = GetPage(page);
  SETUP_CONTROL_RECORD* control = GetControl(record->controlOffsets[position]);
  return control->variableIndex;
}

}  // namespace

EFI_STATUS FindControlByQuestionId(uint32_t page, uint16_t questionId, uint32_t* position) {
  SETUP_PAGE_RECORD* record = GetPage(page);
  if (record == nullptr || position == nullptr) return EFI_NOT_FOUND;
  for (uint32_t n = 0; n < record->controlCount; ++n) {
    SETUP_CONTROL_RECORD* control = GetControl(record->controlOffsets[n]);
    const uint8_t* op = control == nullptr ? nullptr : Address(control->ifrOpcode);
    if (op == nullptr || !IsQuestionOp(op[0])) continue;
    if (static_cast<uint16_t>(op[kQuestionIdAt] | op[kQuestionIdAt + 1] << 8) != questionId)
      continue;
    *position = n;
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

uint32_t GetConditionVariableIndex(const SETUP_CONTROL_RECORD& control) {
  auto comparison = ConditionComparison(control);
  if (!comparison) return kNoVariable;
  if (auto index = VariableOfQuestion(control.pageId, comparison->questionId)) return *index;
  SETUP_PAGE_RECORD* own = GetPage(control.pageId);
  for (uint32_t page = 0; page < PageCount(); ++page) {
    SETUP_PAGE_RECORD* record = GetPage(page);
    if (page == control.pageId || record == nullptr || own == nullptr ||
        record->hiiHandle != own->hiiHandle)
      continue;
    if (auto index = VariableOfQuestion(page, comparison->questionId)) return *index;
  }
  return kNoVariable;
}

uint16_t GetConditionQuestionId(const SETUP_CONTROL_RECORD& control) {
  auto comparison = ConditionComparison(control);
  return comparison ? comparison->value : kNoConditionValue;
}

}  // namespace forms
