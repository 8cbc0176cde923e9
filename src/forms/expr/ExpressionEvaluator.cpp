#include "forms/expr/ExpressionEvaluator.h"

#include <algorithm>

#include "forms/expr/StringOperations.h"
#include "forms/ifr/IfrOpcode.h"

namespace forms {
namespace {

constexpr uint16_t kVersion = 0x0231;
constexpr size_t kQuestionRef3Plain = 2;  // a QUESTION_REF3 without device path or form set

using ValueOrStatus = std::expected<HiiValue, EFI_STATUS>;

bool StartsExpression(uint8_t code) {
  switch (code) {
    case ifr::SUPPRESS_IF:
    case ifr::NO_SUBMIT_IF:
    case ifr::INCONSISTENT_IF:
    case ifr::GRAYOUT_IF:
    case ifr::DISABLE_IF:
    case ifr::VALUE:
      return true;
    default:
      return false;
  }
}

uint64_t Mask(uint8_t type) {
  switch (type) {
    case IFR_TYPE_UINT8:
      return 0xFF;
    case IFR_TYPE_UINT16:
      return 0xFFFF;
    case IFR_TYPE_UINT32:
      return 0xFFFFFFFF;
    default:
      return UINT64_MAX;
  }
}

class Evaluator {
 public:
  Evaluator(const platform::ByteReader& package, ExpressionContext& context)
      : package_(package), context_(context) {}

  // Runs opcodes from `offset` until an END or an opcode that is not an operation; `end` gets
  // the offset of the opcode that stopped it.
  EFI_STATUS Run(size_t offset, size_t& end);
  std::expected<HiiValue, EFI_STATUS> Result();

 private:
  std::expected<HiiValue, EFI_STATUS> Pop();
  EFI_STATUS Push(std::expected<HiiValue, EFI_STATUS> value);
  // EFI_SUCCESS with `handled` false when the opcode is not an operation.
  EFI_STATUS Step(const ifr::IfrOp& op, size_t offset, bool& handled, size_t& next);
  EFI_STATUS Leaf(const ifr::IfrOp& op, bool& handled);
  EFI_STATUS Unary(const ifr::IfrOp& op, bool& handled);
  EFI_STATUS Binary(const ifr::IfrOp& op, bool& handled);
  EFI_STATUS Ternary(const ifr::IfrOp& op, bool& handled);
  EFI_STATUS Map(size_t offset, size_t& next);

