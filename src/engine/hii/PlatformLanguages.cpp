#include "engine/hii/PlatformLanguages.h"

#include <string_view>

#include "engine/hii/SetHiiString.h"
#include "engine/support/HiiString.h"
#include "engine/support/Variables.h"
#include "platform/Pool.h"
#include "platform/uefi/Guids.h"

std::vector<PLATFORM_LANGUAGE_ENTRY> gPlatformLanguages;

namespace {

// String 1 of the engine's package is each language's own name.
constexpr EFI_STRING_ID kLanguageNameId = 1;

// The variable's text up to its first NUL, with a NUL of its own.
std::vector<char> ReadAsciiVariable(const char16_t* name) {
  UINTN size = 0;
  platform::PoolPtr<char> data(
      static_cast<char*>(ReadVariableAlloc(name, &EFI_GLOBAL_VARIABLE_GUID, nullptr, &size)));
  if (!data) return {};
  std::string_view text(data.get(), size);
  text = text.substr(0, text.find('\0'));
  std::vector<char> copy(text.begin(), text.end());
  copy.push_back('\0');
  return copy;
}

EFI_HII_HANDLE Resolve(EFI_HII_HANDLE package) {
  return package == OwnHiiHandle() ? EngineHiiHandle() : package;
}

void AddCode(std::string_view code) {
  if (code.empty()) return;
  PLATFORM_LANGUAGE_ENTRY entry;
  entry.asciiCode.assign(code.begin(), code.end());
  entry.asciiCode.push_back('\0');
  entry.code = std::u16string(code.begin(), code.end());
  gPlatformLanguages.push_back(std::move(entry));
}

}  // namespace

void BuildPlatformLanguageList() {
  gPlatformLanguages.clear();
  std::vector<char> codes = ReadAsciiVariable(u"PlatformLangCodes");
  if (codes.size() <= 1) codes = ReadAsciiVariable(u"PlatformLang");
  std::string_view rest = codes.size() <= 1 ? std::string_view("en-US")
                                            : std::string_view(codes.data(), codes.size() - 1);
  while (true) {
    const size_t end = rest.find(';');
    AddCode(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  for (PLATFORM_LANGUAGE_ENTRY& entry : gPlatformLanguages) {
    platform::PoolPtr<char16_t> name(
        HiiGetString(OwnHiiHandle(), kLanguageNameId, entry.code.c_str()));
    if (name) entry.name = name.get();
  }
  for (PLATFORM_LANGUAGE_ENTRY& entry : gPlatformLanguages)
    if (!entry.name.empty())
      entry.nameId = AddStringInAllLanguages(OwnHiiHandle(), entry.name.c_str());
}

uint16_t AddStringInAllLanguages(EFI_HII_HANDLE package, const char16_t* text) {
  return SetStringAllLanguagesText(package, 0, text);
}

uint16_t SetStringAllLanguagesText(EFI_HII_HANDLE package, uint16_t id, const char16_t* text) {
  if (gPlatformLanguages.empty()) BuildPlatformLanguageList();
  package = Resolve(package);
  if (package == nullptr || text == nullptr) return kNoStringId;
  // A platform language the package does not carry (PlatformLangCodes may list "en" beside
  // "en-US") refuses the text; the first language that takes it gives a new string its id.
  bool taken = false;
  for (const PLATFORM_LANGUAGE_ENTRY& language : gPlatformLanguages) {
    const uint16_t set = SetHiiString(package, id, language.code.c_str(), text);
    if (set == kNoStringId) continue;
    id = set;
    taken = true;
  }
  return taken ? id : kNoStringId;
}
