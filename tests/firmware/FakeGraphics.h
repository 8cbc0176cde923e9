// A graphics output for host tests: a frame buffer with the modes it offers, on a handle with a
// device path, optionally with the monitor's EDID. Tests read back the pixels that reached the
// screen and the modes that were set.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "platform/uefi/GraphicsOutput.h"
#include "tests/firmware/FakeFirmware.h"

namespace fake {

class FakeGraphics {
 public:
  using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

  // `modes` are (width, height); the first is current.
  FakeGraphics(FakeFirmware& firmware, std::vector<std::pair<uint32_t, uint32_t>> modes);
  ~FakeGraphics();
  FakeGraphics(const FakeGraphics&) = delete;
  FakeGraphics& operator=(const FakeGraphics&) = delete;

  EFI_GRAPHICS_OUTPUT_PROTOCOL* protocol() { return &protocol_.gop; }
  EFI_HANDLE handle() const { return handle_; }
  uint32_t width() const { return info_.HorizontalResolution; }
  uint32_t height() const { return info_.VerticalResolution; }
  uint32_t mode() const { return mode_.Mode; }
  Pixel At(uint32_t x, uint32_t y) const { return frame_[size_t{y} * width() + x]; }
  void Fill(Pixel pixel);
  // The bounding box of the pixels that differ from `background`, as x, y, width, height.
  struct Box {
    uint32_t x, y, width, height;
    bool operator==(const Box&) const = default;
  };
  std::optional<Box> DrawnBox(Pixel background) const;

  // Installs the EDID Active protocol on the handle with these bytes.
  void SetEdid(std::vector<uint8_t> edid);
  // Modes whose QueryMode fails.
  std::vector<uint32_t> unreadableModes;
  size_t setModeCalls = 0;

 private:
  struct Wrapper {
    EFI_GRAPHICS_OUTPUT_PROTOCOL gop;  // first, so that the protocol pointer finds the rest
    FakeGraphics* self;
  };
  struct Impl;
  static FakeGraphics& Of(EFI_GRAPHICS_OUTPUT_PROTOCOL* gop);
  void SwitchTo(uint32_t mode);

  FakeFirmware& firmware_;
  EFI_HANDLE handle_ = nullptr;
  Wrapper protocol_{};
  EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE mode_{};
  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION info_{};
  std::vector<std::pair<uint32_t, uint32_t>> modes_;
  std::vector<Pixel> frame_;
  std::vector<uint8_t> edidBytes_;
  EFI_EDID_ACTIVE_PROTOCOL edid_{};
  std::vector<uint8_t> devicePath_ = {0x7F, 0xFF, 0x04, 0x00};  // an end node
};

}  // namespace fake
