#include "tests/firmware/FakeGraphics.h"

#include <algorithm>
#include <cstring>

#include "platform/Firmware.h"
#include "platform/uefi/DevicePath.h"

namespace fake {

struct FakeGraphics::Impl {
  static EFI_STATUS EFIAPI QueryMode(EFI_GRAPHICS_OUTPUT_PROTOCOL* gop, uint32_t mode, UINTN* size,
                                     EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
    FakeGraphics& self = Of(gop);
    if (mode >= self.modes_.size()) return EFI_INVALID_PARAMETER;
    if (std::ranges::count(self.unreadableModes, mode) != 0) return EFI_DEVICE_ERROR;
    void* buffer = nullptr;
    if (EFI_ERROR(platform::BootServices().AllocatePool(
            EfiBootServicesData, sizeof(EFI_GRAPHICS_OUTPUT_MODE_INFORMATION), &buffer)))
      return EFI_OUT_OF_RESOURCES;
    auto* out = static_cast<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION*>(buffer);
    *out = self.info_;
    out->HorizontalResolution = self.modes_[mode].first;
    out->VerticalResolution = self.modes_[mode].second;
    out->PixelsPerScanLine = self.modes_[mode].first;
    *info = out;
    *size = sizeof(*out);
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI SetMode(EFI_GRAPHICS_OUTPUT_PROTOCOL* gop, uint32_t mode) {
    FakeGraphics& self = Of(gop);
    if (mode >= self.modes_.size()) return EFI_UNSUPPORTED;
    ++self.setModeCalls;
    self.SwitchTo(mode);
    return EFI_SUCCESS;
  }

  // As a real device does: a rectangle outside the screen is refused, not clipped.
  static EFI_STATUS EFIAPI Blt(EFI_GRAPHICS_OUTPUT_PROTOCOL* gop, Pixel* buffer,
                               EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, UINTN sourceX,
                               UINTN sourceY, UINTN destinationX, UINTN destinationY, UINTN width,
                               UINTN height, UINTN delta) {
    FakeGraphics& self = Of(gop);
    if (width == 0 || height == 0) return EFI_INVALID_PARAMETER;
    if (delta == 0) delta = width * sizeof(Pixel);
    UINTN stride = delta / sizeof(Pixel);
    auto fits = [&](UINTN x, UINTN y) {
      return x + width <= self.width() && y + height <= self.height();
    };
    auto screen = [&](UINTN x, UINTN y) -> Pixel& { return self.frame_[y * self.width() + x]; };
    switch (operation) {
      case EfiBltVideoFill:
        if (!fits(destinationX, destinationY)) return EFI_INVALID_PARAMETER;
        for (UINTN y = 0; y < height; ++y)
          for (UINTN x = 0; x < width; ++x) screen(destinationX + x, destinationY + y) = *buffer;
        return EFI_SUCCESS;
      case EfiBltVideoToBltBuffer:
        if (!fits(sourceX, sourceY)) return EFI_INVALID_PARAMETER;
        for (UINTN y = 0; y < height; ++y)
          for (UINTN x = 0; x < width; ++x)
            buffer[(destinationY + y) * stride + destinationX + x] =
                screen(sourceX + x, sourceY + y);
        return EFI_SUCCESS;
      case EfiBltBufferToVideo:
        if (!fits(destinationX, destinationY)) return EFI_INVALID_PARAMETER;
        for (UINTN y = 0; y < height; ++y)
          for (UINTN x = 0; x < width; ++x)
            screen(destinationX + x, destinationY + y) =
                buffer[(sourceY + y) * stride + sourceX + x];
        return EFI_SUCCESS;
      default:
        return EFI_UNSUPPORTED;
    }
  }
};

FakeGraphics::FakeGraphics(FakeFirmware& firmware, std::vector<std::pair<uint32_t, uint32_t>> modes)
    : firmware_(firmware), modes_(std::move(modes)) {
  protocol_.gop = {Impl::QueryMode, Impl::SetMode, Impl::Blt, &mode_};
  protocol_.self = this;
  mode_.MaxMode = static_cast<uint32_t>(modes_.size());
  mode_.Info = &info_;
  mode_.SizeOfInfo = sizeof(info_);
  info_.PixelFormat = PixelBlueGreenRedReserved8BitPerColor;
  SwitchTo(0);
  firmware_.Install(&handle_, EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID, &protocol_.gop);
  firmware_.Install(&handle_, EFI_DEVICE_PATH_PROTOCOL_GUID, devicePath_.data());
}

FakeGraphics::~FakeGraphics() {
  firmware_.Uninstall(handle_, EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID, &protocol_.gop);
  firmware_.Uninstall(handle_, EFI_DEVICE_PATH_PROTOCOL_GUID, devicePath_.data());
  if (edid_.Edid != nullptr) firmware_.Uninstall(handle_, EFI_EDID_ACTIVE_PROTOCOL_GUID, &edid_);
}

FakeGraphics& FakeGraphics::Of(EFI_GRAPHICS_OUTPUT_PROTOCOL* gop) {
  return *reinterpret_cast<Wrapper*>(gop)->self;
}

void FakeGraphics::SwitchTo(uint32_t mode) {
  mode_.Mode = mode;
  info_.HorizontalResolution = modes_[mode].first;
  info_.VerticalResolution = modes_[mode].second;
  info_.PixelsPerScanLine = modes_[mode].first;
  frame_.assign(size_t{width()} * height(), Pixel{});
}

void FakeGraphics::Fill(Pixel pixel) { std::ranges::fill(frame_, pixel); }

std::optional<FakeGraphics::Box> FakeGraphics::DrawnBox(Pixel background) const {
  uint32_t left = width(), top = height(), right = 0, bottom = 0;
  for (uint32_t y = 0; y < height(); ++y) {
    for (uint32_t x = 0; x < width(); ++x) {
      if (At(x, y) == background) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + 1);
      bottom = std::max(bottom, y + 1);
    }
  }
  if (right == 0) return std::nullopt;
  return Box{left, top, right - left, bottom - top};
}

void FakeGraphics::SetEdid(std::vector<uint8_t> edid) {
  bool installed = edid_.Edid != nullptr;
  edidBytes_ = std::move(edid);
  edid_.SizeOfEdid = static_cast<uint32_t>(edidBytes_.size());
  edid_.Edid = edidBytes_.empty() ? reinterpret_cast<uint8_t*>(&edid_) : edidBytes_.data();
  if (!installed) firmware_.Install(&handle_, EFI_EDID_ACTIVE_PROTOCOL_GUID, &edid_);
}

}  // namespace fake
