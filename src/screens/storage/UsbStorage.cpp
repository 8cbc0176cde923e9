/*
 * Finds the volumes that carry a simple file system, tells from their device paths which ones sit
 * on USB, and opens, reads, writes and lists files on them. EnumerateUsbVolumes fills gVolumes,
 * and its handle indices become the numbers in the "fsN:" prefixes, which is how OpenVolumeFile
 * gets from a path back to a handle through ParseVolumeNumber. A path therefore holds only for the
 * enumeration it was made from. A file is handed back open and is the caller's to close, while the
 * volume behind it is opened for one operation and closed by OpenedVolume.
 */
#include "screens/storage/UsbStorage.h"

#include <cstring>

#include "engine/support/FormatText.h"
#include "platform/Firmware.h"
#include "platform/uefi/DevicePath.h"

namespace screens {
namespace {

constexpr uint8_t kMessagingUsb = 0x05;
constexpr uint8_t kMediaCdrom = 0x02;
constexpr UINTN kFileSystemInfoSize = 66;
constexpr UINTN kDefaultFileInfoSize = 288;
constexpr size_t kLabelLength = 48;

VolumeList gVolumes;

// Null when memory is short, and the list then keeps a null entry, so users of the texts test the
// pointer first.
OwnedText FormattedText(const char16_t* format, ...) {
  auto text = platform::MakePoolArray<char16_t>(kLabelLength);
  if (!text) return text;
  va_list arguments;
  va_start(arguments, format);
  FormatTextV(text.get(), kLabelLength, format, arguments);
  va_end(arguments);
  return text;
}

OwnedText CopyText(const char16_t* source) {
  size_t length = 0;
  while (source[length] != u'\0') ++length;
  auto text = platform::MakePoolArray<char16_t>(length + 1);
  // Copies the characters without their terminator; the final NUL is the zero fill of the pool
  // array.
  if (text) std::memcpy(text.get(), source, length * sizeof(char16_t));
  return text;
}

// USB when a USB node comes before any other messaging node, and no CD-ROM node follows it.
bool IsUsbVolume(EFI_HANDLE handle) {
  const auto* node = platform::HandleProtocol<const uint8_t>(handle, EFI_DEVICE_PATH_PROTOCOL_GUID);
  bool usb = false;
  // A malformed path (a node shorter than its header) ends the walk as an end node would.
  for (; node != nullptr;) {
    const uint8_t type = node[0];
    const uint8_t subType = node[1];
    // The node length is little-endian in bytes 2 and 3 and is put together bytewise, because
    // nodes are packed and may be unaligned. Bytes 06 00 give 6.
    const uint16_t length = static_cast<uint16_t>(node[2] | (node[3] << 8));
    if (type == END_DEVICE_PATH_TYPE) break;
    // The first messaging node decides: a SATA or NVMe node ahead of any USB node ends the walk
    // with false, while one found after a USB node leaves the answer true.
    if (type == MESSAGING_DEVICE_PATH && subType != kMessagingUsb) break;
    if (type == MEDIA_DEVICE_PATH && subType == kMediaCdrom) {
      usb = false;
      break;
    }
    if (type == MESSAGING_DEVICE_PATH) usb = true;
    // Also keeps a zero length from holding the walk on the same node forever.
    if (length < sizeof(EFI_DEVICE_PATH_PROTOCOL)) break;
    node += length;
  }
  return usb;
}

struct OpenedVolume {
  EFI_HANDLE handle = nullptr;
  EFI_FILE_PROTOCOL* root = nullptr;
  // The root is closed before the protocol it came from. Each member is tested by itself, since
  // OpenRoot can fail with only the handle set.
  ~OpenedVolume() {
    if (root != nullptr) root->Close(root);
    if (handle != nullptr)
      platform::BootServices().CloseProtocol(handle, &EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID,
                                             platform::ImageHandle(), nullptr);
  }
};

bool OpenRoot(EFI_HANDLE handle, OpenedVolume& volume) {
  void* interface = nullptr;
  if (EFI_ERROR(platform::BootServices().OpenProtocol(handle, &EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID,
                                                      &interface, platform::ImageHandle(), nullptr,
                                                      EFI_OPEN_PROTOCOL_BY_HANDLE_PROTOCOL)) ||
      interface == nullptr)
    return false;
  // Set before OpenVolume is tried, so the destructor closes the protocol even when the volume
  // does not open.
  volume.handle = handle;
  auto* fs = static_cast<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL*>(interface);
  return !EFI_ERROR(fs->OpenVolume(fs, &volume.root)) && volume.root != nullptr;
}

// The volume size in MB, or -1 when the information cannot be read into its 66 bytes.
int64_t VolumeMegabytes(EFI_FILE_PROTOCOL* root) {
  alignas(8) uint8_t buffer[kFileSystemInfoSize] = {};
  UINTN size = sizeof(buffer);
  if (EFI_ERROR(root->GetInfo(root, &EFI_FILE_SYSTEM_INFO_GUID, &size, buffer))) return -1;
  uint64_t volumeSize = 0;
  std::memcpy(&volumeSize, buffer + offsetof(EFI_FILE_SYSTEM_INFO, VolumeSize), sizeof(volumeSize));
  // Bytes to MB, rounded down: 16106127360 >> 20 is 15360.
  return static_cast<int64_t>(volumeSize >> 20);
}

// Assigning a fresh list frees every owned text. References from Volumes() stay good, but text
// pointers taken from the old list do not.
void ClearList(VolumeList& list) { list = VolumeList{}; }

// EFI_FILE_INFO of an open file or the next directory entry, growing `buffer` when the call
// asks for more.
template <typename Call>
EFI_STATUS ReadInfo(platform::PoolPtr<uint8_t>& buffer, UINTN& capacity, UINTN& size, Call call) {
  size = capacity;
  EFI_STATUS status = call(buffer.get(), &size);
  // Success with a size above the capacity is handled like a buffer that was too small; any other
  // result goes back as it is.
  if (status != EFI_BUFFER_TOO_SMALL && !(status == EFI_SUCCESS && size > capacity)) return status;
  auto grown = platform::MakePoolArray<uint8_t>(size);
  if (!grown) return EFI_OUT_OF_RESOURCES;
  std::memcpy(grown.get(), buffer.get(), capacity);
  buffer = std::move(grown);
  // The buffer and its capacity grow together and stay grown, so later entries of a listing start
  // from the larger size. The call is repeated once; a directory read that reported a short buffer
  // has not moved on, so the repeat returns the same entry.
  capacity = size;
  return call(buffer.get(), &size);
}

// Matches anywhere in the name, not just at its end: ".cmo" is found in "a.cmo" and in
// "a.cmo.bak". A null or empty pattern matches nothing, so a listing without filters shows folders
// only.
bool NameContains(const char16_t* name, const char16_t* pattern) {
  if (pattern == nullptr || pattern[0] == u'\0') return false;
  for (const char16_t* at = name; *at != u'\0'; ++at) {
    size_t i = 0;
    while (pattern[i] != u'\0' && at[i] == pattern[i]) ++i;
    if (pattern[i] == u'\0') return true;
  }
  return false;
}

}  // namespace

VolumeList& Volumes() { return gVolumes; }

EFI_STATUS EnumerateUsbVolumes() {
  VolumeList& list = gVolumes;
  ClearList(list);
  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  const EFI_STATUS status = platform::BootServices().LocateHandleBuffer(
      ByProtocol, &EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID, nullptr, &count, &handles);
  // Takes over the handle buffer before the status test, so every return frees it; the list keeps
  // its own copy of the handles.
  auto owned = platform::AdoptPool(handles);
  if (EFI_ERROR(status) || count == 0) return EFI_UNSUPPORTED;
  list.HandleCount = count;
  list.Handles.assign(handles, handles + count);
  list.IsUsb.resize(count);
  // The first pass only counts, so that the per-USB arrays can be sized before the second pass
  // fills them.
  for (UINTN j = 0; j < count; ++j) {
    list.IsUsb[j] = IsUsbVolume(handles[j]) ? 1 : 0;
    list.UsbCount += list.IsUsb[j];
  }
  list.Names.resize(count);
  list.Labels.resize(count);
  list.UsbNames.resize(list.UsbCount);
  list.UsbLabels.resize(list.UsbCount);
  list.UsbToHandle.resize(list.UsbCount);

  // k runs over the USB volumes and j over all handles. With handles 0 and 2 on USB, UsbToHandle
  // becomes {0, 2} and UsbNames holds "fs0:\" and "fs2:\".
  uint64_t k = 0;
  for (UINTN j = 0; j < count; ++j) {
    const int32_t index = static_cast<int32_t>(j);
    list.Names[j] = FormattedText(u"fs%d:\\", index);
    if (list.IsUsb[j]) {
      list.UsbNames[k] = FormattedText(u"fs%d:\\", index);
      list.UsbToHandle[k] = j;
    }
    int64_t megabytes = -1;
    {
      OpenedVolume volume;
      if (OpenRoot(handles[j], volume)) megabytes = VolumeMegabytes(volume.root);
    }
    list.Labels[j] =
        megabytes < 0 ? FormattedText(u"fs%d:\\", index)
                      : FormattedText(u"fs%d:\\ [%d MB]", index, static_cast<int32_t>(megabytes));
    if (list.IsUsb[j]) {
      // A stick goes by its handle index here too, so the screenshot picker, the profile page and
      // the update utility all name one drive alike, and as the paths they open it by.
      list.UsbLabels[k] = megabytes < 0 ? FormattedText(u"fs%d:\\", index)
                                        : FormattedText(u"fs%d:\\ [%s %d MB]", index, u"USB",
                                                        static_cast<int32_t>(megabytes));
      ++k;
    }
  }
  return EFI_SUCCESS;
}

EFI_STATUS FreeUsbVolumes() {
  ClearList(gVolumes);
  return EFI_SUCCESS;
}

void TrimCharacter(char16_t* text, char16_t character) {
  if (text == nullptr) return;
  size_t length = 0;
  while (text[length] != u'\0') ++length;
  size_t start = 0;
  while (start < length && text[start] == character) ++start;
  // When the whole text is `character`, start already equals length, so end stays there and the
  // result is empty.
  size_t end = length;
  while (end > start && text[end - 1] == character) --end;
  std::memmove(text, text + start, (end - start) * sizeof(char16_t));
  text[end - start] = u'\0';
}

// For "fs12:\a" the prefix is "fs12"; trimming f and then s leaves "12". The order matters, as the
// s is an outer character only once the f is gone.
uint64_t ParseVolumeNumber(const char16_t* path) {
  if (path == nullptr) return UINT64_MAX;
  char16_t prefix[32] = {};
  size_t n = 0;
  // Stops at 31 characters, so the zeroed last element always ends the prefix.
  while (path[n] != u'\0' && path[n] != u':' && n + 1 < std::size(prefix)) {
    prefix[n] = path[n];
    ++n;
  }
  TrimCharacter(prefix, u'f');
  TrimCharacter(prefix, u's');
  const char16_t* at = prefix;
  while (*at == u' ') ++at;
  uint64_t value = 0;
  for (; *at >= u'0' && *at <= u'9'; ++at) {
    const uint64_t digit = *at - u'0';
    // Tests before multiplying, so the value cannot wrap; the all-ones result is then refused by
    // the range check in OpenVolumeFile.
    if (value > (UINT64_MAX - digit) / 10) return UINT64_MAX;
    value = value * 10 + digit;
  }
  return value;
}

EFI_FILE_PROTOCOL* OpenVolumeFile(const VolumeList& list, const char16_t* path, uint64_t mode) {
  if (list.HandleCount == 0 || path == nullptr) return nullptr;
  const uint64_t volumeNumber = ParseVolumeNumber(path);
  if (volumeNumber >= list.HandleCount) return nullptr;
  // The name passed on keeps its leading backslash: "fs3:\dir\a" opens "\dir\a" on handle 3. A
  // path without a backslash names no file.
  const char16_t* name = path;
  while (*name != u'\0' && *name != u'\\') ++name;
  if (*name == u'\0') return nullptr;
  OpenedVolume volume;
  if (!OpenRoot(list.Handles[volumeNumber], volume)) return nullptr;
  EFI_FILE_PROTOCOL* file = nullptr;
  if (EFI_ERROR(volume.root->Open(volume.root, &file, name, mode, 0)) || file == nullptr)
    return nullptr;
  if (mode == EFI_FILE_MODE_READ) file->SetPosition(file, 0);
  // The root closes on return, but the file stays usable: UEFI keeps a volume open until its last
  // file handle is closed.
  return file;
}

// Leaves the file open, and writes *buffer and *size only on success. An empty file also returns
// 0, but with both of them set.
UINTN ReadWholeFile(EFI_FILE_PROTOCOL* file, platform::PoolPtr<uint8_t>* buffer, UINTN* size,
                    UINTN infoSize) {
  if (file == nullptr || buffer == nullptr || size == nullptr) return 0;
  if (EFI_ERROR(file->SetPosition(file, 0))) return 0;
  UINTN capacity = infoSize != 0 ? infoSize : kDefaultFileInfoSize;
  auto info = platform::MakePoolArray<uint8_t>(capacity);
  if (!info) return 0;
  UINTN infoLength = 0;
  if (EFI_ERROR(ReadInfo(info, capacity, infoLength, [file](void* out, UINTN* length) {
        return file->GetInfo(file, &EFI_FILE_INFO_GUID, length, out);
      })))
    return 0;
  uint64_t fileSize = 0;
  std::memcpy(&fileSize, info.get() + offsetof(EFI_FILE_INFO, FileSize), sizeof(fileSize));
  auto data = platform::MakePoolArray<uint8_t>(fileSize);
  // A null buffer is accepted for an empty file, where there is nothing to allocate.
  if (!data && fileSize != 0) return 0;
  UINTN read = fileSize;
  if (EFI_ERROR(file->Read(file, &read, data.get()))) return 0;
  *buffer = std::move(data);
  *size = read;
  return read;
}

UINTN WriteWholeFile(EFI_FILE_PROTOCOL* file, const void* buffer, UINTN* size, UINTN length) {
  if (file == nullptr || size == nullptr) return 0;
  if (EFI_ERROR(file->SetPosition(file, 0))) return 0;
  // Goes in as the count wanted and comes back as the count written, so a caller can compare it
  // with `length`.
  UINTN written = length;
  if (EFI_ERROR(file->Write(file, &written, buffer))) return 0;
  *size = written;
  return written;
}

std::unique_ptr<DirectoryListing> ListDirectory(const VolumeList& list, const char16_t* path,
                                                const char16_t* filter,
                                                const char16_t* otherFilter) {
  EFI_FILE_PROTOCOL* directory = OpenVolumeFile(list, path, EFI_FILE_MODE_READ);
  if (directory == nullptr) return nullptr;
  std::unique_ptr<DirectoryListing> listing(new (std::nothrow) DirectoryListing);
  UINTN capacity = kDefaultFileInfoSize;
  auto info = platform::MakePoolArray<uint8_t>(capacity);
  // The directory is a raw handle that nothing closes on its own, so each way out from here closes
  // it.
  if (!listing || !info) {
    directory->Close(directory);
    return nullptr;
  }
  for (;;) {
    UINTN length = 0;
    EFI_STATUS status = ReadInfo(info, capacity, length, [directory](void* out, UINTN* size) {
      return directory->Read(directory, size, out);
    });
    // A short record cannot hold a name: it ends the listing like the end of the folder.
    if (EFI_ERROR(status) || length <= offsetof(EFI_FILE_INFO, FileName)) break;
    const auto* entry = reinterpret_cast<const EFI_FILE_INFO*>(info.get());
    // The name must end inside the record.
    const size_t nameCapacity = (length - offsetof(EFI_FILE_INFO, FileName)) / sizeof(char16_t);
    char16_t* name = reinterpret_cast<char16_t*>(info.get() + offsetof(EFI_FILE_INFO, FileName));
    // A record of 96 bytes, with the name at offset 80, has room for 8 characters, and name[7]
    // becomes the NUL.
    name[nameCapacity - 1] = u'\0';
    // Drops the folder's entry for itself; ".." stays, as the way back up.
    if (name[0] == u'.' && name[1] == u'\0') continue;
    const bool isDirectory = (entry->Attribute & EFI_FILE_DIRECTORY) != 0;
    if (!isDirectory && !NameContains(name, filter) && !NameContains(name, otherFilter)) continue;
    OwnedText copy = CopyText(name);
    // Short memory ends the listing but keeps the entries gathered so far.
    if (!copy) break;
    // The four arrays and Count grow together, so one index describes one entry in all of them.
    listing->Names.push_back(std::move(copy));
    listing->IsDirectory.push_back(isDirectory ? 1 : 0);
    listing->Sizes.push_back(isDirectory ? 0 : entry->FileSize);
    listing->Times.push_back(entry->ModificationTime);
    ++listing->Count;
  }
  directory->Close(directory);
  return listing;
}

}  // namespace screens
