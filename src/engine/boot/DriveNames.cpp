#include "engine/boot/DriveNames.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "engine/boot/BootDevices.h"
#include "engine/boot/BootOptions.h"
#include "engine/boot/DeviceSizeText.h"
#include "engine/support/ControllerName.h"
#include "engine/support/DevicePath.h"
#include "engine/text/TextStrings.h"
#include "platform/Firmware.h"
#include "platform/Hardware.h"
#include "platform/Pool.h"
#include "platform/uefi/BlockIo.h"
#include "platform/uefi/FileSystem.h"
#include "platform/uefi/PciIo.h"

namespace {

using platform::PoolPtr;

// The board's connectors: label number by SATA channel of the chipset controllers and of the
// others, the connector index by legacy IDE position.
constexpr std::array<uint16_t, 8> gSataChannelToConnector = {1, 2, 5, 6, 3, 4, 7, 8};
constexpr std::array<uint16_t, 8> gCpuSataChannelToConnector = {5, 6, 5, 6, 1, 1, 1, 1};
constexpr std::array<uint16_t, 6> gIdePortTable = {0, 1, 2, 3, 4, 5};

// A hard drive media node: its partition number, signature, MBR type and signature type.
constexpr size_t kHardDrivePartition = 4;
constexpr size_t kHardDriveSignature = 24;
constexpr size_t kHardDriveMbrType = 40;
constexpr size_t kHardDriveSignatureType = 41;
constexpr uint8_t kSignatureMbr = 1;
constexpr uint8_t kSignatureGuid = 2;

constexpr uint32_t kChipsetSataIds[] = {0x43B51022, 0x43B61022, 0x43B71022, 0x43B81022, 0x43C81022};
constexpr uint32_t kAddOnTestOnlyId = 0x43BD1022;
constexpr uint16_t kCpuSataDeviceIds[] = {0x7901, 0x7904};
// Platform status bytes: a socket is free when bits 0 and 7 are both clear.
constexpr uint64_t kSocketStatusA = 0xFED81676;
constexpr uint64_t kSocketStatusB = 0xFED8161A;
constexpr uint64_t kM2Status = 0xFED816D2;
constexpr uint8_t kBusyBits = 0x81;

constexpr uint16_t kClassSata = 0x0106;
constexpr uint16_t kClassNvme = 0x0108;
constexpr UINTN kModelCharacters = 100;
constexpr size_t kShortTextCharacters = 512;

const EFI_DEVICE_PATH_PROTOCOL* Next(const EFI_DEVICE_PATH_PROTOCOL* node) {
  return reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(reinterpret_cast<const uint8_t*>(node) +
                                                           DevicePathNodeLength(*node));
}
bool IsEnd(const EFI_DEVICE_PATH_PROTOCOL& node) {
  return (node.Type & 0x7F) == END_DEVICE_PATH_TYPE &&
         node.SubType == END_ENTIRE_DEVICE_PATH_SUBTYPE;
}
const uint8_t* Data(const EFI_DEVICE_PATH_PROTOCOL* node) {
  return reinterpret_cast<const uint8_t*>(node);
}
template <typename T>
T ReadAt(const EFI_DEVICE_PATH_PROTOCOL* node, size_t offset) {
  T value{};
  if (offset + sizeof(T) <= DevicePathNodeLength(*node))
    std::memcpy(&value, Data(node) + offset, sizeof(T));
  return value;
}

bool Contains(std::span<const uint32_t> ids, uint32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}
bool IsCpuSata(uint32_t id) {
  const auto device = static_cast<uint16_t>(id >> 16);
  return std::find(std::begin(kCpuSataDeviceIds), std::end(kCpuSataDeviceIds), device) !=
         std::end(kCpuSataDeviceIds);
}
bool SocketFree(uint64_t address) { return (platform::MmioRead8(address) & kBusyBits) == 0; }

// The handle nearest to the path's end that carries the protocol.
EFI_HANDLE LocateOnPath(const EFI_GUID& protocol, const EFI_DEVICE_PATH_PROTOCOL* path,
                        EFI_DEVICE_PATH_PROTOCOL** remaining = nullptr) {
  auto* rest = const_cast<EFI_DEVICE_PATH_PROTOCOL*>(path);
  EFI_HANDLE handle = nullptr;
  if (path == nullptr ||
      EFI_ERROR(platform::BootServices().LocateDevicePath(&protocol, &rest, &handle)))
    return nullptr;
  if (remaining != nullptr) *remaining = rest;
  return handle;
}

EFI_PCI_IO_PROTOCOL* PciIoOf(const EFI_DEVICE_PATH_PROTOCOL* path) {
  EFI_HANDLE handle = LocateOnPath(EFI_PCI_IO_PROTOCOL_GUID, path);
  return handle == nullptr
             ? nullptr
             : platform::HandleProtocol<EFI_PCI_IO_PROTOCOL>(handle, EFI_PCI_IO_PROTOCOL_GUID);
}

bool ReadConfig32(EFI_PCI_IO_PROTOCOL* pci, uint32_t offset, uint32_t* value) {
  return pci != nullptr && !EFI_ERROR(pci->Pci.Read(pci, EfiPciIoWidthUint32, offset, 1, value));
}

// The label index of a channel in a table; no connector for a channel beyond it.
template <size_t N>
uint16_t Connector(const std::array<uint16_t, N>& table, uint32_t channel) {
  return channel < N ? static_cast<uint16_t>(table[channel] - 1) : kNoConnector;
}

struct CpuSataController {
  uint64_t status;
  uint32_t m2Channel;
};

// The processor-side SATA controllers this board knows, by PCI device and function.
bool FindCpuSata(uint8_t device, uint8_t function, uint32_t id, CpuSataController* found) {
  if (device == 0x11 && function == 0) {
    *found = {kSocketStatusA, 1};
    return true;
  }
  if (device == 0 && function == 2 && IsCpuSata(id)) {
    *found = {kSocketStatusB, 3};
    return true;
  }
  if (device == 0 && function == 0 && IsCpuSata(id)) {
    *found = {kSocketStatusB, 1};
    return true;
  }
  return false;
}

void Append(std::vector<char16_t>& out, const char16_t* piece) {
  while (*piece != u'\0' && out.size() + 1 < kShortTextCharacters) out.push_back(*piece++);
}

void AppendNodeText(std::vector<char16_t>& out, const EFI_DEVICE_PATH_PROTOCOL* node) {
  char16_t piece[128] = {};
  const uint8_t type = node->Type;
  const uint8_t sub = node->SubType;
  // ACPI nodes and end nodes say nothing a reader of the list needs.
  if (type == ACPI_DEVICE_PATH || type == END_DEVICE_PATH_TYPE) return;
  EFI_GUID guid{};
  if (DevicePathNodeLength(*node) >= 4 + sizeof(EFI_GUID))
    std::memcpy(&guid, Data(node) + 4, sizeof(guid));
  if (type == HARDWARE_DEVICE_PATH && sub == HW_PCI_DP) {
    FormatString(piece, 128, u"PCI(%X|%X)\\", ReadAt<uint8_t>(node, 5), ReadAt<uint8_t>(node, 4));
  } else if (type == HARDWARE_DEVICE_PATH && sub == HW_PCCARD_DP) {
    FormatString(piece, 128, u"Pccard(Socket %x)\\", ReadAt<uint8_t>(node, 4));
  } else if (type == HARDWARE_DEVICE_PATH && sub == HW_VENDOR_DP) {
    FormatString(piece, 128, u"VenHw(%g)\\", &guid);
  } else if (type == MESSAGING_DEVICE_PATH && sub == MSG_ATAPI_DP) {
    FormatString(piece, 128, u"ATA(%s,%s)\\", ReadAt<uint8_t>(node, 4) == 0 ? u"Pri" : u"Sec",
                 ReadAt<uint8_t>(node, 5) == 0 ? u"Ma" : u"Sl");
  } else if (type == MESSAGING_DEVICE_PATH && sub == MSG_SCSI_DP) {
    FormatString(piece, 128, u"SCSI(%x,%x)\\", ReadAt<uint16_t>(node, 4),
                 ReadAt<uint16_t>(node, 6));
  } else if (type == MESSAGING_DEVICE_PATH && sub == MSG_USB_DP) {
    FormatString(piece, 128, u"USB(%x,%x)\\", ReadAt<uint8_t>(node, 4), ReadAt<uint8_t>(node, 5));
  } else if (type == MESSAGING_DEVICE_PATH && sub == MSG_VENDOR_DP) {
    FormatString(piece, 128, u"VenMsg(%g)\\", &guid);
  } else if (type == MEDIA_DEVICE_PATH && sub == MEDIA_HARDDRIVE_DP) {
    const uint32_t partition = ReadAt<uint32_t>(node, kHardDrivePartition);
    const uint8_t signatureType = ReadAt<uint8_t>(node, kHardDriveSignatureType);
    EFI_GUID signature{};
    if (DevicePathNodeLength(*node) >= kHardDriveSignature + sizeof(signature))
      std::memcpy(&signature, Data(node) + kHardDriveSignature, sizeof(signature));
    if (signatureType == kSignatureMbr)
      FormatString(piece, 128, u"HD(Part%d,Sig%08X)", partition,
                   ReadAt<uint32_t>(node, kHardDriveSignature));
    else if (signatureType == kSignatureGuid)
      FormatString(piece, 128, u"HD(Part%d,Sig%g)", partition, &signature);
    else
      FormatString(piece, 128, u"HD(Part%d,MBRType=%02x,SigType=%02x)", partition,
                   ReadAt<uint8_t>(node, kHardDriveMbrType), signatureType);
  } else if (type == MEDIA_DEVICE_PATH && sub == MEDIA_CDROM_DP) {
    FormatString(piece, 128, u"CDROM(Entry%x)\\", ReadAt<uint32_t>(node, 4));
  } else if (type == MEDIA_DEVICE_PATH && sub == MEDIA_VENDOR_DP) {
    FormatString(piece, 128, u"VenMedia(%g)\\", &guid);
  } else if (type == MEDIA_DEVICE_PATH && sub == MEDIA_FILEPATH_DP) {
    FormatString(piece, 128, u"%g\\", &guid);
  } else if (type == 0xFF) {
    FormatString(piece, 128, u"|");
  } else {
    FormatString(piece, 128, u"DevicePath(Type %x, SubType %x)", type, sub);
  }
  Append(out, piece);
}

}  // namespace

