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
