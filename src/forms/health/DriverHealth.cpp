#include "forms/health/DriverHealth.h"

#include <iterator>
#include <vector>

#include "LumoStrings.h"
#include "engine/boot/DriverHealthController.h"
#include "engine/post/PostScreenProtocol.h"
#include "engine/support/FormatText.h"
#include "engine/support/HiiString.h"
#include "forms/records/FormTables.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/uefi/ComponentName.h"

namespace forms {

platform::PerBinding<std::vector<DRIVER_HEALTH_CONTROLLER>> gDriverHealthControllers;

namespace {

constexpr const char16_t* kStatusTexts[] = {
    u"Healthy", u"Repair Required",    u"Configuration Required",
    u"Failed",  u"Reconnect Required", u"Reboot Required",
};
constexpr size_t kMaxMessages = 16;
constexpr uint8_t kOkBox = 1;
constexpr uint8_t kOkCancelBox = 2;
constexpr uint8_t kOkButton = 0;
constexpr EFI_STRING_ID kNoString = 0xFFFF;

struct HealthDriver {
  EFI_HANDLE handle = nullptr;
  EFI_DRIVER_HEALTH_PROTOCOL* health = nullptr;
};
platform::PerBinding<HealthDriver> gCurrentDriverHealth;

// The handles a search finds, in a buffer of their own.
std::vector<EFI_HANDLE> LocateHandles(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol) {
  UINTN count = 0;
  EFI_HANDLE* buffer = nullptr;
  std::vector<EFI_HANDLE> handles;
  if (EFI_ERROR(
          platform::BootServices().LocateHandleBuffer(type, protocol, nullptr, &count, &buffer)) ||
      buffer == nullptr)
    return handles;
  handles.assign(buffer, buffer + count);
  platform::FreePoolMemory(static_cast<void*>(buffer));
  return handles;
}

// The n-th handle (from 0) that gives the Driver Health interface.
HealthDriver FindHealthDriver(uint32_t n) {
  for (EFI_HANDLE handle : LocateHandles(ByProtocol, &EFI_DRIVER_HEALTH_PROTOCOL_GUID)) {
    auto* health = platform::HandleProtocol<EFI_DRIVER_HEALTH_PROTOCOL>(
        handle, EFI_DRIVER_HEALTH_PROTOCOL_GUID);
    if (health == nullptr) continue;
    if (n-- == 0) return {handle, health};
  }
  return {};
}

std::u16string WithStatus(const char16_t* name, bool failed, uint32_t status) {
  std::u16string text = name;
  if (!failed) text += std::u16string(u"     ") + DriverHealthStatusText(status);
  return text;
}

std::u16string FormatHandles(const char16_t* format, EFI_HANDLE first, EFI_HANDLE second) {
  char16_t text[50] = {};
  FormatText(text, format, reinterpret_cast<uintptr_t>(first), reinterpret_cast<uintptr_t>(second));
  return text;
}

// The first code of the driver's list of languages, NUL-terminated (the firmware's C++ library
// has no out-of-line parts of std::string, so the text is kept in a vector).
std::vector<char> FirstLanguage(const char* languages) {
  std::vector<char> code;
  for (const char* c = languages; c != nullptr && *c != 0 && *c != ';'; ++c) code.push_back(*c);
  code.push_back(0);
  return code;
}

uint8_t AskDriverHealth(EFI_STRING_ID text) {
  auto* post = platform::LocateProtocol<POST_SCREEN_PROTOCOL>(POST_SCREEN_PROTOCOL_GUID);
  if (post == nullptr) return 0xFF;
  platform::PoolPtr<char16_t> title(
      HiiGetString(OwnHiiHandle(), strings::STR_DRIVER_HEALTH_TITLE, nullptr));
  platform::PoolPtr<char16_t> prompt(HiiGetString(OwnHiiHandle(), text, nullptr));
  uint8_t pressed = 0xFF;
  post->ShowMessageDialog(title ? title.get() : u"", prompt ? prompt.get() : u"", kOkCancelBox,
                          &pressed);
  return pressed;
}

EFI_STATUS AskHealth(const HealthDriver& driver, const DRIVER_HEALTH_CONTROLLER& entry,
                     EFI_DRIVER_HEALTH_STATUS* status, EFI_HII_HANDLE* form) {
  EFI_DRIVER_HEALTH_HII_MESSAGE* messages = nullptr;
  EFI_STATUS result = driver.health->GetHealthStatus(driver.health, entry.controller, entry.child,
                                                     status, &messages, form);
  if (!EFI_ERROR(result)) ShowDriverHealthMessages(messages);
  if (messages != nullptr) platform::FreePoolMemory(messages);
  return result;
}

// The driver's configuration form opens below the control's page.
void OpenConfigurationForm(SETUP_CONTROL_RECORD& control, EFI_HII_HANDLE form) {
  for (uint32_t id = 0; id < PageCount(); ++id) {
    SETUP_PAGE_RECORD* page = GetPage(id);
    if (page == nullptr || page->hiiHandle != form) continue;
    control.targetPageId = static_cast<uint16_t>(id);
    page->flags &= ~SETUP_PAGE_NESTED;
    page->parentPageId = control.pageId;
    return;
  }
}

}  // namespace

const char16_t* DriverHealthStatusText(uint32_t status) {
  return status < std::size(kStatusTexts) ? kStatusTexts[status] : u"";
}

std::u16string GetDriverHealthText(uint32_t n) {
  const HealthDriver driver = FindHealthDriver(n);
  if (driver.health == nullptr) return {};
  EFI_DRIVER_HEALTH_STATUS status = EfiDriverHealthStatusHealthy;
  const bool failed = EFI_ERROR(
      driver.health->GetHealthStatus(driver.health, nullptr, nullptr, &status, nullptr, nullptr));
  auto* names = platform::HandleProtocol<EFI_COMPONENT_NAME2_PROTOCOL>(
      driver.handle, EFI_COMPONENT_NAME2_PROTOCOL_GUID);
  char16_t* name = nullptr;
  if (names != nullptr &&
      !EFI_ERROR(
          names->GetDriverName(names, FirstLanguage(names->SupportedLanguages).data(), &name)) &&
      name != nullptr)
    return WithStatus(name, failed, status);
  auto* path = platform::HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(driver.handle,
                                                                  EFI_DEVICE_PATH_PROTOCOL_GUID);
  auto* toText = platform::LocateProtocol<EFI_DEVICE_PATH_TO_TEXT_PROTOCOL>(
      EFI_DEVICE_PATH_TO_TEXT_PROTOCOL_GUID);
  if (path != nullptr && toText != nullptr) {
    platform::PoolPtr<char16_t> text(toText->ConvertDevicePathToText(path, true, true));
    if (text) return WithStatus(text.get(), failed, status);
  }
  char16_t text[40] = {};
  FormatText(text, u"Driver At Handle %x", reinterpret_cast<uintptr_t>(driver.handle));
  return text;
}

uint16_t CollectDriverHealthControllers(uint32_t n) {
  std::vector<DRIVER_HEALTH_CONTROLLER>& list = gDriverHealthControllers.Get();
  list.clear();
  const HealthDriver driver = FindHealthDriver(n);
  gCurrentDriverHealth.Get() = driver;
  if (driver.health == nullptr) return 0;
  const std::vector<EFI_HANDLE> handles = LocateHandles(AllHandles, nullptr);
  for (EFI_HANDLE controller : handles) {
    EFI_DRIVER_HEALTH_STATUS status = EfiDriverHealthStatusHealthy;
    if (!EFI_ERROR(driver.health->GetHealthStatus(driver.health, controller, nullptr, &status,
                                                  nullptr, nullptr)))
      list.push_back({controller, nullptr, status});
    for (EFI_HANDLE child : handles)
      if (!EFI_ERROR(driver.health->GetHealthStatus(driver.health, controller, child, &status,
                                                    nullptr, nullptr)))
        list.push_back({controller, child, status});
  }
  return static_cast<uint16_t>(list.size());
}

EFI_STATUS BuildDriverHealthList(uint32_t n) {
  uint64_t count = CollectDriverHealthControllers(n);
  EFI_GUID vendor = kDriverHealthCountGuid;
  return platform::RuntimeServices().SetVariable(
      u"DrvHealthCtrlCnt", &vendor, EFI_VARIABLE_BOOTSERVICE_ACCESS, sizeof(count), &count);
}

std::u16string GetControllerHealthText(DRIVER_HEALTH_CONTROLLER& entry) {
  const HealthDriver& driver = gCurrentDriverHealth.Get();
  if (driver.health == nullptr) return {};
  EFI_DRIVER_HEALTH_STATUS status = EfiDriverHealthStatusHealthy;
  if (EFI_ERROR(driver.health->GetHealthStatus(driver.health, entry.controller, entry.child,
                                               &status, nullptr, nullptr)))
    return {};
  entry.status = status;
  auto* names = platform::HandleProtocol<EFI_COMPONENT_NAME2_PROTOCOL>(
      driver.handle, EFI_COMPONENT_NAME2_PROTOCOL_GUID);
  char16_t* name = nullptr;
  std::u16string text;
  if (names != nullptr && names->GetControllerName != nullptr &&
      !EFI_ERROR(names->GetControllerName(names, entry.controller, entry.child,
                                          names->SupportedLanguages, &name)) &&
      name != nullptr)
    text = name;
  else
    text = FormatHandles(u"Controller %x Child %x", entry.controller, entry.child);
  return text + u"     " + DriverHealthStatusText(status);
}

void ShowDriverHealthMessages(const EFI_DRIVER_HEALTH_HII_MESSAGE* messages) {
  if (messages == nullptr) return;
  std::u16string text;
  for (size_t i = 0; i < kMaxMessages && messages[i].HiiHandle != nullptr; ++i) {
    if (messages[i].StringId == kNoString) continue;
    platform::PoolPtr<char16_t> line(
        HiiGetString(messages[i].HiiHandle, messages[i].StringId, nullptr));
    if (!line) continue;
    text += line.get();
    text += u'\n';
  }
  if (text.empty()) return;
  auto* post = platform::LocateProtocol<POST_SCREEN_PROTOCOL>(POST_SCREEN_PROTOCOL_GUID);
  if (post == nullptr) return;
  platform::PoolPtr<char16_t> title(
      HiiGetString(OwnHiiHandle(), strings::STR_DRIVER_HEALTH_TITLE, nullptr));
  uint8_t pressed = 0;
  post->ShowMessageDialog(title ? title.get() : u"", text.c_str(), kOkBox, &pressed);
}

void RepairDriverHealth(SETUP_CONTROL_RECORD& control, uint32_t n) {
  std::vector<DRIVER_HEALTH_CONTROLLER>& list = gDriverHealthControllers.Get();
  const HealthDriver driver = gCurrentDriverHealth.Get();
  if (n >= list.size() || driver.health == nullptr) return;
  const DRIVER_HEALTH_CONTROLLER entry = list[n];
  EFI_DRIVER_HEALTH_STATUS status = entry.status;
  EFI_HII_HANDLE form = nullptr;
  bool asked = false;
  switch (entry.status) {
    case EfiDriverHealthStatusHealthy:
    case EfiDriverHealthStatusFailed:
      asked = !EFI_ERROR(AskHealth(driver, entry, &status, &form));
      break;
    case EfiDriverHealthStatusRepairRequired:
      if (!EFI_ERROR(driver.health->Repair(driver.health, entry.controller, entry.child, nullptr)))
        asked = !EFI_ERROR(AskHealth(driver, entry, &status, &form));
      break;
    case EfiDriverHealthStatusReconnectRequired:
      if (AskDriverHealth(strings::STR_DRIVER_HEALTH_RECONNECT_PROMPT) == kOkButton) {
        platform::BootServices().DisconnectController(entry.controller, nullptr, nullptr);
        platform::BootServices().ConnectController(entry.controller, nullptr, nullptr, true);
      }
      return;
    case EfiDriverHealthStatusRebootRequired:
      if (AskDriverHealth(strings::STR_DRIVER_HEALTH_REBOOT_PROMPT) != kOkButton) return;
      for (const DRIVER_HEALTH_CONTROLLER& other : list)
        if (other.status == EfiDriverHealthStatusRepairRequired)
          driver.health->Repair(driver.health, other.controller, other.child, nullptr);
      list.clear();
      platform::RuntimeServices().ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
      return;
    default:
      break;
  }
  if (status != EfiDriverHealthStatusConfigurationRequired) return;
  if (!asked && EFI_ERROR(AskHealth(driver, entry, &status, &form))) return;
  if (form != nullptr) OpenConfigurationForm(control, form);
}

EFI_STATUS RepairDriverHealthController(const EFI_DEVICE_PATH_PROTOCOL* path) {
  if (path == nullptr) return EFI_INVALID_PARAMETER;
  auto* remaining = const_cast<EFI_DEVICE_PATH_PROTOCOL*>(path);
  EFI_HANDLE controller = nullptr;
  EFI_STATUS status = platform::BootServices().LocateDevicePath(&EFI_DEVICE_PATH_PROTOCOL_GUID,
                                                                &remaining, &controller);
  if (EFI_ERROR(status)) return status;
  if (!IsDriverHealthController(controller)) return EFI_UNSUPPORTED;
  auto* health = platform::HandleProtocol<EFI_DRIVER_HEALTH_PROTOCOL>(
      controller, EFI_DRIVER_HEALTH_PROTOCOL_GUID);
  if (health == nullptr) return EFI_UNSUPPORTED;
  EFI_DRIVER_HEALTH_STATUS state = EfiDriverHealthStatusHealthy;
  EFI_HII_HANDLE form = nullptr;
  status = health->GetHealthStatus(health, controller, nullptr, &state, nullptr, &form);
  if (EFI_ERROR(status)) return status;
  if (state == EfiDriverHealthStatusRepairRequired &&
      EFI_ERROR(health->Repair(health, controller, nullptr, nullptr)))
    return EFI_UNSUPPORTED;
  if (EFI_ERROR(health->GetHealthStatus(health, controller, nullptr, &state, nullptr, nullptr)))
    return EFI_UNSUPPORTED;
  return state == EfiDriverHealthStatusHealthy ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

}  // namespace forms