char16_t* DevicePathToShortText(const EFI_DEVICE_PATH_PROTOCOL* path) {
  std::vector<char16_t> text;
  for (const EFI_DEVICE_PATH_PROTOCOL* node = path;
       node != nullptr && DevicePathNodeLength(*node) >= sizeof(EFI_DEVICE_PATH_PROTOCOL);
       node = Next(node)) {
    AppendNodeText(text, node);
    if (node->SubType == END_ENTIRE_DEVICE_PATH_SUBTYPE &&
        ((node->Type & 0x7F) == END_DEVICE_PATH_TYPE || node->Type == 0xFF))
      break;
  }
  text.push_back(u'\0');
  return DuplicateString(text.data());
}

uint16_t GetSataPortIndex(EFI_HANDLE disk) {
  const auto* path =
      platform::HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(disk, EFI_DEVICE_PATH_PROTOCOL_GUID);
  if (path == nullptr) return kNoConnector;
  const EFI_DEVICE_PATH_PROTOCOL* pci = nullptr;
  const EFI_DEVICE_PATH_PROTOCOL* messaging = nullptr;
  for (const EFI_DEVICE_PATH_PROTOCOL* node = path;
       DevicePathNodeLength(*node) >= sizeof(EFI_DEVICE_PATH_PROTOCOL) && !IsEnd(*node);
       node = Next(node)) {
    if (node->Type == HARDWARE_DEVICE_PATH && node->SubType == HW_PCI_DP) pci = node;
    if (node->Type == MESSAGING_DEVICE_PATH) messaging = node;
  }
  auto* info = platform::HandleProtocol<EFI_DISK_INFO_PROTOCOL>(disk, EFI_DISK_INFO_PROTOCOL_GUID);
  uint32_t channel = 0;
  uint32_t device = 0;
  if (info == nullptr || EFI_ERROR(info->WhichIde(info, &channel, &device))) return kNoConnector;
  if (messaging != nullptr && messaging->SubType == MSG_NVME_NAMESPACE_DP) return kNoConnector;
  const uint8_t function = pci == nullptr ? 0 : ReadAt<uint8_t>(pci, 4);
  const uint8_t pciDevice = pci == nullptr ? 0 : ReadAt<uint8_t>(pci, 5);
  if (messaging != nullptr && messaging->SubType == MSG_ATAPI_DP) {
    const uint32_t position = channel + 2 * device + (function == 5 ? 4 : 0);
    return position < gIdePortTable.size() ? gIdePortTable[position] : kNoConnector;
  }
  uint32_t id = 0;
  if (!ReadConfig32(PciIoOf(path), 0, &id)) return kNoConnector;
  if (pciDevice == 0 && function == 1 && Contains(kChipsetSataIds, id))
    return Connector(gSataChannelToConnector, channel);
  CpuSataController controller{};
  if (!FindCpuSata(pciDevice, function, id, &controller)) return kNoConnector;
  if (SocketFree(controller.status) && channel == controller.m2Channel && SocketFree(kM2Status))
    return kConnectorM2;
  return Connector(gCpuSataChannelToConnector, channel);
}

