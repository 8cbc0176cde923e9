#include "screens/popups/PasswordCheck.h"

#include <algorithm>

namespace screens {

bool PasswordIsSet(std::span<const uint8_t> stored, bool encodedStore) {
  if (encodedStore)
    return std::any_of(stored.begin(), stored.end(), [](uint8_t byte) { return byte != 0; });
  return stored.size() >= 2 && (stored[0] != 0 || stored[1] != 0);
}

PASSWORD_DECISION DecidePassword(const PasswordEntries& entries, const PasswordRules& rules,
                                 bool currentMatches) {
  const auto fits = [&](const std::u16string& text) {
    return text.size() >= rules.minimum && text.size() <= rules.maximum;
  };
  const bool confirmed =
      fits(entries.fresh) && fits(entries.confirm) && entries.fresh == entries.confirm;
  if (!entries.current.empty()) {
    if (!currentMatches) return PASSWORD_INVALID_CURRENT;
    if (rules.clearAsked && entries.fresh.empty() && entries.confirm.empty()) return PASSWORD_CLEAR;
    return confirmed ? PASSWORD_ACCEPTED : PASSWORD_INVALID;
  }
  if (rules.currentRequired) return PASSWORD_INVALID;
  return confirmed ? PASSWORD_ACCEPTED : PASSWORD_INVALID;
}

}  // namespace screens
