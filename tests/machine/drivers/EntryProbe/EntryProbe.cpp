// A test driver dispatched after the engine from the same volume. It reports on the debug port
// what the engine's entry left installed, so that machine tests can check a started engine and a
// failed one alike.

#include "engine/post/PostScreenProtocol.h"
#include "engine/post/TextScreenInfo.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"
#include "platform/uefi/FormBrowser.h"
#include "platform/uefi/Guids.h"
#include "platform/uefi/Hii.h"

namespace {

// The package list GUID of the engine's own strings, as the string build gives it.
constexpr EFI_GUID kEngineStringsList = {
    0x1E9538C9, 0x2932, 0x492A, {0xB0, 0xAB, 0x53, 0xE2, 0xC6, 0x5E, 0xDF, 0xCF}};

void TraceAscii(const char* prefix, const char16_t* text) {
  platform::Trace(prefix);
  char line[128];
  size_t n = 0;
  for (; text[n] != 0 && n < sizeof(line) - 1; ++n)
    line[n] = text[n] < 0x80 ? static_cast<char>(text[n]) : '?';
  platform::Trace(std::string_view(line, n));
  platform::Trace("\n");
}

// Counts the interfaces installed under a GUID.
UINTN CountInstalled(const EFI_GUID& guid) {
  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  if (EFI_ERROR(platform::BootServices().LocateHandleBuffer(ByProtocol, &guid, nullptr, &count,
                                                            &handles)))
    return 0;
  platform::FreePoolMemory(static_cast<void*>(handles));
  return count;
}

// The HII handle of the engine's package list, or null when none is registered.
EFI_HII_HANDLE FindEngineStrings(EFI_HII_DATABASE_PROTOCOL* database) {
  EFI_HII_HANDLE handles[64];
  UINTN size = sizeof(handles);
  if (EFI_ERROR(
          database->ListPackageLists(database, EFI_HII_PACKAGE_TYPE_ALL, nullptr, &size, handles)))
    return nullptr;
  for (UINTN i = 0; i < size / sizeof(EFI_HII_HANDLE); ++i) {
    EFI_HII_PACKAGE_LIST_HEADER header{};
    UINTN length = sizeof(header);
    EFI_STATUS status = database->ExportPackageLists(database, handles[i], &length, &header);
    if ((status == EFI_SUCCESS || status == EFI_BUFFER_TOO_SMALL) &&
        header.PackageListGuid == kEngineStringsList)
      return handles[i];
  }
  return nullptr;
}

void ReportString(EFI_HII_STRING_PROTOCOL* strings, EFI_HII_HANDLE list, const char* language) {
  char16_t text[128];
  UINTN size = sizeof(text);
  EFI_STATUS status = strings->GetString(strings, language, list, 1, text, &size, nullptr);
  if (EFI_ERROR(status)) {
    platform::TraceHex("probe: string 1 missing, status ", status);
    return;
  }
  platform::Trace("probe: string 1 ");
  platform::Trace(language);
  TraceAscii(" = ", text);
}

}  // namespace

EFI_STATUS ModuleEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  platform::TraceHex("probe: post screen interfaces ", CountInstalled(POST_SCREEN_PROTOCOL_GUID));
  platform::TraceHex("probe: text screen interfaces ",
                     CountInstalled(TEXT_SCREEN_INFO_PROTOCOL_GUID));
  platform::TraceHex("probe: form browser interfaces ",
                     CountInstalled(EFI_FORM_BROWSER2_PROTOCOL_GUID));
  // Outside a call into a driver the engine's browser lends nothing; the stock one would.
  if (auto* browser =
          platform::LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>(EFI_FORM_BROWSER2_PROTOCOL_GUID)) {
    UINTN size = 0;
    platform::TraceHex("probe: browser callback outside a call ",
                       browser->BrowserCallback(browser, &size, nullptr, true, nullptr, nullptr));
  }
  if (auto* info =
          platform::LocateProtocol<TEXT_SCREEN_INFO_PROTOCOL>(TEXT_SCREEN_INFO_PROTOCOL_GUID)) {
    platform::TraceHex("probe: text rows ", info->Rows);
    platform::TraceHex("probe: text columns ", info->Columns);
  }
  auto* database =
      platform::LocateProtocol<EFI_HII_DATABASE_PROTOCOL>(EFI_HII_DATABASE_PROTOCOL_GUID);
  auto* strings = platform::LocateProtocol<EFI_HII_STRING_PROTOCOL>(EFI_HII_STRING_PROTOCOL_GUID);
  EFI_HII_HANDLE list = database != nullptr ? FindEngineStrings(database) : nullptr;
  if (list == nullptr || strings == nullptr) {
    platform::Trace("probe: engine strings absent\n");
  } else {
    platform::Trace("probe: engine strings registered\n");
    ReportString(strings, list, "en-US");
    ReportString(strings, list, "fr-FR");
    ReportString(strings, list, "ja-JP");
  }
  platform::Trace("probe: entry report done\n");
  return EFI_SUCCESS;
}
