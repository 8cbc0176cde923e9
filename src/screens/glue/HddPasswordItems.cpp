#include "screens/glue/HddPasswordItems.h"

#include "engine/security/HddSecurity.h"
#include "forms/cache/VariableCache.h"
#include "forms/ifr/OpcodeFields.h"
#include "platform/Pool.h"

namespace screens {

namespace {

// The page variable: security enabled, and a user password installed.
constexpr UINTN kEnabledOffset = 4;
constexpr UINTN kUserPasswordOffset = 12;
// The page's first password field, at this offset, is the user password; the other one is the
// master password.
constexpr uint16_t kUserPasswordFieldOffset = 16;
// SetHddPassword's and UnlockHddWithPassword's choice of the drive's two passwords.
constexpr uint8_t kMasterPassword = 0;
constexpr uint8_t kUserPassword = 1;

uint16_t WordAt(const uint8_t* data, UINTN size, UINTN offset) {
  if (offset + 2 > size) return 0;
  return static_cast<uint16_t>(data[offset] | data[offset + 1] << 8);
}

bool IsMasterPassword(const forms::SETUP_CONTROL_RECORD& control) {
  return forms::ifr::GetVariableOffset(control) != kUserPasswordFieldOffset;
}

}  // namespace

EFI_STATUS CheckHddPasswordItem(const forms::SETUP_CONTROL_RECORD& control, const char16_t* text,
                                bool unlock) {
  UINTN size = 0;
  platform::PoolPtr<uint8_t> page(forms::GetCachedVariable(forms::kHddSecurityVariable, &size));
  if (!page) return EFI_NOT_FOUND;
  if (control.variableIndex != forms::kHddSecurityVariable) return EFI_INVALID_PARAMETER;
  if (WordAt(page.get(), size, kEnabledOffset) == 0) return EFI_INVALID_PARAMETER;
  const bool master = IsMasterPassword(control);
  if (!master && WordAt(page.get(), size, kUserPasswordOffset) == 0) return EFI_INVALID_PARAMETER;
  if (!unlock) return EFI_SUCCESS;
  HDD_SECURITY_DEVICE* drive = GetHddSecurityDevice(CurrentHddDrive());
  if (drive == nullptr || text == nullptr) return EFI_INVALID_PARAMETER;
  return EFI_ERROR(UnlockHddWithPassword(text, *drive, master ? kMasterPassword : kUserPassword))
             ? EFI_INVALID_PARAMETER
             : EFI_SUCCESS;
}

EFI_STATUS SetHddPasswordItem(const forms::SETUP_CONTROL_RECORD& control, const char16_t* text) {
  if (control.variableIndex != forms::kHddSecurityVariable) return EFI_INVALID_PARAMETER;
  const uint8_t done = SetHddPassword(CurrentHddDrive(), text != nullptr ? text : u"",
                                      IsMasterPassword(control) ? kMasterPassword : kUserPassword);
  return done != 0 ? EFI_SUCCESS : EFI_DEVICE_ERROR;
}

}  // namespace screens
