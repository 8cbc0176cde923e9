// The expressions of a control: questions are read from the variable cache through the control
// records of the control's form set, strings from its HII package.
#pragma once

#include "forms/expr/ExpressionContext.h"
#include "forms/records/SetupControlRecord.h"
#include "platform/ByteReader.h"

namespace forms {

// The engine's copy of the forms package that holds `address`, from the handle records.
std::optional<platform::ByteReader> FormsPackageHolding(uint64_t address);
// Copies of a package's opcodes that the engine rewrote (a template control's own options), read
// like the package they came from while registered.
void RegisterOpcodeCopy(const uint8_t* start, size_t size);
void ForgetOpcodeCopies();
std::optional<platform::ByteReader> OpcodeCopyHolding(uint64_t address);

class ControlExpressionContext : public ExpressionContext {
 public:
  // `check` is set while an INCONSISTENT_IF or NO_SUBMIT_IF of the control is evaluated.
  ControlExpressionContext(const SETUP_CONTROL_RECORD& control, int ruleDepth = 0)
      : control_(control), ruleDepth_(ruleDepth) {}

  std::expected<HiiValue, EFI_STATUS> QuestionValue(uint16_t questionId) override;
  std::expected<HiiValue, EFI_STATUS> ThisValue() override;
  std::expected<HiiValue, EFI_STATUS> GetStoreValue(uint16_t varStoreId, uint16_t offset,
                                                    uint8_t type) override;
  EFI_STATUS SetStoreValue(uint16_t varStoreId, uint16_t offset, const HiiValue& value) override;
  std::optional<std::u16string> String(EFI_STRING_ID id) override;
  std::expected<HiiValue, EFI_STATUS> RuleValue(uint8_t ruleId) override;
  bool HasAccess(const EFI_GUID& permission) override;
  std::optional<bool> MatchPattern(const std::u16string& text, const std::u16string& pattern,
                                   const EFI_GUID& syntax) override;

 private:
  const SETUP_CONTROL_RECORD& control_;
  int ruleDepth_;
};

// The value a question control holds in the variable cache, in the question's own type and at
// its storage width.
std::expected<HiiValue, EFI_STATUS> ReadQuestionValue(const SETUP_CONTROL_RECORD& question);
// Stores a number as the question's value, at its storage width (at most 8 bytes). A value equal
// to the cached one is left as it is, so that computing it again does not count as a change.
// UNSUPPORTED for a value that is not a number.
EFI_STATUS WriteQuestionValue(const SETUP_CONTROL_RECORD& question, const HiiValue& value);

}  // namespace forms
