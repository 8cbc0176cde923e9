// USB I/O: the descriptors of a USB device, as far as boot-device matching needs them, and the
// interrupt transfers of the board's pointer device.
#pragma once

#include "platform/uefi/SystemTable.h"

// Declares the firmware's USB I/O protocol and the three standard descriptors it returns. One
// protocol instance stands for one interface of a device, so the interface and endpoint calls
// answer for that interface alone. Entries typed void* are never called through this table; they
// only hold their slots so that the typed ones stay at the right offsets.
inline constexpr EFI_GUID EFI_USB_IO_PROTOCOL_GUID = {
    0x2B2F68D6, 0x0CD2, 0x44CF, {0x8E, 0x8B, 0xBB, 0xA2, 0x0B, 0x1B, 0x5B, 0x75}};

#pragma pack(push, 1)
struct EFI_USB_DEVICE_DESCRIPTOR {
  uint8_t Length;
  uint8_t DescriptorType;
  uint16_t BcdUSB;
  uint8_t DeviceClass;
  uint8_t DeviceSubClass;
  uint8_t DeviceProtocol;
  uint8_t MaxPacketSize0;
  uint16_t IdVendor;
  // Multi-byte descriptor fields are little-endian on the bus, which is also the byte order of the
  // UEFI platforms, so they are read without swapping.
  uint16_t IdProduct;
  uint16_t BcdDevice;
  uint8_t StrManufacturer;
  uint8_t StrProduct;
  // The Str fields are string indexes for UsbGetStringDescriptor, not text; zero means that the
  // device has no such string.
  uint8_t StrSerialNumber;
  uint8_t NumConfigurations;
};
struct EFI_USB_INTERFACE_DESCRIPTOR {
  uint8_t Length;
  uint8_t DescriptorType;
  uint8_t InterfaceNumber;
  uint8_t AlternateSetting;
  uint8_t NumEndpoints;
  uint8_t InterfaceClass;
  uint8_t InterfaceSubClass;
  uint8_t InterfaceProtocol;
  uint8_t Interface;
};
struct EFI_USB_ENDPOINT_DESCRIPTOR {
  uint8_t Length;
  uint8_t DescriptorType;
  uint8_t EndpointAddress;
  uint8_t Attributes;
  uint16_t MaxPacketSize;
  uint8_t Interval;
};
#pragma pack(pop)
static_assert(sizeof(EFI_USB_DEVICE_DESCRIPTOR) == 18);
static_assert(sizeof(EFI_USB_INTERFACE_DESCRIPTOR) == 9);
// This is the one descriptor here that the packing changes: its 16-bit field would otherwise round
// the size up from 7 to 8.
static_assert(sizeof(EFI_USB_ENDPOINT_DESCRIPTOR) == 7);

// Tested against EndpointAddress: 0x81 & 0x80 is nonzero, so 0x81 is endpoint 1 towards the host.
inline constexpr uint8_t USB_ENDPOINT_DIRECTION_IN = 0x80;
// Applied to Attributes before comparing with USB_ENDPOINT_INTERRUPT, since the higher bits can
// carry other information.
inline constexpr uint8_t USB_ENDPOINT_TYPE_MASK = 0x03;
inline constexpr uint8_t USB_ENDPOINT_INTERRUPT = 0x03;

using EFI_ASYNC_USB_TRANSFER_CALLBACK = EFI_STATUS(EFIAPI*)(void* data, UINTN length, void* context,
                                                            uint32_t status);

struct EFI_USB_IO_PROTOCOL {
  void* UsbControlTransfer;
  void* UsbBulkTransfer;
  // With isNewTransfer true the callback is registered and runs at each polling interval; a second
  // call with false for the same endpoint ends the transfer. The context must outlive that second
  // call.
  EFI_STATUS(EFIAPI* UsbAsyncInterruptTransfer)(EFI_USB_IO_PROTOCOL* self, uint8_t endpoint,
                                                BOOLEAN isNewTransfer, UINTN pollingInterval,
                                                UINTN dataLength,
                                                EFI_ASYNC_USB_TRANSFER_CALLBACK callback,
                                                void* context);
  void* UsbSyncInterruptTransfer;
  void* UsbIsochronousTransfer;
  void* UsbAsyncIsochronousTransfer;
  EFI_STATUS(EFIAPI* UsbGetDeviceDescriptor)(EFI_USB_IO_PROTOCOL* self,
                                             EFI_USB_DEVICE_DESCRIPTOR* descriptor);
  void* UsbGetConfigDescriptor;
  EFI_STATUS(EFIAPI* UsbGetInterfaceDescriptor)(EFI_USB_IO_PROTOCOL* self,
                                                EFI_USB_INTERFACE_DESCRIPTOR* descriptor);
  EFI_STATUS(EFIAPI* UsbGetEndpointDescriptor)(EFI_USB_IO_PROTOCOL* self, uint8_t index,
                                               EFI_USB_ENDPOINT_DESCRIPTOR* descriptor);
  // The firmware allocates the returned text from pool, and the caller frees it.
  EFI_STATUS(EFIAPI* UsbGetStringDescriptor)(EFI_USB_IO_PROTOCOL* self, uint16_t langId,
                                             uint8_t stringId, char16_t** text);
  EFI_STATUS(EFIAPI* UsbGetSupportedLanguages)(EFI_USB_IO_PROTOCOL* self, uint16_t** langIds,
                                               uint16_t* tableSize);
  void* UsbPortReset;
};
static_assert(offsetof(EFI_USB_IO_PROTOCOL, UsbGetDeviceDescriptor) == 6 * 8);
// Three void* slots and two typed ones mix here, so each typed entry in use is checked on its own.
static_assert(offsetof(EFI_USB_IO_PROTOCOL, UsbAsyncInterruptTransfer) == 2 * 8);
static_assert(offsetof(EFI_USB_IO_PROTOCOL, UsbGetInterfaceDescriptor) == 8 * 8);
static_assert(offsetof(EFI_USB_IO_PROTOCOL, UsbGetStringDescriptor) == 10 * 8);
