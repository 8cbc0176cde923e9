#include "engine/firmware_volume/ReadFvRawSection.h"

#include "platform/Firmware.h"
#include "platform/uefi/FirmwareVolume.h"

namespace engine {

EFI_STATUS ReadFvRawSection(const EFI_GUID& fileName, platform::PoolPtr<uint8_t>& buffer,
                            UINTN& size, UINTN handleCount, platform::PoolPtr<EFI_HANDLE> handles) {
  for (UINTN i = 0; i < handleCount && handles; ++i) {
    auto* volume = platform::HandleProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(
        handles.get()[i], EFI_FIRMWARE_VOLUME2_PROTOCOL_GUID);
    if (volume == nullptr) continue;
    void* data = nullptr;
    UINTN dataSize = 0;
    uint32_t authentication = 0;
    EFI_STATUS status = volume->ReadSection(volume, &fileName, EFI_SECTION_RAW, 0, &data, &dataSize,
                                            &authentication);
    if (status == EFI_BUFFER_TOO_SMALL) return status;
    if (EFI_ERROR(status)) continue;
    buffer = platform::AdoptPool(static_cast<uint8_t*>(data));
    size = dataSize;
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

}  // namespace engine
