// The driver as its entry composes it, on the fake firmware: loaded from its volume with the
// board's setup data, its strings and the board's forms, started with the given keyboard and
// pointer. Everything the resident driver keeps goes back before the fake firmware does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/input/KeyCodeProtocol.h"
#include "engine/input/PointerDeviceProtocol.h"
#include "tests/firmware/FakeFirmware.h"
#include "tests/firmware/FakeFirmwareVolume.h"
#include "tests/firmware/FakeGraphics.h"
#include "tests/firmware/FakeHii.h"

namespace drivertest {

inline constexpr uint32_t kScreenWidth = 1024;
inline constexpr uint32_t kScreenHeight = 768;

std::vector<uint8_t> ReadFile(const char* path);

// A pointer device whose position and buttons come from the two functions given; the rest of
// its interface answers success.
POINTER_DEVICE_PROTOCOL MakePointerDevice(
    decltype(POINTER_DEVICE_PROTOCOL::GetPosition) position,
    decltype(POINTER_DEVICE_PROTOCOL::GetButtonState) buttons);

class DriverOnFakeFirmware : public ::testing::Test {
 protected:
  ~DriverOnFakeFirmware() override;

  // The driver's entry as the platform dispatches it, with these input devices.
  void StartDriver(KEY_CODE_PROTOCOL* keys, POINTER_DEVICE_PROTOCOL* pointer);

  // The HII font service is only located by the engine's entry; an empty interface stands
  // for it.
  struct FontStandIn {
    void* slots[4] = {};
  } font;
  std::vector<uint8_t> strings = ReadFile(LUMO_STRING_PACKAGE);
  fake::FakeFirmware firmware;
  fake::FakeHii hii{firmware};
  fake::FakeFirmwareVolume volume{firmware};
  fake::FakeGraphics graphics{firmware, {{kScreenWidth, kScreenHeight}}};
};

}  // namespace drivertest
