#include "engine/support/ControllerName.h"

#include <span>

#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/uefi/ComponentName.h"
#include "platform/uefi/DiskIo.h"

namespace {

bool AskAgent(EFI_HANDLE agent, EFI_HANDLE controller, EFI_HANDLE child, char16_t** name) {
  struct Query {
    const EFI_GUID& protocol;
    const char* language;
  };
  static constexpr Query kQueries[] = {
      {EFI_COMPONENT_NAME2_PROTOCOL_GUID, "en-US"},
      {EFI_COMPONENT_NAME2_PROTOCOL_GUID, "en"},
      {EFI_COMPONENT_NAME_PROTOCOL_GUID, "eng"},
  };
  for (const Query& query : kQueries) {
    auto* names = platform::HandleProtocol<EFI_COMPONENT_NAME2_PROTOCOL>(agent, query.protocol);
    if (names != nullptr &&
        !EFI_ERROR(names->GetControllerName(names, controller, child, query.language, name)))
      return true;
  }
  return false;
}

bool NamesTheController(const EFI_OPEN_PROTOCOL_INFORMATION_ENTRY& entry, EFI_HANDLE child) {
  if (child == nullptr) return (entry.Attributes & EFI_OPEN_PROTOCOL_BY_DRIVER) != 0;
  return (entry.Attributes & EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER) != 0 &&
         entry.ControllerHandle == child;
}

bool AskOpeners(EFI_HANDLE controller, const EFI_GUID& protocol, EFI_HANDLE child,
                char16_t** name) {
  EFI_OPEN_PROTOCOL_INFORMATION_ENTRY* entries = nullptr;
  UINTN count = 0;
  if (EFI_ERROR(platform::BootServices().OpenProtocolInformation(controller, &protocol, &entries,
                                                                 &count)))
    return false;
  platform::PoolPtr<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> owner(entries);
  for (const auto& entry : std::span(entries, count)) {
    if (NamesTheController(entry, child) && AskAgent(entry.AgentHandle, controller, child, name))
      return true;
  }
  return false;
}

}  // namespace

bool GetControllerName(EFI_HANDLE controller, EFI_HANDLE child, char16_t** name,
                       bool* namedByChild) {
  if (namedByChild != nullptr) *namedByChild = false;
  EFI_GUID** protocols = nullptr;
  UINTN count = 0;
  if (EFI_ERROR(platform::BootServices().ProtocolsPerHandle(controller, &protocols, &count)))
    return false;
  platform::PoolPtr<EFI_GUID*> owner(protocols);
  for (const EFI_GUID* protocol : std::span(protocols, count)) {
    if (*protocol == EFI_DISK_IO_PROTOCOL_GUID) continue;
    if (AskOpeners(controller, *protocol, child, name)) {
      if (namedByChild != nullptr) *namedByChild = child != nullptr;
      return true;
    }
  }
  return false;
}
