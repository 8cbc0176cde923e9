#include "engine/post/BootLogoTable.h"

#include <optional>

#include "platform/Firmware.h"
#include "platform/uefi/AcpiTable.h"

namespace {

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
