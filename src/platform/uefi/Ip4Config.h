// The IPv4 configuration interfaces of a network device: the older one, which reports the
// address record, and the second version, which the platform's own stack keeps.
#pragma once

#include "platform/uefi/Ip4.h"

inline constexpr EFI_GUID EFI_IP4_CONFIG_PROTOCOL_GUID = {
    0x3B95AA31, 0x3793, 0x434B, {0x86, 0x67, 0xC8, 0x07, 0x08, 0x92, 0xE0, 0x5E}};
inline constexpr EFI_GUID EFI_IP4_CONFIG2_PROTOCOL_GUID = {
    0x5B446ED1, 0xE30B, 0x4FAA, {0x87, 0x1A, 0x36, 0x54, 0xEC, 0xA3, 0x60, 0x80}};

struct EFI_IP4_CONFIG_PROTOCOL {
  EFI_STATUS(EFIAPI* Start)(EFI_IP4_CONFIG_PROTOCOL* self, EFI_EVENT done, EFI_EVENT reconfigure);
  EFI_STATUS(EFIAPI* Stop)(EFI_IP4_CONFIG_PROTOCOL* self);
  EFI_STATUS(EFIAPI* GetData)(EFI_IP4_CONFIG_PROTOCOL* self, UINTN* size,
                              EFI_IP4_IPCONFIG_DATA* data);
};

enum EFI_IP4_CONFIG2_DATA_TYPE : uint32_t {
  Ip4Config2DataTypeInterfaceInfo = 0,
  Ip4Config2DataTypePolicy = 2,
};

enum EFI_IP4_CONFIG2_POLICY : uint32_t {
  Ip4Config2PolicyStatic = 0,
  Ip4Config2PolicyDhcp = 1,
};

struct EFI_IP4_CONFIG2_INTERFACE_INFO {
  char16_t Name[32];
  uint8_t IfType;
  uint32_t HwAddressSize;
  EFI_MAC_ADDRESS HwAddress;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint32_t RouteTableSize;
  EFI_IP4_ROUTE_TABLE* RouteTable;
};
static_assert(offsetof(EFI_IP4_CONFIG2_INTERFACE_INFO, HwAddressSize) == 68);
static_assert(offsetof(EFI_IP4_CONFIG2_INTERFACE_INFO, StationAddress) == 104);
static_assert(offsetof(EFI_IP4_CONFIG2_INTERFACE_INFO, RouteTable) == 120);

struct EFI_IP4_CONFIG2_PROTOCOL {
  EFI_STATUS(EFIAPI* SetData)(EFI_IP4_CONFIG2_PROTOCOL* self, EFI_IP4_CONFIG2_DATA_TYPE type,
                              UINTN size, void* data);
  EFI_STATUS(EFIAPI* GetData)(EFI_IP4_CONFIG2_PROTOCOL* self, EFI_IP4_CONFIG2_DATA_TYPE type,
                              UINTN* size, void* data);
  void* RegisterDataNotify;
  void* UnregisterDataNotify;
};
