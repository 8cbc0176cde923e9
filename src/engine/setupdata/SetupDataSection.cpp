#include "engine/setupdata/SetupDataSection.h"

#include <cstring>

#include "engine/setupdata/ProgressBarState.h"
#include "engine/setupdata/SetupDataIndex.h"
#include "engine/setupdata/SetupDataLayout.h"
#include "platform/ByteReader.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/uefi/FirmwareVolume.h"
#include "platform/uefi/LoadedImage.h"

namespace engine {

namespace {

// The section as the volume gave it: the sub-type GUID, then the header.
struct LoadedSection {
  platform::PoolPtr<uint8_t> data;
  size_t size = 0;
};
LoadedSection gLoadedSection;

constexpr size_t kFirmwareFileNodeSize = sizeof(EFI_DEVICE_PATH_PROTOCOL) + sizeof(EFI_GUID);

// The file name in the firmware-file node that a driver dispatched from a volume has as its path.
std::optional<EFI_GUID> FirmwareFileName(const EFI_DEVICE_PATH_PROTOCOL* path) {
  if (path == nullptr || path->Type != MEDIA_DEVICE_PATH ||
      path->SubType != MEDIA_PIWG_FW_FILE_DP || DevicePathNodeLength(*path) < kFirmwareFileNodeSize)
    return std::nullopt;
  return platform::ByteReader(path, kFirmwareFileNodeSize)
      .Read<EFI_GUID>(sizeof(EFI_DEVICE_PATH_PROTOCOL));
}

bool IsSetupDataSection(const uint8_t* data, size_t size) {
  auto subtype = platform::ByteReader(data, size).Read<EFI_GUID>(0);
  return subtype && *subtype == kSetupDataSectionGuid;
}

template <typename Protocol>
EFI_STATUS GetProtocol(EFI_HANDLE handle, const EFI_GUID& guid, Protocol*& protocol) {
  void* interface = nullptr;
  EFI_STATUS status = platform::BootServices().HandleProtocol(handle, &guid, &interface);
  protocol = static_cast<Protocol*>(interface);
  return status;
}

}  // namespace

EFI_STATUS LoadSetupData(EFI_HANDLE image) {
  ReleaseSetupData();
  EFI_LOADED_IMAGE_PROTOCOL* loaded = nullptr;
  EFI_STATUS status = GetProtocol(image, EFI_LOADED_IMAGE_PROTOCOL_GUID, loaded);
  if (EFI_ERROR(status)) return status;
  auto fileName = FirmwareFileName(loaded->FilePath);
  if (!fileName) return EFI_NOT_FOUND;
  EFI_FIRMWARE_VOLUME2_PROTOCOL* volume = nullptr;
  status = GetProtocol(loaded->DeviceHandle, EFI_FIRMWARE_VOLUME2_PROTOCOL_GUID, volume);
  if (EFI_ERROR(status)) return status;

  for (UINTN instance = 0;; ++instance) {
    void* data = nullptr;
    UINTN size = 0;
    uint32_t authentication = 0;
    status = volume->ReadSection(volume, &*fileName, EFI_SECTION_FREEFORM_SUBTYPE_GUID, instance,
                                 &data, &size, &authentication);
    if (EFI_ERROR(status)) return status;
    auto section = platform::AdoptPool(static_cast<uint8_t*>(data));
    if (IsSetupDataSection(section.get(), size)) {
      gLoadedSection = {std::move(section), size};
      return EFI_SUCCESS;
    }
  }
}

std::optional<std::span<uint8_t>> LoadedSetupData() {
  if (!gLoadedSection.data) return std::nullopt;
  return std::span<uint8_t>(gLoadedSection.data.get(), gLoadedSection.size)
      .subspan(sizeof(EFI_GUID));
}

void ReleaseSetupData() {
  ForgetSetupDataTables();
  gProgressBarState.reset();
  gLoadedSection = {};
}

}  // namespace engine
