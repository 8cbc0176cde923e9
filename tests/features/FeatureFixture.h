// The board features' surroundings on the fake firmware: the engine's setup services serving
// variable buffers that a test owns, and a hardware monitor that records every write.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/services/SetupServices.h"
#include "features/fans/FanControl.h"
#include "tests/firmware/FakeFirmware.h"

namespace features_test {

using Bytes = std::vector<uint8_t>;

class FeatureFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Buffers the fake services hand out by variable name.
  std::map<std::u16string, Bytes>& buffers() { return Current().buffers_; }
  void InstallServices();
  void InstallMonitor();

  struct Write {
    uint8_t bank, index, value;
    bool operator==(const Write&) const = default;
  };
  std::vector<Write>& writes() { return Current().writes_; }
  uint8_t Register(uint8_t bank, uint8_t index) { return registers_[bank][index]; }
  // The last value written to a register, or -1.
  int LastWrite(uint8_t bank, uint8_t index) const;

  static FeatureFixture& Current() { return *current_; }

  fake::FakeFirmware fw_;

 private:
  static EFI_STATUS EFIAPI FindBuffer(const char16_t* name, const EFI_GUID* vendor,
                                      uint8_t** buffer, UINTN* size);
  static EFI_STATUS EFIAPI ReadRegister(uint8_t bank, uint8_t index, uint8_t* value);
  static EFI_STATUS EFIAPI WriteRegister(uint8_t bank, uint8_t index, uint8_t value);

  static FeatureFixture* current_;
  std::map<std::u16string, Bytes> buffers_;
  std::vector<Write> writes_;
  uint8_t registers_[3][256] = {};
  SETUP_SERVICES_PROTOCOL services_{};
  features::fans::HWM_REGISTER_PROTOCOL monitor_{};
};

}  // namespace features_test
