#include "board/loader/BootMode.h"

#include "board/loader/BoardVariables.h"

#include <cstring>

#include "platform/Firmware.h"
#include "platform/Hardware.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "platform/uefi/FileSystem.h"
#include "platform/uefi/Guids.h"
#include "platform/uefi/Hob.h"

namespace board {
namespace {

constexpr char16_t kCapsuleRequest[] = u"CapsuleOnDisk";
constexpr const char16_t* kCapsuleFolder = u"\\EFI\\UpdateCapsule";
constexpr UINTN kPageSize = 4096;
// Larger files are no capsule of this board (its flash holds a few MiB).
constexpr uint64_t kLargestCapsule = 64ull << 20;

// The emulator's configuration interface: a selector port and a data port, and a directory
// of named items under selector 0x19.
constexpr uint16_t kConfigSelector = 0x510;
constexpr uint16_t kConfigData = 0x511;
constexpr uint16_t kConfigDirectory = 0x19;
constexpr size_t kConfigNameLength = 56;
constexpr char kRecoveryJumper[] = "opt/org.lumo/recovery";

uint32_t ReadConfigBigEndian32() {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = (value << 8) | platform::IoRead8(kConfigData);
  return value;
}

// The board's recovery jumper: an item of the emulator's configuration named as above.
bool RecoveryJumperSet() {
  platform::IoWrite16(kConfigSelector, kConfigDirectory);
  const uint32_t count = ReadConfigBigEndian32();
  // A machine without the interface reads all ones or zeros; either gives no sane count.
  if (count == 0 || count > 4096) return false;
  for (uint32_t i = 0; i < count; ++i) {
    for (int skip = 0; skip < 8; ++skip) platform::IoRead8(kConfigData);  // size, select
    char name[kConfigNameLength];
    for (char& c : name) c = static_cast<char>(platform::IoRead8(kConfigData));
    name[kConfigNameLength - 1] = '\0';
    if (std::strcmp(name, kRecoveryJumper) == 0) return true;
  }
  return false;
}

bool TakeCapsuleDeliveryRequest() {
  uint8_t request = 0;
  UINTN size = sizeof(request);
  if (EFI_ERROR(platform::RuntimeServices().GetVariable(kCapsuleRequest, &kBoardVariableGuid,
                                                        nullptr, &size, &request)) ||
      size != sizeof(request))
    return false;
  // The request is served once, whatever the folder holds.
  platform::RuntimeServices().SetVariable(kCapsuleRequest, &kBoardVariableGuid, 0, 0, nullptr);
  return request != 0;
}

// The name (in the folder) of the capsule file that sorts first, or false when there is none.
bool FirstCapsuleName(EFI_FILE_PROTOCOL* folder, char16_t (&first)[128]) {
  first[0] = u'\0';
  alignas(8) uint8_t buffer[sizeof(EFI_FILE_INFO) + 256 * sizeof(char16_t)];
  for (;;) {
    UINTN size = sizeof(buffer);
    if (EFI_ERROR(folder->Read(folder, &size, buffer)) || size == 0) break;
    if (size < offsetof(EFI_FILE_INFO, FileName) + sizeof(char16_t)) continue;
    auto* info = reinterpret_cast<EFI_FILE_INFO*>(buffer);
    if ((info->Attribute & EFI_FILE_DIRECTORY) != 0) continue;
    char16_t* name = info->FileName;
    const size_t room = (size - offsetof(EFI_FILE_INFO, FileName)) / sizeof(char16_t);
    name[room - 1] = u'\0';
    size_t length = 0;
    while (name[length] != u'\0') ++length;
    if (length + 1 > std::size(first)) continue;
    bool earlier = first[0] == u'\0';
    for (size_t i = 0; !earlier && i <= length; ++i) {
      if (name[i] != first[i]) {
        earlier = name[i] < first[i];
        break;
      }
    }
    if (earlier) std::memcpy(first, name, (length + 1) * sizeof(char16_t));
  }
  return first[0] != u'\0';
}

// Reads the first capsule file of one volume's folder into pages of its own and deletes it.
bool TakeCapsuleFile(EFI_FILE_PROTOCOL* root, BootModeHandOff& handOff) {
  EFI_FILE_PROTOCOL* folder = nullptr;
  if (EFI_ERROR(root->Open(root, &folder, kCapsuleFolder, EFI_FILE_MODE_READ, 0))) return false;
  char16_t name[128];
  const bool found = FirstCapsuleName(folder, name);
  EFI_FILE_PROTOCOL* file = nullptr;
  bool taken = false;
  if (found &&
      !EFI_ERROR(folder->Open(folder, &file, name, EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE, 0))) {
    alignas(8) uint8_t infoBuffer[sizeof(EFI_FILE_INFO) + 256 * sizeof(char16_t)];
    UINTN infoSize = sizeof(infoBuffer);
    EFI_PHYSICAL_ADDRESS pages = 0;
    if (!EFI_ERROR(file->GetInfo(file, &EFI_FILE_INFO_GUID, &infoSize, infoBuffer))) {
      const uint64_t length = reinterpret_cast<EFI_FILE_INFO*>(infoBuffer)->FileSize;
      const UINTN pageCount = (length + kPageSize - 1) / kPageSize;
      UINTN read = length;
      if (length != 0 && length <= kLargestCapsule &&
          !EFI_ERROR(platform::BootServices().AllocatePages(AllocateAnyPages, EfiBootServicesData,
                                                            pageCount, &pages))) {
        // NOLINTNEXTLINE(performance-no-int-to-ptr): the pages just allocated
        void* data = reinterpret_cast<void*>(pages);
        if (!EFI_ERROR(file->Read(file, &read, data)) && read == length) {
          handOff.capsule = data;
          handOff.length = length;
          taken = true;
        } else {
          platform::BootServices().FreePages(pages, pageCount);
        }
      }
    }
    // Delivered capsules are used once, read or not.
    file->Delete(file);
  }
  folder->Close(folder);
  return taken;
}

void TakeDeliveredCapsule(BootModeHandOff& handOff) {
  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  if (EFI_ERROR(platform::BootServices().LocateHandleBuffer(
          ByProtocol, &EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID, nullptr, &count, &handles)))
    return;
  auto owned = platform::AdoptPool(handles);
  for (UINTN i = 0; i < count && handOff.capsule == nullptr; ++i) {
    auto* fs = platform::HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(
        handles[i], EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID);
    EFI_FILE_PROTOCOL* root = nullptr;
    if (fs == nullptr || EFI_ERROR(fs->OpenVolume(fs, &root))) continue;
    TakeCapsuleFile(root, handOff);
    root->Close(root);
  }
}

// The length of the hand-off block list, its end block included; 0 when it is malformed.
size_t HobListLength(const uint8_t* list) {
  size_t at = 0;
  for (int blocks = 0; blocks < 100000; ++blocks) {
    EFI_HOB_GENERIC_HEADER header;
    std::memcpy(&header, list + at, sizeof(header));
    if (header.HobLength < sizeof(header)) return 0;
    at += header.HobLength;
    if (header.HobType == EFI_HOB_TYPE_END_OF_HOB_LIST) return at;
  }
  return 0;
}

}  // namespace

BootModeHandOff TakeBootMode() {
  BootModeHandOff handOff;
  if (TakeCapsuleDeliveryRequest()) {
    handOff.bootMode = BOOT_ON_FLASH_UPDATE;
    TakeDeliveredCapsule(handOff);
  } else if (RecoveryJumperSet()) {
    handOff.bootMode = BOOT_IN_RECOVERY_MODE;
  }
  return handOff;
}

EFI_STATUS PublishBootMode(const BootModeHandOff& handOff) {
  if (handOff.bootMode == BOOT_WITH_FULL_CONFIGURATION) return EFI_SUCCESS;
  const auto* list =
      static_cast<const uint8_t*>(platform::FindConfigurationTable(EFI_HOB_LIST_GUID));
  if (list == nullptr) return EFI_NOT_FOUND;
  const size_t length = HobListLength(list);
  EFI_HOB_HANDOFF_INFO_TABLE handoffBlock;
  if (length < sizeof(handoffBlock)) return EFI_VOLUME_CORRUPTED;
  std::memcpy(&handoffBlock, list, sizeof(handoffBlock));
  if (handoffBlock.Header.HobType != EFI_HOB_TYPE_HANDOFF) return EFI_VOLUME_CORRUPTED;

  // A copy of the list with the mode set and the capsule's block before the end; the copy
  // replaces the list for everybody who looks it up from here on.
  const size_t endLength = sizeof(EFI_HOB_GENERIC_HEADER);
  const size_t capsuleLength = handOff.capsule != nullptr ? sizeof(EFI_HOB_UEFI_CAPSULE) : 0;
  void* copy = nullptr;
  if (EFI_ERROR(platform::BootServices().AllocatePool(EfiBootServicesData, length + capsuleLength,
                                                      &copy)))
    return EFI_OUT_OF_RESOURCES;
  auto* bytes = static_cast<uint8_t*>(copy);
  std::memcpy(bytes, list, length - endLength);
  handoffBlock.BootMode = handOff.bootMode;
  std::memcpy(bytes, &handoffBlock, sizeof(handoffBlock));
  if (capsuleLength != 0) {
    EFI_HOB_UEFI_CAPSULE capsule{{EFI_HOB_TYPE_UEFI_CAPSULE, sizeof(EFI_HOB_UEFI_CAPSULE), 0},
                                 reinterpret_cast<uint64_t>(handOff.capsule),
                                 handOff.length};
    std::memcpy(bytes + length - endLength, &capsule, sizeof(capsule));
  }
  std::memcpy(bytes + length - endLength + capsuleLength, list + length - endLength, endLength);
  return platform::BootServices().InstallConfigurationTable(&EFI_HOB_LIST_GUID, copy);
}

}  // namespace board
