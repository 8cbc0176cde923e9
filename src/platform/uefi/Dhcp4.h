// DHCPv4: the service binding and the per-child lease protocol.
#pragma once

#include "platform/uefi/Ip4.h"
#include "platform/uefi/ServiceBinding.h"

inline constexpr EFI_GUID EFI_DHCP4_SERVICE_BINDING_PROTOCOL_GUID = {
    0x9D9A39D8, 0xBD42, 0x4A73, {0xA4, 0xD5, 0x8E, 0xE9, 0x4B, 0xE1, 0x13, 0x80}};
inline constexpr EFI_GUID EFI_DHCP4_PROTOCOL_GUID = {
    0x8A219718, 0x4EF5, 0x4761, {0x91, 0xC8, 0xC0, 0xF0, 0x4B, 0xDA, 0x9E, 0x56}};

#pragma pack(push, 1)
struct EFI_DHCP4_PACKET_OPTION {
  uint8_t OpCode;
  uint8_t Length;
  uint8_t Data[1];
};
#pragma pack(pop)

enum EFI_DHCP4_STATE : uint32_t {
  Dhcp4Stopped,
  Dhcp4Init,
  Dhcp4Selecting,
  Dhcp4Requesting,
  Dhcp4Bound,
  Dhcp4Renewing,
  Dhcp4Rebinding,
  Dhcp4InitReboot,
  Dhcp4Rebooting,
};

struct EFI_DHCP4_PACKET;

struct EFI_DHCP4_CONFIG_DATA {
  uint32_t DiscoverTryCount;
  uint32_t* DiscoverTimeout;
  uint32_t RequestTryCount;
  uint32_t* RequestTimeout;
  EFI_IPv4_ADDRESS ClientAddress;
  void* Dhcp4Callback;  // no callback is installed
  void* CallbackContext;
  uint32_t OptionCount;
  EFI_DHCP4_PACKET_OPTION** OptionList;
};
static_assert(offsetof(EFI_DHCP4_CONFIG_DATA, ClientAddress) == 32);
static_assert(offsetof(EFI_DHCP4_CONFIG_DATA, OptionList) == 64);

struct EFI_DHCP4_MODE_DATA {
  EFI_DHCP4_STATE State;
  EFI_DHCP4_CONFIG_DATA ConfigData;
  EFI_IPv4_ADDRESS ClientAddress;
  EFI_MAC_ADDRESS ClientMacAddress;
  EFI_IPv4_ADDRESS ServerAddress;
  EFI_IPv4_ADDRESS RouterAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint32_t LeaseTime;
  EFI_DHCP4_PACKET* ReplyPacket;
};
static_assert(offsetof(EFI_DHCP4_MODE_DATA, ConfigData) == 8);
static_assert(offsetof(EFI_DHCP4_MODE_DATA, ClientAddress) == 80);
static_assert(offsetof(EFI_DHCP4_MODE_DATA, RouterAddress) == 120);
static_assert(offsetof(EFI_DHCP4_MODE_DATA, ReplyPacket) == 136);

struct EFI_DHCP4_PROTOCOL {
  EFI_STATUS(EFIAPI* GetModeData)(EFI_DHCP4_PROTOCOL* self, EFI_DHCP4_MODE_DATA* mode);
  EFI_STATUS(EFIAPI* Configure)(EFI_DHCP4_PROTOCOL* self, EFI_DHCP4_CONFIG_DATA* config);
  EFI_STATUS(EFIAPI* Start)(EFI_DHCP4_PROTOCOL* self, EFI_EVENT completion);
  void* RenewRebind;  // the lease is never renewed: a reset follows the update
  void* Release;
  EFI_STATUS(EFIAPI* Stop)(EFI_DHCP4_PROTOCOL* self);
  void* Build;
  void* TransmitReceive;
  void* Parse;
};
static_assert(offsetof(EFI_DHCP4_PROTOCOL, Stop) == 5 * 8);
