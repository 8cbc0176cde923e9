// The setup and boot passwords: a user and an administrator password kept encoded in the
// password variable, the prompts that ask for them (three tries, then the machine stops), and
// the access level a correct entry gives.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/uefi/Base.h"

inline constexpr uint32_t PASSWORD_USER_INSTALLED = 0x1;
inline constexpr uint32_t PASSWORD_ADMIN_INSTALLED = 0x2;
inline constexpr size_t kPasswordCharacters = 20;
inline constexpr size_t kPasswordFieldBytes = kPasswordCharacters * sizeof(char16_t);
inline constexpr size_t kPasswordVariableSize = 81;

inline constexpr uint32_t ACCESS_UNDECIDED = 0;
inline constexpr uint32_t ACCESS_USER = 1;
inline constexpr uint32_t ACCESS_ADMINISTRATOR = 2;

// HOOK_BOOT_PASSWORD's default: 1 when a prompt was shown and passed, 0 when none was needed;
// never returns when every try failed.
uint64_t BootPasswordCheck();
// HOOK_SETUP_PASSWORD's default; never returns when every try failed.
void SetupPasswordCheck();
// The board's HOOK_BOOT_PASSWORD row: asks only when the platform's boot policy or
// CheckUserPSW wants it, and always when the platform has no policy record.
uint64_t CheckBootPasswordPolicy();

// The access level for the rest of the boot, written to SystemAccess (1 user, 0 administrator).
EFI_STATUS SetSystemAccess(uint32_t level);
uint32_t GetPasswordInstalledStatus();
// The password variable's bytes: the cached copy when there is one of the right size, else
// storage.
std::vector<uint8_t> ReadPasswordVariable();

// HOOK_ENCODE_PASSWORD's default, in place over `bytes` bytes: upper case, then character k
// (from 1) XOR the low 16 bits of k times the build's key.
void EncodePassword(void* buffer, uint64_t bytes);
// A pool copy of `bytes` bytes encoded through HOOK_ENCODE_PASSWORD (the caller frees it); an
// empty text is handed back itself; null when the copy cannot be made.
char16_t* EncodePasswordCopy(const char16_t* text, size_t bytes);

// The prompt's pieces, drawn by the POST screen override when one is installed.
void DrawPasswordBox(uint16_t titleId, uint64_t minimumWidth, uint64_t* column, uint64_t* row);
EFI_STATUS ReadPasswordText(char16_t* buffer, uint64_t maxCharacters, uint64_t column,
                            uint64_t row);
void ShowPasswordMessage(uint64_t width, uint16_t stringId, uint64_t column, uint64_t row,
                         bool wait);
// One prompt with `*tries` tries; the access level it gave (0 when every try failed).
uint32_t RunPasswordPrompt(uint8_t* tries);
