/*
 * Offers key strokes from the console's extended text input as key-code records.
 * InstallKeyCodeInput stores the input interface beside the protocol in gKeys, and each call gets
 * back from the protocol pointer to that record to reach it. Reset and ReadKeyCode forward to the
 * input, while waiting uses the input's own event.
 */
#include "board/console/KeyCodeInput.h"

#include "engine/input/KeyCodeProtocol.h"
#include "platform/Firmware.h"
#include "platform/Trace.h"
#include "platform/uefi/Console.h"

namespace {

struct KeyCodeInput {
  KEY_CODE_PROTOCOL protocol;
  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* input;
};
KeyCodeInput gKeys;

KeyCodeInput& Of(KEY_CODE_PROTOCOL* self) { return *reinterpret_cast<KeyCodeInput*>(self); }

EFI_STATUS EFIAPI Reset(KEY_CODE_PROTOCOL* self, BOOLEAN extendedVerification) {
  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* input = Of(self).input;
  return input->Reset(input, extendedVerification);
}

// The key data as the console reports it; the board has nothing more to add after it.
EFI_STATUS EFIAPI ReadKeyCode(KEY_CODE_PROTOCOL* self, KEY_CODE_RECORD* key) {
  if (key == nullptr) return EFI_INVALID_PARAMETER;
  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* input = Of(self).input;
  EFI_KEY_DATA data{};
  EFI_STATUS status = input->ReadKeyStrokeEx(input, &data);
  // With no key waiting this passes the console's status on, and the caller's record stays
  // untouched.
  if (EFI_ERROR(status)) return status;
  *key = {};
  key->ScanCode = data.Key.ScanCode;
  key->UnicodeChar = data.Key.UnicodeChar;
  key->KeyShiftState = data.KeyState.KeyShiftState;
  key->KeyToggleState = data.KeyState.KeyToggleState;
  return EFI_SUCCESS;
}

}  // namespace

// Of casts the protocol pointer straight to the whole record, which holds only while the protocol
// is its first member.
static_assert(offsetof(KeyCodeInput, protocol) == 0);

EFI_STATUS InstallKeyCodeInput() {
  EFI_HANDLE console = platform::SystemTable().ConsoleInHandle;
  auto* input = platform::HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(
      console, EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL_GUID);
  if (input == nullptr) {
    platform::Trace("board: no extended text input on the console-input handle\n");
    return EFI_NOT_FOUND;
  }
  gKeys.input = input;
  gKeys.protocol.Reset = Reset;
  gKeys.protocol.ReadKeyCode = ReadKeyCode;
  gKeys.protocol.WaitForKeyCode = input->WaitForKeyEx;
  // The handle is not null here, so the interface joins the existing console-input handle instead
  // of getting a new one.
  return platform::BootServices().InstallProtocolInterface(&console, &KEY_CODE_PROTOCOL_GUID,
                                                           EFI_NATIVE_INTERFACE, &gKeys.protocol);
}
