#include "engine/post/TextAsImage.h"

#include <algorithm>
#include <cstring>

#include "engine/graphics/LogoImage.h"
#include "engine/hii/HiiProtocols.h"
#include "platform/Pool.h"

namespace {

// The text is drawn at most one text line high.
constexpr uint64_t kTextImageHeight = 19;

EFI_GRAPHICS_OUTPUT_BLT_PIXEL PixelOf(uint32_t colour) {
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL pixel;
  std::memcpy(&pixel, &colour, sizeof(pixel));
  return pixel;
}

struct TextSize {
  uint64_t width = 0;
  uint64_t height = 0;
};

// The first row's width and height as the font lays the text out.
TextSize MeasureTextImage(EFI_HII_FONT_PROTOCOL* font, const char16_t* text,
                          const EFI_FONT_DISPLAY_INFO& info) {
  EFI_IMAGE_OUTPUT* image = nullptr;
  EFI_HII_ROW_INFO* rows = nullptr;
  UINTN rowCount = 0;
  TextSize size;
  if (!EFI_ERROR(font->StringToImage(font, EFI_HII_OUT_FLAG_WRAP, text, &info, &image, 0, 0, &rows,
                                     &rowCount, nullptr)) &&
      rows != nullptr && rowCount != 0) {
    size = {rows[0].LineWidth, rows[0].LineHeight};
  }
  if (image != nullptr) platform::FreePoolMemory(image->Image.Bitmap);
  platform::FreePoolMemory(image);
  platform::FreePoolMemory(rows);
  return size;
}

}  // namespace

EFI_STATUS RenderTextImage(const char16_t* text, uint64_t x, uint64_t y, uint32_t placement,
                           uint32_t foreground, uint32_t background) {
  EFI_HII_FONT_PROTOCOL* font = HiiProtocols().font;
  if (font == nullptr) return EFI_UNSUPPORTED;
  if (text == nullptr || text[0] == u'\0') return EFI_SUCCESS;
  EFI_FONT_DISPLAY_INFO info{};
  info.ForegroundColor = PixelOf(foreground);
  info.BackgroundColor = PixelOf(background);
  info.FontInfoMask = EFI_FONT_INFO_ANY_FONT | EFI_FONT_INFO_ANY_SIZE | EFI_FONT_INFO_ANY_STYLE;

  TextSize size = MeasureTextImage(font, text, info);
  if (size.width == 0 || size.height == 0 || size.width > UINT16_MAX || size.height > UINT16_MAX)
    return EFI_SUCCESS;
  auto pixels = platform::MakePoolArray<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>(size.width * size.height);
  if (!pixels) return EFI_OUT_OF_RESOURCES;
  EFI_IMAGE_OUTPUT canvas{
      static_cast<uint16_t>(size.width), static_cast<uint16_t>(size.height), {pixels.get()}};
  EFI_IMAGE_OUTPUT* target = &canvas;
  EFI_STATUS status = font->StringToImage(font, EFI_HII_OUT_FLAG_WRAP, text, &info, &target, 0, 0,
                                          nullptr, nullptr, nullptr);
  if (EFI_ERROR(status)) return status;
  // Never more rows than the buffer holds.
  uint64_t height = std::min(kTextImageHeight, size.height);
  BltImage(pixels.get(), placement, static_cast<int64_t>(size.width), static_cast<int64_t>(height),
           static_cast<int64_t>(x), static_cast<int64_t>(y), size.width);
  return EFI_SUCCESS;
}
