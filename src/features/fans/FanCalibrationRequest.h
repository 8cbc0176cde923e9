// The request to recalibrate the fans: installed, without an interface, on a new handle; the
// board's fan module watches for it, measures each fan and leaves `FanCalibrateFlag` and
// `FanCalibrateData` behind. Nothing is returned or waited for.
#pragma once

#include "platform/uefi/Base.h"

namespace features::fans {

inline constexpr EFI_GUID FAN_CALIBRATION_REQUEST_PROTOCOL_GUID = {
    0x11E1E16E, 0x6536, 0x45B2, {0xB4, 0xBD, 0x1B, 0xD9, 0x2C, 0x05, 0x16, 0xDC}};

// Asks for the calibration; the status of the installation.
EFI_STATUS RequestFanCalibration();

}  // namespace features::fans