UINTN GetDriveModelText(EFI_HANDLE handle, char16_t* text) {
  if (text == nullptr) return 0;
  text[0] = u'\0';
  EFI_HANDLE disk = GetWholeDiskHandle(handle);
  char16_t* name = nullptr;
  bool namedByChild = false;
  if (!GetControllerName(disk, nullptr, &name, &namedByChild)) {
    name = nullptr;
    const auto* path =
        platform::HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(disk, EFI_DEVICE_PATH_PROTOCOL_GUID);
    PoolPtr<EFI_DEVICE_PATH_PROTOCOL> shorter(path == nullptr ? nullptr
                                                              : DuplicateDevicePath(path));
    // Up the path: the parent controller's driver may name the disk as its child.
    while (shorter && !namedByChild) {
      auto* bytes = reinterpret_cast<uint8_t*>(shorter.get());
      EFI_DEVICE_PATH_PROTOCOL* last = nullptr;
      for (EFI_DEVICE_PATH_PROTOCOL* node = shorter.get();
           DevicePathNodeLength(*node) >= sizeof(EFI_DEVICE_PATH_PROTOCOL) && !IsEnd(*node);
           node = const_cast<EFI_DEVICE_PATH_PROTOCOL*>(Next(node)))
        last = node;
      if (last == nullptr) break;
      // The last node becomes the end node.
      last->Type = END_DEVICE_PATH_TYPE;
      last->SubType = END_ENTIRE_DEVICE_PATH_SUBTYPE;
      last->Length[0] = sizeof(EFI_DEVICE_PATH_PROTOCOL);
      last->Length[1] = 0;
      if (reinterpret_cast<uint8_t*>(last) == bytes) break;
      EFI_DEVICE_PATH_PROTOCOL* rest = nullptr;
      EFI_HANDLE parent = LocateOnPath(EFI_DEVICE_PATH_PROTOCOL_GUID, shorter.get(), &rest);
      if (parent == nullptr || rest == nullptr || !IsEnd(*rest)) break;
      if (!GetControllerName(parent, disk, &name, &namedByChild)) name = nullptr;
    }
  }
  if (name == nullptr) return 0;
  FormatString(text, kModelCharacters, u"%s", name);
  UINTN length = 0;
  while (length < kModelCharacters && text[length] != u'\0') ++length;
  while (length > 0 && text[length - 1] == u' ') text[--length] = u'\0';
  return length;
}

