// The platform's image packages: image file data by package and id, and single frames of the
// framed images. The board supplies it; the data it returns stays the interface's.
#pragma once

#include <cstddef>

#include "platform/uefi/Base.h"

inline constexpr EFI_GUID IMAGE_PACKAGE_PROTOCOL_GUID = {
    0xDE97C321, 0x8C29, 0x4AA7, {0x85, 0x43, 0x18, 0xF4, 0xC3, 0x94, 0x9A, 0x18}};

// The package of the front end's own images (pointers, frames, icons).
inline constexpr EFI_GUID IMAGE_PACKAGE_GUID = {
    0xCC5840D2, 0xD8EA, 0x459E, {0xBA, 0xF4, 0x34, 0x9A, 0xC7, 0x10, 0xEB, 0xBE}};

// The one frame format a frame read asks for: a whole image file per frame.
inline constexpr uint32_t IMAGE_FRAME_FORMAT_FILE = 28;

struct IMAGE_PACKAGE_PROTOCOL;
using IMAGE_PACKAGE_UNUSED = EFI_STATUS(EFIAPI*)(IMAGE_PACKAGE_PROTOCOL* self);

struct IMAGE_PACKAGE_PROTOCOL {
  // Makes a package's images available until it is closed; NOT_FOUND for an unknown package.
  EFI_STATUS(EFIAPI* OpenPackage)(IMAGE_PACKAGE_PROTOCOL* self, const EFI_GUID* package);
  IMAGE_PACKAGE_UNUSED Unused[16];
  // The image file (PNG) of an id; NOT_FOUND when the package has no such image.
  EFI_STATUS(EFIAPI* GetImageData)(IMAGE_PACKAGE_PROTOCOL* self, const EFI_GUID* package,
                                   uint32_t id, const uint8_t** data, UINTN* size);
  EFI_STATUS(EFIAPI* ClosePackage)(IMAGE_PACKAGE_PROTOCOL* self, const EFI_GUID* package);
  // One frame of a framed image, as an image file of its own.
  EFI_STATUS(EFIAPI* GetFrameData)(IMAGE_PACKAGE_PROTOCOL* self, const EFI_GUID* package,
                                   uint32_t id, uint32_t format, uint32_t frame,
                                   const uint8_t** data, UINTN* size);
};
static_assert(offsetof(IMAGE_PACKAGE_PROTOCOL, GetImageData) == 17 * 8);
static_assert(offsetof(IMAGE_PACKAGE_PROTOCOL, ClosePackage) == 18 * 8);
static_assert(offsetof(IMAGE_PACKAGE_PROTOCOL, GetFrameData) == 19 * 8);
