// The platform's Unicode Collation, for case-insensitive matching of variable names.
#pragma once

#include "platform/uefi/UnicodeCollation.h"

// The Unicode Collation 2 interface, else the EFI 1.1 one; that lookup's status when neither.
EFI_STATUS LocateUnicodeCollation(EFI_UNICODE_COLLATION_PROTOCOL** collation);

bool MatchesPattern(EFI_UNICODE_COLLATION_PROTOCOL* collation, char16_t* text,
                    const char16_t* pattern);
