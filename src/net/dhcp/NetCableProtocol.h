// The wired connection: finds the controllers that offer DHCPv4 and obtains a lease on one.
#pragma once

#include "platform/uefi/Dhcp4.h"
#include "platform/uefi/SystemTable.h"

namespace net {

inline constexpr EFI_GUID NET_CABLE_PROTOCOL_GUID = {
    0xAD5308BB, 0x8507, 0x4A42, {0xA9, 0x17, 0x45, 0x37, 0x0E, 0xDB, 0xCF, 0xFB}};

struct NET_CABLE_PROTOCOL {
  EFI_HANDLE ImageHandle;  // written by the installer; the agent of every open
  EFI_STATUS(EFIAPI* DeviceHandle)(NET_CABLE_PROTOCOL* self, UINTN* count, EFI_HANDLE** handles);
  // Fills `record` with the lease: address, mask and one default route through the router (the
  // route entry is allocated here and owned by the caller). `reserved` is not used.
  EFI_STATUS(EFIAPI* Start)(NET_CABLE_PROTOCOL* self, EFI_HANDLE controller,
                            EFI_IP4_IPCONFIG_DATA* record, void* reserved);
  EFI_STATUS(EFIAPI* Stop)(NET_CABLE_PROTOCOL* self);
};
static_assert(offsetof(NET_CABLE_PROTOCOL, Stop) == 24);

// The program's one instance, installed with the other network interfaces.
// constinit: its definition is a constant table, also where only this declaration is seen.
extern constinit NET_CABLE_PROTOCOL gNetCable;  // NOLINT(bugprone-dynamic-static-initializers)

// Two changes of the clock's second more than this end the wait for a lease.
inline constexpr int kDhcpWaitSeconds = 10;
inline constexpr UINTN kDhcpWaitStallMicroseconds = 500'000;

}  // namespace net
