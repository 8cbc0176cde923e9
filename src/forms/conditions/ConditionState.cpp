#include "forms/conditions/ConditionState.h"

#include <vector>

#include "forms/conditions/ControlExpressionContext.h"
#include "forms/expr/ExpressionEvaluator.h"
#include "forms/ifr/IfrOpcode.h"

namespace forms {

uint32_t gAccessLevel = 0;

namespace {

constexpr int kEnteredScope = -1;  // a scope without a state of its own (a form, a subtitle)

CONDITION_STATE AccessRuleState(uint32_t rule) {
  if (gAccessLevel != kRestrictedAccessLevel) return CONDITION_NONE;
  if (rule == kAccessRuleGrayedOut) return CONDITION_GRAYOUT;
  if (rule == kAccessRuleSuppressed) return CONDITION_SUPPRESS;
  return CONDITION_NONE;
}

CONDITION_STATE StateWhenTrue(uint8_t code) {
  switch (code) {
    case ifr::SUPPRESS_IF:
    case ifr::DISABLE_IF:
      return CONDITION_SUPPRESS;
    case ifr::GRAYOUT_IF:
      return CONDITION_GRAYOUT;
    case ifr::INCONSISTENT_IF:
      return CONDITION_INCONSISTENT;
    default:
      return CONDITION_NONE;
  }
}

bool IsConditionOrCheck(uint8_t code) {
  return code == ifr::SUPPRESS_IF || code == ifr::DISABLE_IF || code == ifr::GRAYOUT_IF ||
         code == ifr::INCONSISTENT_IF || code == ifr::NO_SUBMIT_IF;
}

size_t ScopeEnd(const platform::ByteReader& package, size_t offset) {
  auto first = ifr::OpcodeAt(package, offset);
  if (!first) return package.size();
  size_t at = offset + first->length();
  for (size_t depth = first->opensScope() ? 1 : 0; depth != 0;) {
    auto op = ifr::OpcodeAt(package, at);
    if (!op) return package.size();
    depth += op->code() == ifr::END ? -1 : (op->opensScope() ? 1 : 0);
    at += op->length();
  }
  return at;
}

// Innermost outward: a suppress is final; a gray-out gives way only to an enclosing state that
// is not none; any other state takes the enclosing one.
CONDITION_STATE Combine(const std::vector<int>& scopes) {
  int state = CONDITION_NONE;
  bool first = true;
  for (auto it = scopes.rbegin(); it != scopes.rend(); ++it) {
    if (*it == kEnteredScope) continue;
    if (first) {
      state = *it;
      first = false;
    } else if (state == CONDITION_SUPPRESS) {
      break;
    } else if (state != CONDITION_GRAYOUT || *it != CONDITION_NONE) {
      state = *it;
    }
  }
  return static_cast<CONDITION_STATE>(state);
}

// The condition at `offset`: its state and where the walk goes on after its expression.
int EvaluateCondition(const platform::ByteReader& package, size_t& offset,
                      const SETUP_CONTROL_RECORD& control) {
  auto op = ifr::OpcodeAt(package, offset);
  if (!op) {
    offset = package.size();
    return CONDITION_NONE;
  }
  ControlExpressionContext context(control);
  auto result = EvaluateExpression(package, offset, context);
  if (!result) {
    // Step over the condition and the first opcode of its expression.
    auto first = ifr::OpcodeAt(package, offset + op->length());
    offset = first ? ScopeEnd(package, offset + op->length()) : package.size();
    return CONDITION_NONE;
  }
  offset = result->stop;
  if (!ConditionHolds(result->value)) return CONDITION_NONE;
  return op->code() == ifr::NO_SUBMIT_IF ? CONDITION_NOSUBMIT : StateWhenTrue(op->code());
}

CONDITION_STATE WalkConditions(const SETUP_CONTROL_RECORD& control) {
  auto package = FormsPackageHolding(control.conditionOpcode);
  if (!package) return CONDITION_NONE;
  const auto base = reinterpret_cast<uintptr_t>(package->bytes().data());
  size_t at = control.conditionOpcode - base;
  auto check = ifr::OpcodeAt(*package, at);
  if (!check) return CONDITION_NONE;
  if (control.ifrOpcode == 0)  // a check record: its own expression decides
    return static_cast<CONDITION_STATE>(EvaluateCondition(*package, at, control));
  if (control.ifrOpcode < control.conditionOpcode) return CONDITION_NONE;
  const size_t target = control.ifrOpcode - base;

  std::vector<int> scopes;
  while (at < target) {
    auto op = ifr::OpcodeAt(*package, at);
    if (!op) return CONDITION_NONE;
    const uint8_t code = op->code();
    if (IsConditionOrCheck(code) && op->opensScope()) {
      scopes.push_back(EvaluateCondition(*package, at, control));
      if (code == ifr::NO_SUBMIT_IF || code == ifr::INCONSISTENT_IF) break;
      continue;
    }
    if (code == ifr::END) {
      if (!scopes.empty()) scopes.pop_back();
      at += op->length();
      continue;
    }
    const size_t end = ScopeEnd(*package, at);
    if (code == ifr::FORM || code == ifr::FORM_MAP || (op->opensScope() && target < end)) {
      // Entered: a form, or any scope that holds the control (a subtitle's, for one).
      scopes.push_back(kEnteredScope);
      at += op->length();
      continue;
    }
    at = end;
  }
  return Combine(scopes);
}

// A question on a standard form-map page has its value computed: a READ expression gives it (an
// Undefined result leaves the value alone); a WRITE expression, and a default given by a VALUE,
// are run for what they store. They stand directly in the question's scope.
std::expected<HiiValue, EFI_STATUS> RunFormMapExpression(const platform::ByteReader& package,
                                                         size_t at, const ifr::IfrOp& op,
                                                         const SETUP_CONTROL_RECORD& control) {
  ControlExpressionContext context(control);
  if (op.code() == ifr::READ || op.code() == ifr::WRITE)
    return EvaluateScopedExpression(package, at, context);
  auto first = ifr::OpcodeAt(package, at + op.length());
  if (op.code() != ifr::DEFAULT || !op.opensScope() || !first || first->code() != ifr::VALUE)
    return HiiValue::Undefined();
  auto result = EvaluateExpression(package, at + op.length(), context);
  if (!result) return std::unexpected(result.error());
  return result->value;
}

void RunFormMapExpressions(const SETUP_CONTROL_RECORD& control) {
  auto package = FormsPackageHolding(control.ifrOpcode);
  if (!package) return;
  const size_t start = control.ifrOpcode - reinterpret_cast<uintptr_t>(package->bytes().data());
  auto question = ifr::OpcodeAt(*package, start);
  if (!question || !question->opensScope()) return;
  const size_t end = ScopeEnd(*package, start);
  for (size_t at = start + question->length(); at < end;) {
    auto op = ifr::OpcodeAt(*package, at);
    if (!op || op->code() == ifr::END) return;
    // Only a READ's value is kept; the others have done their work by storing.
    auto value = RunFormMapExpression(*package, at, *op, control);
    if (op->code() == ifr::READ && value && value->type != IFR_TYPE_UNDEFINED)
      WriteQuestionValue(control, *value);
    at = ScopeEnd(*package, at);
  }
}

}  // namespace

CONDITION_STATE GetControlConditionState(const SETUP_CONTROL_RECORD& control) {
  const uint32_t rule =
      (control.flags & SETUP_CONTROL_ACCESS_RULE_MASK) >> SETUP_CONTROL_ACCESS_RULE_SHIFT;
  if ((control.flags & SETUP_CONTROL_COMPUTED_VALUE) != 0) RunFormMapExpressions(control);
  if (control.conditionOpcode == 0) return AccessRuleState(rule);
  const CONDITION_STATE state = WalkConditions(control);
  if (rule != kAccessRuleNone) return AccessRuleState(rule);
  return state;
}

}  // namespace forms
