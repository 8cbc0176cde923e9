// The version and release date of the firmware that this program is part of, as the setup
// screens and the update utility show them: the two halves of the version ("40" and "11" for
// 4011) and the date ("MM/DD/YYYY"), all ASCII.
#pragma once

struct FIRMWARE_VERSION {
  const char* Major;
  const char* Minor;
  const char* Date;
};

// Fixed when the firmware is built; each firmware image links its own.
const FIRMWARE_VERSION& RunningFirmwareVersion();
