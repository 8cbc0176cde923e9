// The front end's view of the platform's file systems: which volumes exist, which of them are
// USB drives, the texts they are listed under, and whole-file operations on volume-prefixed
// paths ("fs3:\dir\file"). The screenshot tool, the O.C. profiles and the update utility reach
// files only through here. Everything runs on the front end's single thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Pool.h"
#include "platform/uefi/FileSystem.h"

namespace screens {

using OwnedText = platform::PoolPtr<char16_t>;

// Filled by EnumerateUsbVolumes, emptied by FreeUsbVolumes; one instance for the front end.
struct VolumeList {
  uint64_t HandleCount = 0;
  uint64_t UsbCount = 0;
  std::vector<uint64_t> UsbToHandle;  // the k-th USB volume's index among all handles
  std::vector<uint8_t> IsUsb;         // per handle
  std::vector<EFI_HANDLE> Handles;    // in the platform's order
  std::vector<OwnedText> Names;       // "fs%d:\" of the handle index
  std::vector<OwnedText> Labels;      // "fs%d:\ [%d MB]", or the bare name
  std::vector<OwnedText> UsbNames;    // the USB volume's "fs%d:\" (its handle index)
  std::vector<OwnedText> UsbLabels;   // "fs%d:\ [USB %d MB]" with the USB ordinal
};

VolumeList& Volumes();

// Rebuilds the list. EFI_UNSUPPORTED (all counts 0) when no file system exists.
EFI_STATUS EnumerateUsbVolumes();
EFI_STATUS FreeUsbVolumes();

// A file of a volume-prefixed path, opened with `mode` (EFI_FILE_MODE_READ, or CREATE with READ
// and WRITE); null when the list is empty, the volume unknown or the open fails.
EFI_FILE_PROTOCOL* OpenVolumeFile(const VolumeList& list, const char16_t* path, uint64_t mode);

// The whole file into a new zero-filled pool buffer of its size; the count read (0: failure).
// `infoSize` is the first size tried for the file information (0: 288 bytes).
UINTN ReadWholeFile(EFI_FILE_PROTOCOL* file, platform::PoolPtr<uint8_t>* buffer, UINTN* size,
                    UINTN infoSize);
// Writes `length` bytes from position 0 (the file is not truncated); the count written.
UINTN WriteWholeFile(EFI_FILE_PROTOCOL* file, const void* buffer, UINTN* size, UINTN length);

// Owned by the caller.
struct DirectoryListing {
  uint64_t Count = 0;
  std::vector<OwnedText> Names;
  std::vector<uint8_t> IsDirectory;
  std::vector<uint64_t> Sizes;  // 0 for a directory
  std::vector<EFI_TIME> Times;  // modification time
};

// Folders, "..", and the files whose names hold either filter (case-sensitive); null when the
// list is empty or the directory cannot be opened.
std::unique_ptr<DirectoryListing> ListDirectory(const VolumeList& list, const char16_t* path,
                                                const char16_t* filter,
                                                const char16_t* otherFilter);

// The volume number N of a path that starts with volume N's prefix; all bits set on overflow.
uint64_t ParseVolumeNumber(const char16_t* path);

// Removes every leading and trailing `character` of `text`, in place.
void TrimCharacter(char16_t* text, char16_t character);

}  // namespace screens
