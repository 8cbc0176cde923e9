// Evaluates IFR expressions: the expression of a condition scope (SUPPRESS_IF, GRAYOUT_IF,
// DISABLE_IF, INCONSISTENT_IF, NO_SUBMIT_IF) or of a VALUE, and the READ, WRITE and default
// expressions of form-map questions. Both uses share this one evaluator.
#pragma once

#include "forms/expr/ExpressionContext.h"
#include "platform/ByteReader.h"

namespace forms {

struct ExpressionResult {
  HiiValue value;
  size_t length = 0;  // bytes from the starting opcode to just past the END that closed it
  size_t stop = 0;    // offset of the opcode that ended the expression (its END, or a statement)
};

// The operations from the opcode at `offset` up to an END or an opcode that is not one, as a
// rule's expression stands; the one value they leave.
std::expected<HiiValue, EFI_STATUS> EvaluateOperations(const platform::ByteReader& package,
                                                       size_t offset, ExpressionContext& context);

// The expression after the opcode at `offset` of `package` (whose opcodes have been checked).
// For a starting opcode that opens no expression the result is a value of type OTHER and length
// 0. Fails with the status of the first operation that fails; INVALID_PARAMETER when the
// expression leaves more than one value, ACCESS_DENIED when it leaves none.
std::expected<ExpressionResult, EFI_STATUS> EvaluateExpression(const platform::ByteReader& package,
                                                               size_t offset,
                                                               ExpressionContext& context);

// The expression that starts with the opcode at `offset` itself and ends where its scope (or,
// without one, the opcode) ends, as a question's READ, WRITE or default expression is given.
std::expected<HiiValue, EFI_STATUS> EvaluateScopedExpression(const platform::ByteReader& package,
                                                             size_t offset,
                                                             ExpressionContext& context);

// Whether a condition's value makes it hold: a BOOLEAN TRUE. An Undefined value, or any other,
// does not.
inline bool ConditionHolds(const HiiValue& value) { return value.isBoolean() && value.number != 0; }

// Compares two values as the comparison operators do: numbers and BOOLEANs as unsigned 64-bit
// values, strings by their UTF-16 code units. INVALID_PARAMETER for other types or a string
// against a non-string.
std::expected<int, EFI_STATUS> CompareValues(const HiiValue& left, const HiiValue& right);

}  // namespace forms
