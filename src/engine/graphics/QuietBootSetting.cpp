#include "engine/graphics/QuietBootSetting.h"

#include "engine/support/Variables.h"
#include "platform/Pool.h"

std::optional<uint8_t> ReadQuietBootSetting() {
  UINTN size = 0;
  auto data = platform::AdoptPool(
      static_cast<uint8_t*>(ReadVariableAlloc(kVedaSetupName, &VEDA_SETUP_GUID, nullptr, &size)));
  if (!data || size < kVedaSetupSize) return std::nullopt;
  return data.get()[kQuietBootOffset];
}
