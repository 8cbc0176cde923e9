// The form engine's table limits and the message that reports reaching one. Reaching a limit
// does not stop the parse: the record stays in its table.
#pragma once

#include "platform/uefi/Base.h"

namespace forms {

// Every append that leaves the variable list with this many entries or more reports it.
inline constexpr uint32_t kVariableLimit = 300;
// A page that ends up with this many controls or more reports it.
inline constexpr uint32_t kPageControlLimit = 0xFFFE;

inline constexpr const char16_t* kTableLimitTitle = u" Unrecoverable Error";
inline constexpr const char16_t* kVariableLimitText = u"Reached Dov Maximum supported variables";
inline constexpr const char16_t* kControlLimitText = u"Reached Dov Maximum supported Controls";
inline constexpr uint32_t kTableLimitSeconds = 20;  // the box closes by itself after this

// Shows the text under kTableLimitTitle. The POST dialogs' information box takes this over; until
// then it writes the text to the console output, which is what the box itself does when it cannot
// be shown.
void ShowTableLimitMessage(const char16_t* text);

}  // namespace forms
