// The fake firmware with a time-stamp counter that runs with its clock (one tick per 100 ns,
// so ten million a second), and the application started over on it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "gui/runtime/Application.h"
#include "tests/firmware/FakeFirmware.h"

namespace gui::test {

class RuntimeFixture : public ::testing::Test {
 protected:
  RuntimeFixture() {
    firmware_.onHardwareRead = [this](HARDWARE_ACCESS_KIND kind, uint64_t, uint32_t width,
                                      void* value) {
      if (kind != HardwareTimeStampCounter || width != 8) return false;
      const uint64_t tsc = firmware_.Now();
      std::memcpy(value, &tsc, sizeof(tsc));
      return true;
    };
  }
  void SetUp() override { CApplication::Instance().Reset(); }
  void AdvanceMs(uint64_t ms) { firmware_.AdvanceTime(ms * 10000); }

  fake::FakeFirmware firmware_;
};

}  // namespace gui::test
