#include "engine/support/HiiString.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "BuildSettings.h"
#include "engine/support/HiiServices.h"
#include "engine/support/Language.h"
#include "engine/support/Memory.h"
#include "engine/support/Variables.h"
#include "engine/support/WideString.h"
#include "platform/PerBinding.h"
#include "platform/Pool.h"
#include "platform/uefi/Guids.h"

namespace {

platform::PerBinding<EFI_HII_HANDLE> gEngineHiiHandle;

constexpr const char* kEnglish = "en-US";

// The build's default language as the ASCII code that GetString takes.
constexpr auto kDefaultLanguage = [] {
  std::array<char, build::kLanguageDefaultCode.size() + 1> code{};
  for (size_t i = 0; i < build::kLanguageDefaultCode.size(); ++i)
    code[i] = static_cast<char>(build::kLanguageDefaultCode[i]);
  return code;
}();

EFI_HII_HANDLE Resolve(EFI_HII_HANDLE handle) {
  return handle == OwnHiiHandle() ? gEngineHiiHandle.Get() : handle;
}

// GetString in the best of the package's languages for the preferred ones; on
// INVALID_LANGUAGE every language of the package in turn.
EFI_STATUS ReadInBestLanguage(EFI_HII_STRING_PROTOCOL* hii, EFI_HII_HANDLE handle, EFI_STRING_ID id,
                              UINTN* size, char16_t* buffer, char* languages,
                              std::initializer_list<const char*> preferred) {
  platform::PoolPtr<char> best(SelectBestLanguage(languages, preferred));
  if (!best) return EFI_NOT_FOUND;
  EFI_STATUS status = hii->GetString(hii, best.get(), handle, id, buffer, size, nullptr);
  if (status == EFI_INVALID_LANGUAGE)
    status = ReadHiiStringAnyLanguage(languages, hii, handle, id, size, buffer);
  return status;
}

// The package's list of languages closes every preferred list: as a tag, a ';'-list matches
// its own first entry, so the package's first language is the last resort.
enum class FirstChoice { kPlatformLanguage, kGivenLanguage };

EFI_STATUS ReadChoosing(FirstChoice first, EFI_HII_HANDLE handle, EFI_STRING_ID id,
                        const char* language, UINTN* size, char16_t* buffer) {
  EFI_HII_STRING_PROTOCOL* hii = LocatedHiiString();
  if (hii == nullptr) return EFI_NOT_FOUND;
  handle = Resolve(handle);
  const char* platformLanguage = GetPlatformLanguage(first == FirstChoice::kPlatformLanguage);
  platform::PoolPtr<char> languages(ReadHiiLanguages(handle));
  if (!languages) return EFI_NOT_FOUND;
  char* list = languages.get();
  if (first == FirstChoice::kPlatformLanguage)
    return ReadInBestLanguage(hii, handle, id, size, buffer, list,
                              {platformLanguage, kEnglish, list});
  return ReadInBestLanguage(hii, handle, id, size, buffer, list,
                            {language, platformLanguage, kEnglish, list});
}

}  // namespace

void SetEngineHiiHandle(EFI_HII_HANDLE handle) { gEngineHiiHandle.Get() = handle; }
EFI_HII_HANDLE EngineHiiHandle() { return gEngineHiiHandle.Get(); }

char* ReadHiiLanguages(EFI_HII_HANDLE handle) {
  EFI_HII_STRING_PROTOCOL* hii = LocatedHiiString();
  handle = Resolve(handle);
  if (hii == nullptr || handle == nullptr) return nullptr;
  UINTN size = 0;
  if (hii->GetLanguages(hii, handle, nullptr, &size) != EFI_BUFFER_TOO_SMALL || size == UINTN(-1))
    return nullptr;
  // One byte more than asked for: the list is always terminated.
  auto* languages = static_cast<char*>(AllocZeroedBuffer(size + 1));
  if (languages == nullptr) return nullptr;
  if (EFI_ERROR(hii->GetLanguages(hii, handle, languages, &size))) FreeAndClear(&languages);
  return languages;
}

EFI_STATUS ReadHiiStringAnyLanguage(char* languages, EFI_HII_STRING_PROTOCOL* hii,
                                    EFI_HII_HANDLE handle, EFI_STRING_ID id, UINTN* size,
                                    char16_t* buffer) {
  EFI_STATUS status = EFI_INVALID_LANGUAGE;
  char* next = languages;
  while (status == EFI_INVALID_LANGUAGE && *next != '\0') {
    char* code = next;
    std::string_view rest(next);
    next += std::min(rest.find(';'), rest.size());
    if (*next == ';') *next++ = '\0';
    status = hii->GetString(hii, code, handle, id, buffer, size, nullptr);
  }
  return status;
}

