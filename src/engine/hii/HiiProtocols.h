// The HII protocols the engine keeps for the life of the driver.
#pragma once

#include "platform/uefi/Hii.h"
#include "platform/uefi/HiiFont.h"

struct EFI_HII_CONFIG_ROUTING_PROTOCOL;

struct HII_PROTOCOLS {
  EFI_HII_FONT_PROTOCOL* font = nullptr;
  EFI_HII_DATABASE_PROTOCOL* database = nullptr;
  EFI_HII_STRING_PROTOCOL* string = nullptr;
  EFI_HII_CONFIG_ROUTING_PROTOCOL* configRouting = nullptr;
};

// Locates Font, Database and String at every call (the first failure is returned), and
// Configuration Routing only until it has been found once.
EFI_STATUS LocateHiiProtocols();
const HII_PROTOCOLS& HiiProtocols();
