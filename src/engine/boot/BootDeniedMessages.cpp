#include "engine/boot/BootDeniedMessages.h"

#include "LumoStrings.h"
#include "engine/console/ConsoleScreen.h"
#include "engine/post/BootLogoTable.h"
#include "engine/post/PostScreen.h"
#include "engine/post/PostScreenProtocol.h"
#include "engine/support/HiiString.h"
#include "engine/text/TextScreen.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"

namespace {

constexpr uint32_t kStyleRed = 5;
constexpr uint8_t kCustomButtons = 4;

void ShowViolationBox() {
  auto* post = platform::LocateProtocol<POST_SCREEN_PROTOCOL>(POST_SCREEN_PROTOCOL_GUID);
  if (post == nullptr) return;
  SetConsoleTextMode();
  platform::PoolPtr<char16_t> title(
      HiiGetString(OwnHiiHandle(), strings::STR_SECURE_BOOT_VIOLATION_TITLE, nullptr));
  platform::PoolPtr<char16_t> text(
      HiiGetString(OwnHiiHandle(), strings::STR_SECURE_BOOT_VIOLATION_TEXT, nullptr));
  if (!title || !text) return;
  ClearScreen();
  const uint16_t button = strings::STR_OK_BUTTON;
  uint8_t result = 0;
  POST_DIALOG_KEY key{};
  post->ShowMessageDialogEx(title.get(), text.get(), nullptr, kStyleRed, kCustomButtons, &button, 1,
                            nullptr, 0, &result, &key);
}

}  // namespace

void ShowSecureBootViolation(EFI_STATUS status) {
  if (status == EFI_SECURITY_VIOLATION) ShowViolationBox();
}

void ShowBootDeniedMessage(EFI_STATUS status) {
  if (status != EFI_SECURITY_VIOLATION && status != EFI_ACCESS_DENIED) return;
  const uint32_t phase = gPostPhase;
  gPostPhase = POST_PHASE_FRONT_END;
  ShowViolationBox();
  gPostPhase = phase;
  MarkBootLogoRemoved();
}
