// The Simple Network Protocol of a network card, as far as a filter between it and the managed
// network above needs it.
#pragma once

#include "platform/uefi/ManagedNetwork.h"

inline constexpr EFI_GUID EFI_SIMPLE_NETWORK_PROTOCOL_GUID = {
    0xA19832B9, 0xAC25, 0x11D3, {0x9A, 0x2D, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};

struct EFI_SIMPLE_NETWORK_PROTOCOL {
  uint64_t Revision;
  void* Start;
  void* Stop;
  void* Initialize;
  void* Reset;
  void* Shutdown;
  void* ReceiveFilters;
  void* StationAddress;
  void* Statistics;
  void* MCastIpToMac;
  void* NvData;
  EFI_STATUS(EFIAPI* GetStatus)(EFI_SIMPLE_NETWORK_PROTOCOL* self, uint32_t* interruptStatus,
                                void** txBuffer);
  EFI_STATUS(EFIAPI* Transmit)(EFI_SIMPLE_NETWORK_PROTOCOL* self, UINTN headerSize,
                               UINTN bufferSize, void* buffer, EFI_MAC_ADDRESS* source,
                               EFI_MAC_ADDRESS* destination, uint16_t* protocol);
  EFI_STATUS(EFIAPI* Receive)(EFI_SIMPLE_NETWORK_PROTOCOL* self, UINTN* headerSize,
                              UINTN* bufferSize, void* buffer, EFI_MAC_ADDRESS* source,
                              EFI_MAC_ADDRESS* destination, uint16_t* protocol);
  EFI_EVENT WaitForPacket;
  EFI_SIMPLE_NETWORK_MODE* Mode;
};
static_assert(offsetof(EFI_SIMPLE_NETWORK_PROTOCOL, GetStatus) == 88);
static_assert(offsetof(EFI_SIMPLE_NETWORK_PROTOCOL, Mode) == 120);
