// Files on the volumes of the Simple File System protocol, named by a volume prefix and a
// path ("fs0:\logo.png"), as objects framed by two signatures that every operation checks.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Pool.h"
#include "platform/uefi/BlockIo.h"
#include "platform/uefi/DevicePath.h"
#include "platform/uefi/FileSystem.h"

namespace gui {

inline constexpr uint32_t VFS_OBJECT_HEAD_SIGNATURE = 0x4B4D4641;  // "AFMK"
inline constexpr uint32_t VFS_OBJECT_SIGNATURE = 0x444D5A56;       // "VZMD"
inline constexpr int32_t VFS_OBJECT_FILE_SYSTEM = 3;

struct VfsObject {
  int32_t kind = VFS_OBJECT_FILE_SYSTEM;
  EFI_DEVICE_PATH_PROTOCOL* devicePath = nullptr;  // owned
  EFI_HANDLE handle = nullptr;
  uint64_t position = 0;
  uint64_t size = 0;
  uint64_t dataSize = 0;
  EFI_FILE_PROTOCOL* file = nullptr;
  EFI_FILE_SYSTEM_INFO* fileSystemInfo = nullptr;  // owned
  EFI_FILE_INFO* fileInfo = nullptr;               // owned
  EFI_BLOCK_IO_MEDIA blockMedia{};
  uint32_t signature = VFS_OBJECT_SIGNATURE;
};

// Null when the path names no volume or the file does not open.
VfsObject* VfsOpenPath(std::u16string_view path, uint64_t mode);
EFI_STATUS VfsOpenOnVolume(VfsObject& object, std::u16string_view path, uint64_t mode);
uint64_t VfsGetObjectSize(const VfsObject* object);
EFI_STATUS VfsSeekObject(VfsObject* object, uint64_t offset, int32_t whence);
EFI_STATUS VfsReadObject(VfsObject* object, void* buffer, uint64_t* length);
EFI_STATUS VfsCloseObject(VfsObject* object);

// The volume a prefix names: "fs" and digits is always the volume number (also past the
// tenth); any other prefix is the first volume whose label begins with it ("_" standing for a
// space). −1 when none.
int32_t VfsVolumeForPrefix(std::u16string_view prefix);

}  // namespace gui
