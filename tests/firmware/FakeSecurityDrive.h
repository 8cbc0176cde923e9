// A drive with ATA security on a disk controller: security enabled, a user password set. It
// keeps every password it was asked to unlock with and every one it was given to keep, and can
// be told to refuse new ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/uefi/HddSecurity.h"
#include "tests/firmware/FakeFirmware.h"

namespace fake {

struct FakeSecurityDrive {
  HDD_SECURITY_PROTOCOL protocol{};
  std::string password = "ABC";
  std::vector<std::string> unlocks;
  std::vector<uint16_t> unlockTypes;  // user or master, of each unlock
  // "type:password" of each new password set.
  std::vector<std::string> sets;
  // Refuses every new password (still noting it in `sets`).
  bool refusesNewPasswords = false;
  char16_t model[kHddModelCharacters] = {};

  FakeSecurityDrive();
  FakeSecurityDrive(const FakeSecurityDrive&) = delete;
  FakeSecurityDrive& operator=(const FakeSecurityDrive&) = delete;

  // The drive's place, PciRoot(0)/Pci(1F,2), where the security records look for it.
  std::vector<uint8_t> path;

  // Installs the drive with its place on a handle of its own.
  EFI_HANDLE InstallOn(FakeFirmware& firmware);
};

}  // namespace fake
