/*
 * Serves the Simple File System and file protocols from a map of names to byte vectors. OpenVolume
 * and Open create an OpenFile per handle, and its protocol functions cast the protocol pointer
 * back to that record to reach the volume. Folders are not stored: they follow from backslashes in
 * the file names. Handles must be closed or deleted by the caller, and the volume counts the open
 * ones so that tests can find leaks. A FakeVolume must be destroyed before the firmware it was
 * installed in.
 */
#include "tests/firmware/FakeFileSystem.h"

#include <algorithm>
#include <cstring>

#include "platform/uefi/DevicePath.h"

namespace fake {

// One open file or the root; the protocol comes first so that a protocol pointer is one.
struct FakeVolume::OpenFile {
  EFI_FILE_PROTOCOL protocol{};
  FakeVolume* volume = nullptr;
  // Points into the volume's map, whose nodes stay in place when other files are added or this one
  // is renamed.
  std::vector<uint8_t>* bytes = nullptr;  // null for the root
  std::u16string name;
  // A byte offset for a file, but the index of the next entry for a folder.
  uint64_t position = 0;
  // A folder opened by name: its entries as a directory read gives them, "." and ".." first.
  bool directory = false;
  std::vector<std::pair<std::u16string, const std::vector<uint8_t>*>> entries;  // null: folder

  // The cast is valid only while protocol stays the first member.
  static OpenFile* From(EFI_FILE_PROTOCOL* p) { return reinterpret_cast<OpenFile*>(p); }

