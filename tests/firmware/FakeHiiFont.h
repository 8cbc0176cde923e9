// An HII font for the host tests: every glyph is 8 pixels wide except the code units listed as
// wide (16) or as missing, so text widths can be measured as on the machine.
#pragma once

#include <set>
#include <string_view>

#include "platform/uefi/HiiFont.h"
#include "tests/firmware/FakeFirmware.h"

namespace fake {

class FakeHiiFont {
 public:
  explicit FakeHiiFont(FakeFirmware& firmware);
  FakeHiiFont(const FakeHiiFont&) = delete;
  FakeHiiFont& operator=(const FakeHiiFont&) = delete;

  std::set<char16_t> wide;
  std::set<char16_t> missing;  // GetGlyph gives no image for these
  std::set<char16_t> failing;  // GetGlyph fails for these
  uint16_t wideWidth = 16;
  // StringToImage lays a text out as one row of 8-pixel cells this high, in the foreground.
  uint16_t textHeight = 19;
  size_t glyphRequests = 0;

 private:
  struct Wrapper {
    EFI_HII_FONT_PROTOCOL protocol;
    FakeHiiFont* self;
  };
  struct Impl;
  FakeFirmware& firmware_;
  Wrapper protocol_{};
};

}  // namespace fake
