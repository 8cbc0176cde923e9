// Fuzz targets of the form engine, one program each (chosen by FORMS_FUZZ_TARGET): whatever the
// bytes of a forms package, the parser either refuses it or records only opcodes inside it; and
// whatever an expression holds, the evaluator stays inside it and ends.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "forms/expr/ExpressionEvaluator.h"
#include "forms/ifr/IfrOpcode.h"
#include "forms/parse/FormSetParser.h"
#include "forms/records/FormTables.h"
#include "tests/firmware/FakeFirmware.h"

namespace {

[[maybe_unused]] void ParsePackage(const std::vector<uint8_t>& bytes) {
  fake::FakeFirmware firmware;
  forms::FormTableBuilder builder;
  uint32_t index = 0;
  // A variable and a page go in before the parse, so the tables are not empty when it starts. The
  // page is also the baseline for the check below: after EFI_VOLUME_CORRUPTED the published table
  // must hold this one page and none from the package.
  builder.AppendVariable({}, index);
  builder.AppendPage({}, {}, index);
  forms::FormSetParseContext context(builder);
  static char handle;
  EFI_STATUS status = forms::ParseFormSet(context, &handle, bytes);
  forms::FormTableSet tables;
  if (EFI_ERROR(builder.Publish(tables))) return;
  if (status == EFI_VOLUME_CORRUPTED && tables.pages.table.count() != 1) __builtin_trap();
  const auto first = reinterpret_cast<uintptr_t>(bytes.data());
  const auto last = first + bytes.size();
  for (uint32_t offset = 64;
       offset + sizeof(forms::SETUP_CONTROL_RECORD) <= tables.controls.size();) {
    const forms::SETUP_CONTROL_RECORD* control = forms::ControlAt(tables.controls, offset);
    if (control == nullptr) __builtin_trap();
    // Zero is let through as no opcode. Any other address needs two bytes inside the package: with
    // 100 bytes, first + 98 passes and first + 99 traps.
    for (uint64_t address : {control->ifrOpcode, control->conditionOpcode})
      if (address != 0 && (address < first || address + 2 > last)) __builtin_trap();
    // Records vary in size with the value width and the number of defaults, so the step is worked
    // out from the record just checked.
    offset += static_cast<uint32_t>(
        forms::PaddedControlRecordSize(control->recordValueWidth, control->defaultCount));
  }
}

class FuzzContext : public forms::ExpressionContext {
 public:
  std::expected<forms::HiiValue, EFI_STATUS> QuestionValue(uint16_t id) override {
    // The id alone settles the answer, so an input replays identically and can reach text, number
    // and failure: id 3 gives text, 256 gives the number 0 after the mask, 5 gives EFI_NOT_FOUND.
    if (id % 3 == 0) return forms::HiiValue::String(u"text");
    if (id % 3 == 1) return forms::HiiValue::Number(forms::IFR_TYPE_UINT8, id & 0xFF);
    return std::unexpected(EFI_NOT_FOUND);
  }
  std::expected<forms::HiiValue, EFI_STATUS> ThisValue() override { return QuestionValue(1); }
  std::expected<forms::HiiValue, EFI_STATUS> GetStoreValue(uint16_t, uint16_t offset,
                                                           uint8_t type) override {
    return forms::HiiValue::Number(type, offset);
  }
  EFI_STATUS SetStoreValue(uint16_t, uint16_t, const forms::HiiValue&) override {
    return EFI_SUCCESS;
  }
  std::optional<std::u16string> String(EFI_STRING_ID id) override {
    if (id == 0) return std::nullopt;
    // Lengths run from 0 to 6: id 7 gives an empty string, which is a different answer from the
    // missing string of id 0.
    return std::u16string(id % 7, u'a');
  }
  std::expected<forms::HiiValue, EFI_STATUS> RuleValue(uint8_t) override {
    return forms::HiiValue::Boolean(true);
  }
  bool HasAccess(const EFI_GUID&) override { return true; }
  std::optional<bool> MatchPattern(const std::u16string&, const std::u16string&,
                                   const EFI_GUID&) override {
    return std::nullopt;
  }
};

[[maybe_unused]] void EvaluateBytes(const std::vector<uint8_t>& bytes) {
  // Only whole opcodes: the parser admits no other package.
  platform::ByteReader reader(bytes);
  size_t at = 0;
  while (at < bytes.size()) {
    auto op = forms::ifr::OpcodeAt(reader, at);
    // An opcode that cannot be read, even the last one, drops the whole input before evaluation.
    // An empty input skips the loop and is still evaluated.
    if (!op) return;
    at += op->length();
  }
  FuzzContext context;
  auto result = forms::EvaluateExpression(reader, 0, context);
  if (result && result->length > bytes.size()) __builtin_trap();
}

}  // namespace

// An undefined FORMS_FUZZ_TARGET counts as 0 in the #if and selects the evaluator.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);  // exact size, so reads past it are caught
#if FORMS_FUZZ_TARGET == 1
  ParsePackage(bytes);
#else
  EvaluateBytes(bytes);
#endif
  return 0;
}
