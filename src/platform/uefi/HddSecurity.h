// The drive-security interface that the platform puts on every drive with the ATA security
// feature set, and the notification interface installed beside it once the drive is ready.
#pragma once

#include "platform/uefi/Base.h"

// The platform's interface on every drive that supports security; one per drive.
inline constexpr EFI_GUID HDD_SECURITY_PROTOCOL_GUID = {
    0xF4F63529, 0x281E, 0x4040, {0xA3, 0x13, 0xC1, 0xD6, 0x76, 0x63, 0x84, 0xBE}};
// Installed by the platform on each drive once its HDD-security interface is ready.
inline constexpr EFI_GUID HDD_SECURITY_NOTIFY_PROTOCOL_GUID = {
    0xAD77AE29, 0x4C20, 0x4FDD, {0x85, 0x04, 0x81, 0x76, 0x61, 0x9B, 0x67, 0x6A}};

// Status word bits (slot 0).
inline constexpr uint16_t HDD_SECURITY_SUPPORTED = 0x01;
inline constexpr uint16_t HDD_SECURITY_ENABLED = 0x02;
inline constexpr uint16_t HDD_SECURITY_LOCKED = 0x04;
inline constexpr uint16_t HDD_SECURITY_FROZEN = 0x08;
inline constexpr uint16_t HDD_SECURITY_ATTEMPTS_EXHAUSTED = 0x10;

// Password status word bits (slot 6): which of the drive's two passwords is installed.
inline constexpr uint32_t HDD_USER_PASSWORD_INSTALLED = 1u << 16;
inline constexpr uint32_t HDD_MASTER_PASSWORD_INSTALLED = 1u << 17;

inline constexpr uint16_t HDD_USER_PASSWORD = 0;
inline constexpr uint16_t HDD_MASTER_PASSWORD = 1;
inline constexpr size_t kHddPasswordCharacters = 32;
inline constexpr size_t kHddPasswordBytes = kHddPasswordCharacters + 1;
inline constexpr size_t kHddModelCharacters = 40;

// Bus kinds of the interface record.
inline constexpr uint32_t HDD_BUS_IDE_CHANNEL = 1;
inline constexpr uint32_t HDD_BUS_MODEL_ONLY = 2;

struct HDD_SECURITY_DEVICE;

struct HDD_SECURITY_PROTOCOL {
  EFI_STATUS(EFIAPI* GetStatus)(HDD_SECURITY_PROTOCOL* self, uint16_t* status);
  EFI_STATUS(EFIAPI* SetPassword)(HDD_SECURITY_PROTOCOL* self, uint16_t type, uint8_t* password,
                                  uint64_t reserved);
  EFI_STATUS(EFIAPI* Unlock)(HDD_SECURITY_PROTOCOL* self, uint16_t type, uint8_t* password);
  EFI_STATUS(EFIAPI* RemovePassword)(HDD_SECURITY_PROTOCOL* self, uint16_t type, uint8_t* password);
  EFI_STATUS(EFIAPI* FreezeLock)(HDD_SECURITY_PROTOCOL* self);
  void* reserved;
  EFI_STATUS(EFIAPI* GetPasswordStatus)(HDD_SECURITY_PROTOCOL* self, uint32_t* status);
  // The bus driver's data of the drive; it starts with the drive's model text, 40 UCS-2
  // characters padded with blanks.
  const char16_t* busPrivate;
  uint32_t busKind;
  uint16_t* driveCount;         // written by the engine: its drive count
  HDD_SECURITY_DEVICE* drives;  // written by the engine: its drive records
};
static_assert(offsetof(HDD_SECURITY_PROTOCOL, busPrivate) == 56);
static_assert(offsetof(HDD_SECURITY_PROTOCOL, busKind) == 64);
static_assert(offsetof(HDD_SECURITY_PROTOCOL, driveCount) == 72);
static_assert(offsetof(HDD_SECURITY_PROTOCOL, drives) == 80);
