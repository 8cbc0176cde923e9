// The volume map of the file layer: the handles of the storage protocols, and for each volume
// of the Simple File System protocol its file-system information. Rebuilt before every path
// open, so that drives connected since are seen.
#pragma once

#include <span>
#include <vector>

#include "platform/Pool.h"
#include "platform/uefi/FileSystem.h"

namespace gui {

struct VfsVolumeMap {
  struct Handles {
    platform::PoolPtr<EFI_HANDLE> buffer;
    UINTN count = 0;
    std::span<EFI_HANDLE> View() const { return {buffer.get(), buffer ? count : 0}; }
  };
  Handles blockIo;
  Handles firmwareVolumes;
  Handles loadFile;
  Handles fileSystems;  // volume N is the N-th of these
  std::vector<platform::PoolPtr<EFI_FILE_SYSTEM_INFO>> fileSystemInfo;  // per volume, or null
};

VfsVolumeMap& VfsVolumes();
void VfsRefreshVolumes();

// Reads an information record of a file or volume, growing the buffer once when the first
// guess is too small; null on any failure.
template <typename Info>
platform::PoolPtr<Info> VfsGetInfo(EFI_FILE_PROTOCOL* file, const EFI_GUID& type);

// The volume's label, empty when it has none.
std::u16string_view VfsVolumeLabel(size_t volume);

}  // namespace gui
