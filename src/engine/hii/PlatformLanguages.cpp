#include "engine/hii/PlatformLanguages.h"

#include <string_view>

#include "engine/hii/SetHiiString.h"
#include "engine/post/BoardSetupVariables.h"
#include "engine/support/HiiString.h"
#include "engine/support/Variables.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/uefi/Guids.h"

std::vector<PLATFORM_LANGUAGE_ENTRY> gPlatformLanguages;

namespace {

// String 1 of the engine's package is each language's own name.
constexpr EFI_STRING_ID kLanguageNameId = 1;

// The variable's text up to its first NUL, with a NUL of its own.
std::vector<char> ReadAsciiVariable(const char16_t* name,
                                    const EFI_GUID& vendor = EFI_GLOBAL_VARIABLE_GUID) {
  UINTN size = 0;
  platform::PoolPtr<char> data(
      static_cast<char*>(ReadVariableAlloc(name, &vendor, nullptr, &size)));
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

// Our copy of the language chosen in setup.
constexpr const char16_t* kChosenLanguageName = u"LumoLanguage";
constexpr uint32_t kStoredAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

bool Listed(std::string_view code) {
  for (const PLATFORM_LANGUAGE_ENTRY& entry : gPlatformLanguages)
    if (std::string_view(entry.asciiCode.data()) == code) return true;
  return false;
}

// Calls `take` with each code of a ';'-separated list, in order.
template <typename Take>
void ForEachCode(std::string_view list, Take take) {
  while (true) {
    const size_t end = list.find(';');
    take(list.substr(0, end));
    if (end == std::string_view::npos) break;
    list.remove_prefix(end + 1);
  }
}

bool ListedIn(std::string_view list, std::string_view code) {
  bool found = false;
  ForEachCode(list, [&](std::string_view listed) { found = found || listed == code; });
  return found;
}

}  // namespace

void BuildPlatformLanguageList() {
  gPlatformLanguages.clear();
  std::vector<char> codes = ReadAsciiVariable(u"PlatformLangCodes");
  if (codes.size() <= 1) codes = ReadAsciiVariable(u"PlatformLang");
  std::string_view rest = codes.size() <= 1 ? std::string_view("en-US")
                                            : std::string_view(codes.data(), codes.size() - 1);
  ForEachCode(rest, AddCode);
  // The platform may list fewer languages than setup is translated into, and its list cannot
  // always be rewritten: our own package's languages follow the platform's, so that every
  // translation can be chosen while the platform's languages keep their places.
  platform::PoolPtr<char> own(ReadHiiLanguages(OwnHiiHandle()));
  if (own)
    ForEachCode(std::string_view(own.get()), [](std::string_view code) {
      if (!Listed(code)) AddCode(code);
    });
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

void KeepChosenLanguage(const void* code, size_t size) {
  if (code == nullptr || size == 0) return;
  platform::RuntimeServices().SetVariable(kChosenLanguageName, &SETUP_VARIABLE_GUID,
                                          kStoredAttributes, size, const_cast<void*>(code));
}

// Only a language of our own package that the platform cannot list: the platform puts any such
// PlatformLang back to one of its own as it starts, so a differing PlatformLang is its doing, and
// every pick in setup updates our copy as well.
void RestoreChosenLanguage() {
  const std::vector<char> chosen = ReadAsciiVariable(kChosenLanguageName, SETUP_VARIABLE_GUID);
  if (chosen.size() <= 1) return;
  const std::string_view code(chosen.data(), chosen.size() - 1);
  const std::vector<char> codes = ReadAsciiVariable(u"PlatformLangCodes");
  const std::string_view platformList =
      codes.size() <= 1 ? std::string_view() : std::string_view(codes.data(), codes.size() - 1);
  if (ListedIn(platformList, code)) return;
  platform::PoolPtr<char> own(ReadHiiLanguages(OwnHiiHandle()));
  if (!own || !ListedIn(std::string_view(own.get()), code)) return;
  const std::vector<char> current = ReadAsciiVariable(u"PlatformLang");
  const std::string_view now = current.size() <= 1
                                   ? std::string_view()
                                   : std::string_view(current.data(), current.size() - 1);
  if (now == code) return;
  platform::RuntimeServices().SetVariable(u"PlatformLang", &EFI_GLOBAL_VARIABLE_GUID,
                                          kStoredAttributes, chosen.size(),
                                          const_cast<char*>(chosen.data()));
  gPlatformLanguages.clear();
}
