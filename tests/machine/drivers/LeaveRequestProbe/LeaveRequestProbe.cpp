// A test driver that publishes a device tool's form set, as another driver would, whose two check
// boxes ask the form browser to leave the page: one discarding its edits, one keeping them. The
// volume that carries it lists the form set among the setup pages, so its form is a top page.

#include "platform/Firmware.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"
#include "platform/uefi/DevicePath.h"
#include "platform/uefi/Guids.h"
#include "platform/uefi/HiiConfig.h"

namespace {

// The array is later cast to EFI_HII_PACKAGE_LIST_HEADER, which holds a 32-bit length, so it asks
// for more than the byte alignment a uint8_t array would get.
alignas(8) constexpr uint8_t kForms[] = {
#include "leave-forms.inc"
};
constexpr EFI_GUID kToolFormSet = {
    0xC72A4E19, 0x8D35, 0x4B6F, {0xA0, 0xE2, 0x1F, 0x9D, 0x3B, 0x57, 0xC4, 0x84}};
constexpr UINTN kToolStoreSize = 2;
constexpr uint16_t kDiscardQuestion = 0x2101;
constexpr uint16_t kSubmitQuestion = 0x2102;

// A vendor hardware node followed directly by the end-of-path node. Its length of 20 is 1 + 1 + 2
// + 16 bytes and leaves out the 4 bytes of the end node; packing keeps the two adjacent, as code
// walking the path steps by length.
struct __attribute__((packed)) ToolPath {
  uint8_t type = 1, subType = 4;
  uint16_t length = 20;
  EFI_GUID vendor = kToolFormSet;
  uint8_t end[4] = {0x7F, 0xFF, 4, 0};
};
// Installing a protocol stores this pointer, not a copy, so the path needs static storage.
ToolPath gToolPath;

EFI_HII_CONFIG_ROUTING_PROTOCOL* Routing() {
  return platform::LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>(
      EFI_HII_CONFIG_ROUTING_PROTOCOL_GUID);
}

// The check boxes start cleared and are never stored: each only asks to leave.
EFI_STATUS EFIAPI ToolExtract(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* request,
                              char16_t** progress, char16_t** results) {
  EFI_HII_CONFIG_ROUTING_PROTOCOL* routing = Routing();
  if (request == nullptr || routing == nullptr) return EFI_NOT_FOUND;
  uint8_t data[kToolStoreSize] = {};
  // The routing protocol allocates the results string, which then belongs to the caller.
  return routing->BlockToConfig(routing, request, data, sizeof(data), results, progress);
}

EFI_STATUS EFIAPI ToolRoute(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* config,
                            char16_t** progress) {
  EFI_HII_CONFIG_ROUTING_PROTOCOL* routing = Routing();
  if (config == nullptr || routing == nullptr) return EFI_INVALID_PARAMETER;
  // The submitted values land in this local block and are dropped on return, so a submit can
  // succeed while the next extract still reports zeros.
  uint8_t data[kToolStoreSize] = {};
  UINTN size = sizeof(data);
  return routing->ConfigToBlock(routing, config, data, &size, progress);
}

EFI_STATUS EFIAPI ToolCallback(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, EFI_BROWSER_ACTION action,
                               uint16_t question, uint8_t, EFI_IFR_TYPE_VALUE*,
                               EFI_BROWSER_ACTION_REQUEST* request) {
  // Other browser actions, such as opening the form or retrieving a value, get EFI_UNSUPPORTED and
  // leave the request untouched.
  if (action != EFI_BROWSER_ACTION_CHANGED || request == nullptr) return EFI_UNSUPPORTED;
  if (question == kDiscardQuestion) {
    *request = EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT;
    platform::Trace("leave request probe: discard and leave asked\n");
    return EFI_SUCCESS;
  }
  if (question == kSubmitQuestion) {
    *request = EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT;
    platform::Trace("leave request probe: save and leave asked\n");
    return EFI_SUCCESS;
  }
  return EFI_UNSUPPORTED;
}

// The initializers follow the protocol's member order: extract, route, callback.
EFI_HII_CONFIG_ACCESS_PROTOCOL gToolAccess = {ToolExtract, ToolRoute, ToolCallback};

}  // namespace

// The null handle makes the first install create a new handle, and the second adds to it.
// Configuration access goes on before the package list is published, because the browser looks for
// it on the driver handle given with the list.
EFI_STATUS ModuleEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  EFI_HANDLE handle = nullptr;
  EFI_BOOT_SERVICES& boot = platform::BootServices();
  EFI_STATUS status = boot.InstallProtocolInterface(&handle, &EFI_DEVICE_PATH_PROTOCOL_GUID,
                                                    EFI_NATIVE_INTERFACE, &gToolPath);
  if (!EFI_ERROR(status))
    status = boot.InstallProtocolInterface(&handle, &EFI_HII_CONFIG_ACCESS_PROTOCOL_GUID,
                                           EFI_NATIVE_INTERFACE, &gToolAccess);
  auto* database =
      platform::LocateProtocol<EFI_HII_DATABASE_PROTOCOL>(EFI_HII_DATABASE_PROTOCOL_GUID);
  EFI_HII_HANDLE hii = nullptr;
  if (!EFI_ERROR(status) && database != nullptr)
    status = database->NewPackageList(
        database, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(kForms), handle, &hii);
  platform::TraceHex("leave request probe: published, status ", status);
  // Success is returned even if publishing failed: an error would unload the image, and with it
  // the path and callbacks that installed protocols point to.
  return EFI_SUCCESS;
}