  const platform::ByteReader& package_;
  ExpressionContext& context_;
  std::vector<HiiValue> stack_;
};

std::expected<HiiValue, EFI_STATUS> Evaluator::Pop() {
  if (stack_.empty()) return std::unexpected(EFI_ACCESS_DENIED);
  HiiValue value = std::move(stack_.back());
  stack_.pop_back();
  return value;
}

EFI_STATUS Evaluator::Push(std::expected<HiiValue, EFI_STATUS> value) {
  if (!value) return value.error();
  stack_.push_back(std::move(*value));
  return EFI_SUCCESS;
}

std::expected<HiiValue, EFI_STATUS> Evaluator::Result() {
  if (stack_.size() > 1) return std::unexpected(EFI_INVALID_PARAMETER);
  return Pop();
}

// Operations that take no operand.
EFI_STATUS Evaluator::Leaf(const ifr::IfrOp& op, bool& handled) {
  auto equalsQuestion = [&](uint16_t question, const HiiValue& value) -> ValueOrStatus {
    auto current = context_.QuestionValue(question);
    if (!current) return std::unexpected(current.error());
    auto order = CompareValues(*current, value);
    if (!order) return std::unexpected(order.error());
    return HiiValue::Boolean(*order == 0);
  };
  switch (op.code()) {
    case ifr::EQ_ID_VAL:
      return Push(equalsQuestion(op.Get<uint16_t>(2), HiiValue::Uint64(op.Get<uint16_t>(4))));
    case ifr::EQ_ID_ID: {
      auto other = context_.QuestionValue(op.Get<uint16_t>(4));
      if (!other) return other.error();
      return Push(equalsQuestion(op.Get<uint16_t>(2), *other));
    }
    case ifr::EQ_ID_VAL_LIST: {
      auto current = context_.QuestionValue(op.Get<uint16_t>(2));
      if (!current) return current.error();
      if (!current->isArithmetic()) return EFI_INVALID_PARAMETER;
      const uint16_t low = static_cast<uint16_t>(current->number);
      bool found = false;
      for (size_t i = 0; i < op.Get<uint16_t>(4); ++i) {
        if (!op.bytes().Contains(6 + 2 * i, 2)) return EFI_INVALID_PARAMETER;
        found = found || op.Get<uint16_t>(6 + 2 * i) == low;
      }
      return Push(HiiValue::Boolean(found));
    }
    case ifr::QUESTION_REF1:
      return Push(context_.QuestionValue(op.Get<uint16_t>(2)));
    case ifr::RULE_REF:
      return Push(context_.RuleValue(op.Get<uint8_t>(2)));
    case ifr::THIS:
      return Push(context_.ThisValue());
    case ifr::UINT8:
      return Push(HiiValue::Number(IFR_TYPE_UINT8, op.Get<uint8_t>(2)));
    case ifr::UINT16:
      return Push(HiiValue::Number(IFR_TYPE_UINT16, op.Get<uint16_t>(2)));
    case ifr::UINT32:
      return Push(HiiValue::Number(IFR_TYPE_UINT32, op.Get<uint32_t>(2)));
    case ifr::UINT64:
      return Push(HiiValue::Uint64(op.Get<uint64_t>(2)));
    case ifr::TRUE:
    case ifr::FALSE:
      return Push(HiiValue::Boolean(op.code() == ifr::TRUE));
    case ifr::ZERO:
    case ifr::ONE:
      return Push(HiiValue::Number(IFR_TYPE_UINT8, op.code() == ifr::ONE ? 1 : 0));
    case ifr::ONES:
      return Push(HiiValue::Uint64(UINT64_MAX));
    case ifr::UNDEFINED:
      return Push(HiiValue::Undefined());
    case ifr::VERSION:
      return Push(HiiValue::Number(IFR_TYPE_UINT16, kVersion));
    case ifr::STRING_REF1: {
      auto text = context_.String(op.Get<uint16_t>(2));
      if (!text) return EFI_NOT_FOUND;
      return Push(HiiValue::String(*text));
    }
    case ifr::GET:
      return Push(
          context_.GetStoreValue(op.Get<uint16_t>(2), op.Get<uint16_t>(4), op.Get<uint8_t>(6)));
    case ifr::SECURITY:
      return Push(HiiValue::Boolean(context_.HasAccess(op.Get<EFI_GUID>(2))));
    default:
      handled = false;
      return EFI_SUCCESS;
  }
}

// Operations of one operand.
EFI_STATUS Evaluator::Unary(const ifr::IfrOp& op, bool& handled) {
  switch (op.code()) {
    case ifr::NOT:
    case ifr::BITWISE_NOT:
    case ifr::QUESTION_REF2:
    case ifr::QUESTION_REF3:
    case ifr::STRING_REF2:
    case ifr::TO_UINT:
    case ifr::TO_STRING:
    case ifr::TO_BOOLEAN:
    case ifr::TO_LOWER:
    case ifr::TO_UPPER:
    case ifr::LENGTH:
    case ifr::DUP:
    case ifr::SET:
      break;
    default:
      handled = false;
      return EFI_SUCCESS;
  }
  auto value = Pop();
  if (!value) return value.error();
  switch (op.code()) {
    case ifr::NOT:
      if (!value->isBoolean()) return EFI_INVALID_PARAMETER;
      return Push(HiiValue::Boolean(value->number == 0));
    case ifr::BITWISE_NOT:
      if (!value->isArithmetic()) return EFI_INVALID_PARAMETER;
      return Push(HiiValue::Uint64(~value->number));
    case ifr::QUESTION_REF2:
    case ifr::QUESTION_REF3:
      if (!value->isNumber() || value->number > 0xFFFF) return EFI_NOT_FOUND;
      // A reference into another form set or device is not followed: its value is unknown.
      if (op.code() == ifr::QUESTION_REF3 && op.length() > kQuestionRef3Plain)
        return Push(HiiValue::Undefined());
      return Push(context_.QuestionValue(static_cast<uint16_t>(value->number)));
    case ifr::STRING_REF2: {
      if (!value->isNumber() || value->number > 0xFFFF) return EFI_NOT_FOUND;
      auto text = context_.String(static_cast<EFI_STRING_ID>(value->number));
      return Push(HiiValue::String(text.value_or(u"")));
    }
    case ifr::TO_UINT:
      return Push(ToUint(*value));
    case ifr::TO_STRING:
      return Push(ToString(*value, op.Get<uint8_t>(2)));
    case ifr::TO_BOOLEAN:
      return Push(ToBoolean(*value));
    case ifr::TO_LOWER:
    case ifr::TO_UPPER:
      if (!value->isString()) return EFI_UNSUPPORTED;
      return Push(HiiValue::String(ChangeCase(value->text, op.code() == ifr::TO_UPPER)));
    case ifr::LENGTH:
      if (value->isString()) return Push(HiiValue::Uint64(value->text.size()));
      if (value->type == IFR_TYPE_BUFFER) return Push(HiiValue::Uint64(value->bytes.size()));
      return EFI_INVALID_PARAMETER;
    case ifr::DUP:
      stack_.push_back(*value);
      return Push(std::move(*value));
    default: {  // SET: the value goes to the store; the result tells whether it got there
      if (value->type == IFR_TYPE_UNDEFINED) return Push(HiiValue::Boolean(false));
      EFI_STATUS status = context_.SetStoreValue(op.Get<uint16_t>(2), op.Get<uint16_t>(4), *value);
      return Push(HiiValue::Boolean(!EFI_ERROR(status)));
    }
  }
}

std::expected<HiiValue, EFI_STATUS> Arithmetic(uint8_t code, const HiiValue& left,
                                               const HiiValue& right) {
  if (!left.isArithmetic() || !right.isArithmetic()) return std::unexpected(EFI_INVALID_PARAMETER);
  const uint64_t l = left.number, r = right.number;
  switch (code) {
    case ifr::BITWISE_AND:
      return HiiValue::Uint64(l & r);
    case ifr::BITWISE_OR:
      return HiiValue::Uint64(l | r);
    case ifr::SHIFT_LEFT:
      return HiiValue::Uint64(l << (r & 63));
    case ifr::SHIFT_RIGHT:
      return HiiValue::Uint64(l >> (r & 63));
    case ifr::ADD:
      return HiiValue::Uint64(l + r);
    case ifr::SUBTRACT:
      return HiiValue::Uint64(l - r);
    case ifr::MULTIPLY:
      return HiiValue::Uint64(l * r);
    case ifr::DIVIDE:
      return r == 0 ? HiiValue::Undefined() : HiiValue::Uint64(l / r);
    default:  // MODULO
      return r == 0 ? HiiValue::Undefined() : HiiValue::Uint64(l % r);
  }
}

std::expected<HiiValue, EFI_STATUS> Comparison(uint8_t code, const HiiValue& left,
                                               const HiiValue& right) {
  auto order = CompareValues(left, right);
  if (!order) return std::unexpected(order.error());
  switch (code) {
    case ifr::EQUAL:
      return HiiValue::Boolean(*order == 0);
    case ifr::NOT_EQUAL:
      return HiiValue::Boolean(*order != 0);
    case ifr::GREATER_THAN:
      return HiiValue::Boolean(*order > 0);
    case ifr::GREATER_EQUAL:
      return HiiValue::Boolean(*order >= 0);
    case ifr::LESS_THAN:
      return HiiValue::Boolean(*order < 0);
    default:
      return HiiValue::Boolean(*order <= 0);
  }
}

// Operations of two operands; the top of the stack is the right one.
EFI_STATUS Evaluator::Binary(const ifr::IfrOp& op, bool& handled) {
  const uint8_t code = op.code();
  const bool arithmetic =
      code >= ifr::BITWISE_AND && code <= ifr::MODULO && code != ifr::BITWISE_NOT;
  const bool comparison = code >= ifr::EQUAL && code <= ifr::LESS_EQUAL;
  const bool other = code == ifr::AND || code == ifr::OR || code == ifr::MATCH ||
                     code == ifr::MATCH2 || code == ifr::CATENATE;
  if (!arithmetic && !comparison && !other) {
    handled = false;
    return EFI_SUCCESS;
  }
  auto right = Pop();
  if (!right) return right.error();
  auto left = Pop();
  if (!left) return left.error();
  if (arithmetic) return Push(Arithmetic(code, *left, *right));
  if (comparison) return Push(Comparison(code, *left, *right));
  switch (code) {
    case ifr::AND:
    case ifr::OR:
      if (!left->isBoolean() || !right->isBoolean()) return EFI_INVALID_PARAMETER;
      return Push(HiiValue::Boolean(code == ifr::AND ? (left->number && right->number)
                                                     : (left->number || right->number)));
    case ifr::CATENATE:
      if (!left->isString() || !right->isString()) return EFI_UNSUPPORTED;
      return Push(HiiValue::String(left->text + right->text));
    case ifr::MATCH:
      if (!left->isString() || !right->isString()) return EFI_UNSUPPORTED;
      return Push(HiiValue::Boolean(WildcardMatch(right->text, left->text)));
    default: {  // MATCH2: without the platform's pattern service the answer is unknown
      if (!left->isString() || !right->isString()) return EFI_UNSUPPORTED;
      auto match = context_.MatchPattern(right->text, left->text, op.Get<EFI_GUID>(2));
      return Push(match ? HiiValue::Boolean(*match) : HiiValue::Undefined());
    }
  }
}

// Operations of three operands, the top of the stack first.
EFI_STATUS Evaluator::Ternary(const ifr::IfrOp& op, bool& handled) {
  const uint8_t code = op.code();
  if (code != ifr::CONDITIONAL && code != ifr::MID && code != ifr::FIND && code != ifr::TOKEN &&
      code != ifr::SPAN) {
    handled = false;
    return EFI_SUCCESS;
  }
  auto top = Pop();
  if (!top) return top.error();
  auto middle = Pop();
  if (!middle) return middle.error();
  auto bottom = Pop();
  if (!bottom) return bottom.error();
  switch (code) {
    case ifr::CONDITIONAL:
      if (!bottom->isBoolean()) return EFI_INVALID_PARAMETER;
      return Push(bottom->number != 0 ? std::move(*top) : std::move(*middle));
    case ifr::MID:  // length, index, string
      return Push(Mid(*bottom, *middle, *top));
    case ifr::FIND:  // index, the string to find, the string searched
      return Push(Find(*bottom, *middle, *top, op.Get<uint8_t>(2)));
    case ifr::TOKEN:  // index, delimiter, string
      return Push(Token(*bottom, *middle, *top));
    default:  // SPAN: index, character pairs, string
      return Push(Span(*bottom, *middle, *top, op.Get<uint8_t>(2)));
  }
}

// MAP: the value popped is looked up among the pairs of its scope (match, result); no match
// gives Undefined.
EFI_STATUS Evaluator::Map(size_t offset, size_t& next) {
  auto value = Pop();
  if (!value) return value.error();
  std::optional<HiiValue> result;
  auto map = ifr::OpcodeAt(package_, offset);
  if (!map) return EFI_INVALID_PARAMETER;
  size_t at = offset + map->length();
  for (;;) {
    auto op = ifr::OpcodeAt(package_, at);
    if (!op) return EFI_INVALID_PARAMETER;
    if (op->code() == ifr::END) {
      next = at + op->length();
      break;
    }
    Evaluator pair(package_, context_);
    size_t end = at;
    bool handled = true;
    size_t after = at + op->length();
    EFI_STATUS status = pair.Step(*op, at, handled, after);
    if (EFI_ERROR(status) || !handled) return EFI_INVALID_PARAMETER;
    auto match = pair.Result();
    auto second = ifr::OpcodeAt(package_, after);
    if (!match || !second || second->code() == ifr::END) return EFI_INVALID_PARAMETER;
    Evaluator target(package_, context_);
    end = after + second->length();
    status = target.Step(*second, after, handled, end);
    if (EFI_ERROR(status) || !handled) return EFI_INVALID_PARAMETER;
    auto mapped = target.Result();
    if (!mapped) return mapped.error();
    auto order = CompareValues(*value, *match);
    if (!result && order && *order == 0) result = std::move(*mapped);
    at = end;
  }
  return Push(result ? std::move(*result) : HiiValue::Undefined());
}

EFI_STATUS Evaluator::Step(const ifr::IfrOp& op, size_t offset, bool& handled, size_t& next) {
  if (op.code() == ifr::MAP) return Map(offset, next);
  handled = true;
  EFI_STATUS status = Leaf(op, handled);
  if (!handled) {
    handled = true;
    status = Unary(op, handled);
  }
  if (!handled) {
    handled = true;
    status = Binary(op, handled);
  }
  if (!handled) {
    handled = true;
    status = Ternary(op, handled);
  }
  return status;
}

EFI_STATUS Evaluator::Run(size_t offset, size_t& end) {
  for (;;) {
    auto op = ifr::OpcodeAt(package_, offset);
    if (!op || op->code() == ifr::END) break;
    bool handled = true;
    size_t next = offset + op->length();
    EFI_STATUS status = Step(*op, offset, handled, next);
    if (EFI_ERROR(status)) return status;
    if (!handled) break;
    offset = next;
  }
  end = offset;
  return EFI_SUCCESS;
}

}  // namespace

std::expected<int, EFI_STATUS> CompareValues(const HiiValue& left, const HiiValue& right) {
  if (left.isString() != right.isString()) return std::unexpected(EFI_INVALID_PARAMETER);
  if (left.isString()) {
    auto diff =
        std::mismatch(left.text.begin(), left.text.end(), right.text.begin(), right.text.end());
    if (diff.first == left.text.end() && diff.second == right.text.end()) return 0;
    if (diff.first == left.text.end()) return -1;
    if (diff.second == right.text.end()) return 1;
    return *diff.first < *diff.second ? -1 : 1;
  }
  if (!left.isArithmetic() || !right.isArithmetic() || left.type == IFR_TYPE_TIME ||
      left.type == IFR_TYPE_DATE || right.type == IFR_TYPE_TIME || right.type == IFR_TYPE_DATE)
    return std::unexpected(EFI_INVALID_PARAMETER);
  const uint64_t l = left.number & Mask(left.type), r = right.number & Mask(right.type);
  return l < r ? -1 : (l > r ? 1 : 0);
}

std::expected<ExpressionResult, EFI_STATUS> EvaluateExpression(const platform::ByteReader& package,
                                                               size_t offset,
                                                               ExpressionContext& context) {
  auto start = ifr::OpcodeAt(package, offset);
  if (!start) return std::unexpected(EFI_INVALID_PARAMETER);
  if (!StartsExpression(start->code()))
    return ExpressionResult{HiiValue::Number(IFR_TYPE_OTHER, 0), 0, offset};
  Evaluator evaluator(package, context);
  size_t end = 0;
  EFI_STATUS status = evaluator.Run(offset + start->length(), end);
  if (EFI_ERROR(status)) return std::unexpected(status);
  auto value = evaluator.Result();
  if (!value) return std::unexpected(value.error());
  const size_t stop = end;
  auto closing = ifr::OpcodeAt(package, end);
  if (closing && closing->code() == ifr::END) end += closing->length();
  return ExpressionResult{std::move(*value), end - offset, stop};
}

std::expected<HiiValue, EFI_STATUS> EvaluateOperations(const platform::ByteReader& package,
                                                       size_t offset, ExpressionContext& context) {
  Evaluator evaluator(package, context);
  size_t end = 0;
  EFI_STATUS status = evaluator.Run(offset, end);
  if (EFI_ERROR(status)) return std::unexpected(status);
  return evaluator.Result();
}

std::expected<HiiValue, EFI_STATUS> EvaluateScopedExpression(const platform::ByteReader& package,
                                                             size_t offset,
                                                             ExpressionContext& context) {
  auto start = ifr::OpcodeAt(package, offset);
  if (!start) return std::unexpected(EFI_INVALID_PARAMETER);
  Evaluator evaluator(package, context);
  size_t end = 0;
  // READ, WRITE and a DEFAULT's VALUE open a scope that holds the expression.
  const size_t first = start->opensScope() ? offset + start->length() : offset;
  EFI_STATUS status = evaluator.Run(first, end);
  if (EFI_ERROR(status)) return std::unexpected(status);
  return evaluator.Result();
}

}  // namespace forms
