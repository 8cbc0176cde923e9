// Unpacking firmware-file sections: the standard decompression service and the per-GUID
// extraction services the platform installs for GUID-defined sections.
#pragma once

#include "platform/uefi/SystemTable.h"

inline constexpr EFI_GUID EFI_DECOMPRESS_PROTOCOL_GUID = {
    0xD8117CFE, 0x94A6, 0x11D4, {0x9A, 0x3A, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};

struct EFI_DECOMPRESS_PROTOCOL {
  EFI_STATUS(EFIAPI* GetInfo)(EFI_DECOMPRESS_PROTOCOL* self, const void* source,
                              uint32_t sourceSize, uint32_t* destinationSize,
                              uint32_t* scratchSize);
  EFI_STATUS(EFIAPI* Decompress)(EFI_DECOMPRESS_PROTOCOL* self, const void* source,
                                 uint32_t sourceSize, void* destination, uint32_t destinationSize,
                                 void* scratch, uint32_t scratchSize);
};

// Installed under the GUID of the section definition it unpacks. The output buffer is pool
// memory that the caller frees.
struct EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL {
  EFI_STATUS(EFIAPI* ExtractSection)(const EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL* self,
                                     const void* inputSection, void** outputBuffer,
                                     UINTN* outputSize, uint32_t* authenticationStatus);
};

// The section definitions the platform's extraction services are known to handle: LZMA
// compression and a CRC-32 wrapper.
inline constexpr EFI_GUID EFI_LZMA_CUSTOM_DECOMPRESS_GUID = {
    0xEE4E5898, 0x3914, 0x4259, {0x9D, 0x6E, 0xDC, 0x7B, 0xD7, 0x94, 0x03, 0xCF}};
inline constexpr EFI_GUID EFI_CRC32_GUIDED_SECTION_GUID = {
    0xFC1BCDB0, 0x7D31, 0x49AA, {0x93, 0x6A, 0xA4, 0x60, 0x0D, 0x9D, 0xD0, 0x83}};
