#include "gui/runtime/vfs/VfsObject.h"

#include <cstring>
#include <new>
#include <string>

#include "engine/support/DevicePath.h"
#include "gui/runtime/vfs/VfsVolumes.h"
#include "platform/Firmware.h"

namespace gui {
namespace {

// An object sits right after its head signature in one pool allocation.
struct FramedObject {
  uint32_t head = VFS_OBJECT_HEAD_SIGNATURE;
  VfsObject object;
};

FramedObject* FrameOf(const VfsObject* object) {
  return reinterpret_cast<FramedObject*>(reinterpret_cast<uintptr_t>(object) -
                                         offsetof(FramedObject, object));
}

bool IsValid(const VfsObject* object) {
  return object != nullptr && FrameOf(object)->head == VFS_OBJECT_HEAD_SIGNATURE &&
         object->signature == VFS_OBJECT_SIGNATURE;
}

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool LabelBeginsWith(std::u16string_view label, std::u16string_view prefix) {
  if (prefix.size() > label.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    const char16_t wanted = prefix[i] == u'_' ? u' ' : prefix[i];
    if (label[i] != wanted) return false;
  }
  return true;
}

void ReleaseParts(VfsObject& object) {
  if (object.file != nullptr) object.file->Close(object.file);
  platform::FreePoolMemory(object.devicePath);
  platform::FreePoolMemory(object.fileSystemInfo);
  platform::FreePoolMemory(object.fileInfo);
  object.file = nullptr;
  object.devicePath = nullptr;
  object.fileSystemInfo = nullptr;
  object.fileInfo = nullptr;
}

}  // namespace

int32_t VfsVolumeForPrefix(std::u16string_view prefix) {
  const size_t volumes = VfsVolumes().fileSystems.View().size();
  if (prefix.size() >= 2 && Lower(prefix[0]) == u'f' && Lower(prefix[1]) == u's') {
    const size_t first = prefix.find_first_of(u"0123456789");
    if (first == std::u16string_view::npos) return -1;
    uint64_t n = 0;
    for (size_t i = first; i < prefix.size() && prefix[i] >= u'0' && prefix[i] <= u'9'; ++i) {
      n = n * 10 + (prefix[i] - u'0');
      if (n >= volumes) return -1;
    }
    return static_cast<int32_t>(n);
  }
  for (size_t v = 0; v < volumes; ++v)
    if (LabelBeginsWith(VfsVolumeLabel(v), prefix)) return static_cast<int32_t>(v);
  return -1;
}

VfsObject* VfsOpenPath(std::u16string_view path, uint64_t mode) {
  VfsRefreshVolumes();
  const size_t colon = path.find(u':');
  if (colon == std::u16string_view::npos) return nullptr;
  const int32_t volume = VfsVolumeForPrefix(path.substr(0, colon));
  if (volume < 0) return nullptr;
  VfsObject object;
  object.handle = VfsVolumes().fileSystems.View()[static_cast<size_t>(volume)];
  if (EFI_ERROR(VfsOpenOnVolume(object, path.substr(colon + 1), mode))) {
    ReleaseParts(object);
    return nullptr;
  }
  void* memory = platform::AllocatePoolChecked(sizeof(FramedObject));
  if (memory == nullptr) {
    ReleaseParts(object);
    return nullptr;
  }
  auto* framed = new (memory) FramedObject{VFS_OBJECT_HEAD_SIGNATURE, object};
  return &framed->object;
}

EFI_STATUS VfsOpenOnVolume(VfsObject& object, std::u16string_view path, uint64_t mode) {
  const std::u16string name(path.empty() ? std::u16string_view(u"\\") : path);
  object.devicePath = BuildFileDevicePath(object.handle, name.c_str());
  if (object.devicePath == nullptr) return EFI_OUT_OF_RESOURCES;
  if (auto* block = platform::HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(object.handle,
                                                                    EFI_BLOCK_IO_PROTOCOL_GUID);
      block != nullptr && block->Media != nullptr) {
    object.blockMedia = *block->Media;
    object.size =
        static_cast<uint64_t>(object.blockMedia.BlockSize) * (object.blockMedia.LastBlock + 1);
  }
  auto* fs = platform::HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(
      object.handle, EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID);
  if (fs == nullptr) return EFI_UNSUPPORTED;
  EFI_FILE_PROTOCOL* root = nullptr;
  EFI_STATUS status = fs->OpenVolume(fs, &root);
  if (EFI_ERROR(status)) return status;
  object.fileSystemInfo =
      VfsGetInfo<EFI_FILE_SYSTEM_INFO>(root, EFI_FILE_SYSTEM_INFO_GUID).release();
  status = root->Open(root, &object.file, name.c_str(), mode, 0);
  if (!EFI_ERROR(status)) {
    object.fileInfo = VfsGetInfo<EFI_FILE_INFO>(object.file, EFI_FILE_INFO_GUID).release();
    if (object.fileInfo == nullptr) {
      status = EFI_DEVICE_ERROR;
    } else {
      object.size = object.dataSize = object.fileInfo->FileSize;
    }
  } else {
    object.file = nullptr;
  }
  root->Close(root);
  return status;
}

uint64_t VfsGetObjectSize(const VfsObject* object) {
  return IsValid(object) ? object->dataSize : 0;
}

EFI_STATUS VfsSeekObject(VfsObject* object, uint64_t offset, int32_t whence) {
  if (!IsValid(object)) return EFI_INVALID_PARAMETER;
  uint64_t position = 0;
  switch (whence) {
    case 0:
      position = offset;
      break;
    case 1:
      position = object->position + offset;
      break;
    case 2:
      if (offset != 0) return EFI_UNSUPPORTED;
      position = object->size;
      break;
    default:
      return EFI_NOT_FOUND;
  }
  if (position > object->size) return EFI_NOT_FOUND;
  const EFI_STATUS status = object->file->SetPosition(object->file, position);
  if (!EFI_ERROR(status)) object->position = position;
  return status;
}

EFI_STATUS VfsReadObject(VfsObject* object, void* buffer, uint64_t* length) {
  if (!IsValid(object) || length == nullptr) return EFI_INVALID_PARAMETER;
  if (*length > object->size || object->position > object->size - *length) return EFI_END_OF_FILE;
  UINTN read = *length;
  const EFI_STATUS status = object->file->Read(object->file, &read, buffer);
  if (!EFI_ERROR(status)) {
    object->position += read;
    *length = read;
  }
  return status;
}

EFI_STATUS VfsCloseObject(VfsObject* object) {
  if (!IsValid(object)) return EFI_INVALID_PARAMETER;
  FramedObject* framed = FrameOf(object);
  ReleaseParts(*object);
  framed->head = 0;
  object->signature = 0;
  platform::FreePoolMemory(framed);
  return EFI_SUCCESS;
}

}  // namespace gui
