#include "engine/post/BoardSetupVariables.h"

#include "engine/support/Variables.h"
#include "platform/Pool.h"

std::optional<uint8_t> ReadVariableByte(const char16_t* name, const EFI_GUID& vendor,
                                        size_t offset) {
  UINTN size = 0;
  platform::PoolPtr<uint8_t> value(
      static_cast<uint8_t*>(ReadVariableAlloc(name, &vendor, nullptr, &size)));
  if (!value || size <= offset) return std::nullopt;
  return value.get()[offset];
}
