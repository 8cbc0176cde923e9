#include "engine/hii/VersionStrings.h"

#include <string>

#include "BuildSettings.h"
#include "LumoStrings.h"
#include "engine/hii/SetHiiString.h"
#include "engine/support/HiiString.h"
#include "engine/text/TextStrings.h"
#include "platform/Pool.h"

namespace {

using platform::PoolPtr;

// Room the printed numbers may take beyond the directives they replace.
constexpr size_t kRoomForNumbers = 10;

// Replaces a string in one language by its text printed with the numbers; false when the
// string is missing in that language.
template <typename... Numbers>
bool FormatInLanguage(EFI_HII_HANDLE package, EFI_STRING_ID id, const char16_t* language,
                      Numbers... numbers) {
  PoolPtr<char16_t> format(HiiGetString(OwnHiiHandle(), id, language));
  if (format == nullptr) return false;
  const size_t size = std::char_traits<char16_t>::length(format.get()) + kRoomForNumbers;
  PoolPtr<char16_t> text = platform::MakePoolArray<char16_t>(size);
  if (text == nullptr) return true;
  FormatString(text.get(), size, format.get(), numbers...);
  SetHiiString(package, id, language, text.get());
  return true;
}

}  // namespace

uint32_t YearAsHexDigits(uint32_t year) {
  uint32_t digits = 0;
  for (uint32_t shift = 0; year != 0 && shift < 32; shift += 4, year /= 10)
    digits |= (year % 10) << shift;
  return digits;
}

void FormatVersionStrings() {
  const EFI_HII_HANDLE package = EngineHiiHandle();
  if (package == nullptr) return;
  PoolPtr<char> languages(ReadHiiLanguages(package));
  if (languages == nullptr) return;
  const uint32_t year = YearAsHexDigits(build::kBoardBuildYear);
  for (char* code = languages.get(); *code != '\0';) {
    char* end = code;
    while (*end != '\0' && *end != ';') ++end;
    const bool last = *end == '\0';
    *end = '\0';
    PoolPtr<char16_t> language(DuplicateAsciiAsUnicode(code));
    if (language == nullptr) return;
    if (!FormatInLanguage(package, strings::STR_VERSION_LINE, language.get(),
                          uint64_t{build::kBoardVersionMajor}, uint64_t{build::kBoardVersionMinor},
                          uint64_t{build::kBoardBuildNumber}, uint64_t{year})) {
      return;
    }
    if (!FormatInLanguage(package, strings::STR_SETUP_TITLE, language.get(), uint64_t{year}))
      return;
    if (last) break;
    code = end + 1;
  }
}
