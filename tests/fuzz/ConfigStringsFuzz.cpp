// A driver's answer to a configuration request, as the engine checks and decodes it.
#include <cstring>
#include <string>

#include "forms/cache/ConfigStringAccess.h"
#include "platform/Pool.h"
#include "tests/firmware/FakeFirmware.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fake::FakeFirmware firmware;
  if (size < 2) return 0;
  // The first byte picks the width asked for; the rest is the answer's UCS-2 text.
  size_t width = data[0] % 24;
  std::u16string answer((size - 1) / 2, u'\0');
  std::memcpy(answer.data(), data + 1, answer.size() * sizeof(char16_t));

  forms::ValidateConfigResponse(answer.c_str(), true);
  forms::ValidateConfigResponse(answer.c_str(), false);
  uint8_t* number = nullptr;
  UINTN numberSize = 0;
  if (forms::DecodeConfigNumber(&number, &numberSize, answer.c_str()) == EFI_SUCCESS &&
      numberSize != 0)
    std::memset(number, 0, numberSize);  // every decoded byte lies inside the buffer
  if (number != nullptr) platform::FreePoolMemory(number);
  uint8_t* value = nullptr;
  if (forms::DecodeNameValue(&value, answer.c_str(), width) == EFI_SUCCESS && width != 0)
    std::memset(value, 0, width);  // the buffer holds at least the width asked for
  if (value != nullptr) platform::FreePoolMemory(value);
  return 0;
}
