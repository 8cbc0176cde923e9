// The file interface beneath fonts and images: open by name, read, seek, close. A name is a
// "file://" URL of a file on a volume (the driver's own volume first) or the name of a file
// built into the driver.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "gui/runtime/vfs/VfsObject.h"

namespace gui {

inline constexpr int32_t VFS_FILE_BUILT_IN = 0;
inline constexpr int32_t VFS_FILE_OBJECT = 1;
inline constexpr uint64_t VFS_MODE_READ = 1;

struct VfsFile {
  const uint8_t* data = nullptr;  // built-in files
  uint32_t position = 0;
  uint16_t mode = 0;
  uint32_t size = 0;
  int32_t kind = VFS_FILE_BUILT_IN;
  VfsObject* object = nullptr;
};

struct VfsBuiltinFile {
  std::u16string_view name;
  std::span<const uint8_t> data;
};
// The files built into the driver: the front end's built-in font and the picture shown for
// one that cannot be read.
inline constexpr std::u16string_view VFS_BUILTIN_PLACEHOLDER = u"invalid.png";
std::span<const VfsBuiltinFile> VfsBuiltinFiles();

VfsFile* VfsOpen(std::u16string_view name, uint64_t mode);
inline VfsFile* VfsOpenForRead(std::u16string_view name) { return VfsOpen(name, VFS_MODE_READ); }
// count, or 0 when the read fails or would return fewer bytes.
uint32_t VfsRead(VfsFile* file, void* buffer, uint32_t count);
EFI_STATUS VfsSeek(VfsFile* file, uint32_t offset, uint32_t whence);
void VfsClose(VfsFile* file);

}  // namespace gui
