#include "forms/ifr/OpcodeFields.h"

#include "forms/ifr/IfrOpcode.h"
#include "forms/records/FormTables.h"

namespace forms::ifr {
namespace {

// NUMERIC value sizes, by the low bits of its flags.
enum NumericSize : uint8_t { kSize8 = 0, kSize16 = 1, kSize32 = 2, kSize64 = 3 };

constexpr size_t kNumericFlagsOffset = 13;
constexpr size_t kNumericLimitsOffset = 14;
constexpr size_t kPasswordMinOffset = 13;
constexpr size_t kPasswordMaxOffset = 15;
constexpr size_t kStringMinOffset = 13;
constexpr size_t kFormTitleOffset = 4;
constexpr size_t kFormSetTitleOffset = 18;
constexpr size_t kEqIdValValueOffset = 4;

uint8_t NumericSizeOf(const IfrOp& op) {
  return op.Get<uint8_t>(kNumericFlagsOffset) & kNumericSizeMask;
}

// The numeric field `index` (0 minimum, 1 maximum, 2 step) at the opcode's own value size.
uint64_t NumericField(const IfrOp& op, size_t index) {
  switch (NumericSizeOf(op)) {
    case kSize8:
      return op.Get<uint8_t>(kNumericLimitsOffset + index);
    case kSize16:
      return op.Get<uint16_t>(kNumericLimitsOffset + 2 * index);
    case kSize32:
      return op.Get<uint32_t>(kNumericLimitsOffset + 4 * index);
    default:
      return op.Get<uint64_t>(kNumericLimitsOffset + 8 * index);
  }
}

}  // namespace

uint16_t GetHelpStringId(const uint8_t* raw) {
  IfrOp op(raw);
  if (op.empty() || !(IsQuestion(op.code()) || op.code() == TEXT)) return 0;
  return op.Get<uint16_t>(kHelpOffset);
}

uint16_t GetPromptStringId(const uint8_t* raw) {
  IfrOp op(raw);
  if (op.empty() || !IsQuestion(op.code())) return 0;
  return op.Get<uint16_t>(kPromptOffset);
}

uint16_t GetTitleStringId(const uint8_t* raw) {
  IfrOp op(raw);
  switch (op.empty() ? 0 : op.code()) {
    case FORM:
      return op.Get<uint16_t>(kFormTitleOffset);
    case SUBTITLE:
      return op.Get<uint16_t>(kPromptOffset);
    case FORM_SET:
      return op.Get<uint16_t>(kFormSetTitleOffset);
    default:
      return 0;
  }
}

uint64_t GetMinimumValue(const uint8_t* raw) {
  IfrOp op(raw);
  switch (op.empty() ? 0 : op.code()) {
    case NUMERIC:
      return NumericField(op, 0);
    case PASSWORD:
      return op.Get<uint16_t>(kPasswordMinOffset);
    case STRING:
      return op.Get<uint8_t>(kStringMinOffset);
    default:
      return 0;
  }
}

uint64_t GetMaximumValue(const uint8_t* raw) {
  IfrOp op(raw);
  switch (op.empty() ? 0 : op.code()) {
    case NUMERIC:
      return NumericField(op, 1);
    case PASSWORD:
      return op.Get<uint16_t>(kPasswordMaxOffset);
    case STRING:
      return op.Get<uint8_t>(kStringMaxOffset);
    default:
      return 0;
  }
}

uint64_t GetStepValue(const uint8_t* raw) {
  IfrOp op(raw);
  if (op.empty() || op.code() != NUMERIC) return 0;
  return NumericField(op, 2);
}

uint16_t GetQuestionWidth(const uint8_t* raw) {
  IfrOp op(raw);
  switch (op.empty() ? 0 : op.code()) {
    case ONE_OF:
    case NUMERIC:
      return static_cast<uint16_t>(1u << NumericSizeOf(op));
    case CHECKBOX:
      return 1;
    case PASSWORD:
      return static_cast<uint16_t>(2 * op.Get<uint16_t>(kPasswordMaxOffset));
    case STRING:
      return static_cast<uint16_t>(2 * op.Get<uint8_t>(kStringMaxOffset));
    case DATE:
      return 4;
    case TIME:
      return 3;
    default:
      return 0;
  }
}

uint16_t GetVariableOffset(const SETUP_CONTROL_RECORD& control) {
  IfrOp op(QuestionOpcode(control));
  if (op.empty() || !IsQuestion(op.code())) return 0;
  const SETUP_VARIABLE_RECORD* variable = GetVariable(control.variableIndex);
  if (variable != nullptr && (variable->flags & SETUP_STORE_NAME_VALUE) != 0) return 0;
  return op.Get<uint16_t>(kVarStoreInfoOffset);
}

uint16_t GetSuppressIfValue(const uint8_t* condition, const uint8_t* position) {
  if (condition == nullptr || position == nullptr || position <= condition) return kNoSuppressValue;
  if (IfrOp(condition).code() != SUPPRESS_IF) return kNoSuppressValue;
  // The opcodes between the condition and the position belong to one package copy.
  platform::ByteReader walk(condition, static_cast<size_t>(position - condition));
  size_t depth = 0;
  size_t innermost = 0;  // offset of the last SUPPRESS_IF opened on the way
  size_t offset = 0;
  for (auto op = OpcodeAt(walk, 0); op; op = OpcodeAt(walk, offset)) {
    if (op->code() == END) {
      if (--depth == 0) return kNoSuppressValue;  // the condition closed before the position
    } else if (op->opensScope()) {
      ++depth;
      if (op->code() == SUPPRESS_IF) innermost = offset;
    }
    offset += op->length();
  }
  if (offset != walk.size()) return kNoSuppressValue;  // the walk did not land on the position
  // The first EQ_ID_VAL of that SUPPRESS_IF's own scope.
  size_t nested = 0;
  for (size_t at = innermost + IfrOp(condition + innermost).length(); at < walk.size();) {
    auto op = OpcodeAt(walk, at);
    if (!op) break;
    if (nested == 0 && op->code() == EQ_ID_VAL) return op->Get<uint16_t>(kEqIdValValueOffset);
    if (op->code() == END) {
      if (nested == 0) break;
      --nested;
    } else if (op->opensScope()) {
      ++nested;
    }
    at += op->length();
  }
  return kNoSuppressValue;
}

}  // namespace forms::ifr
