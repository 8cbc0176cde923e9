#include "engine/support/HiiServices.h"

#include "platform/PerBinding.h"

namespace {
platform::LocatedProtocol<EFI_HII_STRING_PROTOCOL> gHiiString{EFI_HII_STRING_PROTOCOL_GUID};
platform::LocatedProtocol<EFI_FORM_BROWSER2_PROTOCOL> gFormBrowser{EFI_FORM_BROWSER2_PROTOCOL_GUID};
platform::LocatedProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL> gConfigRouting{
    EFI_HII_CONFIG_ROUTING_PROTOCOL_GUID};
}  // namespace

EFI_HII_STRING_PROTOCOL* LocatedHiiString() { return gHiiString.Get(); }
EFI_FORM_BROWSER2_PROTOCOL* LocatedFormBrowser() { return gFormBrowser.Get(); }
EFI_HII_CONFIG_ROUTING_PROTOCOL* LocatedConfigRouting() { return gConfigRouting.Get(); }
