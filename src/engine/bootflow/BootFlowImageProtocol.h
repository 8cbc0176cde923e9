// The platform's interface that supplies an image to show for BootFlow 0xB.
#pragma once

#include "platform/uefi/Base.h"

inline constexpr EFI_GUID BOOT_FLOW_IMAGE_PROTOCOL_GUID = {
    0x8FE545E5, 0xDCA9, 0x4D52, {0xBF, 0xCD, 0x8F, 0x13, 0xE7, 0x17, 0x01, 0x5F}};

// GetImage hands out a BMP image and where it goes on the screen; Done is told that the engine
// has finished with it.
struct BOOT_FLOW_IMAGE_PROTOCOL {
  EFI_STATUS(EFIAPI* Done)(BOOT_FLOW_IMAGE_PROTOCOL* self);
  EFI_STATUS(EFIAPI* GetImage)(BOOT_FLOW_IMAGE_PROTOCOL* self, UINTN* x, UINTN* y,
                               const void** image, UINTN* imageSize);
};
