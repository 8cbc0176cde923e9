// An in-memory firmware volume for host tests: files by name, each a list of sections, read
// through a Firmware Volume 2 protocol on a handle of the volume's own. It can also stand for
// the volume that the fake's image was loaded from.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/uefi/FirmwareVolume.h"
#include "platform/uefi/LoadedImage.h"
#include "tests/firmware/FakeFirmware.h"

namespace fake {

struct FakeSection {
  EFI_SECTION_TYPE type = 0;
  std::vector<uint8_t> data;  // what ReadSection gives: the section without its common header
};

FakeSection RawSection(std::span<const uint8_t> payload);
// The data of a sub-type GUID section begins with the sub-type GUID, as the volume gives it.
FakeSection SubtypeGuidSection(const EFI_GUID& subtype, std::span<const uint8_t> payload);

class FakeFirmwareVolume {
 public:
  explicit FakeFirmwareVolume(FakeFirmware& firmware);
  ~FakeFirmwareVolume();
  FakeFirmwareVolume(const FakeFirmwareVolume&) = delete;
  FakeFirmwareVolume& operator=(const FakeFirmwareVolume&) = delete;

  EFI_HANDLE handle() const { return handle_; }
  void AddFile(const EFI_GUID& name, std::vector<FakeSection> sections);

  // Makes the next ReadSection answer `status` without reading.
  void FailNextReadSection(EFI_STATUS status) { failNextRead_ = status; }
  size_t readSectionCalls() const { return readSectionCalls_; }

  // Makes the fake's image a driver dispatched from file `name` of this volume: a Loaded Image
  // protocol on the image handle whose device is this volume and whose path is a firmware-file
  // node naming the file.
  void LoadImageFrom(const EFI_GUID& name);

 private:
  struct Protocol {
    EFI_FIRMWARE_VOLUME2_PROTOCOL volume;  // first, so that the protocol pointer finds the rest
    FakeFirmwareVolume* owner;
  };
  struct File {
    EFI_GUID name;
    std::vector<FakeSection> sections;
  };

  static EFI_STATUS EFIAPI ReadSection(const EFI_FIRMWARE_VOLUME2_PROTOCOL* self,
                                       const EFI_GUID* name, EFI_SECTION_TYPE type, UINTN instance,
                                       void** buffer, UINTN* bufferSize,
                                       uint32_t* authenticationStatus);
  const FakeSection* FindSection(const EFI_GUID& name, EFI_SECTION_TYPE type, UINTN instance) const;
  EFI_STATUS CopyOut(const FakeSection& section, void** buffer, UINTN* bufferSize) const;
  void UninstallLoadedImage();

  FakeFirmware& firmware_;
  Protocol protocol_{};
  EFI_HANDLE handle_ = nullptr;
  std::vector<File> files_;
  std::optional<EFI_STATUS> failNextRead_;
  size_t readSectionCalls_ = 0;
  std::vector<uint8_t> imagePath_;
  EFI_LOADED_IMAGE_PROTOCOL loadedImage_{};
  bool loadedImageInstalled_ = false;
};

}  // namespace fake
