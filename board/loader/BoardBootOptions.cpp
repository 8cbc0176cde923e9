#include "board/loader/BoardBootOptions.h"

#include "board/loader/BoardVariables.h"

#include <string_view>
#include <vector>

#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "platform/uefi/DevicePath.h"
#include "platform/uefi/FileSystem.h"
#include "platform/uefi/Guids.h"

namespace board {
namespace {

// Marks a variable store whose boot options the board has written.
constexpr char16_t kBoardOptionsMarker[] = u"BoardBootOptions";
constexpr uint32_t kOrderAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
constexpr uint32_t kLoadOptionActive = 1;
constexpr uint16_t kDiskOption = 1;
constexpr uint16_t kUsbOption = 2;
constexpr std::u16string_view kLoaderFile = u"\\EFI\\BOOT\\BOOTX64.EFI";

using Bytes = std::vector<uint8_t>;

void AppendNode(Bytes& path, uint8_t type, uint8_t subType, const Bytes& data) {
  auto length = static_cast<uint16_t>(sizeof(EFI_DEVICE_PATH_PROTOCOL) + data.size());
  path.insert(path.end(),
              {type, subType, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8)});
  path.insert(path.end(), data.begin(), data.end());
}

void AppendText(Bytes& bytes, std::u16string_view text) {
  for (char16_t c : text) bytes.insert(bytes.end(), {uint8_t(c), uint8_t(c >> 8)});
  bytes.insert(bytes.end(), {0, 0});
}

Bytes LoadOption(std::u16string_view description, const Bytes& path) {
  Bytes option = {kLoadOptionActive,
                  0,
                  0,
                  0,
                  static_cast<uint8_t>(path.size()),
                  static_cast<uint8_t>(path.size() >> 8)};
  AppendText(option, description);
  option.insert(option.end(), path.begin(), path.end());
  return option;
}

// The nodes of a handle's device path without its end node, or empty.
Bytes PathOf(EFI_HANDLE handle, bool* throughUsb, bool* onPartition) {
  auto* path =
      platform::HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle, EFI_DEVICE_PATH_PROTOCOL_GUID);
  Bytes nodes;
  *throughUsb = false;
  *onPartition = false;
  for (auto* node = reinterpret_cast<const uint8_t*>(path);
       node != nullptr && (node[0] & 0x7F) != END_DEVICE_PATH_TYPE;) {
    uint16_t length = static_cast<uint16_t>(node[2] | (node[3] << 8));
    if (length < sizeof(EFI_DEVICE_PATH_PROTOCOL)) return {};
    if (node[0] == MESSAGING_DEVICE_PATH && node[1] == MSG_USB_DP) *throughUsb = true;
    if (node[0] == MEDIA_DEVICE_PATH && node[1] == MEDIA_HARDDRIVE_DP) *onPartition = true;
    nodes.insert(nodes.end(), node, node + length);
    node += length;
  }
  return nodes;
}

// The loader file on the first partition of a disk that is no USB device: the disk's system
// partition (the platform's other file systems are virtual ones of its own).
Bytes DiskLoaderPath() {
  EFI_HANDLE* handles = nullptr;
  UINTN count = 0;
  if (EFI_ERROR(platform::BootServices().LocateHandleBuffer(
          ByProtocol, &EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID, nullptr, &count, &handles)))
    return {};
  platform::PoolPtr<EFI_HANDLE> owner(handles);
  for (UINTN i = 0; i < count; ++i) {
    bool throughUsb = false;
    bool onPartition = false;
    Bytes path = PathOf(handles[i], &throughUsb, &onPartition);
    if (path.empty() || throughUsb || !onPartition) continue;
    Bytes file;
    AppendText(file, kLoaderFile);
    AppendNode(path, MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP, file);
    AppendNode(path, END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, {});
    return path;
  }
  return {};
}

// Any USB mass-storage device: every id and class field a wildcard.
Bytes AnyUsbStickPath() {
  Bytes path;
  AppendNode(path, MESSAGING_DEVICE_PATH, MSG_USB_CLASS_DP,
             {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  AppendNode(path, END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, {});
  return path;
}

void SetGlobal(const char16_t* name, const Bytes& data) {
  platform::RuntimeServices().SetVariable(name, &EFI_GLOBAL_VARIABLE_GUID, kOrderAttributes,
                                          data.size(), data.empty() ? nullptr : data.data());
}

// Takes out the platform's own options named by its BootOrder.
void RemovePlatformOptions() {
  uint16_t order[64] = {};
  UINTN size = sizeof(order);
  if (EFI_ERROR(platform::RuntimeServices().GetVariable(u"BootOrder", &EFI_GLOBAL_VARIABLE_GUID,
                                                        nullptr, &size, order)))
    return;
  for (UINTN i = 0; i < size / sizeof(uint16_t); ++i) {
    char16_t name[] = u"Boot0000";
    constexpr char16_t kHex[] = u"0123456789ABCDEF";
    for (int digit = 0; digit < 4; ++digit) name[7 - digit] = kHex[(order[i] >> (4 * digit)) & 0xF];
    SetGlobal(name, {});
  }
}

}  // namespace

void InstallBoardBootOptions() {
  uint8_t marker = 0;
  UINTN size = sizeof(marker);
  if (!EFI_ERROR(platform::RuntimeServices().GetVariable(kBoardOptionsMarker, &kBoardVariableGuid,
                                                         nullptr, &size, &marker)))
    return;
  RemovePlatformOptions();
  Bytes order;
  Bytes disk = DiskLoaderPath();
  if (!disk.empty()) {
    SetGlobal(u"Boot0001", LoadOption(u"Lumo board disk", disk));
    order.insert(order.end(), {kDiskOption, 0});
  }
  SetGlobal(u"Boot0002", LoadOption(u"USB stick", AnyUsbStickPath()));
  order.insert(order.end(), {kUsbOption, 0});
  SetGlobal(u"BootOrder", order);
  marker = 1;
  platform::RuntimeServices().SetVariable(kBoardOptionsMarker, &kBoardVariableGuid,
                                          kOrderAttributes, sizeof(marker), &marker);
  platform::Trace("loader: board boot options written\n");
}

}  // namespace board
