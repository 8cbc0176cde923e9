// A driver that reports its health: how it and its controllers read, and what a repair does.
#include "forms/health/DriverHealth.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "engine/post/PostScreenProtocol.h"
#include "forms/records/FormTables.h"
#include "platform/Firmware.h"
#include "platform/uefi/ComponentName.h"
#include "tests/firmware/FakeHii.h"
#include "tests/forms/records/FormTablesFixture.h"

namespace forms {
namespace {

struct HealthDriverFake {
  EFI_DRIVER_HEALTH_PROTOCOL protocol{};
  // Status per {controller, child}; anything else is not this driver's.
  std::map<std::pair<EFI_HANDLE, EFI_HANDLE>, EFI_DRIVER_HEALTH_STATUS> states;
  EFI_DRIVER_HEALTH_STATUS own = EfiDriverHealthStatusHealthy;
  EFI_HII_HANDLE form = nullptr;
  int repairs = 0;
};
HealthDriverFake* gFake = nullptr;

EFI_STATUS EFIAPI GetHealthStatus(EFI_DRIVER_HEALTH_PROTOCOL*, EFI_HANDLE controller,
                                  EFI_HANDLE child, EFI_DRIVER_HEALTH_STATUS* status,
                                  EFI_DRIVER_HEALTH_HII_MESSAGE** messages, EFI_HII_HANDLE* form) {
  if (messages != nullptr) *messages = nullptr;
  if (form != nullptr) *form = gFake->form;
  if (controller == nullptr) {
    *status = gFake->own;
    return EFI_SUCCESS;
  }
  auto found = gFake->states.find({controller, child});
  if (found == gFake->states.end()) return EFI_UNSUPPORTED;
  *status = found->second;
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI Repair(EFI_DRIVER_HEALTH_PROTOCOL*, EFI_HANDLE controller, EFI_HANDLE child,
                         EFI_DRIVER_HEALTH_REPAIR_NOTIFY) {
  ++gFake->repairs;
  gFake->states[{controller, child}] = EfiDriverHealthStatusConfigurationRequired;
  return EFI_SUCCESS;
}

// Named only in the first of its languages.
EFI_STATUS EFIAPI DriverName(EFI_COMPONENT_NAME2_PROTOCOL*, const char* language, char16_t** name) {
  *name = const_cast<char16_t*>(u"Disk Driver");
  return std::string(language) == "en-US" ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

uint8_t gAnswer = 1;  // Cancel
int gDialogs = 0;
EFI_STATUS EFIAPI Dialog(const char16_t*, const char16_t*, uint8_t, uint8_t* pressed) {
  ++gDialogs;
  *pressed = gAnswer;
  return EFI_SUCCESS;
}

class DriverHealthTest : public test::FormTablesTest {
 protected:
  DriverHealthTest() {
    gFake = &fake;
    gDialogs = 0;
    fake.protocol = {GetHealthStatus, Repair};
    firmware.Install(&driver, EFI_DRIVER_HEALTH_PROTOCOL_GUID, &fake.protocol);
    post.ShowMessageDialog = Dialog;
    EFI_HANDLE engine = nullptr;
    firmware.Install(&engine, POST_SCREEN_PROTOCOL_GUID, &post);
    first = firmware.NewHandle();
    second = firmware.NewHandle();
    child = firmware.NewHandle();
    fake.states[{first, nullptr}] = EfiDriverHealthStatusHealthy;
    fake.states[{first, child}] = EfiDriverHealthStatusRepairRequired;
    fake.states[{second, nullptr}] = EfiDriverHealthStatusRebootRequired;
  }
  ~DriverHealthTest() override {
    gFake = nullptr;
    gDriverHealthControllers->clear();
  }

  fake::FakeHii hii{firmware};
  HealthDriverFake fake;
  POST_SCREEN_PROTOCOL post{};
  EFI_HANDLE driver = nullptr, first = nullptr, second = nullptr, child = nullptr;
};

TEST_F(DriverHealthTest, DriversReadAsTheirNameAndHealthOrTheirHandle) {
  EXPECT_EQ(GetDriverHealthText(0).substr(0, 17), u"Driver At Handle ");
  EXPECT_TRUE(GetDriverHealthText(1).empty());
  static EFI_COMPONENT_NAME2_PROTOCOL names = {DriverName, nullptr, "en-US;fr-FR"};
  firmware.Install(&driver, EFI_COMPONENT_NAME2_PROTOCOL_GUID, &names);
  EXPECT_EQ(GetDriverHealthText(0), u"Disk Driver     Healthy");
}

TEST_F(DriverHealthTest, ControllersAndTheirChildrenAreListedAndCounted) {
  EXPECT_EQ(BuildDriverHealthList(0), EFI_SUCCESS);
  ASSERT_EQ(gDriverHealthControllers->size(), 3u);
  EXPECT_EQ(gDriverHealthControllers.Get()[1].child, child);
  const fake::Variable* count = firmware.GetVariable(u"DrvHealthCtrlCnt", kDriverHealthCountGuid);
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->data, (std::vector<uint8_t>{3, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(count->attributes, EFI_VARIABLE_BOOTSERVICE_ACCESS);
  const std::u16string text = GetControllerHealthText(gDriverHealthControllers.Get()[2]);
  EXPECT_NE(text.find(u"     Reboot Required"), std::u16string::npos);
}

TEST_F(DriverHealthTest, DeclinedRebootNeitherRepairsNorResets) {
  ASSERT_EQ(BuildDriverHealthList(0), EFI_SUCCESS);
  gAnswer = 1;
  SETUP_CONTROL_RECORD control{};
  RepairDriverHealth(control, 2);
  EXPECT_EQ(gDialogs, 1);
  EXPECT_EQ(fake.repairs, 0);
  EXPECT_EQ(gDriverHealthControllers->size(), 3u);
}

// The boot device's controller is repaired only when a driver with health reports manages it,
// and counts as repaired only when it then reports healthy.
TEST_F(DriverHealthTest, ABootControllerIsRepairedOnlyWhenADriverWithHealthManagesIt) {
  uint8_t path[] = {HARDWARE_DEVICE_PATH,           1, 6, 0, 7, 0, END_DEVICE_PATH_TYPE,
                    END_ENTIRE_DEVICE_PATH_SUBTYPE, 4, 0};
  EFI_HANDLE disk = nullptr;
  firmware.Install(&disk, EFI_DEVICE_PATH_PROTOCOL_GUID, path);
  firmware.Install(&disk, EFI_DRIVER_HEALTH_PROTOCOL_GUID, &fake.protocol);
  fake.states[{disk, nullptr}] = EfiDriverHealthStatusRepairRequired;
  const auto* boot = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(path);

  // No driver with health reports opened it: nothing is asked.
  EXPECT_EQ(RepairDriverHealthController(boot), EFI_UNSUPPORTED);
  EXPECT_EQ(fake.repairs, 0);

  void* interface = nullptr;
  ASSERT_EQ(firmware.system()->BootServices->OpenProtocol(driver, &EFI_DRIVER_HEALTH_PROTOCOL_GUID,
                                                          &interface, driver, disk, 0x10),
            EFI_SUCCESS);
  // The repair leaves it asking for configuration: not bootable yet.
  EXPECT_EQ(RepairDriverHealthController(boot), EFI_UNSUPPORTED);
  EXPECT_EQ(fake.repairs, 1);
  fake.states[{disk, nullptr}] = EfiDriverHealthStatusHealthy;
  EXPECT_EQ(RepairDriverHealthController(boot), EFI_SUCCESS);
  EXPECT_EQ(fake.repairs, 1);
}

// A repair that leaves the controller asking for configuration opens the driver's form as a
// child page of the page the user came from.
TEST_F(DriverHealthTest, RepairThatNeedsConfigurationOpensTheDriversForm) {
  uint32_t index = 0;
  builder.AppendVariable(test::Variable(u""), index);
  builder.AppendPage(test::Page(0, 0), {}, index);
  builder.AppendPage(test::Page(0, 1, test::Handle(1)), {}, index);
  SETUP_PAGE_RECORD nested = test::Page(0, 2, test::Handle(2));
  nested.flags = SETUP_PAGE_NESTED;
  builder.AppendPage(nested, {}, index);
  Install();
  fake.form = test::Handle(2);
  ASSERT_EQ(BuildDriverHealthList(0), EFI_SUCCESS);
  SETUP_CONTROL_RECORD control{};
  control.pageId = 1;
  control.targetPageId = kNoTargetPage;
  RepairDriverHealth(control, 1);
  EXPECT_EQ(fake.repairs, 1);
  EXPECT_EQ(control.targetPageId, 2);
  EXPECT_EQ(GetPage(2)->flags & SETUP_PAGE_NESTED, 0u);
  EXPECT_EQ(GetPage(2)->parentPageId, 1);
}

}  // namespace
}  // namespace forms
