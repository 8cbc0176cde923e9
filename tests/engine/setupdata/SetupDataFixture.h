// The driver as the volume dispatched it: its file holds the sections a test gives, and every
// test ends with the setup data and the form engine's tables released.
#pragma once

#include <gtest/gtest.h>

#include "engine/setupdata/SetupDataIndex.h"
#include "engine/setupdata/SetupDataSection.h"
#include "forms/records/FormTables.h"
#include "tests/engine/setupdata/SetupDataImage.h"
#include "tests/firmware/FakeFirmwareVolume.h"

namespace engine::test {

inline constexpr EFI_GUID kDriverFile = {
    0x90442112, 0xCD52, 0x450A, {0xB3, 0xD5, 0x74, 0x49, 0x19, 0x48, 0x99, 0xF6}};

class SetupDataTest : public ::testing::Test {
 protected:
  ~SetupDataTest() override {
    ReleaseSetupData();
    forms::gPageList = {};
    forms::gControlData = {};
    forms::gVariableList = {};
    forms::gFormSetList = {};
  }

  // The driver's file with these sections, the image loaded from it.
  void DriverFile(std::vector<fake::FakeSection> sections) {
    volume.AddFile(kDriverFile, std::move(sections));
    volume.LoadImageFrom(kDriverFile);
  }

  // A driver file whose one setup-data section is `section`, loaded.
  EFI_STATUS Load(const std::vector<uint8_t>& section) {
    DriverFile({fake::SubtypeGuidSection(kSetupDataSectionGuid, section)});
    return LoadSetupData(firmware.image());
  }

  fake::FakeFirmware firmware;
  fake::FakeFirmwareVolume volume{firmware};
};

}  // namespace engine::test
