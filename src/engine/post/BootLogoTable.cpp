#include "engine/post/BootLogoTable.h"

#include <optional>

#include "platform/Firmware.h"

namespace {

inline constexpr EFI_GUID EFI_ACPI_TABLE_PROTOCOL_GUID = {
    0xFFE06BDD, 0x6107, 0x46A6, {0x7B, 0xB2, 0x5A, 0x9C, 0x7E, 0xC5, 0x27, 0x5C}};

struct EFI_ACPI_TABLE_PROTOCOL {
  EFI_STATUS(EFIAPI* InstallAcpiTable)(EFI_ACPI_TABLE_PROTOCOL* self, const void* table, UINTN size,
                                       UINTN* key);
  EFI_STATUS(EFIAPI* UninstallAcpiTable)(EFI_ACPI_TABLE_PROTOCOL* self, UINTN key);
};

struct InstalledLogoTable {
  std::array<uint8_t, kBootLogoTableSize> bytes;
  UINTN key;
};
std::optional<InstalledLogoTable> gLogoTable;

}  // namespace

void RememberBootLogoTable(const std::array<uint8_t, kBootLogoTableSize>& table, UINTN key) {
  gLogoTable = InstalledLogoTable{table, key};
}

uint8_t* InstalledBootLogoTable() { return gLogoTable ? gLogoTable->bytes.data() : nullptr; }
UINTN* InstalledBootLogoKey() { return gLogoTable ? &gLogoTable->key : nullptr; }

EFI_STATUS EFIAPI MarkBootLogoRemoved() {
  if (!gLogoTable) return EFI_SUCCESS;
  auto& bytes = gLogoTable->bytes;
  // The table sums to zero: whatever the status byte loses, the checksum byte gains.
  bytes[kBootLogoChecksumOffset] += bytes[kBootLogoStatusOffset];
  bytes[kBootLogoStatusOffset] = 0;
  auto* acpi = platform::LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>(EFI_ACPI_TABLE_PROTOCOL_GUID);
  if (acpi != nullptr && !EFI_ERROR(acpi->UninstallAcpiTable(acpi, gLogoTable->key))) {
    UINTN key = 0;
    if (!EFI_ERROR(acpi->InstallAcpiTable(acpi, bytes.data(), bytes.size(), &key)))
      gLogoTable->key = key;
  }
  return EFI_SUCCESS;
}
