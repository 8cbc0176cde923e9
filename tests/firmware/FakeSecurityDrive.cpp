#include "tests/firmware/FakeSecurityDrive.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "platform/uefi/DevicePath.h"

namespace fake {
namespace {

constexpr uint8_t kAcpiDeviceSubtype = 0x01;
constexpr uint8_t kPciDeviceSubtype = 0x01;

FakeSecurityDrive& Of(HDD_SECURITY_PROTOCOL* self) {
  return *reinterpret_cast<FakeSecurityDrive*>(self);
}

EFI_STATUS EFIAPI GetStatus(HDD_SECURITY_PROTOCOL*, uint16_t* status) {
  *status = HDD_SECURITY_SUPPORTED | HDD_SECURITY_ENABLED;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Unlock(HDD_SECURITY_PROTOCOL* self, uint16_t type, uint8_t* password) {
  FakeSecurityDrive& drive = Of(self);
  drive.unlocks.emplace_back(reinterpret_cast<const char*>(password));
  drive.unlockTypes.push_back(type);
  return drive.unlocks.back() == drive.password ? EFI_SUCCESS : EFI_DEVICE_ERROR;
}

EFI_STATUS EFIAPI SetPassword(HDD_SECURITY_PROTOCOL* self, uint16_t type, uint8_t* password,
                              uint64_t) {
  Of(self).sets.push_back(std::to_string(type) + ":" + reinterpret_cast<const char*>(password));
  return Of(self).refusesNewPasswords ? EFI_DEVICE_ERROR : EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetPasswordStatus(HDD_SECURITY_PROTOCOL*, uint32_t* status) {
  *status = 0;
  return EFI_SUCCESS;
}

}  // namespace

FakeSecurityDrive::FakeSecurityDrive() {
  static_assert(offsetof(FakeSecurityDrive, protocol) == 0);
  std::fill(std::begin(model), std::end(model), u' ');
  protocol.busPrivate = model;
  protocol.busKind = HDD_BUS_MODEL_ONLY;
  protocol.GetStatus = GetStatus;
  protocol.Unlock = Unlock;
  protocol.SetPassword = SetPassword;
  protocol.GetPasswordStatus = GetPasswordStatus;
}

EFI_HANDLE FakeSecurityDrive::InstallOn(FakeFirmware& firmware) {
  // The root bridge (PNP0A03, UID 0), the disk controller at device 1F, function 2, the end.
  path = {ACPI_DEVICE_PATH,
          kAcpiDeviceSubtype,
          12,
          0,
          0xD0,
          0x41,
          0x03,
          0x0A,
          0,
          0,
          0,
          0,
          HARDWARE_DEVICE_PATH,
          kPciDeviceSubtype,
          6,
          0,
          2,
          0x1F,
          END_DEVICE_PATH_TYPE,
          END_ENTIRE_DEVICE_PATH_SUBTYPE,
          4,
          0};
  EFI_HANDLE handle = nullptr;
  firmware.Install(&handle, HDD_SECURITY_PROTOCOL_GUID, &protocol);
  firmware.Install(&handle, EFI_DEVICE_PATH_PROTOCOL_GUID, path.data());
  return handle;
}

}  // namespace fake
