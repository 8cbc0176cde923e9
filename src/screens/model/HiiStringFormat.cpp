/*
 * Formats a text into a pool buffer, asks HII String for the package's language list and sets the
 * text under one string id in each language. The first failing step ends the work, and its status
 * is returned.
 */
#include "screens/model/HiiStringFormat.h"

#include <cstdarg>
#include <cstring>

#include "engine/support/FormatText.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"

namespace screens {
namespace {

// Cuts the list in place at each semicolon, so the buffer must be writable and is used up
// afterwards. "en-US;fr-FR" gives two SetString calls.
EFI_STATUS SetInEveryLanguage(EFI_HII_STRING_PROTOCOL* hii, EFI_HII_HANDLE handle, EFI_STRING_ID id,
                              const char16_t* text, char* languages) {
  for (char* language = languages; *language != '\0';) {
    char* end = language;
    while (*end != '\0' && *end != ';') ++end;
    // Noted before the terminator is written, since afterwards a semicolon and the real end of the
    // list look alike.
    bool last = *end == '\0';
    *end = '\0';
    EFI_STATUS status = hii->SetString(hii, handle, id, language, text, nullptr);
    if (EFI_ERROR(status)) return status;
    if (last) break;
    language = end + 1;
  }
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS SetHiiStringF(EFI_HII_HANDLE handle, EFI_STRING_ID id, const char16_t* format, ...) {
  auto text = platform::MakePoolArray<char16_t>(kFormattedStringCharacters);
  if (!text) return EFI_OUT_OF_RESOURCES;
  va_list arguments;
  va_start(arguments, format);
  FormatTextV(text.get(), kFormattedStringCharacters, format, arguments);
  va_end(arguments);

  EFI_HII_STRING_PROTOCOL* hii = nullptr;
  EFI_STATUS status = platform::BootServices().LocateProtocol(
      &EFI_HII_STRING_PROTOCOL_GUID, nullptr, reinterpret_cast<void**>(&hii));
  if (EFI_ERROR(status)) return status;
  UINTN size = 0;
  // The first call passes no buffer and size 0; the "buffer too small" answer is the expected one
  // and brings the size needed.
  status = hii->GetLanguages(hii, handle, nullptr, &size);
  if (status != EFI_BUFFER_TOO_SMALL) return status;
  auto languages = platform::MakePoolArray<char>(size + 1);
  if (!languages) return EFI_OUT_OF_RESOURCES;
  status = hii->GetLanguages(hii, handle, languages.get(), &size);
  if (EFI_ERROR(status)) return status;
  // A failed set is what the caller must hear of, not the release of the list.
  return SetInEveryLanguage(hii, handle, id, text.get(), languages.get());
}

}  // namespace screens
