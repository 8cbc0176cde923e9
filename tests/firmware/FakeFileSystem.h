// Volumes of the Simple File System protocol for host tests: a label, a block device and flat
// files held in memory. Files are named as opened, leading backslash optional.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/uefi/BlockIo.h"
#include "platform/uefi/FileSystem.h"
#include "tests/firmware/FakeFirmware.h"

namespace fake {

class FakeVolume {
 public:
  // Installs the file system and block protocols on a new handle of the firmware.
  FakeVolume(FakeFirmware& firmware, std::u16string label);
  ~FakeVolume();
  FakeVolume(const FakeVolume&) = delete;
  FakeVolume& operator=(const FakeVolume&) = delete;

  void AddFile(const std::u16string& name, std::vector<uint8_t> bytes) { files_[name] = bytes; }
  EFI_HANDLE handle() const { return handle_; }
  // Makes every file read return at most this many bytes, successfully.
  void LimitReads(size_t bytes) { readLimit_ = bytes; }
  size_t OpenFiles() const { return openFiles_; }
  const std::map<std::u16string, std::vector<uint8_t>>& files() const { return files_; }
  // Installs a device path on the volume's handle (nodes and end node as given).
  void SetDevicePath(std::vector<uint8_t> path);
  // What the file-system information reports as the volume's size, in bytes.
  void SetVolumeSize(uint64_t bytes) { volumeSize_ = bytes; }
  // Bytes that all files together may hold; a write past it stops there with EFI_VOLUME_FULL.
  void SetCapacity(size_t bytes) { capacity_ = bytes; }
  // Every write then fails with EFI_WRITE_PROTECTED and writes nothing.
  void SetWriteProtected(bool on) { writeProtected_ = on; }
  // A name with backslashes ("dir\\a.cap") puts a file in a folder; opening the folder's name
  // gives a directory whose reads list its files and sub-folders.

 private:
  struct OpenFile;
  bool IsFolder(const std::u16string& key) const;
  size_t UsedBytes() const;
  std::vector<std::pair<std::u16string, const std::vector<uint8_t>*>> Entries(
      const std::u16string& key) const;
  static EFI_STATUS EFIAPI OpenVolume(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* self,
                                      EFI_FILE_PROTOCOL** root);

  // The protocol first, so that a protocol pointer leads back to its volume.
  struct FileSystem {
    EFI_SIMPLE_FILE_SYSTEM_PROTOCOL protocol{};
    FakeVolume* volume = nullptr;
  };

  FakeFirmware& firmware_;
  FileSystem fileSystem_;
  std::u16string label_;
  std::map<std::u16string, std::vector<uint8_t>> files_;
  EFI_BLOCK_IO_MEDIA media_{};
  EFI_BLOCK_IO_PROTOCOL blockIo_{};
  EFI_HANDLE handle_ = nullptr;
  size_t readLimit_ = SIZE_MAX;
  uint64_t volumeSize_ = 0;
  size_t openFiles_ = 0;
  size_t capacity_ = SIZE_MAX;
  bool writeProtected_ = false;
  std::vector<uint8_t> devicePath_;
};

}  // namespace fake
