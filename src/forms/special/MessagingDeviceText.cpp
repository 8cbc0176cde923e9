#include "forms/special/MessagingDeviceText.h"

#include <cstdarg>

#include "LumoStrings.h"
#include "engine/support/DevicePath.h"
#include "engine/support/FormatText.h"
#include "engine/support/HiiString.h"
#include "platform/ByteReader.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/uefi/LegacyBios.h"

namespace forms {
namespace {

enum MESSAGING_SUBTYPE : uint8_t {
  MSG_ATAPI = 1,
  MSG_SCSI = 2,
  MSG_FIBRE_CHANNEL = 3,
  MSG_1394 = 4,
  MSG_USB = 5,
  MSG_I2O = 6,
  MSG_INFINIBAND = 9,
  MSG_VENDOR = 10,
  MSG_MAC = 11,
  MSG_IPV4 = 12,
  MSG_IPV6 = 13,
  MSG_UART = 14,
  MSG_USB_CLASS = 15,
  MSG_LOGICAL_UNIT = 17,
  MSG_SATA = 18,
  MSG_ISCSI = 19,
};

// USB device classes with a text of their own.
constexpr uint8_t kUsbClassPhysical = 5;
constexpr uint8_t kUsbClassMassStorage = 8;

// IDENTIFY word 76: the SATA capabilities; all ones on a drive that does not report them.
constexpr size_t kSataCapabilitiesAt = 76 * 2;
constexpr uint16_t kSataSignalling = 0x0006;

constexpr size_t kMacAddressBytes = 32;
constexpr size_t kEthernetAddressBytes = 6;
constexpr uint8_t kEthernetInterface = 1;

// The ATAPI channel names, by 2 × secondary + slave.
constexpr uint16_t kAtapiNames[] = {
    strings::STR_LEGACY_PRIMARY_MASTER,
    strings::STR_LEGACY_PRIMARY_SLAVE,
    strings::STR_LEGACY_SECONDARY_MASTER,
    strings::STR_LEGACY_SECONDARY_SLAVE,
};

platform::PoolPtr<char16_t> Format(uint32_t id, ...) {
  platform::PoolPtr<char16_t> format(
      HiiGetString(OwnHiiHandle(), static_cast<EFI_STRING_ID>(id), nullptr));
  if (!format) return {};
  auto text = platform::MakePoolArray<char16_t>(kMessagingTextLength + 1);
  if (!text) return {};
  va_list arguments;
  va_start(arguments, id);
  FormatTextV(text.get(), kMessagingTextLength + 1, format.get(), arguments);
  va_end(arguments);
  return text;
}

// Whether the drive of BBS entry `bbsIndex` reports SATA signalling in its IDENTIFY data: entry
// (b − 1) / 2 of the HDD information holds a channel, an odd b its master, an even b its slave.
bool IsSataDrive(uint16_t bbsIndex, std::span<const uint8_t> hddInfo) {
  if (bbsIndex == 0) return false;
  const size_t entry = (bbsIndex - 1u) / 2 * HDD_INFO_ENTRY_SIZE;
  const size_t identify = bbsIndex % 2 == 1 ? HDD_INFO_MASTER_IDENTIFY : HDD_INFO_SLAVE_IDENTIFY;
  const auto word =
      platform::ByteReader(hddInfo).Read<uint16_t>(entry + identify + kSataCapabilitiesAt);
  return word && *word != 0xFFFF && (*word & kSataSignalling) != 0;
}

// The hardware address as hexadecimal pairs: six bytes for an Ethernet card, all 32 otherwise.
void AddressText(const platform::ByteReader& node, char (&text)[kMacAddressBytes * 3]) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const uint8_t type = node.Read<uint8_t>(4 + kMacAddressBytes).value_or(0);
  const size_t bytes = type <= kEthernetInterface ? kEthernetAddressBytes : kMacAddressBytes;
  size_t at = 0;
  for (size_t i = 0; i < bytes; ++i) {
    const uint8_t byte = node.Read<uint8_t>(4 + i).value_or(0);
    if (i != 0 && bytes == kEthernetAddressBytes) text[at++] = ':';
    text[at++] = kDigits[byte >> 4];
    text[at++] = kDigits[byte & 0x0F];
  }
  text[at] = '\0';
}

// The node's text, or null for a subtype without one (or a node too short for its fields).
platform::PoolPtr<char16_t> NodeText(const platform::ByteReader& node, uint8_t subType,
                                     uint16_t bbsIndex, std::span<const uint8_t> hddInfo) {
  const auto u8 = [&](size_t at) { return node.Read<uint8_t>(at); };
  const auto u16 = [&](size_t at) { return node.Read<uint16_t>(at); };
  const auto u32 = [&](size_t at) { return node.Read<uint32_t>(at); };
  const auto u64 = [&](size_t at) { return node.Read<uint64_t>(at); };
  switch (subType) {
    case MSG_ATAPI: {
      const auto secondary = u8(4), slave = u8(5);
      if (!secondary || !slave) return {};
      const int32_t channel = (*secondary != 0 ? 2 : 0) + (*slave != 0 ? 1 : 0);
      if (IsSataDrive(bbsIndex, hddInfo)) return Format(strings::STR_LEGACY_SATA_PORT, channel);
      return Format(kAtapiNames[channel]);
    }
    case MSG_SCSI: {
      const auto target = u16(4), lun = u16(6);
      if (!target || !lun) return {};
      return Format(strings::STR_LEGACY_SCSI, int32_t{*target}, int32_t{*lun});
    }
    case MSG_FIBRE_CHANNEL: {
      const auto wwn = u64(8), lun = u64(16);
      if (!wwn || !lun) return {};
      return Format(strings::STR_LEGACY_FIBRE_CHANNEL, *wwn, *lun);
    }
    case MSG_1394:
      return Format(strings::STR_LEGACY_1394);
    case MSG_USB: {
      const auto port = u8(4);
      if (!port) return {};
      return Format(strings::STR_LEGACY_USB_PORT, int32_t{*port});
    }
    case MSG_I2O: {
      const auto tid = u32(4);
      if (!tid) return {};
      return Format(strings::STR_LEGACY_I2O, *tid);
    }
    case MSG_INFINIBAND: {
      const auto device = u64(40);
      if (!device) return {};
      return Format(strings::STR_LEGACY_INFINIBAND, *device);
    }
    case MSG_VENDOR:
      return Format(strings::STR_LEGACY_VENDOR);
    case MSG_MAC: {
      if (!node.Contains(4, kMacAddressBytes)) return {};
      char address[kMacAddressBytes * 3];
      AddressText(node, address);
      return Format(strings::STR_LEGACY_MAC, address);
    }
    case MSG_IPV4: {
      const auto port = u16(12);
      if (!port) return {};
      return Format(strings::STR_LEGACY_IPV4, int32_t{*port});
    }
    case MSG_IPV6: {
      const auto port = u16(36);
      if (!port) return {};
      return Format(strings::STR_LEGACY_IPV6, int32_t{*port});
    }
    case MSG_UART: {
      const auto baud = u64(8);
      if (!baud) return {};
      return Format(strings::STR_LEGACY_UART, *baud);
    }
    case MSG_USB_CLASS: {
      const auto deviceClass = u8(8);
      if (!deviceClass) return {};
      const uint16_t id = *deviceClass == kUsbClassPhysical ? strings::STR_LEGACY_USB_PHYSICAL
                          : *deviceClass == kUsbClassMassStorage
                              ? strings::STR_LEGACY_USB_MASS_STORAGE
                              : strings::STR_LEGACY_USB_CLASS;
      return Format(id, uint32_t{*deviceClass});
    }
    case MSG_LOGICAL_UNIT: {
      const auto lun = u8(4);
      if (!lun) return {};
      return Format(strings::STR_LEGACY_USB_LOGICAL, int32_t{*lun});
    }
    case MSG_SATA: {
      const auto port = u16(4);
      if (!port) return {};
      return Format(strings::STR_LEGACY_USB_SATA, int32_t{*port});
    }
    case MSG_ISCSI: {
      const auto lun = u64(8);
      if (!lun) return {};
      return Format(strings::STR_LEGACY_USB_ISCSI, *lun);
    }
    default:
      return {};
  }
}

}  // namespace

char16_t* GetMessagingDevicePathText(EFI_HANDLE device, uint16_t bbsIndex,
                                     std::span<const uint8_t> hddInfo) {
  if (device == nullptr) return nullptr;
  const auto* path = platform::HandleProtocol<uint8_t>(device, EFI_DEVICE_PATH_PROTOCOL_GUID);
  if (path == nullptr) return nullptr;
  const platform::ByteReader bytes(
      path, GetDevicePathSize(reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(path)));
  platform::PoolPtr<char16_t> result;
  for (size_t at = 0;;) {
    const auto type = bytes.Read<uint8_t>(at);
    const auto subType = bytes.Read<uint8_t>(at + 1);
    const auto length = bytes.Read<uint16_t>(at + 2);
    if (!type || !subType || !length || *length < sizeof(EFI_DEVICE_PATH_PROTOCOL) ||
        *type == END_DEVICE_PATH_TYPE)
      break;
    const auto node = bytes.Sub(at, *length);
    if (!node) break;
    if (*type == MESSAGING_DEVICE_PATH) {
      if (platform::PoolPtr<char16_t> text = NodeText(*node, *subType, bbsIndex, hddInfo))
        result = std::move(text);
    }
    at += *length;
  }
  return result.release();
}

}  // namespace forms
