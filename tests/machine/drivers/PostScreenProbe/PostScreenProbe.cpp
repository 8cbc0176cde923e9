// A test driver dispatched after the engine: it draws text on the POST screen through the
// engine's POST screen services, reports what they answered on the debug port, and reads one key
// through the board's key-code input, so that a scenario can look at the screen and press a key.

#include "engine/input/KeyCodeProtocol.h"
#include "engine/post/PostScreenProtocol.h"
#include "platform/Firmware.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"

namespace {

constexpr uint64_t kKeyWait = 30 * 10'000'000ull;  // 100 ns units

// "Key: scan 000C, character 0000": the key as the engine's callers see it.
void DescribeKey(const KEY_CODE_RECORD& key, char16_t* line) {
  constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  const char16_t prefix[] = u"Key read: scan ";
  const char16_t middle[] = u", character ";
  size_t n = 0;
  auto put = [&](const char16_t* text) {
    while (*text != u'\0') line[n++] = *text++;
  };
  auto hex = [&](uint16_t value) {
    for (int shift = 12; shift >= 0; shift -= 4) line[n++] = kDigits[(value >> shift) & 0xF];
  };
  put(prefix);
  hex(key.ScanCode);
  put(middle);
  hex(static_cast<uint16_t>(key.UnicodeChar));
  line[n] = u'\0';
}

void DrawScreen(POST_SCREEN_PROTOCOL& post) {
  post.SetTextColour(0x0F);
  platform::TraceHex("post probe: line, status ", post.PrintPostLine(u"Lumo POST screen"));
  post.SetTextColour(0x07);
  post.PrintPostLine(u"Messages scroll in the area below the logo.");
  post.PrintPostLine(
      u"Colours change inside a line: \x1b[1;33;mbright yellow\x1b[m, "
      u"\x1b[0;32;mgreen\x1b[m and back.");
  post.PrintPostLine(u"\x1b[;37;44m white on blue \x1b[m");
  post.PrintPostText(u"Text goes on ", 1);
  post.PrintPostText(u"at the cursor.", 1);
  platform::TraceHex("post probe: text mode 0, status ", post.PrintPostText(u"x", 0));
  post.PrintPostLine(u"");
  post.PrintPostLine(u"Press a key.");

  uint64_t column = 0;
  uint64_t row = 0;
  post.ReadCursor(&column, &row);
  platform::TraceHex("post probe: cursor row ", row);
  platform::TraceHex("post probe: move off screen, status ", post.MoveCursor(100, 0));
  platform::TraceHex("post probe: bar of no steps, status ",
                     post.StartProgressBar(0, 0, 100, 8, 0));
  platform::TraceHex("post probe: phase ", post.GetPostPhase());
  platform::Trace("post probe: drawn\n");
}

// Waits for a key on the key-code input, with a time limit.
void ReadOneKey(POST_SCREEN_PROTOCOL& post) {
  auto* keys = platform::HandleProtocol<KEY_CODE_PROTOCOL>(platform::SystemTable().ConsoleInHandle,
                                                           KEY_CODE_PROTOCOL_GUID);
  if (keys == nullptr) {
    platform::Trace("post probe: no key-code input\n");
    return;
  }
  EFI_BOOT_SERVICES& boot = platform::BootServices();
  EFI_EVENT timer = nullptr;
  if (EFI_ERROR(boot.CreateEvent(EVT_TIMER, 0, nullptr, nullptr, &timer))) return;
  boot.SetTimer(timer, TimerRelative, kKeyWait);
  KEY_CODE_RECORD key{};
  EFI_EVENT events[] = {keys->WaitForKeyCode, timer};
  while (true) {
    UINTN index = 0;
    if (EFI_ERROR(boot.WaitForEvent(2, events, &index)) || index == 1) {
      platform::Trace("post probe: no key\n");
      break;
    }
    if (EFI_ERROR(keys->ReadKeyCode(keys, &key))) continue;
    if (key.ScanCode == 0 && key.UnicodeChar == 0) continue;  // a shift or toggle change
    char16_t line[64];
    DescribeKey(key, line);
    post.PrintPostLine(line);
    platform::TraceHex("post probe: key scan ", key.ScanCode);
    break;
  }
  boot.CloseEvent(timer);
}

}  // namespace

EFI_STATUS ModuleEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  auto* post = platform::LocateProtocol<POST_SCREEN_PROTOCOL>(POST_SCREEN_PROTOCOL_GUID);
  if (post == nullptr) {
    platform::Trace("post probe: no POST screen\n");
    return EFI_SUCCESS;
  }
  DrawScreen(*post);
  ReadOneKey(*post);
  platform::Trace("post probe: done\n");
  return EFI_SUCCESS;
}
