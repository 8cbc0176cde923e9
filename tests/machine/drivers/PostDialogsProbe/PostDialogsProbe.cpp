// A test driver dispatched after the engine. It writes the board's Setup variable when it is
// missing (the boot menu needs it), then shows the engine's message, progress and input boxes
// through the POST screen services, as another driver would, and reports what they answered on
// the debug port. A scenario answers the boxes with keys and looks at the screen.

#include "engine/post/PostScreenProtocol.h"
#include "platform/Firmware.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"
#include "platform/uefi/Hii.h"

namespace {

constexpr EFI_GUID kSetupGuid = {
    0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
constexpr uint32_t kAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
constexpr UINTN kShowMicroseconds = 3'000'000;
constexpr uint8_t kYesNo = 3;
constexpr uint8_t kOpen = 1;
constexpr uint8_t kUpdate = 2;
constexpr uint8_t kClose = 3;
// Two strings of the engine's package that the probe may overwrite.
constexpr uint16_t kPromptId = 119;
constexpr uint16_t kTitleId = 118;

void WriteSetupWhenMissing() {
  uint8_t setup[455] = {};
  UINTN size = sizeof(setup);
  EFI_RUNTIME_SERVICES& runtime = platform::RuntimeServices();
  if (!EFI_ERROR(runtime.GetVariable(u"Setup", &kSetupGuid, nullptr, &size, setup))) return;
  platform::TraceHex("dialogs probe: Setup written, status ",
                     runtime.SetVariable(u"Setup", &kSetupGuid, kAttributes, sizeof(setup), setup));
}

void ShowMessage(POST_SCREEN_PROTOCOL& post) {
  uint8_t result = 0xEE;
  platform::Trace("dialogs probe: message\n");
  EFI_STATUS status = post.ShowMessageDialog(u"Test", u"Continue?", kYesNo, &result);
  platform::TraceHex("dialogs probe: message status ", status);
  platform::TraceHex("dialogs probe: message result ", result);
}

void ShowProgress(POST_SCREEN_PROTOCOL& post) {
  void* box = nullptr;
  EFI_STATUS status =
      post.ShowProgressDialog(kOpen, u"Copy", u"Copying the firmware image to the drive.",
                              u"Do not power off", 0, &box, nullptr);
  platform::TraceHex("dialogs probe: progress open, status ", status);
  if (EFI_ERROR(status)) return;
  for (uint8_t percent : {uint8_t{37}, uint8_t{100}}) {
    status = post.ShowProgressDialog(kUpdate, nullptr, nullptr, nullptr, percent, &box, nullptr);
    platform::TraceHex("dialogs probe: progress at ", percent);
    platform::BootServices().Stall(kShowMicroseconds);
  }
  platform::TraceHex("dialogs probe: progress close, status ",
                     post.ShowProgressDialog(kClose, nullptr, nullptr, nullptr, 0, &box, nullptr));
}

// The two strings the input box shows, set in the engine's package as another driver would
// bring its own.
void SetInputTexts(EFI_HII_HANDLE strings) {
  auto* hii = platform::LocateProtocol<EFI_HII_STRING_PROTOCOL>(EFI_HII_STRING_PROTOCOL_GUID);
  if (hii == nullptr || strings == nullptr) return;
  hii->SetString(hii, strings, kTitleId, "en-US", u"Password", nullptr);
  hii->SetString(hii, strings, kPromptId, "en-US", u"Enter Password", nullptr);
}

void ShowInput(POST_SCREEN_PROTOCOL& post, EFI_HII_HANDLE strings) {
  SetInputTexts(strings);
  char16_t password[5] = u"";
  POST_INPUT_FIELD field{};
  field.promptId = kPromptId;
  field.maximumLength = 4;
  field.masked = 1;
  field.buffer = password;
  platform::Trace("dialogs probe: input\n");
  EFI_STATUS status = post.ShowInputDialog(strings, kTitleId, &field, 1, nullptr);
  platform::TraceHex("dialogs probe: input status ", status);
  char line[64] = "dialogs probe: input text ";
  size_t n = 0;
  while (line[n] != '\0') ++n;
  for (size_t i = 0; password[i] != u'\0' && i < 4; ++i) line[n++] = static_cast<char>(password[i]);
  line[n++] = '\n';
  line[n] = '\0';
  platform::Trace(line);
}

constexpr EFI_GUID kEngineStringsGuid = {
    0x1E9538C9, 0x2932, 0x492A, {0xB0, 0xAB, 0x53, 0xE2, 0xC6, 0x5E, 0xDF, 0xCF}};

bool SameGuid(const EFI_GUID& a, const EFI_GUID& b) {
  const auto* x = reinterpret_cast<const uint8_t*>(&a);
  const auto* y = reinterpret_cast<const uint8_t*>(&b);
  for (size_t i = 0; i < sizeof(EFI_GUID); ++i)
    if (x[i] != y[i]) return false;
  return true;
}

// The engine's string package, found by its package list GUID.
EFI_HII_HANDLE EngineStrings() {
  auto* database =
      platform::LocateProtocol<EFI_HII_DATABASE_PROTOCOL>(EFI_HII_DATABASE_PROTOCOL_GUID);
  if (database == nullptr) return nullptr;
  EFI_HII_HANDLE handles[64];
  UINTN size = sizeof(handles);
  if (EFI_ERROR(
          database->ListPackageLists(database, EFI_HII_PACKAGE_STRINGS, nullptr, &size, handles)))
    return nullptr;
  for (size_t i = 0; i < size / sizeof(EFI_HII_HANDLE); ++i) {
    EFI_HII_PACKAGE_LIST_HEADER header{};
    UINTN length = sizeof(header);
    EFI_STATUS status = database->ExportPackageLists(database, handles[i], &length, &header);
    if ((status == EFI_SUCCESS || status == EFI_BUFFER_TOO_SMALL) &&
        SameGuid(header.PackageListGuid, kEngineStringsGuid))
      return handles[i];
  }
  return nullptr;
}

}  // namespace

EFI_STATUS ModuleEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  WriteSetupWhenMissing();
  auto* post = platform::LocateProtocol<POST_SCREEN_PROTOCOL>(POST_SCREEN_PROTOCOL_GUID);
  if (post == nullptr) {
    platform::Trace("dialogs probe: no POST screen\n");
    return EFI_SUCCESS;
  }
  ShowMessage(*post);
  ShowProgress(*post);
  ShowInput(*post, EngineStrings());
  platform::Trace("dialogs probe: done\n");
  return EFI_SUCCESS;
}
