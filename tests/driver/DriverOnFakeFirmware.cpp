#include "tests/driver/DriverOnFakeFirmware.h"

#include <fstream>
#include <iterator>

#include "engine/entry/SetupEngine.h"
#include "engine/setupdata/SetupDataLayout.h"
#include "engine/setupdata/SetupDataSection.h"
#include "forms/cache/VariableCache.h"
#include "forms/defaults/DefaultCaches.h"
#include "platform/Firmware.h"
#include "platform/runtime/ModuleEntry.h"

namespace drivertest {
namespace {

constexpr EFI_GUID kDriverFile = {
    0x90442112, 0xCD52, 0x450A, {0xB3, 0xD5, 0x74, 0x49, 0x19, 0x48, 0x99, 0xF6}};

EFI_STATUS EFIAPI Ok(POINTER_DEVICE_PROTOCOL*) { return EFI_SUCCESS; }
EFI_STATUS EFIAPI SetValue(POINTER_DEVICE_PROTOCOL*, uint32_t) { return EFI_SUCCESS; }
EFI_STATUS EFIAPI SetRange(POINTER_DEVICE_PROTOCOL*, uint32_t, uint32_t, uint32_t, uint32_t) {
  return EFI_SUCCESS;
}

}  // namespace

std::vector<uint8_t> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

POINTER_DEVICE_PROTOCOL MakePointerDevice(
    decltype(POINTER_DEVICE_PROTOCOL::GetPosition) position,
    decltype(POINTER_DEVICE_PROTOCOL::GetButtonState) buttons) {
  POINTER_DEVICE_PROTOCOL protocol{};
  protocol.Stop = Ok;
  protocol.Poll = Ok;
  protocol.Suspend = Ok;
  protocol.Resume = Ok;
  protocol.SetRange = SetRange;
  protocol.GetPosition = position;
  protocol.SetReportMode = SetValue;
  protocol.GetButtonState = buttons;
  protocol.SetSpeed = SetValue;
  return protocol;
}

DriverOnFakeFirmware::~DriverOnFakeFirmware() {
  ReleaseEngineResources(EFI_SUCCESS);
  for (auto* cache : {&forms::gVariableSnapshot, &forms::gVariableCache, &forms::gStdDefaultsCache,
                      &forms::gMfgDefaultsCache})
    cache->Get().Release();
  engine::ReleaseSetupData();
}

void DriverOnFakeFirmware::StartDriver(KEY_CODE_PROTOCOL* keys, POINTER_DEVICE_PROTOCOL* pointer) {
  firmware.SetVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE_GUID, {'e', 'n', '-', 'U', 'S', 0});
  volume.AddFile(kDriverFile, {fake::SubtypeGuidSection(engine::kSetupDataSectionGuid,
                                                        ReadFile(LUMO_BOARD_SETUP_DATA))});
  volume.LoadImageFrom(kDriverFile);
  // The image loader installs the package list of the image's resources: the driver's strings.
  EFI_HANDLE image = firmware.image();
  ASSERT_FALSE(strings.empty());
  ASSERT_EQ(firmware.Install(&image, EFI_HII_PACKAGE_LIST_PROTOCOL_GUID, strings.data()),
            EFI_SUCCESS);
  EFI_HANDLE fontHandle = nullptr;
  ASSERT_EQ(firmware.Install(&fontHandle, EFI_HII_FONT_PROTOCOL_GUID, &font), EFI_SUCCESS);
  EFI_HANDLE console = firmware.NewHandle();
  ASSERT_EQ(firmware.Install(&console, KEY_CODE_PROTOCOL_GUID, keys), EFI_SUCCESS);
  firmware.system()->ConsoleInHandle = console;
  EFI_HANDLE pointerHandle = nullptr;
  ASSERT_EQ(firmware.Install(&pointerHandle, POINTER_DEVICE_PROTOCOL_GUID, pointer), EFI_SUCCESS);
  ASSERT_NE(hii.Add(ReadFile(LUMO_BOARD_FORMS_PACKAGE)), nullptr);
  ASSERT_EQ(ModuleEntry(firmware.image(), firmware.system()), EFI_SUCCESS) << firmware.trace();
}

}  // namespace drivertest
