#include "engine/support/ProtocolEvent.h"

#include "platform/Protocol.h"

EFI_STATUS SignalProtocolEvent(const EFI_GUID& guid) { return platform::SignalProtocol(guid); }