EFI_STATUS ReadHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id, UINTN* size, char16_t* buffer) {
  return ReadChoosing(FirstChoice::kPlatformLanguage, handle, id, nullptr, size, buffer);
}

EFI_STATUS ReadHiiStringInLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id, const char* language,
                                   UINTN* size, char16_t* buffer) {
  return ReadChoosing(FirstChoice::kGivenLanguage, handle, id, language, size, buffer);
}

namespace {

// The language of a lookup without one of its own: the cached one, else PlatformLang (which
// then fills the cache when it fits). Null when PlatformLang does not exist.
char* CurrentLanguageCopy() {
  if (!CachedLanguage().empty()) return CopyAsciiString(CachedLanguage());
  UINTN size = 0;
  auto* value = static_cast<char*>(
      ReadVariableAlloc(u"PlatformLang", &EFI_GLOBAL_VARIABLE_GUID, nullptr, &size));
  if (value != nullptr) SetCachedLanguage(value);
  return value;
}

bool GaveSize(EFI_STATUS status) { return status == EFI_SUCCESS || status == EFI_BUFFER_TOO_SMALL; }

// The size of a string in one language, asked of GetString itself; a service that refuses a
// probe without a buffer gets a 2-byte one, as in the lookup before.
bool ProbeSize(EFI_HII_STRING_PROTOCOL* hii, const char* language, EFI_HII_HANDLE handle,
               EFI_STRING_ID id, UINTN* size) {
  *size = 0;
  EFI_STATUS status = hii->GetString(hii, language, handle, id, nullptr, size, nullptr);
  if (status == EFI_INVALID_PARAMETER) {
    char16_t probe[1] = {};
    *size = sizeof(probe);
    status = hii->GetString(hii, language, handle, id, probe, size, nullptr);
  }
  return GaveSize(status);
}

// The build's default language, then en-US, for a string the lookup did not find: the
// language that has it, or null.
const char* FindFallbackLanguage(EFI_HII_STRING_PROTOCOL* hii, EFI_HII_HANDLE handle,
                                 EFI_STRING_ID id, UINTN* size) {
  const char* fallback = kDefaultLanguage.data();
  if (ProbeSize(hii, fallback, handle, id, size)) return fallback;
  if (std::string_view(fallback) == kEnglish) return nullptr;
  if (ProbeSize(hii, kEnglish, handle, id, size)) return kEnglish;
  return nullptr;
}

}  // namespace

char16_t* HiiGetString(EFI_HII_HANDLE handle, EFI_STRING_ID id, const char16_t* language) {
  EFI_HII_STRING_PROTOCOL* hii = LocatedHiiString();
  if (hii == nullptr) return nullptr;
  platform::PoolPtr<char> code(language != nullptr ? CopyNarrowString(language)
                                                   : CurrentLanguageCopy());
  if (!code) return nullptr;

  // Some string services refuse a size probe without a buffer: they get a 2-byte one.
  UINTN size = 0;
  platform::PoolPtr<char16_t> probe;
  EFI_STATUS status = ReadHiiStringInLanguage(handle, id, code.get(), &size, nullptr);
  if (status == EFI_INVALID_PARAMETER) {
    probe.reset(static_cast<char16_t*>(AllocZeroedBuffer(sizeof(char16_t))));
    if (!probe) return nullptr;
    size = sizeof(char16_t);
    status = ReadHiiStringInLanguage(handle, id, code.get(), &size, probe.get());
  }
  if (!GaveSize(status)) {
    const char* fallback = FindFallbackLanguage(hii, Resolve(handle), id, &size);
    if (fallback == nullptr) return probe.release();  // the empty string when there was a probe
    code.reset(CopyAsciiString(fallback));
    if (!code) return nullptr;
  }

  // Two bytes more than reported, so that the copy is terminated whatever the service wrote.
  if (size > UINTN(-1) - sizeof(char16_t)) return nullptr;
  auto* text = static_cast<char16_t*>(AllocZeroedBuffer(size + sizeof(char16_t)));
  if (text == nullptr) return nullptr;
  if (EFI_ERROR(ReadHiiStringInLanguage(handle, id, code.get(), &size, text))) FreeAndClear(&text);
  return text;
}

std::u16string OwnString(EFI_STRING_ID id) {
  platform::PoolPtr<char16_t> text(HiiGetString(OwnHiiHandle(), id, nullptr));
  return text ? std::u16string(text.get()) : std::u16string();
}
