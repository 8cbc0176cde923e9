#include "features/files/FileReplace.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/Pool.h"

namespace features {
namespace {

constexpr char16_t kTemporarySuffix[] = u".new";

class OpenFile {
 public:
  explicit OpenFile(EFI_FILE_PROTOCOL* file) : file_(file) {}
  ~OpenFile() { Close(); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  EFI_FILE_PROTOCOL* get() const { return file_; }
  explicit operator bool() const { return file_ != nullptr; }
  EFI_STATUS Close() {
    if (file_ == nullptr) return EFI_SUCCESS;
    const EFI_STATUS status = file_->Close(file_);
    file_ = nullptr;
    return status;
  }
  // Delete closes the handle whatever it answers.
  EFI_STATUS Delete() {
    if (file_ == nullptr) return EFI_NOT_FOUND;
    const EFI_STATUS status = file_->Delete(file_);
    file_ = nullptr;
    return status;
  }

 private:
  EFI_FILE_PROTOCOL* file_;
};

constexpr uint64_t kReadWrite = EFI_FILE_MODE_CREATE | EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE;

bool Exists(const screens::VolumeList& volumes, const char16_t* path) {
  OpenFile file(screens::OpenVolumeFile(volumes, path, EFI_FILE_MODE_READ));
  return static_cast<bool>(file);
}

// Removes the file when it is there; false when it stays.
bool RemoveIfPresent(const screens::VolumeList& volumes, const char16_t* path) {
  if (!Exists(volumes, path)) return true;
  OpenFile file(screens::OpenVolumeFile(volumes, path, kReadWrite));
  return file && !EFI_ERROR(file.Delete());
}

// Every byte, then the file system's buffers; false on any shortfall.
bool WriteAll(EFI_FILE_PROTOCOL* file, std::span<const uint8_t> bytes) {
  UINTN written = 0;
  if (screens::WriteWholeFile(file, bytes.data(), &written, bytes.size()) != bytes.size() &&
      !bytes.empty())
    return false;
  return file->Flush == nullptr || !EFI_ERROR(file->Flush(file));
}

// Gives the open file the leaf name of `target` within its folder.
bool Rename(EFI_FILE_PROTOCOL* file, const char16_t* target) {
  const std::u16string full(target);
  const size_t slash = full.rfind(u'\\');
  const std::u16string leaf = slash == std::u16string::npos ? full : full.substr(slash + 1);
  UINTN size = 0;
  EFI_GUID guid = EFI_FILE_INFO_GUID;
  if (file->GetInfo(file, &guid, &size, nullptr) != EFI_BUFFER_TOO_SMALL ||
      size < offsetof(EFI_FILE_INFO, FileName))
    return false;
  std::vector<uint8_t> current(size);
  if (EFI_ERROR(file->GetInfo(file, &guid, &size, current.data()))) return false;
  std::vector<uint8_t> renamed(offsetof(EFI_FILE_INFO, FileName) +
                               (leaf.size() + 1) * sizeof(char16_t));
  std::memcpy(renamed.data(), current.data(), offsetof(EFI_FILE_INFO, FileName));
  std::memcpy(renamed.data() + offsetof(EFI_FILE_INFO, FileName), leaf.c_str(),
              (leaf.size() + 1) * sizeof(char16_t));
  auto* info = reinterpret_cast<EFI_FILE_INFO*>(renamed.data());
  info->Size = renamed.size();
  return !EFI_ERROR(file->SetInfo(file, &guid, renamed.size(), renamed.data()));
}

}  // namespace

FileWrite ReplaceFileContents(const screens::VolumeList& volumes, const char16_t* path,
                              std::span<const uint8_t> bytes) {
  const std::u16string temporary = std::u16string(path) + kTemporarySuffix;
  // A temporary left by an earlier failure would keep its longer tail.
  if (!RemoveIfPresent(volumes, temporary.c_str())) return FileWrite::NotCreated;
  OpenFile file(screens::OpenVolumeFile(volumes, temporary.c_str(), kReadWrite));
  if (!file) return FileWrite::NotCreated;
  if (!WriteAll(file.get(), bytes)) {
    file.Delete();
    return FileWrite::NotWritten;
  }
  if (EFI_ERROR(file.Close())) {
    RemoveIfPresent(volumes, temporary.c_str());
    return FileWrite::NotWritten;
  }

  // The temporary holds everything: only now does the older file go.
  if (!RemoveIfPresent(volumes, path)) {
    RemoveIfPresent(volumes, temporary.c_str());
    return FileWrite::NotWritten;
  }
  OpenFile done(screens::OpenVolumeFile(volumes, temporary.c_str(), kReadWrite));
  if (done && Rename(done.get(), path)) return FileWrite::Written;
  done.Close();
  // A file system that cannot rename: write the target itself, the temporary stays the copy
  // until that write is whole.
  OpenFile target(screens::OpenVolumeFile(volumes, path, kReadWrite));
  if (!target) return FileWrite::NotWritten;
  if (!WriteAll(target.get(), bytes)) return FileWrite::NotWritten;
  target.Close();
  RemoveIfPresent(volumes, temporary.c_str());
  return FileWrite::Written;
}

}  // namespace features
