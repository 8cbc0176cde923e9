/*
 * Looks up a variable's cached buffer through the engine's setup services and hands it out as a
 * span over that same memory, so writes through the span change the cache.
 */
#include "features/board/SetupBuffers.h"

#include "engine/services/SetupServices.h"
#include "platform/Firmware.h"

namespace features {

std::span<uint8_t> CachedVariable(const char16_t* name, const EFI_GUID& vendor) {
  auto* services = platform::LocateProtocol<SETUP_SERVICES_PROTOCOL>(SETUP_SERVICES_PROTOCOL_GUID);
  if (services == nullptr || services->FindVariableBuffer == nullptr) return {};
  uint8_t* buffer = nullptr;
  UINTN size = 0;
  if (EFI_ERROR(services->FindVariableBuffer(name, &vendor, &buffer, &size)) || buffer == nullptr)
    return {};
  return {buffer, static_cast<size_t>(size)};
}

std::span<uint8_t> CachedVariableOfSize(const char16_t* name, const EFI_GUID& vendor,
                                        size_t minimum) {
  std::span<uint8_t> buffer = CachedVariable(name, vendor);
  // A buffer that is too short is refused whole, so callers may index up to `minimum` after one
  // empty() test.
  return buffer.size() >= minimum ? buffer : std::span<uint8_t>{};
}

}  // namespace features
