#include "engine/graphics/GraphicsModes.h"

#include <optional>

#include "engine/console/ConsoleScreen.h"
#include "engine/graphics/QuietBootSetting.h"
#include "engine/post/PostState.h"
#include "platform/ByteReader.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/uefi/DevicePath.h"

namespace {

// EDID 1.x: the feature byte and the first detailed timing descriptor.
inline constexpr size_t kEdidFeatureOffset = 24;
inline constexpr uint8_t kPreferredTimingIsNative = 0x02;
inline constexpr size_t kTimingWidthLow = 56;
inline constexpr size_t kTimingWidthHigh = 58;
inline constexpr size_t kTimingHeightLow = 59;
inline constexpr size_t kTimingHeightHigh = 61;

inline constexpr uint32_t kFallbackWidth = 1024;
inline constexpr uint32_t kFallbackHeight = 768;

std::optional<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> QueryMode(EFI_GRAPHICS_OUTPUT_PROTOCOL* gop,
                                                              uint32_t mode) {
  UINTN size = 0;
  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* info = nullptr;
  if (EFI_ERROR(gop->QueryMode(gop, mode, &size, &info)) || info == nullptr) return std::nullopt;
  auto owned = platform::AdoptPool(info);
  if (size < sizeof(EFI_GRAPHICS_OUTPUT_MODE_INFORMATION)) return std::nullopt;
  return *info;
}

uint64_t Distance(uint64_t a, uint64_t b) { return a > b ? a - b : b - a; }

// The first graphics-output handle that is a real device (it has a device path).
EFI_HANDLE FindGraphicsDevice() {
  UINTN count = 0;
  EFI_HANDLE* raw = nullptr;
  if (EFI_ERROR(platform::BootServices().LocateHandleBuffer(
          ByProtocol, &EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID, nullptr, &count, &raw)))
    return nullptr;
  auto handles = platform::AdoptPool(raw);
  for (UINTN i = 0; i < count; ++i)
    if (platform::HandleProtocol<void>(raw[i], EFI_DEVICE_PATH_PROTOCOL_GUID) != nullptr)
      return raw[i];
  return nullptr;
}

struct ModeChoice {
  std::optional<uint32_t> exact;
  std::optional<uint32_t> sameRatio;
  std::optional<uint32_t> fallback;
};

ModeChoice NoteModes(EFI_GRAPHICS_OUTPUT_PROTOCOL* gop, const std::optional<NATIVE_SIZE>& native) {
  ModeChoice choice;
  for (uint32_t mode = 0; mode < gop->Mode->MaxMode; ++mode) {
    auto info = QueryMode(gop, mode);
    if (!info) continue;
    uint64_t w = info->HorizontalResolution;
    uint64_t h = info->VerticalResolution;
    if (native && w == native->width && h == native->height) choice.exact = mode;
    if (native && w * native->height == h * native->width) choice.sameRatio = mode;
    if (w == kFallbackWidth && h == kFallbackHeight) choice.fallback = mode;
  }
  return choice;
}

}  // namespace

EFI_GRAPHICS_OUTPUT_PROTOCOL* CurrentGraphicsOutput() {
  RefreshGraphicsOutput(nullptr, nullptr);
  return PostScreenState().graphicsOutput;
}

EFI_STATUS GetGraphicsResolution(EFI_GRAPHICS_OUTPUT_PROTOCOL* gop, uint64_t* width,
                                 uint64_t* height) {
  *width = gop->Mode->Info->HorizontalResolution;
  *height = gop->Mode->Info->VerticalResolution;
  return EFI_SUCCESS;
}

EFI_STATUS SetFirstModeOfSetupWidth(EFI_GRAPHICS_OUTPUT_PROTOCOL* gop) {
  constexpr uint32_t kSetupWidth = 1024;
  if (gop == nullptr || gop->Mode == nullptr) return EFI_INVALID_PARAMETER;
  for (uint32_t mode = 0; mode < gop->Mode->MaxMode; ++mode) {
    UINTN size = 0;
    EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* info = nullptr;
    EFI_STATUS status = gop->QueryMode(gop, mode, &size, &info);
    if (EFI_ERROR(status)) return status;
    const uint32_t width = info->HorizontalResolution;
    platform::BootServices().FreePool(info);
    if (width == kSetupWidth) return gop->SetMode(gop, mode);
  }
  return EFI_NOT_FOUND;
}

EFI_STATUS SetGraphicsModeNearest(uint64_t width, uint64_t height) {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* gop = CurrentGraphicsOutput();
  if (gop == nullptr) return EFI_SUCCESS;
  std::optional<uint32_t> best;
  uint64_t bestDistance = UINT64_MAX;
  for (uint32_t mode = 0; mode < gop->Mode->MaxMode; ++mode) {
    auto info = QueryMode(gop, mode);
    if (!info) continue;
    uint64_t distance =
        Distance(info->HorizontalResolution, width) + Distance(info->VerticalResolution, height);
    if (distance <= bestDistance) {
      best = mode;
      bestDistance = distance;
    }
  }
  if (best) gop->SetMode(gop, *best);
  return EFI_SUCCESS;
}

bool ReadEdidNativeSize(const uint8_t* edid, uint32_t size, NATIVE_SIZE* native) {
  platform::ByteReader block(edid, size);
  auto feature = block.Read<uint8_t>(kEdidFeatureOffset);
  auto timing = block.Slice(kTimingWidthLow, kTimingHeightHigh + 1 - kTimingWidthLow);
  if (!feature || !timing || (*feature & kPreferredTimingIsNative) == 0) return false;
  auto at = [&](size_t offset) { return uint32_t{(*timing)[offset - kTimingWidthLow]}; };
  native->width = at(kTimingWidthLow) + (at(kTimingWidthHigh) >> 4) * 256;
  native->height = at(kTimingHeightLow) + (at(kTimingHeightHigh) >> 4) * 256;
  return true;
}

void SetGraphicsModeFromEdid() {
  EFI_HANDLE device = FindGraphicsDevice();
  if (device == nullptr) return;
  auto* gop = platform::HandleProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(
      device, EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID);
  if (gop == nullptr) return;
  std::optional<NATIVE_SIZE> native;
  auto* edid =
      platform::HandleProtocol<EFI_EDID_ACTIVE_PROTOCOL>(device, EFI_EDID_ACTIVE_PROTOCOL_GUID);
  if (edid != nullptr) {
    if (ReadQuietBootSetting() != kQuietBootLogoAtTop) {
      ClearGraphicsScreen();
      return;
    }
    NATIVE_SIZE size{};
    if (ReadEdidNativeSize(edid->Edid, edid->SizeOfEdid, &size)) native = size;
  }
  ModeChoice choice = NoteModes(gop, native);
  std::optional<uint32_t> mode = choice.fallback;
  if (native) mode = choice.exact ? choice.exact : choice.sameRatio ? choice.sameRatio : mode;
  if (!mode) return;
  gop->SetMode(gop, *mode);
  ClearGraphicsScreen();
}
