#include "forms/conditions/OneOfOptions.h"

#include "LumoStrings.h"
#include "engine/support/HiiString.h"

#include "forms/conditions/ControlExpressionContext.h"
#include "forms/expr/HiiValue.h"
#include "forms/ifr/IfrOpcode.h"

namespace forms {
namespace {

constexpr size_t kOptionTextOffset = 2;
constexpr size_t kOptionTypeOffset = 5;
constexpr size_t kOptionValueOffset = 6;

OptionValueType TypeOf(uint8_t type) {
  switch (type) {
    case IFR_TYPE_UINT16:
      return {IFR_TYPE_UINT16, 2};
    case IFR_TYPE_UINT32:
      return {IFR_TYPE_UINT32, 4};
    case IFR_TYPE_UINT64:
      return {IFR_TYPE_UINT64, 8};
    default:
      return {IFR_TYPE_UINT8, 1};
  }
}

uint64_t OptionValue(const ifr::IfrOp& option) {
  switch (TypeOf(option.Get<uint8_t>(kOptionTypeOffset)).size) {
    case 2:
      return option.Get<uint16_t>(kOptionValueOffset);
    case 4:
      return option.Get<uint32_t>(kOptionValueOffset);
    case 8:
      return option.Get<uint64_t>(kOptionValueOffset);
    default:
      return option.Get<uint8_t>(kOptionValueOffset);
  }
}

// Calls `visit` with every option of the control's scope that is shown now, until it says stop.
template <typename Visit>
void ForEachShownOption(const SETUP_CONTROL_RECORD& control, Visit visit) {
  // A template control's rewritten options live in the engine's own copy of its opcodes.
  auto package = FormsPackageHolding(control.ifrOpcode);
  if (!package) package = OpcodeCopyHolding(control.ifrOpcode);
  if (!package) return;
  const auto base = reinterpret_cast<uintptr_t>(package->bytes().data());
  size_t at = control.ifrOpcode - base;
  auto question = ifr::OpcodeAt(*package, at);
  if (!question || !question->opensScope()) return;
  at += question->length();
  size_t depth = 1;
  std::vector<size_t> suppress;  // depths at which a SUPPRESS_IF is open, with its offset
  std::vector<size_t> suppressAt;
  while (depth != 0) {
    auto op = ifr::OpcodeAt(*package, at);
    if (!op) return;
    if (op->code() == ifr::ONE_OF_OPTION &&
        (suppressAt.empty() ||
         IsSuppressedAt(control, base + suppressAt.front(), base + at) != CONDITION_SUPPRESS) &&
        !visit(*op))
      return;
    if (op->code() == ifr::END) {
      if (!suppress.empty() && suppress.back() == depth) {
        suppress.pop_back();
        suppressAt.pop_back();
      }
      --depth;
    } else if (op->opensScope()) {
      ++depth;
      if (op->code() == ifr::SUPPRESS_IF) {
        suppress.push_back(depth);
        suppressAt.push_back(at);
      }
    }
    at += op->length();
  }
}

}  // namespace

CONDITION_STATE IsSuppressedAt(const SETUP_CONTROL_RECORD& control, uint64_t condition,
                               uint64_t position) {
  SETUP_CONTROL_RECORD probe = control;
  probe.conditionOpcode = condition;
  probe.ifrOpcode = position;
  probe.flags &= ~SETUP_CONTROL_ACCESS_RULE_MASK;
  return GetControlConditionState(probe);
}

std::vector<OneOfOption> CollectOneOfOptions(const SETUP_CONTROL_RECORD& control) {
  std::vector<OneOfOption> options;
  ForEachShownOption(control, [&](const ifr::IfrOp& option) {
    options.push_back({option.Get<uint16_t>(kOptionTextOffset), OptionValue(option)});
    return true;
  });
  return options;
}

std::vector<OneOfOption> GetControlOptions(const SETUP_CONTROL_RECORD& control,
                                           EFI_HII_HANDLE* handle, bool* interactive,
                                           uint16_t* questionId) {
  const uint8_t* op = ifr::QuestionOpcode(control);
  if (op != nullptr && (op[ifr::kQuestionFlagsOffset] & ifr::kQuestionCallback) != 0) {
    if (interactive != nullptr) *interactive = true;
    if (questionId != nullptr)
      *questionId =
          static_cast<uint16_t>(op[ifr::kQuestionIdOffset] | op[ifr::kQuestionIdOffset + 1] << 8);
  }
  if (op != nullptr && op[0] == ifr::CHECKBOX) {
    if (handle != nullptr) *handle = OwnHiiHandle();
    return {{strings::STR_OPTION_DISABLED, 0}, {strings::STR_OPTION_ENABLED, 1}};
  }
  if (handle != nullptr) *handle = control.hiiHandle;
  return CollectOneOfOptions(control);
}

std::optional<OptionValueType> GetOptionValueType(const SETUP_CONTROL_RECORD& control) {
  std::optional<OptionValueType> type;
  ForEachShownOption(control, [&](const ifr::IfrOp& option) {
    type = TypeOf(option.Get<uint8_t>(kOptionTypeOffset));
    return false;
  });
  return type;
}

}  // namespace forms
