// The copy of the displayed logo that the operating system gets: a bitmap of the screen area
// the logo images covered, described by the ACPI boot graphics resource table.
#pragma once

#include <array>

#include "engine/post/BootLogoTable.h"

#pragma pack(push, 1)
struct BOOT_GRAPHICS_RESOURCE_TABLE {
  char Signature[4];  // "BGRT"
  uint32_t Length;
  uint8_t Revision;
  uint8_t Checksum;  // the whole table sums to 0
  char OemId[6];
  char OemTableId[8];
  uint32_t OemRevision;
  char CreatorId[4];
  uint32_t CreatorRevision;
  uint16_t Version;
  uint8_t Status;  // bit 0: the image is displayed
  uint8_t ImageType;
  uint64_t ImageAddress;
  uint32_t ImageOffsetX;
  uint32_t ImageOffsetY;
};
#pragma pack(pop)
static_assert(sizeof(BOOT_GRAPHICS_RESOURCE_TABLE) == kBootLogoTableSize);
static_assert(offsetof(BOOT_GRAPHICS_RESOURCE_TABLE, Checksum) == kBootLogoChecksumOffset);
static_assert(offsetof(BOOT_GRAPHICS_RESOURCE_TABLE, Status) == kBootLogoStatusOffset);

// A 24-bit bottom-up BMP file of the collected logo area in zeroed boot-services memory of at
// least 4 MiB, or null when the area cannot be read or the pool is exhausted. The memory is
// handed to the operating system and never freed by the engine once the table points at it.
uint8_t* CaptureLogoBitmap();

// The table for a bitmap at (x, y), with its checksum.
std::array<uint8_t, kBootLogoTableSize> BuildBootLogoTable(const void* image, uint32_t x,
                                                           uint32_t y, bool displayed);

// Builds the table and installs it with the ACPI Table protocol; on success it becomes the
// engine's boot-logo table, otherwise the previous one stays.
void InstallBootLogoTable(const void* image, uint32_t x, uint32_t y, bool displayed);
