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

  static EFI_STATUS EFIAPI StringToImage(const EFI_HII_FONT_PROTOCOL* p, EFI_HII_OUT_FLAGS,
                                         const char16_t* text, const EFI_FONT_DISPLAY_INFO* info,
                                         EFI_IMAGE_OUTPUT** blt, UINTN, UINTN,
                                         EFI_HII_ROW_INFO** rows, UINTN* rowCount, UINTN*) {
    FakeHiiFont& font = *reinterpret_cast<const Wrapper*>(p)->self;
    EFI_BOOT_SERVICES& boot = *font.firmware_.system()->BootServices;
    auto width = static_cast<uint16_t>(std::u16string_view(text).size() * 8);
    if (*blt == nullptr) {
      void* image = nullptr;
      boot.AllocatePool(EfiBootServicesData, sizeof(EFI_IMAGE_OUTPUT), &image);
      *blt = static_cast<EFI_IMAGE_OUTPUT*>(image);
      (*blt)->Width = width;
      (*blt)->Height = font.textHeight;
      void* bitmap = nullptr;
      boot.AllocatePool(EfiBootServicesData, size_t{width} * font.textHeight * 4, &bitmap);
      (*blt)->Image.Bitmap = static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(bitmap);
    }
    EFI_IMAGE_OUTPUT& out = **blt;
    for (size_t i = 0; i < size_t{out.Width} * out.Height; ++i)
      out.Image.Bitmap[i] = info->ForegroundColor;
    if (rows != nullptr) {
      void* row = nullptr;
      boot.AllocatePool(EfiBootServicesData, sizeof(EFI_HII_ROW_INFO), &row);
      *rows = static_cast<EFI_HII_ROW_INFO*>(row);
      **rows = {0, 0, font.textHeight, width, 0};
      *rowCount = 1;
    }
    return EFI_SUCCESS;
  }
};

FakeHiiFont::FakeHiiFont(FakeFirmware& firmware) : firmware_(firmware) {
  protocol_.self = this;
  protocol_.protocol.GetGlyph = Impl::GetGlyph;
  protocol_.protocol.StringToImage = Impl::StringToImage;
  EFI_HANDLE handle = nullptr;
  firmware_.Install(&handle, EFI_HII_FONT_PROTOCOL_GUID, &protocol_.protocol);
}

}  // namespace fake
