// Progress and error codes reported to the platform's status-code service.
#pragma once

#include "platform/uefi/StatusCode.h"

// Locates the status-code service once (again after a failed try). UNSUPPORTED once the
// library has been told that boot services ended: the service's boot-time pointer is no use
// then.
EFI_STATUS LocateStatusCodeProtocol();

// Reports a code with instance 0, no caller id and no data: the service's status, or the
// failure to locate it.
EFI_STATUS ReportStatusCode(EFI_STATUS_CODE_TYPE type, EFI_STATUS_CODE_VALUE value);

// Called by whoever sees boot services end; the library reports nothing after it.
void NotifyBootServicesEnded();
