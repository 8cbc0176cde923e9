#include "forms/cache/ControlValueSize.h"

#include <cstring>

#include "forms/cache/VariableCache.h"
#include "forms/ifr/OpcodeFields.h"
#include "platform/ByteReader.h"

namespace forms {
namespace {

constexpr uint8_t kIfrEndOp = 0x29;
constexpr uint8_t kIfrGuidOp = 0x5F;
constexpr uint8_t kIfrOrderedListOp = 0x23;
constexpr uint8_t kScopeBit = 0x80;
constexpr uint8_t kLengthMask = 0x7F;
constexpr size_t kOrderedListMaxContainers = 13;
constexpr size_t kGuidOpGuid = 2;

// A CHECKBOX so marked is drawn as a check mark rather than a selector.
constexpr EFI_GUID kCheckboxMarkedGuid = {
    0x7FDE1BF0, 0xD936, 0x4E50, {0xAE, 0xF6, 0x56, 0xA1, 0x6D, 0x46, 0x1C, 0xB6}};

const uint8_t* Opcode(const SETUP_CONTROL_RECORD& control) {
  return reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(control.ifrOpcode));
}

}  // namespace

uint16_t GetControlValueSize(const SETUP_CONTROL_RECORD& control) {
  const uint8_t* op = Opcode(control);
  switch (ControlKind(control)) {
    case SETUP_CONTROL_KIND::TEXT:
      return 2;
    case SETUP_CONTROL_KIND::DATE:
      return 4;
    case SETUP_CONTROL_KIND::TIME:
      return 3;
    case SETUP_CONTROL_KIND::OPTION_SELECTOR:
    case SETUP_CONTROL_KIND::ENGINE_OPTION_SELECTOR:
    case SETUP_CONTROL_KIND::NUMERIC:
    case SETUP_CONTROL_KIND::PASSWORD:
    case SETUP_CONTROL_KIND::STRING:
      return ifr::GetQuestionWidth(op);
    case SETUP_CONTROL_KIND::ORDERED_LIST:
      return op != nullptr && op[0] == kIfrOrderedListOp ? op[kOrderedListMaxContainers] : 0;
    default:
      return 0;
  }
}

bool GetPasswordControlState(const SETUP_CONTROL_RECORD& control) {
  return control.variableIndex == kPasswordVariable ||
         control.variableIndex == kHddSecurityVariable;
}

SETUP_CONTROL_KIND GetCheckboxControlKind(std::span<const uint8_t> package) {
  platform::ByteReader bytes(package);
  auto op = bytes.Read<uint8_t>(0);
  auto length = bytes.Read<uint8_t>(1);
  if (!op || !length || *op == kIfrEndOp || (*length & kScopeBit) == 0)
    return SETUP_CONTROL_KIND::ENGINE_OPTION_SELECTOR;
  size_t at = *length & kLengthMask;
  for (uint32_t depth = 1; depth > 0;) {
    auto inner = bytes.Read<uint8_t>(at);
    auto innerLength = bytes.Read<uint8_t>(at + 1);
    if (!inner || !innerLength || (*innerLength & kLengthMask) < 2) break;
    if (*inner == kIfrEndOp) {
      --depth;
    } else {
      auto guid = bytes.Read<EFI_GUID>(at + kGuidOpGuid);
      if (*inner == kIfrGuidOp && guid && *guid == kCheckboxMarkedGuid)
        return SETUP_CONTROL_KIND::CHECKBOX_MARKED;
      if ((*innerLength & kScopeBit) != 0) ++depth;
    }
    at += *innerLength & kLengthMask;
  }
  return SETUP_CONTROL_KIND::ENGINE_OPTION_SELECTOR;
}

}  // namespace forms
