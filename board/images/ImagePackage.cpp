// The board's image packages: the front end's pictures (pointers, frames, icons) served by
// package GUID and id. A package is the raw section of the firmware-volume file named by the
// package's GUID, read when the package is opened and kept until it is closed; the data handed
// out stays the driver's.
#include <array>
#include <cstring>

#include "gui/images/ImagePackageProtocol.h"
#include "platform/ByteReader.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"
#include "platform/uefi/FirmwareVolume.h"

namespace {

constexpr uint32_t kMagic = 0x4B50494C;  // "LIPK"
constexpr uint16_t kVersion = 1;
constexpr uint16_t kWholeImage = 0xFFFF;
constexpr size_t kHeaderSize = 8;
constexpr size_t kEntrySize = 16;
constexpr size_t kMaxOpenPackages = 4;

struct OpenPackage {
  EFI_GUID guid{};
  platform::PoolPtr<uint8_t> data;
  UINTN size = 0;
  uint32_t opens = 0;
};

struct ImagePackages {
  IMAGE_PACKAGE_PROTOCOL protocol;
  std::array<OpenPackage, kMaxOpenPackages> open;
};
ImagePackages gPackages;

bool SameGuid(const EFI_GUID& a, const EFI_GUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

OpenPackage* FindOpen(const EFI_GUID* package) {
  if (package == nullptr) return nullptr;
  for (OpenPackage& open : gPackages.open)
    if (open.opens != 0 && SameGuid(open.guid, *package)) return &open;
  return nullptr;
}

bool ValidHeader(const platform::ByteReader& file) {
  const uint16_t count = file.Read<uint16_t>(6).value_or(0);
  return file.Read<uint32_t>(0).value_or(0) == kMagic &&
         file.Read<uint16_t>(4).value_or(0) == kVersion &&
         file.Contains(kHeaderSize, static_cast<size_t>(count) * kEntrySize);
}

// Reads the package's file from the first volume that holds it.
EFI_STATUS ReadPackage(const EFI_GUID& package, OpenPackage& into) {
  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  EFI_STATUS status = platform::BootServices().LocateHandleBuffer(
      ByProtocol, &EFI_FIRMWARE_VOLUME2_PROTOCOL_GUID, nullptr, &count, &handles);
  if (EFI_ERROR(status)) return EFI_NOT_FOUND;
  platform::PoolPtr<EFI_HANDLE> owned(handles);
  for (UINTN i = 0; i < count; ++i) {
    auto* volume = platform::HandleProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(
        handles[i], EFI_FIRMWARE_VOLUME2_PROTOCOL_GUID);
    if (volume == nullptr) continue;
    void* buffer = nullptr;
    UINTN size = 0;
    uint32_t authentication = 0;
    if (EFI_ERROR(volume->ReadSection(volume, &package, EFI_SECTION_RAW, 0, &buffer, &size,
                                      &authentication)))
      continue;
    platform::PoolPtr<uint8_t> data(static_cast<uint8_t*>(buffer));
    if (!ValidHeader(platform::ByteReader(data.get(), size))) {
      platform::Trace("board: image package is damaged\n");
      return EFI_VOLUME_CORRUPTED;
    }
    into.guid = package;
    into.data = std::move(data);
    into.size = size;
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

// The PNG file of an entry; NOT_FOUND when the package has none or the entry lies outside it.
EFI_STATUS FindEntry(const OpenPackage& open, uint32_t id, uint16_t frame, const uint8_t** data,
                     UINTN* size) {
  if (data == nullptr || size == nullptr) return EFI_INVALID_PARAMETER;
  const platform::ByteReader file(open.data.get(), open.size);
  const uint16_t count = file.Read<uint16_t>(6).value_or(0);
  for (size_t i = 0; i < count; ++i) {
    const size_t at = kHeaderSize + i * kEntrySize;
    if (file.Read<uint16_t>(at).value_or(0) != id ||
        file.Read<uint16_t>(at + 2).value_or(0) != frame)
      continue;
    const uint32_t offset = file.Read<uint32_t>(at + 4).value_or(0);
    const uint32_t length = file.Read<uint32_t>(at + 8).value_or(0);
    auto bytes = file.Slice(offset, length);
    if (!bytes || bytes->empty()) return EFI_NOT_FOUND;
    *data = bytes->data();
    *size = bytes->size();
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI Open(IMAGE_PACKAGE_PROTOCOL*, const EFI_GUID* package) {
  if (package == nullptr) return EFI_INVALID_PARAMETER;
  if (OpenPackage* open = FindOpen(package)) {
    ++open->opens;
    return EFI_SUCCESS;
  }
  for (OpenPackage& slot : gPackages.open) {
    if (slot.opens != 0) continue;
    EFI_STATUS status = ReadPackage(*package, slot);
    if (EFI_ERROR(status)) return status;
    slot.opens = 1;
    return EFI_SUCCESS;
  }
  return EFI_OUT_OF_RESOURCES;
}

EFI_STATUS EFIAPI Close(IMAGE_PACKAGE_PROTOCOL*, const EFI_GUID* package) {
  OpenPackage* open = FindOpen(package);
  if (open == nullptr) return EFI_NOT_FOUND;
  if (--open->opens == 0) {
    open->data.reset();
    open->size = 0;
  }
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Unused(IMAGE_PACKAGE_PROTOCOL*) { return EFI_UNSUPPORTED; }

EFI_STATUS EFIAPI GetImageData(IMAGE_PACKAGE_PROTOCOL*, const EFI_GUID* package, uint32_t id,
                               const uint8_t** data, UINTN* size) {
  const OpenPackage* open = FindOpen(package);
  return open != nullptr ? FindEntry(*open, id, kWholeImage, data, size) : EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI GetFrameData(IMAGE_PACKAGE_PROTOCOL*, const EFI_GUID* package, uint32_t id,
                               uint32_t format, uint32_t frame, const uint8_t** data, UINTN* size) {
  if (format != IMAGE_FRAME_FORMAT_FILE) return EFI_UNSUPPORTED;
  if (frame >= kWholeImage) return EFI_NOT_FOUND;
  const OpenPackage* open = FindOpen(package);
  return open != nullptr ? FindEntry(*open, id, static_cast<uint16_t>(frame), data, size)
                         : EFI_NOT_FOUND;
}

}  // namespace

static_assert(offsetof(ImagePackages, protocol) == 0);

EFI_STATUS ModuleEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  IMAGE_PACKAGE_PROTOCOL& p = gPackages.protocol;
  p.OpenPackage = Open;
  for (IMAGE_PACKAGE_UNUSED& slot : p.Unused) slot = Unused;
  p.GetImageData = GetImageData;
  p.ClosePackage = Close;
  p.GetFrameData = GetFrameData;
  EFI_HANDLE handle = nullptr;
  EFI_STATUS status = platform::BootServices().InstallProtocolInterface(
      &handle, &IMAGE_PACKAGE_PROTOCOL_GUID, EFI_NATIVE_INTERFACE, &gPackages.protocol);
  platform::TraceHex("board: image packages, status ", status);
  return status;
}
