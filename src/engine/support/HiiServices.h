// The HII services that the library locates once and keeps: HII String for the engine's texts,
// Form Browser 2 and Configuration Routing for pushing a variable into the browser's copy.
// Each accessor gives null while the service cannot be found and tries again at the next call.
#pragma once

#include "platform/uefi/FormBrowser.h"
#include "platform/uefi/HiiConfig.h"

EFI_HII_STRING_PROTOCOL* LocatedHiiString();
EFI_FORM_BROWSER2_PROTOCOL* LocatedFormBrowser();
EFI_HII_CONFIG_ROUTING_PROTOCOL* LocatedConfigRouting();
