// What an expression reads and changes outside itself: question values, variable bytes, the form
// set's strings, rules, and the platform's user and pattern services. The engine's binding reads
// the variable cache through the control records; tests give their own.
#pragma once

#include <expected>
#include <optional>

#include "forms/expr/HiiValue.h"

namespace forms {

class ExpressionContext {
 public:
  virtual ~ExpressionContext() = default;

  // The value of a question of the expression's form set, in its own type and at its storage
  // width. NOT_FOUND when no such question is known.
  virtual std::expected<HiiValue, EFI_STATUS> QuestionValue(uint16_t questionId) = 0;
  // The question the expression belongs to (THIS).
  virtual std::expected<HiiValue, EFI_STATUS> ThisValue() = 0;
  // Bytes of the variable store `varStoreId` of the form set, read as `type` (GET) or written
  // (SET).
  virtual std::expected<HiiValue, EFI_STATUS> GetStoreValue(uint16_t varStoreId, uint16_t offset,
                                                            uint8_t type) = 0;
  virtual EFI_STATUS SetStoreValue(uint16_t varStoreId, uint16_t offset, const HiiValue& value) = 0;
  // A string of the form set's package; nothing when it does not exist.
  virtual std::optional<std::u16string> String(EFI_STRING_ID id) = 0;
  // The value of the rule with this id (RULE_REF).
  virtual std::expected<HiiValue, EFI_STATUS> RuleValue(uint8_t ruleId) = 0;
  // Whether the current user has the access the GUID names. Without a user manager every
  // access is granted.
  virtual bool HasAccess(const EFI_GUID& permission) = 0;
  // Whether `text` matches `pattern` in the syntax the GUID names; nothing when the platform
  // has no such regular-expression service.
  virtual std::optional<bool> MatchPattern(const std::u16string& text,
                                           const std::u16string& pattern,
                                           const EFI_GUID& syntax) = 0;
};

}  // namespace forms
