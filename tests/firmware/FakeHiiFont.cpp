#include "tests/firmware/FakeHiiFont.h"

namespace fake {

struct FakeHiiFont::Impl {
  static EFI_STATUS EFIAPI GetGlyph(const EFI_HII_FONT_PROTOCOL* p, char16_t c,
                                    const EFI_FONT_DISPLAY_INFO*, EFI_IMAGE_OUTPUT** blt,
                                    UINTN* baseline) {
    FakeHiiFont& font = *reinterpret_cast<const Wrapper*>(p)->self;
    ++font.glyphRequests;
    if (baseline != nullptr) *baseline = 0;
    if (font.failing.contains(c)) return EFI_DEVICE_ERROR;
    if (font.missing.contains(c)) {
      *blt = nullptr;
      return EFI_SUCCESS;
    }
    EFI_BOOT_SERVICES& boot = *font.firmware_.system()->BootServices;
    void* image = nullptr;
    boot.AllocatePool(EfiBootServicesData, sizeof(EFI_IMAGE_OUTPUT), &image);
    auto* out = static_cast<EFI_IMAGE_OUTPUT*>(image);
    out->Width = font.wide.contains(c) ? font.wideWidth : 8;
    out->Height = 19;
    void* bitmap = nullptr;
    boot.AllocatePool(EfiBootServicesData, size_t{out->Width} * out->Height * 4, &bitmap);
    out->Image.Bitmap = static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(bitmap);
    *blt = out;
    return EFI_SUCCESS;
  }
};

FakeHiiFont::FakeHiiFont(FakeFirmware& firmware) : firmware_(firmware) {
  protocol_.self = this;
  protocol_.protocol.GetGlyph = Impl::GetGlyph;
  EFI_HANDLE handle = nullptr;
  firmware_.Install(&handle, EFI_HII_FONT_PROTOCOL_GUID, &protocol_.protocol);
}

}  // namespace fake
