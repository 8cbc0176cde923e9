#include "engine/post/PostLogo.h"

#include "engine/firmware_volume/ReadFvRawSection.h"
#include "engine/graphics/BootLogoCapture.h"
#include "engine/graphics/GraphicsModes.h"
#include "engine/graphics/ImagePlacement.h"
#include "engine/graphics/LogoImage.h"
#include "engine/graphics/LogoScreenState.h"
#include "engine/graphics/QuietBootSetting.h"
#include "engine/post/BoardSetupVariables.h"
#include "engine/post/PostScreen.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/uefi/FirmwareVolume.h"

namespace {

constexpr EFI_GUID EFI_OEM_BADGING_PROTOCOL_GUID = {
    0x170E13C0, 0xBF1B, 0x4218, {0x87, 0x1D, 0x2A, 0xBD, 0xC6, 0xF8, 0x87, 0xBC}};

struct EFI_OEM_BADGING_PROTOCOL {
  EFI_STATUS(EFIAPI* GetImage)(EFI_OEM_BADGING_PROTOCOL* self, uint32_t* instance, uint32_t* type,
                               uint8_t** data, UINTN* size, uint32_t* placement, UINTN* x,
                               UINTN* y);
};

// Screens from this size on get the prompt as an image.
constexpr uint64_t kUhdWidth = 3840;
constexpr uint64_t kUhdHeight = 2160;

constexpr const char16_t* kSetupPrompt = u"Please press DEL or F2 to enter UEFI BIOS setting";
constexpr uint64_t kPromptY = 60;
constexpr uint32_t kPromptGrey = 0x00989898;
constexpr uint32_t kPromptBlack = 0;

// The raw section of a firmware file in the first volume that has it.
EFI_STATUS ReadFirmwareFile(const EFI_GUID& file, platform::PoolPtr<uint8_t>& data, UINTN& size) {
  UINTN count = 0;
  EFI_HANDLE* volumes = nullptr;
  platform::BootServices().LocateHandleBuffer(ByProtocol, &EFI_FIRMWARE_VOLUME2_PROTOCOL_GUID,
                                              nullptr, &count, &volumes);
  return engine::ReadFvRawSection(file, data, size, count, platform::AdoptPool(volumes));
}

bool SetupPromptWanted() {
  return ReadVariableByte(kSetupVariableName, SETUP_VARIABLE_GUID, kSetupShowSetupPrompt)
             .value_or(0) == 1;
}

bool IsUhdScreen() {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* gop = CurrentGraphicsOutput();
  if (gop == nullptr) return false;
  uint64_t width = 0, height = 0;
  GetGraphicsResolution(gop, &width, &height);
  return width >= kUhdWidth || height >= kUhdHeight;
}

// The boot logo, at the top of the screen when the quiet-boot setting asks for it.
EFI_STATUS DrawBootLogo() {
  platform::PoolPtr<uint8_t> logo;
  UINTN size = 0;
  if (EFI_ERROR(ReadFirmwareFile(BOOT_LOGO_FILE_GUID, logo, size))) return EFI_SUCCESS;
  gLogoAtTop = ReadQuietBootSetting() == kQuietBootLogoAtTop;
  if (gLogoAtTop) SetGraphicsModeFromEdid();
  uint32_t placement = gLogoAtTop ? PlacementUpperCentre : PlacementCentre;
  uint64_t width = 0, height = 0;
  return DrawImage(logo.get(), size, placement, 0, 0, false, &width, &height);
}

// Every image of every badging interface, each at its own placement.
EFI_STATUS DrawBadgingImages() {
  UINTN count = 0;
  EFI_HANDLE* raw = nullptr;
  if (EFI_ERROR(platform::BootServices().LocateHandleBuffer(
          ByProtocol, &EFI_OEM_BADGING_PROTOCOL_GUID, nullptr, &count, &raw)))
    return EFI_SUCCESS;
  auto handles = platform::AdoptPool(raw);
  EFI_STATUS result = EFI_SUCCESS;
  for (UINTN i = 0; i < count; ++i) {
    auto* badging =
        platform::HandleProtocol<EFI_OEM_BADGING_PROTOCOL>(raw[i], EFI_OEM_BADGING_PROTOCOL_GUID);
    if (badging == nullptr) continue;
    for (uint32_t instance = 0;; ++instance) {
      uint32_t type = 0, placement = 0;
      uint8_t* data = nullptr;
      UINTN size = 0, x = 0, y = 0;
      if (EFI_ERROR(badging->GetImage(badging, &instance, &type, &data, &size, &placement, &x, &y)))
        break;
      auto image = platform::AdoptPool(data);
      uint64_t width = 0, height = 0;
      EFI_STATUS status = DrawImage(image.get(), size, placement, static_cast<int64_t>(x),
                                    static_cast<int64_t>(y), false, &width, &height);
      if (EFI_ERROR(status)) result = status;
    }
  }
  return result;
}

// The operating system gets a copy of what the logo images covered.
void HandOverBootLogo() {
  uint8_t* bitmap = CaptureLogoBitmap();
  if (bitmap == nullptr) return;
  int64_t x = 0, y = 0, width = 0, height = 0;
  LogoBoundingBox(&x, &y, &width, &height, false);
  InstallBootLogoTable(bitmap, static_cast<uint32_t>(x), static_cast<uint32_t>(y), true);
}

}  // namespace

void DrawPostLogo() {
  gLogoImageCount = 1;  // collect the area of every image of this screen
  EFI_STATUS logo = DrawBootLogo();
  EFI_STATUS badging = DrawBadgingImages();
  if (!EFI_ERROR(logo) && !EFI_ERROR(badging) && !IsUhdScreen() && SetupPromptWanted()) {
    EnginePostScreen().DrawTextAsImage(kSetupPrompt, 0, kPromptY, PlacementLowerCentre, kPromptGrey,
                                       kPromptBlack);
  }
  if (gLogoImageCount > 1) HandOverBootLogo();
  gLogoImageCount = 0;
}

void DrawUhdPostLogo() {
  if (!IsUhdScreen()) return;
  if (ReadVariableByte(kSetupVariableName, SETUP_VARIABLE_GUID, kSetupShowSetupPrompt)
          .value_or(0) == 0)
    return;
  platform::PoolPtr<uint8_t> image;
  UINTN size = 0;
  if (EFI_ERROR(ReadFirmwareFile(UHD_PROMPT_FILE_GUID, image, size))) return;
  uint64_t width = 0, height = 0;
  DrawImage(image.get(), size, PlacementLowerCentre, 0, 0, false, &width, &height);
}
