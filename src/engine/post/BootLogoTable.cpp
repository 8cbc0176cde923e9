#include "engine/post/BootLogoTable.h"

#include <cstring>
#include <optional>

#include "platform/Firmware.h"
#include "platform/uefi/AcpiTable.h"

namespace {

// The table's u64 address of the logo image.
constexpr size_t kBootLogoImageAddressOffset = 40;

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

void RemoveBootLogoTable() {
  if (!gLogoTable) return;
  auto* acpi = platform::LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>(EFI_ACPI_TABLE_PROTOCOL_GUID);
  if (acpi == nullptr || EFI_ERROR(acpi->UninstallAcpiTable(acpi, gLogoTable->key))) return;
  uint64_t image = 0;
  std::memcpy(&image, gLogoTable->bytes.data() + kBootLogoImageAddressOffset, sizeof(image));
  if (image != 0) platform::BootServices().FreePool(reinterpret_cast<void*>(image));
  gLogoTable.reset();
}