char16_t* GetDriveDisplayName(const EFI_DEVICE_PATH_PROTOCOL* shortPath,
                              const char16_t* description) {
  if (shortPath == nullptr || description == nullptr) return nullptr;
  PoolPtr<EFI_DEVICE_PATH_PROTOCOL> full = ExpandHardDriveShortPath(shortPath);
  if (!full) return nullptr;
  const size_t room = std::u16string_view(description).size() + kModelCharacters + 32;
  PoolPtr<char16_t> name = platform::MakePoolArray<char16_t>(room);
  if (!name) return nullptr;
  if (LocateOnPath(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID, full.get()) == nullptr) {
    FormatString(name.get(), room, u"%s (Drive not present)", description);
    return name.release();
  }
  EFI_HANDLE partition = LocateOnPath(EFI_BLOCK_IO_PROTOCOL_GUID, full.get());
  if (partition == nullptr) return nullptr;
  EFI_HANDLE disk = GetWholeDiskHandle(partition);
  if (disk == partition) return nullptr;
  char16_t model[kModelCharacters] = {};
  const bool hasModel = GetDriveModelText(disk, model) != 0;
  const uint16_t port = GetSataPortIndex(disk);
  if (port == kNoConnector && hasModel)
    FormatString(name.get(), room, u"%s (%s)", description, model);
  else if (port == kNoConnector)
    FormatString(name.get(), room, u"%s", description);
  else if (port == kConnectorM2)
    FormatString(name.get(), room, u"%s (%s%s)", description, u"M.2: ", model);
  else
    FormatString(name.get(), room, u"%s (SATA6G_%d: %s)", description, port + 1, model);
  return name.release();
}

void RenameHardDriveOptions() {
  for (BOOT_OPTION& option : gBootOptions) {
    if (option.devicePath.size() < sizeof(EFI_DEVICE_PATH_PROTOCOL)) continue;
    const EFI_DEVICE_PATH_PROTOCOL* first = option.path();
    if (first->Type != MEDIA_DEVICE_PATH || first->SubType != MEDIA_HARDDRIVE_DP) continue;
    PoolPtr<char16_t> name(GetDriveDisplayName(first, option.description.c_str()));
    if (name) option.description = name.get();
  }
}

bool IsNonChipsetStorageController(const EFI_DEVICE_PATH_PROTOCOL* path) {
  EFI_PCI_IO_PROTOCOL* pci = PciIoOf(path);
  uint32_t id = 0;
  uint32_t classDword = 0;
  UINTN segment = 0;
  UINTN bus = 0;
  UINTN device = 0;
  UINTN function = 0;
  // The class code's upper word (base class and sub-class) lies at 0x0A of the dword at 8.
  if (!ReadConfig32(pci, 0, &id) || !ReadConfig32(pci, 8, &classDword) ||
      EFI_ERROR(pci->GetLocation(pci, &segment, &bus, &device, &function)))
    return false;
  if (device == 0 && function == 1 && (Contains(kChipsetSataIds, id) || id == kAddOnTestOnlyId))
    return false;
  const auto classWord = static_cast<uint16_t>(classDword >> 16);
  return classWord == kClassSata || classWord == kClassNvme;
}
