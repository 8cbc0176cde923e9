// The rules of a password change, apart from any screen: when the current password must be
// given, and what the three entries decide.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace screens {

enum PASSWORD_DECISION : uint8_t {
  PASSWORD_UNDECIDED = 0,
  PASSWORD_ACCEPTED = 1,         // the new password is to be stored
  PASSWORD_CLEAR = 2,            // the right current password and both new entries empty
  PASSWORD_INVALID = 3,          // too short, too long, not confirmed, or the current one missing
  PASSWORD_INVALID_CURRENT = 4,  // the current password does not match
};

struct PasswordEntries {
  std::u16string current;
  std::u16string fresh;
  std::u16string confirm;
};

struct PasswordRules {
  bool currentRequired = false;
  uint16_t minimum = 0;  // characters
  uint16_t maximum = 0;
  // Both new entries empty after the right current password ask to clear it; a drive's
  // password is instead removed like any other change.
  bool clearAsked = true;
};

// Whether a stored value means that a password is set. The setup password store keeps encoded
// characters, any of which may be 0: there a password is set when any byte is non-zero. Other
// questions keep plain text, set when the first character is.
bool PasswordIsSet(std::span<const uint8_t> stored, bool encodedStore);

// The decision for the entries; `currentMatches` tells whether the typed current password is
// the stored one (asked only when one was typed).
PASSWORD_DECISION DecidePassword(const PasswordEntries& entries, const PasswordRules& rules,
                                 bool currentMatches);

}  // namespace screens
