/*
 * Implements the MetaiMatch member of a Unicode Collation protocol and installs it in the current
 * fake firmware. MetaiMatch hands over to Match, which walks text and pattern together and leaves
 * '[...]' to MatchClass. Both sides are lowered before they are compared.
 */
#include "tests/firmware/FakeCollation.h"

#include "tests/firmware/FakeFirmware.h"

namespace fake {
namespace {

char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? c + (u'a' - u'A') : c; }

// Matches one '[...]' class at `pattern`; advances it past the class.
bool MatchClass(const char16_t*& pattern, char16_t c) {
  bool matched = false;
  ++pattern;
  while (*pattern != 0 && *pattern != u']') {
    char16_t low = Lower(*pattern);
    char16_t high = low;
    // Takes "a-f" as a range, while a '-' right before ']' or the end stands for itself. The
    // checks run left to right, so nothing past the terminator is read.
    if (pattern[1] == u'-' && pattern[2] != 0 && pattern[2] != u']') {
      high = Lower(pattern[2]);
      pattern += 2;
    }
    if (c >= low && c <= high) matched = true;
    ++pattern;
  }
  if (*pattern == u']') ++pattern;
  return matched;
}

bool Match(const char16_t* text, const char16_t* pattern) {
  while (*pattern != 0) {
    if (*pattern == u'*') {
      // Tries the rest of the pattern at each remaining position, the end of the text included, so
      // '*' also matches nothing. Both exits return, so control does not fall out of this loop.
      for (const char16_t* rest = text;; ++rest) {
        if (Match(rest, pattern + 1)) return true;
        if (*rest == 0) return false;
      }
    }
    if (*text == 0) return false;
    char16_t c = Lower(*text);
    if (*pattern == u'[') {
      if (!MatchClass(pattern, c)) return false;
    } else {
      if (*pattern != u'?' && Lower(*pattern) != c) return false;
      ++pattern;
    }
    ++text;
  }
  return *text == 0;
}

BOOLEAN EFIAPI MetaiMatch(EFI_UNICODE_COLLATION_PROTOCOL*, char16_t* text, char16_t* pattern) {
  return Match(text, pattern);
}

EFI_UNICODE_COLLATION_PROTOCOL MakeCollation() {
  EFI_UNICODE_COLLATION_PROTOCOL collation{};
  collation.MetaiMatch = MetaiMatch;
  return collation;
}
EFI_UNICODE_COLLATION_PROTOCOL gCollation = MakeCollation();

}  // namespace

EFI_UNICODE_COLLATION_PROTOCOL* InstallUnicodeCollation() {
  EFI_HANDLE handle = nullptr;
  FakeFirmware::Current().Install(&handle, EFI_UNICODE_COLLATION_PROTOCOL2_GUID, &gCollation);
  return &gCollation;
}

}  // namespace fake
