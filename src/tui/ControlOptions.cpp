#include "tui/ControlOptions.h"

#include "LumoStrings.h"
#include "engine/support/HiiString.h"
#include "forms/ifr/IfrOpcode.h"

namespace {
constexpr uint8_t kOpcodeCheckbox = 0x06;
}  // namespace

std::vector<forms::OneOfOption> GetControlOptions(const forms::SETUP_CONTROL_RECORD& control,
                                                  EFI_HII_HANDLE* handle) {
  const auto* op = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(control.ifrOpcode));
  if (op != nullptr && op[0] == kOpcodeCheckbox) {
    if (handle != nullptr) *handle = OwnHiiHandle();
    return {{strings::STR_OPTION_DISABLED, 0}, {strings::STR_OPTION_ENABLED, 1}};
  }
  if (handle != nullptr) *handle = control.hiiHandle;
  return forms::CollectOneOfOptions(control);
}