  // Resolves the name from the root of the volume, whichever handle it is opened through; self
  // only supplies the volume. The last parameter, the attributes, is ignored.
  static EFI_STATUS EFIAPI Open(EFI_FILE_PROTOCOL* self, EFI_FILE_PROTOCOL** out,
                                const char16_t* name, uint64_t mode, uint64_t) {
    FakeVolume* volume = From(self)->volume;
    std::u16string key(name);
    // Brings names to the form of the map's keys: "\\oc\\" becomes "oc", and "\\" becomes the
    // empty key, which is the root folder.
    if (!key.empty() && key[0] == u'\\') key.erase(0, 1);
    while (!key.empty() && key.back() == u'\\') key.pop_back();
    if (volume->IsFolder(key) && (mode & EFI_FILE_MODE_CREATE) == 0) {
      OpenFile* folder = Make(volume, nullptr);
      folder->directory = true;
      folder->name = key;
      // The list is taken once at opening, so files added later do not appear in this handle's
      // reads.
      folder->entries = volume->Entries(key);
      *out = &folder->protocol;
      return EFI_SUCCESS;
    }
    auto found = volume->files_.find(key);
    if (found == volume->files_.end()) {
      if ((mode & EFI_FILE_MODE_CREATE) == 0) return EFI_NOT_FOUND;
      // An existing file is opened with its content even in create mode; only a missing one starts
      // empty.
      found = volume->files_.emplace(key, std::vector<uint8_t>{}).first;
    }
    OpenFile* file = Make(volume, &found->second);
    file->name = key;
    *out = &file->protocol;
    return EFI_SUCCESS;
  }
  // Writes at the position, growing the file; never shrinks it. Past the volume's capacity it
  // writes what fits and reports the volume full, as a FAT driver does.
  static EFI_STATUS EFIAPI Write(EFI_FILE_PROTOCOL* self, UINTN* size, const void* buffer) {
    OpenFile* f = From(self);
    if (f->bytes == nullptr) return EFI_UNSUPPORTED;
    if (f->volume->writeProtected_) {
      *size = 0;
      return EFI_WRITE_PROTECTED;
    }
    EFI_STATUS status = EFI_SUCCESS;
    // With a capacity of 300 and 50 bytes used, writing 400 bytes to a new file gives a growth of
    // 400 and room for 250. The size is cut by 150, so 250 bytes land and the status is
    // EFI_VOLUME_FULL.
    const size_t end = f->position + *size;
    // Overwriting bytes the file already has needs no room, so it works on a full volume too.
    if (end > f->bytes->size()) {
      const size_t growth = end - f->bytes->size();
      const size_t used = f->volume->UsedBytes();
      const size_t room = f->volume->capacity_ > used ? f->volume->capacity_ - used : 0;
      if (growth > room) {
        *size -= growth - room;
        status = EFI_VOLUME_FULL;
      }
    }
    if (f->bytes->size() < f->position + *size) f->bytes->resize(f->position + *size);
    std::memcpy(f->bytes->data() + f->position, buffer, *size);
    f->position += *size;
    return status;
  }
  // Renames the file (the new name must be free) or changes its size.
  static EFI_STATUS EFIAPI SetInfo(EFI_FILE_PROTOCOL* self, const EFI_GUID* type, UINTN size,
                                   const void* buffer) {
    OpenFile* f = From(self);
    // The caller's record must reach at least the first character of the name, as both size and
    // name are read from it.
    if (f->bytes == nullptr || *type != EFI_FILE_INFO_GUID ||
        size < offsetof(EFI_FILE_INFO, FileName) + 2)
      return EFI_UNSUPPORTED;
    const auto* info = static_cast<const EFI_FILE_INFO*>(buffer);
    // Handles cannot shrink a file in any other way. A caller that only wants to rename must pass
    // the current size.
    if (info->FileSize != f->bytes->size()) f->bytes->resize(info->FileSize);
    std::u16string name(info->FileName);
    const size_t slash = f->name.rfind(u'\\');
    // The new name stays in the file's folder: "oc\\tmp" renamed to "a.CMO" becomes "oc\\a.CMO".
    if (slash != std::u16string::npos) name = f->name.substr(0, slash + 1) + name;
    if (name == f->name) return EFI_SUCCESS;
    auto& files = f->volume->files_;
    if (files.count(name) != 0) return EFI_ACCESS_DENIED;
    // Moving the node instead of copying the bytes keeps the pointers of open handles valid.
    auto node = files.extract(f->name);
    node.key() = name;
    files.insert(std::move(node));
    f->name = name;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Delete(EFI_FILE_PROTOCOL* self) {
    OpenFile* f = From(self);
    // Deleting the root or a folder handle changes no files, yet still closes the handle and
    // succeeds.
    if (f->bytes != nullptr) f->volume->files_.erase(f->name);
    // Delete also closes, so the caller must not close the handle again.
    return Close(self);
  }
  static EFI_STATUS EFIAPI Close(EFI_FILE_PROTOCOL* self) {
    --From(self)->volume->openFiles_;
    delete From(self);
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Read(EFI_FILE_PROTOCOL* self, UINTN* size, void* buffer) {
    OpenFile* f = From(self);
    if (f->directory) return ReadEntry(f, size, buffer);
    if (f->bytes == nullptr) return EFI_UNSUPPORTED;
    // A position past the end gives zero bytes left instead of an underflow.
    const size_t left = f->bytes->size() - std::min<size_t>(f->position, f->bytes->size());
    *size = std::min({static_cast<size_t>(*size), left, f->volume->readLimit_});
    if (*size != 0) std::memcpy(buffer, f->bytes->data() + f->position, *size);
    f->position += *size;
    return EFI_SUCCESS;
  }
  // The next entry as EFI_FILE_INFO; size 0 after the last.
  static EFI_STATUS ReadEntry(OpenFile* f, UINTN* size, void* buffer) {
    if (f->position >= f->entries.size()) {
      *size = 0;
      return EFI_SUCCESS;
    }
    const auto& [name, bytes] = f->entries[f->position];
    // The record includes the terminator: a name of 5 characters adds 12 bytes to the fixed part.
    // The vector starts zeroed, so fields not set below read as zero.
    std::vector<uint8_t> record(offsetof(EFI_FILE_INFO, FileName) + (name.size() + 1) * 2);
    auto* info = reinterpret_cast<EFI_FILE_INFO*>(record.data());
    info->Size = record.size();
    info->FileSize = bytes != nullptr ? bytes->size() : 0;
    info->Attribute = bytes != nullptr ? 0 : EFI_FILE_DIRECTORY;
    info->ModificationTime.Year = 2018;
    info->ModificationTime.Month = 4;
    info->ModificationTime.Day = 20;
    std::memcpy(info->FileName, name.c_str(), (name.size() + 1) * 2);
    // Reports the needed size and leaves the position alone, so a retry with a larger buffer gets
    // the same entry.
    if (*size < record.size()) {
      *size = record.size();
      return EFI_BUFFER_TOO_SMALL;
    }
    *size = record.size();
    std::memcpy(buffer, record.data(), record.size());
    ++f->position;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI SetPosition(EFI_FILE_PROTOCOL* self, uint64_t position) {
    // Position 0 on a folder handle starts its listing again.
    From(self)->position = position;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI GetInfo(EFI_FILE_PROTOCOL* self, const EFI_GUID* type, UINTN* size,
                                   void* buffer) {
    OpenFile* f = From(self);
    std::vector<uint8_t> record;
    if (*type == EFI_FILE_SYSTEM_INFO_GUID) {
      const std::u16string& label = f->volume->label_;
      record.resize(offsetof(EFI_FILE_SYSTEM_INFO, VolumeLabel) + (label.size() + 1) * 2);
      auto* info = reinterpret_cast<EFI_FILE_SYSTEM_INFO*>(record.data());
      info->Size = record.size();
      info->BlockSize = 512;
      info->VolumeSize = f->volume->volumeSize_;
      std::memcpy(info->VolumeLabel, label.c_str(), (label.size() + 1) * 2);
    } else if (*type == EFI_FILE_INFO_GUID && f->bytes != nullptr) {
      // The name is left empty here, so the record has a fixed size; only the file size is of use
      // to the caller.
      record.resize(offsetof(EFI_FILE_INFO, FileName) + 2);
      auto* info = reinterpret_cast<EFI_FILE_INFO*>(record.data());
      info->Size = record.size();
      info->FileSize = f->bytes->size();
    } else {
      return EFI_UNSUPPORTED;
    }
    if (*size < record.size()) {
      *size = record.size();
      return EFI_BUFFER_TOO_SMALL;
    }
    *size = record.size();
    std::memcpy(buffer, record.data(), record.size());
    return EFI_SUCCESS;
  }

  // Creates every handle, so the count raised here and lowered in Close stays balanced. Null bytes
  // mark the root or a folder.
  static OpenFile* Make(FakeVolume* volume, std::vector<uint8_t>* bytes) {
    auto* f = new OpenFile();
    f->volume = volume;
    f->bytes = bytes;
    f->protocol.Open = Open;
    f->protocol.Close = Close;
    f->protocol.Read = Read;
    f->protocol.Write = Write;
    f->protocol.Delete = Delete;
    f->protocol.SetPosition = SetPosition;
    f->protocol.GetInfo = GetInfo;
    f->protocol.SetInfo = SetInfo;
    ++volume->openFiles_;
    return f;
  }
};

FakeVolume::FakeVolume(FakeFirmware& firmware, std::u16string label)
    : firmware_(firmware), label_(std::move(label)) {
  fileSystem_.protocol.OpenVolume = OpenVolume;
  fileSystem_.volume = this;
  media_.BlockSize = 512;
  // The last block is numbered from zero: 2048 blocks of 512 bytes make 1 MiB. The size in the
  // file-system information is set separately.
  media_.LastBlock = 2047;
  media_.MediaPresent = 1;
  blockIo_.Media = &media_;
  // handle_ is still null here, so this call creates the handle and the next one adds to it.
  firmware_.Install(&handle_, EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID, &fileSystem_.protocol);
  firmware_.Install(&handle_, EFI_BLOCK_IO_PROTOCOL_GUID, &blockIo_);
}

FakeVolume::~FakeVolume() {
  if (!devicePath_.empty())
    firmware_.Uninstall(handle_, EFI_DEVICE_PATH_PROTOCOL_GUID, devicePath_.data());
  // An uninstall must name the same interface pointer that was installed. The handle disappears
  // with its last protocol.
  firmware_.Uninstall(handle_, EFI_BLOCK_IO_PROTOCOL_GUID, &blockIo_);
  firmware_.Uninstall(handle_, EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID, &fileSystem_.protocol);
}

bool FakeVolume::IsFolder(const std::u16string& key) const {
  if (key.empty()) return true;
  // The backslash belongs to the prefix, so that "oc" is not taken for a folder because of a file
  // "oc2\\a".
  const std::u16string prefix = key + u"\\";
  return std::any_of(files_.begin(), files_.end(),
                     [&](const auto& file) { return file.first.starts_with(prefix); });
}

std::vector<std::pair<std::u16string, const std::vector<uint8_t>*>> FakeVolume::Entries(
    const std::u16string& key) const {
  std::vector<std::pair<std::u16string, const std::vector<uint8_t>*>> entries = {{u".", nullptr},
                                                                                 {u"..", nullptr}};
  const std::u16string prefix = key.empty() ? u"" : key + u"\\";
  // For the key "oc", the file "oc\\a.CMO" gives the entry "a.CMO", and "oc\\sub\\b" gives the
  // folder "sub".
  for (const auto& [name, bytes] : files_) {
    if (!name.starts_with(prefix)) continue;
    const std::u16string rest = name.substr(prefix.size());
    const size_t slash = rest.find(u'\\');
    if (slash == std::u16string::npos) {
      entries.emplace_back(rest, &bytes);
    } else {
      const std::u16string folder = rest.substr(0, slash);
      // Several files below one sub-folder must give a single entry for it.
      const bool listed = std::any_of(entries.begin(), entries.end(),
                                      [&](const auto& e) { return e.first == folder; });
      if (!listed) entries.emplace_back(folder, nullptr);
    }
  }
  return entries;
}

size_t FakeVolume::UsedBytes() const {
  size_t used = 0;
  for (const auto& file : files_) used += file.second.size();
  return used;
}

void FakeVolume::SetDevicePath(std::vector<uint8_t> path) {
  devicePath_ = std::move(path);
  // The vector's own storage is installed as the interface, so devicePath_ must not change while
  // it is installed.
  firmware_.Install(&handle_, EFI_DEVICE_PATH_PROTOCOL_GUID, devicePath_.data());
}

EFI_STATUS EFIAPI FakeVolume::OpenVolume(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* self,
                                         EFI_FILE_PROTOCOL** root) {
  // Valid because the protocol is the first member of FileSystem.
  FakeVolume* volume = reinterpret_cast<FileSystem*>(self)->volume;
  *root = &OpenFile::Make(volume, nullptr)->protocol;
  return EFI_SUCCESS;
}

}  // namespace fake
