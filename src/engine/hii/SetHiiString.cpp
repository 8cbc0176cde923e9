#include "engine/hii/SetHiiString.h"

#include "engine/hii/HiiProtocols.h"
#include "engine/support/Language.h"
#include "engine/support/WideString.h"
#include "platform/Pool.h"

namespace {

// Most packages list a handful of languages; the list is read again at its real size when it
// is longer than this.
constexpr UINTN kLanguageListGuess = 4096;

platform::PoolPtr<char> ReadLanguageList(EFI_HII_STRING_PROTOCOL* hii, EFI_HII_HANDLE package) {
  UINTN size = kLanguageListGuess;
  auto list = platform::MakePoolArray<char>(size);
  if (!list) return nullptr;
  EFI_STATUS status = hii->GetLanguages(hii, package, list.get(), &size);
  if (status == EFI_BUFFER_TOO_SMALL) {
    list = platform::MakePoolArray<char>(size);
    if (!list) return nullptr;
    status = hii->GetLanguages(hii, package, list.get(), &size);
  }
  if (EFI_ERROR(status) || size == 0 || list.get()[0] == '\0') return nullptr;
  list.get()[size - 1] = '\0';  // the reply is ours to trust only as far as its size says
  return list;
}

}  // namespace

uint16_t SetHiiString(EFI_HII_HANDLE package, uint16_t id, const char16_t* language,
                      const char16_t* text) {
  if (EFI_ERROR(LocateHiiProtocols()) || text == nullptr || language == nullptr) return kNoStringId;
  EFI_HII_STRING_PROTOCOL* hii = HiiProtocols().string;
  platform::PoolPtr<char> code(CopyNarrowString(language));
  platform::PoolPtr<char> list = ReadLanguageList(hii, package);
  if (!code || !list) return kNoStringId;
  platform::PoolPtr<char> best(SelectBestLanguage(list.get(), {code.get()}));
  if (!best) return kNoStringId;

  if (id != 0) {
    EFI_STATUS status = hii->SetString(hii, package, id, best.get(), text, nullptr);
    return EFI_ERROR(status) ? kNoStringId : id;
  }
  EFI_STRING_ID added = 0;
  EFI_STATUS status = hii->NewString(hii, package, &added, best.get(), nullptr, text, nullptr);
  return EFI_ERROR(status) ? kNoStringId : added;
}

namespace {

// Calls `each` with every code of the package's language list; false when there is no list or
// a call fails.
template <typename Each>
bool ForEachLanguage(EFI_HII_HANDLE package, Each each) {
  if (EFI_ERROR(LocateHiiProtocols())) return false;
  platform::PoolPtr<char> list = ReadLanguageList(HiiProtocols().string, package);
  if (!list) return false;
  char* code = list.get();
  while (*code != '\0') {
    char* end = code;
    while (*end != '\0' && *end != ';') ++end;
    const bool last = *end == '\0';
    *end = '\0';
    if (*code != '\0' && !each(code)) return false;
    if (last) break;
    code = end + 1;
  }
  return true;
}

}  // namespace

uint16_t AddHiiStringInAllLanguages(EFI_HII_HANDLE package, const char16_t* text) {
  if (text == nullptr) return 0;
  EFI_STRING_ID id = 0;
  const bool added = ForEachLanguage(package, [&](const char* code) {
    EFI_HII_STRING_PROTOCOL* hii = HiiProtocols().string;
    if (id == 0) return !EFI_ERROR(hii->NewString(hii, package, &id, code, nullptr, text, nullptr));
    return !EFI_ERROR(hii->SetString(hii, package, id, code, text, nullptr));
  });
  return added ? id : 0;
}

bool SetHiiStringInAllLanguages(EFI_HII_HANDLE package, uint16_t id, const char16_t* text) {
  if (text == nullptr || id == 0) return false;
  return ForEachLanguage(package, [&](const char* code) {
    EFI_HII_STRING_PROTOCOL* hii = HiiProtocols().string;
    return !EFI_ERROR(hii->SetString(hii, package, id, code, text, nullptr));
  });
}
