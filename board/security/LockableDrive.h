// The board's SATA disk with the ATA security feature set: a user and a master password, a
// drive that comes up locked while a user password is installed, the unlock attempt counter and
// the freeze lock. What the drive keeps lives in a board variable, as digests, never as text.
#pragma once

#include "platform/uefi/Base.h"

namespace board {

// The drive's stored security state ("DriveSecurity" under the board's vendor GUID, non-volatile
// and boot-service only). Each digest is SHA-256 over the salt and the 32-byte password field
// that the drive receives (the ASCII text, zero-filled).
struct DriveSecurityRecord {
  uint8_t version;
  uint8_t installed;  // kUserInstalled, kMasterInstalled
  uint8_t reserved[2];
  uint8_t salt[16];
  uint8_t userDigest[32];
  uint8_t masterDigest[32];
};
static_assert(sizeof(DriveSecurityRecord) == 84);

inline constexpr char16_t kDriveSecurityVariable[] = u"DriveSecurity";
inline constexpr uint8_t kDriveSecurityVersion = 1;
inline constexpr uint8_t kUserInstalled = 0x01;
inline constexpr uint8_t kMasterInstalled = 0x02;

// Finds the SATA disk, locks it when a user password is installed (its blocks cannot be read
// until it is unlocked) and publishes its drive-security and notification interfaces.
EFI_STATUS InstallLockableDrive();

}  // namespace board
