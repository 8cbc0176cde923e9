#include "gui/runtime/vfs/VfsFile.h"

#include <array>
#include <cstring>
#include <new>
#include <string>

#include "gui/runtime/vfs/VfsVolumes.h"
#include "platform/Firmware.h"
#include "platform/uefi/LoadedImage.h"

// The built-in font, generated from the subset Latin font at build time.
extern const uint8_t kBuiltinFontData[];
extern const size_t kBuiltinFontSize;
extern const uint8_t kBuiltinPlaceholderData[];
extern const size_t kBuiltinPlaceholderSize;

namespace gui {
namespace {

constexpr std::u16string_view kScheme = u"file://";

bool HasFileScheme(std::u16string_view name) {
  if (name.size() < kScheme.size()) return false;
  for (size_t i = 0; i < kScheme.size(); ++i) {
    char16_t c = name[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    if (c != kScheme[i]) return false;
  }
  return true;
}

// "fs", one or more digits, ":\" and at least one more character, "fs" in any case.
bool NamesVolumeExplicitly(std::u16string_view rest) {
  if (rest.size() < 2 || (rest[0] | 0x20) != u'f' || (rest[1] | 0x20) != u's') return false;
  size_t i = 2;
  while (i < rest.size() && rest[i] >= u'0' && rest[i] <= u'9') ++i;
  return i > 2 && rest.substr(i).starts_with(u":\\") && rest.size() > i + 2;
}

std::u16string VolumePath(size_t volume, std::u16string_view rest) {
  // The number in decimal, whatever its length.
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + volume % 10));
    volume /= 10;
  } while (volume != 0);
  std::u16string path = u"fs" + digits + u":\\";
  path += rest;
  return path;
}

// The index of the volume the driver was loaded from, or −1.
int32_t OwnVolume() {
  EFI_HANDLE image = platform::ImageHandle();
  if (image == nullptr) return -1;
  auto* loaded =
      platform::HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image, EFI_LOADED_IMAGE_PROTOCOL_GUID);
  if (loaded == nullptr) return -1;
  VfsRefreshVolumes();
  const auto volumes = VfsVolumes().fileSystems.View();
  for (size_t i = 0; i < volumes.size(); ++i)
    if (volumes[i] == loaded->DeviceHandle) return static_cast<int32_t>(i);
  return -1;
}

VfsObject* OpenUrl(std::u16string_view rest, uint64_t mode) {
  const int32_t own = OwnVolume();
  if (own >= 0)
    if (VfsObject* object = VfsOpenPath(VolumePath(static_cast<size_t>(own), rest), mode & 3))
      return object;
  if (NamesVolumeExplicitly(rest))
    if (VfsObject* object = VfsOpenPath(rest, mode & 3)) return object;
  VfsRefreshVolumes();
  const size_t volumes = VfsVolumes().fileSystems.View().size();
  for (size_t i = 0; i < volumes; ++i) {
    if (static_cast<int32_t>(i) == own) continue;
    if (VfsObject* object = VfsOpenPath(VolumePath(i, rest), mode & 3)) return object;
  }
  return nullptr;
}

VfsFile* NewFile() {
  void* memory = platform::AllocatePoolChecked(sizeof(VfsFile));
  return memory == nullptr ? nullptr : new (memory) VfsFile();
}

}  // namespace

std::span<const VfsBuiltinFile> VfsBuiltinFiles() {
  static const std::array<VfsBuiltinFile, 2> files = {
      VfsBuiltinFile{u"DroidSans.ttf", {kBuiltinFontData, kBuiltinFontSize}},
      VfsBuiltinFile{VFS_BUILTIN_PLACEHOLDER, {kBuiltinPlaceholderData, kBuiltinPlaceholderSize}}};
  return files;
}

VfsFile* VfsOpen(std::u16string_view name, uint64_t mode) {
  if (HasFileScheme(name)) {
    VfsObject* object = OpenUrl(name.substr(kScheme.size()), mode);
    if (object == nullptr) return nullptr;
    VfsFile* file = NewFile();
    if (file == nullptr) {
      VfsCloseObject(object);
      return nullptr;
    }
    file->kind = VFS_FILE_OBJECT;
    file->object = object;
    file->mode = static_cast<uint16_t>(mode);
    const uint64_t size = VfsGetObjectSize(object);
    file->size = size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size);
    return file;
  }
  for (const VfsBuiltinFile& builtin : VfsBuiltinFiles()) {
    if (builtin.name != name) continue;
    VfsFile* file = NewFile();
    if (file == nullptr) return nullptr;
    file->data = builtin.data.data();
    file->size = static_cast<uint32_t>(builtin.data.size());
    file->mode = static_cast<uint16_t>(mode);
    return file;
  }
  return nullptr;
}

uint32_t VfsRead(VfsFile* file, void* buffer, uint32_t count) {
  if (file == nullptr || buffer == nullptr) return 0;
  if (file->kind == VFS_FILE_BUILT_IN) {
    if (count > file->size || file->position > file->size - count) return 0;
    std::memcpy(buffer, file->data + file->position, count);
    file->position += count;
    return count;
  }
  uint64_t length = count;
  // A read that succeeds with fewer bytes is a failure too: callers take the count as read.
  if (EFI_ERROR(VfsReadObject(file->object, buffer, &length)) || length != count) return 0;
  return count;
}

EFI_STATUS VfsSeek(VfsFile* file, uint32_t offset, uint32_t whence) {
  if (file == nullptr) return EFI_INVALID_PARAMETER;
  if (file->kind == VFS_FILE_OBJECT)
    return VfsSeekObject(file->object, offset, static_cast<int32_t>(whence));
  uint64_t position = 0;
  switch (whence) {
    case 0:
      position = offset;
      break;
    case 1:
      position = static_cast<uint64_t>(file->position) + offset;
      break;
    case 2:
      position = file->size;
      break;
    default:
      return EFI_INVALID_PARAMETER;
  }
  if (position > file->size) return EFI_INVALID_PARAMETER;
  file->position = static_cast<uint32_t>(position);
  return EFI_SUCCESS;
}

void VfsClose(VfsFile* file) {
  if (file == nullptr) return;
  if (file->kind == VFS_FILE_OBJECT) VfsCloseObject(file->object);
  platform::FreePoolMemory(file);
}

}  // namespace gui
