#include "forms/records/TableLimitMessage.h"

#include "platform/Firmware.h"
#include "platform/uefi/Console.h"

namespace forms {

void ShowTableLimitMessage(const char16_t* text) {
  if (platform::Firmware().system == nullptr) return;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = platform::SystemTable().ConOut;
  if (console == nullptr) return;
  console->OutputString(console, text);
  console->OutputString(console, u"\r\n");
}

}  // namespace forms
