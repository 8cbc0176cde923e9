#include "gui/runtime/vfs/VfsVolumes.h"

#include <algorithm>
#include <cstddef>

#include "platform/Firmware.h"
#include "platform/uefi/BlockIo.h"
#include "platform/uefi/FirmwareVolume.h"

namespace gui {
namespace {

// Room for the record with a label or name of this many characters on the first try.
constexpr UINTN kFirstGuessCharacters = 64;

void Locate(VfsVolumeMap::Handles& handles, const EFI_GUID& protocol) {
  handles.buffer.reset();
  handles.count = 0;
  EFI_HANDLE* buffer = nullptr;
  UINTN count = 0;
  if (EFI_ERROR(platform::BootServices().LocateHandleBuffer(ByProtocol, &protocol, nullptr, &count,
                                                            &buffer)))
    return;
  handles.buffer = platform::AdoptPool(buffer);
  handles.count = count;
}

}  // namespace

// The part of each record before its name or label.
template <typename Info>
constexpr size_t FixedPart();
template <>
constexpr size_t FixedPart<EFI_FILE_INFO>() {
  return offsetof(EFI_FILE_INFO, FileName);
}
template <>
constexpr size_t FixedPart<EFI_FILE_SYSTEM_INFO>() {
  return offsetof(EFI_FILE_SYSTEM_INFO, VolumeLabel);
}

template <typename Info>
platform::PoolPtr<Info> VfsGetInfo(EFI_FILE_PROTOCOL* file, const EFI_GUID& type) {
  UINTN size = sizeof(Info) + kFirstGuessCharacters * sizeof(char16_t);
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Never less than the whole structure, so that every field may be read.
    auto info = platform::MakePoolArray<uint8_t>(std::max<UINTN>(size, sizeof(Info)));
    if (!info) return nullptr;
    const EFI_STATUS status = file->GetInfo(file, &type, &size, info.get());
    if (status == EFI_SUCCESS && size >= FixedPart<Info>()) {
      auto* record = reinterpret_cast<Info*>(info.release());
      record->Size = std::min<uint64_t>(record->Size, size);  // what later reads may trust
      return platform::PoolPtr<Info>(record);
    }
    if (status != EFI_BUFFER_TOO_SMALL) return nullptr;
  }
  return nullptr;
}
template platform::PoolPtr<EFI_FILE_INFO> VfsGetInfo(EFI_FILE_PROTOCOL*, const EFI_GUID&);
template platform::PoolPtr<EFI_FILE_SYSTEM_INFO> VfsGetInfo(EFI_FILE_PROTOCOL*, const EFI_GUID&);

VfsVolumeMap& VfsVolumes() {
  static VfsVolumeMap* map = new VfsVolumeMap();
  return *map;
}

void VfsRefreshVolumes() {
  VfsVolumeMap& map = VfsVolumes();
  Locate(map.blockIo, EFI_BLOCK_IO_PROTOCOL_GUID);
  Locate(map.firmwareVolumes, EFI_FIRMWARE_VOLUME2_PROTOCOL_GUID);
  Locate(map.loadFile, EFI_LOAD_FILE_PROTOCOL_GUID);
  Locate(map.fileSystems, EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID);
  map.fileSystemInfo.clear();
  for (EFI_HANDLE handle : map.fileSystems.View()) {
    platform::PoolPtr<EFI_FILE_SYSTEM_INFO> info;
    auto* fs = platform::HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(
        handle, EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID);
    EFI_FILE_PROTOCOL* root = nullptr;
    if (fs != nullptr && !EFI_ERROR(fs->OpenVolume(fs, &root)) && root != nullptr) {
      info = VfsGetInfo<EFI_FILE_SYSTEM_INFO>(root, EFI_FILE_SYSTEM_INFO_GUID);
      root->Close(root);
    }
    map.fileSystemInfo.push_back(std::move(info));
  }
}

std::u16string_view VfsVolumeLabel(size_t volume) {
  const VfsVolumeMap& map = VfsVolumes();
  if (volume >= map.fileSystemInfo.size() || !map.fileSystemInfo[volume]) return {};
  const EFI_FILE_SYSTEM_INFO* info = map.fileSystemInfo[volume].get();
  // The label runs to its terminator, but never past the record's own size.
  const size_t room = info->Size > offsetof(EFI_FILE_SYSTEM_INFO, VolumeLabel)
                          ? (info->Size - offsetof(EFI_FILE_SYSTEM_INFO, VolumeLabel)) / 2
                          : 0;
  size_t length = 0;
  while (length < room && info->VolumeLabel[length] != 0) ++length;
  return {info->VolumeLabel, length};
}

}  // namespace gui
