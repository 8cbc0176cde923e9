// Whether a controller belongs to a Driver Health driver, found through open-protocol entries,
// also where those entries form a cycle.
#include "engine/boot/DriverHealthController.h"

#include <gtest/gtest.h>

#include "tests/firmware/FakeFirmware.h"

namespace {

constexpr EFI_GUID kSomeProtocol = {
    0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};
// The values of the UEFI open attributes BY_CHILD_CONTROLLER and BY_DRIVER.
constexpr uint32_t kByChildController = 0x08;
constexpr uint32_t kByDriver = 0x10;

// Builds small graphs in which handles are the nodes and open-protocol entries are the links, then
// asks whether a handle can be reached from one that carries Driver Health.
class DriverHealthControllerTest : public ::testing::Test {
 protected:
  EFI_HANDLE Handle(bool health = false) {
    EFI_HANDLE handle = nullptr;
    // A handle exists through its first protocol, and this is also the one that Open uses. The
    // interface is just an address here.
    firmware.Install(&handle, kSomeProtocol, &standIn);
    if (health) firmware.Install(&handle, EFI_DRIVER_HEALTH_PROTOCOL_GUID, &standIn);
    return handle;
  }
  // Adds one link: the firmware records on the handle that the agent opened it for the controller.
  void Open(EFI_HANDLE handle, EFI_HANDLE agent, EFI_HANDLE controller, uint32_t attributes) {
    void* interface = nullptr;
    ASSERT_EQ(firmware.system()->BootServices->OpenProtocol(handle, &kSomeProtocol, &interface,
                                                            agent, controller, attributes),
              EFI_SUCCESS);
  }
  fake::FakeFirmware firmware;
  int standIn = 0;
};

TEST_F(DriverHealthControllerTest, AControllerOpenedThroughAChildOfTheDriverIsManaged) {
  EFI_HANDLE health = Handle(true);
  EFI_HANDLE driver = Handle();
  EFI_HANDLE disk = Handle();
  EFI_HANDLE other = Handle();
  Open(health, driver, driver, kByDriver);
  // The chain is health, opened by driver, then driver, opened for the child disk. No entry
  // mentions the other handle, so it stays unmanaged.
  Open(driver, driver, disk, kByChildController);
  EXPECT_TRUE(IsDriverHealthController(disk));
  EXPECT_FALSE(IsDriverHealthController(other));
}

TEST_F(DriverHealthControllerTest, ACycleOfOpenEntriesEndsTheSearch) {
  EFI_HANDLE health = Handle(true);
  EFI_HANDLE driver = Handle();
  EFI_HANDLE unrelated = Handle();
  Open(health, driver, driver, kByDriver);
  // Following the agents leads from health to driver and back again, so a search that did not
  // remember the handles it had visited would not return.
  Open(driver, health, health, kByDriver);  // each opened by the other's agent
  Open(driver, driver, driver, kByDriver);  // and one that is its own agent
  // The handle has no link to the others, which forces the search through the whole cycle before
  // it can answer no.
  EXPECT_FALSE(IsDriverHealthController(unrelated));
}

}  // namespace
