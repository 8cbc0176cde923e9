#include "engine/input/KeyCodeInput.h"

#include "platform/Firmware.h"

KEY_CODE_PROTOCOL* LocateKeyCodeProtocol() {
  EFI_HANDLE console = platform::SystemTable().ConsoleInHandle;
  if (console == nullptr) return nullptr;
  return platform::HandleProtocol<KEY_CODE_PROTOCOL>(console, KEY_CODE_PROTOCOL_GUID);
}

bool IsKeyPress(const KEY_CODE_RECORD& key) {
  bool stateOnly = (key.KeyToggleState & EFI_KEY_STATE_EXPOSED) != 0 && key.ScanCode == 0 &&
                   key.UnicodeChar == u'\0';
  return !stateOnly;
}

void DiscardWaitingKeys(KEY_CODE_PROTOCOL* keys) {
  if (keys == nullptr) return;
  KEY_CODE_RECORD key{};
  while (!EFI_ERROR(keys->ReadKeyCode(keys, &key)) && IsKeyPress(key)) key = {};
}

namespace {
constexpr uint32_t kKeyWaitSteps = 50;
constexpr uint32_t kKeyWaitStepMicroseconds = 1000;
}  // namespace

EFI_STATUS ReadKeyTimed(KEY_CODE_RECORD* key) {
  KEY_CODE_PROTOCOL* keys = LocateKeyCodeProtocol();
  if (keys == nullptr) return EFI_NOT_FOUND;
  for (uint32_t step = 0; step <= kKeyWaitSteps; ++step) {
    KEY_CODE_RECORD read{};
    if (!EFI_ERROR(keys->ReadKeyCode(keys, &read))) {
      if (!IsKeyPress(read)) return EFI_NOT_READY;
      *key = read;
      DiscardWaitingKeys(keys);
      return EFI_SUCCESS;
    }
    if (step < kKeyWaitSteps) platform::BootServices().Stall(kKeyWaitStepMicroseconds);
  }
  return EFI_NOT_READY;
}
