#include "tests/firmware/FakeFirmwareVolume.h"

#include <algorithm>
#include <cstring>

#include "platform/uefi/DevicePath.h"

namespace fake {
namespace {

// EFI_SECTION_ALL: a read of this type counts sections of every type.
constexpr EFI_SECTION_TYPE kAnySection = 0x00;

void AppendNode(std::vector<uint8_t>& path, uint8_t type, uint8_t subType,
                std::span<const uint8_t> data) {
  const uint16_t length = static_cast<uint16_t>(sizeof(EFI_DEVICE_PATH_PROTOCOL) + data.size());
  path.insert(path.end(),
              {type, subType, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8)});
  path.insert(path.end(), data.begin(), data.end());
}

}  // namespace

FakeSection RawSection(std::span<const uint8_t> payload) {
  return {EFI_SECTION_RAW, std::vector<uint8_t>(payload.begin(), payload.end())};
}

FakeSection SubtypeGuidSection(const EFI_GUID& subtype, std::span<const uint8_t> payload) {
  FakeSection section{EFI_SECTION_FREEFORM_SUBTYPE_GUID, std::vector<uint8_t>(sizeof(subtype))};
  std::memcpy(section.data.data(), &subtype, sizeof(subtype));
  section.data.insert(section.data.end(), payload.begin(), payload.end());
  return section;
}

FakeFirmwareVolume::FakeFirmwareVolume(FakeFirmware& firmware) : firmware_(firmware) {
  protocol_.volume.ReadSection = ReadSection;
  protocol_.owner = this;
  firmware_.Install(&handle_, EFI_FIRMWARE_VOLUME2_PROTOCOL_GUID, &protocol_.volume);
}

FakeFirmwareVolume::~FakeFirmwareVolume() {
  UninstallLoadedImage();
  firmware_.Uninstall(handle_, EFI_FIRMWARE_VOLUME2_PROTOCOL_GUID, &protocol_.volume);
}

void FakeFirmwareVolume::AddFile(const EFI_GUID& name, std::vector<FakeSection> sections) {
  files_.push_back({name, std::move(sections)});
}

void FakeFirmwareVolume::LoadImageFrom(const EFI_GUID& name) {
  UninstallLoadedImage();
  imagePath_.clear();
  AppendNode(imagePath_, MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_FILE_DP,
             {reinterpret_cast<const uint8_t*>(&name), sizeof(name)});
  AppendNode(imagePath_, END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, {});
  loadedImage_ = {};
  loadedImage_.Revision = 0x1000;
  loadedImage_.SystemTable = firmware_.system();
  loadedImage_.DeviceHandle = handle_;
  loadedImage_.FilePath = reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(imagePath_.data());
  EFI_HANDLE image = firmware_.image();
  loadedImageInstalled_ =
      firmware_.Install(&image, EFI_LOADED_IMAGE_PROTOCOL_GUID, &loadedImage_) == EFI_SUCCESS;
}

void FakeFirmwareVolume::UninstallLoadedImage() {
  if (!loadedImageInstalled_) return;
  firmware_.Uninstall(firmware_.image(), EFI_LOADED_IMAGE_PROTOCOL_GUID, &loadedImage_);
  loadedImageInstalled_ = false;
}

const FakeSection* FakeFirmwareVolume::FindSection(const EFI_GUID& name, EFI_SECTION_TYPE type,
                                                   UINTN instance) const {
  auto file =
      std::find_if(files_.begin(), files_.end(), [&](const File& f) { return f.name == name; });
  if (file == files_.end()) return nullptr;
  for (const FakeSection& section : file->sections) {
    if (type != kAnySection && section.type != type) continue;
    if (instance-- == 0) return &section;
  }
  return nullptr;
}

// The volume allocates the buffer when the caller gives none; a caller's buffer that is too
// small receives what fits, with the warning.
EFI_STATUS FakeFirmwareVolume::CopyOut(const FakeSection& section, void** buffer,
                                       UINTN* bufferSize) const {
  const UINTN size = section.data.size();
  if (*buffer == nullptr) {
    EFI_STATUS status =
        firmware_.system()->BootServices->AllocatePool(EfiBootServicesData, size, buffer);
    if (EFI_ERROR(status)) return EFI_OUT_OF_RESOURCES;
    std::memcpy(*buffer, section.data.data(), size);
    *bufferSize = size;
    return EFI_SUCCESS;
  }
  const UINTN copied = std::min(*bufferSize, size);
  std::memcpy(*buffer, section.data.data(), copied);
  *bufferSize = size;
  return copied < size ? EFI_WARN_BUFFER_TOO_SMALL : EFI_SUCCESS;
}

EFI_STATUS EFIAPI FakeFirmwareVolume::ReadSection(const EFI_FIRMWARE_VOLUME2_PROTOCOL* self,
                                                  const EFI_GUID* name, EFI_SECTION_TYPE type,
                                                  UINTN instance, void** buffer, UINTN* bufferSize,
                                                  uint32_t* authenticationStatus) {
  auto& volume = *reinterpret_cast<const Protocol*>(self)->owner;
  ++volume.readSectionCalls_;
  if (volume.failNextRead_) {
    EFI_STATUS status = *volume.failNextRead_;
    volume.failNextRead_.reset();
    return status;
  }
  if (name == nullptr || buffer == nullptr || bufferSize == nullptr ||
      authenticationStatus == nullptr)
    return EFI_INVALID_PARAMETER;
  const FakeSection* section = volume.FindSection(*name, type, instance);
  if (section == nullptr) return EFI_NOT_FOUND;
  *authenticationStatus = 0;
  return volume.CopyOut(*section, buffer, bufferSize);
}

}  // namespace fake
