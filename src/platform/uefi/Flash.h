// The board's firmware flash: the flash interface that the platform's flash driver installs (and
// that the driver carried inside a firmware image installs in its place), the optional flash-tag
// interface, and the resident check that a firmware file is authentic before any of its code
// runs.
#pragma once

#include "platform/uefi/Base.h"

// The firmware file inside a firmware image whose PE32 section is that image's flash driver.
inline constexpr EFI_GUID FLASH_DRIVER_FILE_GUID = {
    0x97AF1D95, 0x203C, 0x42DE, {0x8D, 0x6B, 0xD1, 0x3E, 0xB7, 0xE5, 0xA5, 0x5A}};

inline constexpr EFI_GUID FLASH_INTERFACE_GUID = {
    0x87D4C966, 0x0B3D, 0x486B, {0x8D, 0x53, 0xE5, 0xD1, 0xC9, 0xD8, 0x2E, 0x40}};

inline constexpr EFI_GUID FLASH_TAG_INTERFACE_GUID = {
    0xF42F7782, 0x012E, 0x4C12, {0x99, 0x56, 0x49, 0xF9, 0x43, 0x04, 0xF7, 0x21}};

inline constexpr EFI_GUID FLASH_IMAGE_AUTHENTICATION_GUID = {
    0x3BDB122A, 0xD21E, 0x479A, {0x8F, 0xE7, 0xB8, 0xC3, 0xE5, 0xE4, 0x8E, 0x97}};

// The capsule file that carries a firmware image: this header, then (from `ImageOffset`) the
// image. The bytes between the header and the image belong to the platform (the reference
// board keeps the file's signature there).
inline constexpr EFI_GUID FLASH_CAPSULE_GUID = {
    0x4A3CA68B, 0x7723, 0x48FB, {0x80, 0x3D, 0x57, 0x8C, 0xC1, 0xFE, 0xC4, 0x4D}};

// The outer capsule that wraps a firmware capsule handed over in memory, unless the variable
// `FwUpdCapGuid` (of FLASH_CAPSULE_VARIABLE_GUID, 16 bytes) names another.
inline constexpr EFI_GUID FLASH_OUTER_CAPSULE_GUID = {
    0xC0924E83, 0x4D8F, 0x50AF, {0xAA, 0xEF, 0xF7, 0x9F, 0xD4, 0xB5, 0x7F, 0x43}};
inline constexpr EFI_GUID FLASH_CAPSULE_VARIABLE_GUID = {
    0x8E99C26B, 0x2C18, 0x44CE, {0x9F, 0x89, 0x1D, 0x93, 0x48, 0x57, 0xCE, 0xA2}};

#pragma pack(push, 1)
struct FLASH_CAPSULE_HEADER {
  EFI_GUID CapsuleGuid;
  uint32_t HeaderSize;
  uint32_t Flags;
  uint32_t CapsuleImageSize;  // the whole file
  uint16_t ImageOffset;
  uint16_t Reserved;
};
static_assert(sizeof(FLASH_CAPSULE_HEADER) == 32);
static_assert(offsetof(FLASH_CAPSULE_HEADER, CapsuleImageSize) == 24);
static_assert(offsetof(FLASH_CAPSULE_HEADER, ImageOffset) == 28);

// What the running flash driver tells about the image it belongs to; owned by the driver.
struct FLASH_IMAGE_INFO {
  uint8_t Reserved0[25];
  const char* VersionMajor;  // ASCII, the first part of the version ("40")
  const char* VersionMinor;  // ASCII, the second part ("11")
  uint8_t Reserved1[8];
  const char* Date;  // ASCII, "MM/DD/YYYY"
  uint8_t Reserved2[4];
  uint32_t* Control;   // the caller stores FLASH_CONTROL_DEFAULT here before Verify and Flash
  uint32_t* Progress;  // counts down while the image is written
  const char* Model;
  const char* ErrorText;  // ASCII, why the last call failed
};
#pragma pack(pop)
static_assert(offsetof(FLASH_IMAGE_INFO, VersionMajor) == 25);
static_assert(offsetof(FLASH_IMAGE_INFO, VersionMinor) == 33);
static_assert(offsetof(FLASH_IMAGE_INFO, Date) == 49);
static_assert(offsetof(FLASH_IMAGE_INFO, Control) == 61);
static_assert(offsetof(FLASH_IMAGE_INFO, Progress) == 69);
static_assert(offsetof(FLASH_IMAGE_INFO, Model) == 77);
static_assert(offsetof(FLASH_IMAGE_INFO, ErrorText) == 85);

inline constexpr uint32_t FLASH_CONTROL_DEFAULT = 0x40101;
// The mode argument of Verify and Flash: the whole image.
inline constexpr UINTN FLASH_MODE_WHOLE_IMAGE = 16;

typedef void(EFIAPI* FLASH_PROGRESS_CALLBACK)();
// Both calls get the firmware image (the capsule header already skipped) and return 0 when it
// was accepted or written.
typedef uint32_t(EFIAPI* FLASH_IMAGE_OPERATION)(const void* image, FLASH_PROGRESS_CALLBACK progress,
                                                UINTN mode);

struct FLASH_INTERFACE {
  void* Reserved;
  FLASH_IMAGE_INFO* Info;
  FLASH_IMAGE_OPERATION Flash;
  FLASH_IMAGE_OPERATION Verify;
};

struct FLASH_TAG_INTERFACE;
typedef void(EFIAPI* FLASH_TAG_WRITE)(FLASH_TAG_INTERFACE* self, const char16_t* tool);
struct FLASH_TAG_INTERFACE {
  void* Reserved0;
  void* Reserved1;
  FLASH_TAG_WRITE Tag;
};

// The resident check, installed by the board before anything of a firmware file may run: the
// whole file as read, with its length. EFI_SUCCESS when the file is authentic;
// EFI_SECURITY_VIOLATION when it is not (unsigned, altered, truncated or signed by another key).
struct FLASH_IMAGE_AUTHENTICATION;
typedef EFI_STATUS(EFIAPI* FLASH_AUTHENTICATE_FILE)(FLASH_IMAGE_AUTHENTICATION* self,
                                                    const void* file, UINTN size);
struct FLASH_IMAGE_AUTHENTICATION {
  FLASH_AUTHENTICATE_FILE Authenticate;
};
