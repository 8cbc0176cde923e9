// HII Font: glyphs and text rendered with the platform's fonts.
#pragma once

#include "platform/uefi/GraphicsOutput.h"
#include "platform/uefi/Hii.h"

struct EFI_FONT_INFO {
  uint32_t FontStyle;
  uint16_t FontSize;
  char16_t FontName[1];
};

// Which fields of EFI_FONT_INFO may be left to the platform's choice.
inline constexpr uint32_t EFI_FONT_INFO_ANY_FONT = 0x00000001;
inline constexpr uint32_t EFI_FONT_INFO_ANY_SIZE = 0x00000002;
inline constexpr uint32_t EFI_FONT_INFO_ANY_STYLE = 0x00000004;

struct EFI_FONT_DISPLAY_INFO {
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL ForegroundColor;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL BackgroundColor;
  uint32_t FontInfoMask;
  EFI_FONT_INFO FontInfo;
};

struct EFI_IMAGE_OUTPUT {
  uint16_t Width;
  uint16_t Height;
  union {
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL* Bitmap;
    EFI_GRAPHICS_OUTPUT_PROTOCOL* Screen;
  } Image;
};

struct EFI_HII_ROW_INFO {
  UINTN StartIndex;
  UINTN EndIndex;
  UINTN LineHeight;
  UINTN LineWidth;
  UINTN BaselineOffset;
};

using EFI_HII_OUT_FLAGS = uint32_t;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_CLIP = 0x00000001;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_WRAP = 0x00000002;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_TRANSPARENT = 0x00000010;

struct EFI_HII_FONT_PROTOCOL {
  EFI_STATUS(EFIAPI* StringToImage)(const EFI_HII_FONT_PROTOCOL* self, EFI_HII_OUT_FLAGS flags,
                                    const char16_t* text, const EFI_FONT_DISPLAY_INFO* info,
                                    EFI_IMAGE_OUTPUT** blt, UINTN bltX, UINTN bltY,
                                    EFI_HII_ROW_INFO** rows, UINTN* rowCount, UINTN* columns);
  void* StringIdToImage;
  EFI_STATUS(EFIAPI* GetGlyph)(const EFI_HII_FONT_PROTOCOL* self, char16_t character,
                               const EFI_FONT_DISPLAY_INFO* info, EFI_IMAGE_OUTPUT** blt,
                               UINTN* baseline);
  void* GetFontInfo;
};
