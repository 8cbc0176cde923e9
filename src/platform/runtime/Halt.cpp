#include "platform/runtime/Halt.h"

#include <cstring>

#include "platform/Firmware.h"
#include "platform/Trace.h"
#include "platform/uefi/Console.h"

namespace platform::runtime {

[[noreturn]] void Halt(const char* reason) {
  Trace("Lumo stopped: ");
  Trace(reason);
  Trace("\n");
  if (Firmware().system != nullptr && SystemTable().ConOut != nullptr) {
    char16_t line[128] = u"\r\nLumo stopped: ";
    size_t used = 16;
    for (size_t i = 0; reason[i] != '\0' && used < 125; ++i) line[used++] = reason[i];
    line[used++] = u'\r';
    line[used++] = u'\n';
    line[used] = 0;
    SystemTable().ConOut->OutputString(SystemTable().ConOut, line);
  }
  for (;;) asm volatile("cli; hlt");
}

}  // namespace platform::runtime
