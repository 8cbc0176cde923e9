// The drivers that report their health, the controllers of one chosen driver, and the repair of
// a controller: the driver's own repair, its messages, its configuration form, a reconnect or a
// reboot. The special controls of the driver-health pages and the boot launch call these.
#pragma once

#include <string>
#include <vector>

#include "forms/records/SetupControlRecord.h"
#include "platform/PerBinding.h"
#include "platform/uefi/DevicePath.h"
#include "platform/uefi/DriverHealth.h"

namespace forms {

// One controller (or a child of it) of the chosen driver, in the order found.
struct DRIVER_HEALTH_CONTROLLER {
  EFI_HANDLE controller;
  EFI_HANDLE child;  // null for the controller itself
  EFI_DRIVER_HEALTH_STATUS status;
};
extern platform::PerBinding<std::vector<DRIVER_HEALTH_CONTROLLER>> gDriverHealthControllers;

// The variable the driver-health form reads to show as many controller rows.
inline constexpr EFI_GUID kDriverHealthCountGuid = {
    0x58279C2D, 0xFB19, 0x466E, {0xB4, 0x2E, 0xCD, 0x43, 0x70, 0x16, 0xDC, 0x25}};

// The status's text ("Healthy", "Repair Required", ...); empty past the last status.
const char16_t* DriverHealthStatusText(uint32_t status);

// The n-th (from 0) driver that reports its health, named with its health; empty when there is
// none.
std::u16string GetDriverHealthText(uint32_t n);
// Lists the controllers of driver n and stores their count in DrvHealthCtrlCnt; the status of
// that write.
EFI_STATUS BuildDriverHealthList(uint32_t n);
uint16_t CollectDriverHealthControllers(uint32_t n);
// The controller's name and its health asked anew; empty when the driver does not answer.
std::u16string GetControllerHealthText(DRIVER_HEALTH_CONTROLLER& entry);
// Acts on controller entry n as its health asks, from the control that stands for it.
void RepairDriverHealth(SETUP_CONTROL_RECORD& control, uint32_t n);
// Shows a driver's messages (at most 16, up to the one with a null handle) in one box.
void ShowDriverHealthMessages(const EFI_DRIVER_HEALTH_HII_MESSAGE* messages);
// SUCCESS when the controller at the path is healthy, after its driver's repair when it asked
// for one; UNSUPPORTED when it is not, or no driver reports on it. Shows nothing.
EFI_STATUS RepairDriverHealthController(const EFI_DEVICE_PATH_PROTOCOL* path);

}  // namespace forms
