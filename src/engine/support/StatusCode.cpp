#include "engine/support/StatusCode.h"

#include "platform/PerBinding.h"

namespace {
platform::LocatedProtocol<EFI_STATUS_CODE_RUNTIME_PROTOCOL> gStatusCode{
    EFI_STATUS_CODE_RUNTIME_PROTOCOL_GUID};
platform::PerBinding<bool> gBootServicesEnded;
}  // namespace

EFI_STATUS LocateStatusCodeProtocol() {
  if (gBootServicesEnded.Get()) return EFI_UNSUPPORTED;
  return gStatusCode.Get() != nullptr ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS ReportStatusCode(EFI_STATUS_CODE_TYPE type, EFI_STATUS_CODE_VALUE value) {
  EFI_STATUS status = LocateStatusCodeProtocol();
  if (EFI_ERROR(status)) return status;
  return gStatusCode.Get()->ReportStatusCode(type, value, 0, nullptr, nullptr);
}

void NotifyBootServicesEnded() { gBootServicesEnded.Get() = true; }
