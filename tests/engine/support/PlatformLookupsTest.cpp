// Notifications, status codes, HOBs and controller names against the fake firmware.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/support/CapsuleHob.h"
#include "engine/support/ConfigurationTable.h"
#include "engine/support/ControllerName.h"
#include "engine/support/ProtocolEvent.h"
#include "engine/support/StatusCode.h"
#include "platform/Event.h"
#include "platform/uefi/DiskIo.h"
#include "platform/uefi/Guids.h"
#include "platform/uefi/Hob.h"
#include "tests/firmware/FakeHii.h"

namespace {

constexpr EFI_GUID kSetupEntered = {
    0x71202EEE, 0x5F53, 0x40D9, {0xAB, 0x3D, 0x9E, 0x0C, 0x26, 0xD9, 0x66, 0x57}};

void EFIAPI Count(EFI_EVENT, void* context) { ++*static_cast<int*>(context); }

TEST(SignalProtocolEvent, FiresTheWatchersAndLeavesNothingInstalled) {
  fake::FakeFirmware firmware;
  int fired = 0;
  auto event = platform::Event::Create(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, Count, &fired);
  void* registration = nullptr;
  platform::BootServices().RegisterProtocolNotify(&kSetupEntered, event.get(), &registration);
  EXPECT_EQ(SignalProtocolEvent(kSetupEntered), EFI_SUCCESS);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(firmware.InstalledCount(kSetupEntered), 0u);
  firmware.FailNextInstall(kSetupEntered, EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(SignalProtocolEvent(kSetupEntered), EFI_OUT_OF_RESOURCES) << "not reported as sent";
  EXPECT_EQ(fired, 1);
}

TEST(FindConfigurationTable, FindsTheVendorTable) {
  fake::FakeFirmware firmware;
  int table = 0;
  EXPECT_EQ(FindConfigurationTable(EFI_HOB_LIST_GUID), nullptr);
  platform::BootServices().InstallConfigurationTable(&EFI_HOB_LIST_GUID, &table);
  EXPECT_EQ(FindConfigurationTable(EFI_HOB_LIST_GUID), &table);
}

// A HOB list of blocks of the given types, each 8 bytes long plus `extra` for the capsules.
std::vector<uint64_t> HobList(std::initializer_list<uint16_t> types) {
  std::vector<uint64_t> list;
  for (uint16_t type : types) {
    uint16_t length = type == EFI_HOB_TYPE_UEFI_CAPSULE ? 24 : 8;
    EFI_HOB_GENERIC_HEADER header = {type, length, 0};
    uint64_t word = 0;
    std::memcpy(&word, &header, sizeof(header));
    list.push_back(word);
    for (uint16_t i = 8; i < length; i += 8) list.push_back(0);
  }
  return list;
}

TEST(FindNextCapsuleHob, WalksToEachCapsuleUntilTheEnd) {
  auto list = HobList({EFI_HOB_TYPE_HANDOFF, 0x0003, EFI_HOB_TYPE_UEFI_CAPSULE, 0x0004,
                       EFI_HOB_TYPE_UEFI_CAPSULE, EFI_HOB_TYPE_END_OF_HOB_LIST});
  void* hob = list.data();
  ASSERT_EQ(FindNextCapsuleHob(nullptr, &hob), EFI_SUCCESS);
  EXPECT_EQ(hob, &list[2]);
  ASSERT_EQ(FindNextCapsuleHob(nullptr, &hob), EFI_SUCCESS);
  EXPECT_EQ(hob, &list[6]);
  EXPECT_EQ(FindNextCapsuleHob(nullptr, &hob), EFI_NOT_FOUND);
  EXPECT_EQ(hob, &list[6]);
  EXPECT_EQ(FindNextCapsuleHob(nullptr, nullptr), EFI_INVALID_PARAMETER);

  auto broken = HobList({EFI_HOB_TYPE_HANDOFF, 0x0003});
  reinterpret_cast<EFI_HOB_GENERIC_HEADER*>(&broken[1])->HobLength = 0;  // would never move on
  hob = broken.data();
  EXPECT_EQ(FindNextCapsuleHob(nullptr, &hob), EFI_NOT_FOUND);
}

struct Reported {
  EFI_STATUS_CODE_TYPE type;
  EFI_STATUS_CODE_VALUE value;
};
std::vector<Reported> gReported;

EFI_STATUS EFIAPI Report(EFI_STATUS_CODE_TYPE type, EFI_STATUS_CODE_VALUE value, uint32_t instance,
                         const EFI_GUID* callerId, const EFI_STATUS_CODE_DATA* data) {
  if (instance != 0 || callerId != nullptr || data != nullptr) return EFI_INVALID_PARAMETER;
  gReported.push_back({type, value});
  return EFI_SUCCESS;
}

TEST(ReportStatusCode, ReportsUntilBootServicesEnd) {
  fake::FakeFirmware firmware;
  gReported.clear();
  EXPECT_EQ(ReportStatusCode(EFI_PROGRESS_CODE, 0x03051001), EFI_NOT_FOUND);
  EFI_STATUS_CODE_RUNTIME_PROTOCOL service = {Report};
  EFI_HANDLE handle = nullptr;
  firmware.Install(&handle, EFI_STATUS_CODE_RUNTIME_PROTOCOL_GUID, &service);
  EXPECT_EQ(ReportStatusCode(EFI_ERROR_CODE | EFI_ERROR_MAJOR, 0x03051002), EFI_SUCCESS);
  ASSERT_EQ(gReported.size(), 1u);
  EXPECT_EQ(gReported[0].type, 0x80000002u);
  EXPECT_EQ(gReported[0].value, 0x03051002u);
  NotifyBootServicesEnded();
  EXPECT_EQ(LocateStatusCodeProtocol(), EFI_UNSUPPORTED);
  EXPECT_EQ(ReportStatusCode(EFI_PROGRESS_CODE, 0x03051001), EFI_UNSUPPORTED);
  EXPECT_EQ(gReported.size(), 1u);
}

// A disk that the disk driver manages (BY_DRIVER), with a partition as its child, and a
// partition driver above Disk I/O that must not name the disk.
class ControllerNameTest : public ::testing::Test {
 protected:
  void Open(EFI_HANDLE handle, const EFI_GUID& protocol, EFI_HANDLE agent, EFI_HANDLE controller,
            uint32_t attributes) {
    void* interface = nullptr;
    ASSERT_EQ(platform::BootServices().OpenProtocol(handle, &protocol, &interface, agent,
                                                    controller, attributes),
              EFI_SUCCESS);
  }

  void SetUp() override {
    firmware.Install(&disk, EFI_DISK_IO_PROTOCOL_GUID, &diskIo);
    firmware.Install(&disk, EFI_DEVICE_PATH_PROTOCOL_GUID, &diskPath);
    Open(disk, EFI_DISK_IO_PROTOCOL_GUID, partitionDriver, disk, EFI_OPEN_PROTOCOL_BY_DRIVER);
    Open(disk, EFI_DEVICE_PATH_PROTOCOL_GUID, diskDriver, disk,
         EFI_OPEN_PROTOCOL_BY_DRIVER | EFI_OPEN_PROTOCOL_EXCLUSIVE);
    Open(disk, EFI_DEVICE_PATH_PROTOCOL_GUID, diskDriver, partition,
         EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER);
    hii.AddControllerName(partitionDriver, disk, nullptr, u"Partition Driver");
  }

  fake::FakeFirmware firmware;
  fake::FakeHii hii{firmware};
  EFI_HANDLE disk = nullptr;
  EFI_HANDLE partition = firmware.NewHandle();
  EFI_HANDLE diskDriver = firmware.NewHandle();
  EFI_HANDLE partitionDriver = firmware.NewHandle();
  int diskIo = 0;
  int diskPath = 0;
};

TEST_F(ControllerNameTest, AsksTheDriverThatManagesTheController) {
  char16_t* name = nullptr;
  bool byChild = true;
  EXPECT_FALSE(GetControllerName(disk, nullptr, &name, &byChild)) << "only Disk I/O's opener";

  hii.AddControllerName(diskDriver, disk, nullptr, u"QEMU HARDDISK", "en");
  hii.AddControllerName(diskDriver, disk, partition, u"QEMU HARDDISK Partition 1", "en");
  ASSERT_TRUE(GetControllerName(disk, nullptr, &name, &byChild));
  EXPECT_EQ(std::u16string(name), u"QEMU HARDDISK");
  EXPECT_FALSE(byChild);
  ASSERT_TRUE(GetControllerName(disk, partition, &name, &byChild));
  EXPECT_EQ(std::u16string(name), u"QEMU HARDDISK Partition 1");
  EXPECT_TRUE(byChild);
  EXPECT_FALSE(GetControllerName(disk, diskDriver, &name, &byChild)) << "not a child of it";
  EXPECT_EQ(firmware.LivePoolAllocations(), 0u);
}

TEST_F(ControllerNameTest, FallsBackToTheOlderProtocolInEnglish) {
  hii.AddControllerName(diskDriver, disk, nullptr, u"Nom", "fr-FR");
  char16_t* name = nullptr;
  EXPECT_FALSE(GetControllerName(disk, nullptr, &name, nullptr));
  hii.AddControllerName(diskDriver, disk, nullptr, u"Old Disk", "fraeng", true);
  ASSERT_TRUE(GetControllerName(disk, nullptr, &name, nullptr));
  EXPECT_EQ(std::u16string(name), u"Old Disk");
}

}  // namespace
