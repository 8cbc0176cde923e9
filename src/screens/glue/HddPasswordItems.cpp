#include "tui/controls/HddPasswordItem.h"

#include "engine/security/HddSecurity.h"
#include "forms/cache/VariableCache.h"
#include "forms/ifr/OpcodeFields.h"
#include "platform/Pool.h"

namespace tui {

namespace {

// The page variable: security enabled, and a user password installed.
constexpr UINTN kEnabledOffset = 4;
constexpr UINTN kUserPasswordOffset = 12;
// The master password's question sits at this offset and stores 16 bytes.
constexpr uint16_t kMasterPasswordOffset = 16;
constexpr uint16_t kMasterPasswordWidth = 16;

uint16_t WordAt(const uint8_t* data, UINTN size, UINTN offset) {
  if (offset + 2 > size) return 0;
  return static_cast<uint16_t>(data[offset] | data[offset + 1] << 8);
}

}  // namespace

EFI_STATUS CheckHddPasswordItem(const forms::SETUP_CONTROL_RECORD& control, const char16_t* text,
                                bool unlock) {
  if (control.variableIndex != forms::kHddSecurityVariable) return EFI_UNSUPPORTED;
  UINTN size = 0;
  platform::PoolPtr<uint8_t> page(forms::GetCachedVariable(forms::kHddSecurityVariable, &size));
  if (!page) return EFI_NOT_FOUND;
  if (WordAt(page.get(), size, kEnabledOffset) == 0) return EFI_UNSUPPORTED;
  const bool master = forms::ifr::GetVariableOffset(control) == kMasterPasswordOffset;
  if (!master && WordAt(page.get(), size, kUserPasswordOffset) == 0) return EFI_UNSUPPORTED;
  if (!unlock) return EFI_SUCCESS;
  HDD_SECURITY_DEVICE* drive = GetHddSecurityDevice(CurrentHddDrive());
  if (drive == nullptr) return EFI_UNSUPPORTED;
  return EFI_ERROR(UnlockHddWithPassword(text, *drive, master ? 0 : 1)) ? EFI_UNSUPPORTED
                                                                        : EFI_SUCCESS;
}

EFI_STATUS SetHddPasswordItem(const forms::SETUP_CONTROL_RECORD& control, const char16_t* text) {
  if (control.variableIndex != forms::kHddSecurityVariable) return EFI_UNSUPPORTED;
  const auto* op = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(control.ifrOpcode));
  const bool master = forms::ifr::GetQuestionWidth(op) == kMasterPasswordWidth;
  SetHddPassword(CurrentHddDrive(), text, master ? 0 : 1);
  return EFI_SUCCESS;
}

}  // namespace tui
