// One entry of a widget's attribute list, as the page model builds it from a screen table, the
// ids that the widget base applies, and bounds-checked readers for the values. Integers and
// colours are a u32 at the start of the value, flags its first byte, ids a u16, texts UTF-16
// with the terminator inside the length, GUIDs 16 bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/ByteReader.h"
#include "platform/uefi/Base.h"

namespace gui::widgets {

struct LAYOUT_ATTRIBUTE {
  uint32_t id = 0;
  uint16_t length = 0;
  const LAYOUT_ATTRIBUTE* next = nullptr;  // none ends the list
  const uint8_t* value = nullptr;          // `length` bytes, owned by the list's builder

  std::span<const uint8_t> Bytes() const {
    return value == nullptr ? std::span<const uint8_t>{} : std::span(value, length);
  }
  // The value read as its kind; nothing when it is too short for it.
  std::optional<int32_t> Int() const { return platform::ByteReader(Bytes()).Read<int32_t>(0); }
  std::optional<uint32_t> Colour() const { return platform::ByteReader(Bytes()).Read<uint32_t>(0); }
  std::optional<uint16_t> Id() const { return platform::ByteReader(Bytes()).Read<uint16_t>(0); }
  std::optional<uint8_t> Byte() const { return platform::ByteReader(Bytes()).Read<uint8_t>(0); }
  std::optional<bool> Flag() const {
    auto b = Byte();
    if (!b) return std::nullopt;
    return *b != 0;
  }
  std::optional<EFI_GUID> Guid() const { return platform::ByteReader(Bytes()).Read<EFI_GUID>(0); }
};

enum WIDGET_ATTRIBUTE : uint32_t {
  ATTR_X = 301,
  ATTR_Y = 302,
  ATTR_WIDTH = 303,
  ATTR_HEIGHT = 304,
  ATTR_TEXT_COLOR = 305,
  ATTR_BACKGROUND_COLOR = 306,
  ATTR_FONT_GUID = 309,
  ATTR_FONT_SIZE = 310,
  ATTR_TEXT_OPTION = 312,
  ATTR_IMAGE_NAME = 313,
  ATTR_FOCUS_TEXT_COLOR = 314,
  ATTR_DISABLED_TEXT_COLOR = 315,
  ATTR_HOVER_TEXT_COLOR = 316,
  ATTR_HOVER_FOCUS_TEXT_COLOR = 317,
  ATTR_PADDING_X = 322,
  ATTR_PADDING_Y = 323,
  ATTR_FOCUS_IMAGE_NAME = 324,
  ATTR_DISABLED_IMAGE_NAME = 325,  // no widget shows a disabled image file: ignored
  ATTR_HOVER_IMAGE_NAME = 326,
  ATTR_HOVER_FOCUS_IMAGE_NAME = 327,
  ATTR_ALPHA = 329,
  ATTR_AUTO_HEIGHT = 330,
  ATTR_AUTO_WIDTH = 331,
  ATTR_AUTO_SIZE = 332,
  ATTR_FOCUSABLE = 335,
  ATTR_FOCUS_BACKGROUND_COLOR = 336,
  ATTR_HOVER_BACKGROUND_COLOR = 337,
  ATTR_HOVER_FOCUS_BACKGROUND_COLOR = 338,
  ATTR_DISABLED_BACKGROUND_COLOR = 339,
  ATTR_WIDGET_PARAM_FIRST = 340,  // 340 to 347: widget parameters 1 to 8
  ATTR_WIDGET_PARAM_LAST = 347,
  ATTR_ICON_SIZE = 350,  // the icon's side, in widgets that show one beside their text
  ATTR_TRACKS_HIGHLIGHT = 366,
  ATTR_IMAGE_DATA = 367,             // 367, 368, 370, 371: package of image slot 0, 1, 3, 4
  ATTR_IMAGE_ID = 372,               // 372, 373, 375, 376: id of image slot 0, 1, 3, 4
  ATTR_STATE_ICON_DATA_FIRST = 377,  // 377 to 381: package of image slots 5 to 9
  ATTR_STATE_ICON_DATA_LAST = 381,
  ATTR_STATE_ICON_ID_FIRST = 382,  // 382 to 386: id of image slots 5 to 9
  ATTR_STATE_ICON_ID_LAST = 386,
  ATTR_SHOW_FILL = 393,
  ATTR_SHOW_BORDER = 394,
  ATTR_SHOW_SHADOW = 395,
  ATTR_FORWARD_KEYS = 409,
  ATTR_BORDER_COLOR = 1000,  // 1000 to 1004: border colour per visual state
  ATTR_FILL_COLOR = 1005,    // 1005 to 1009: fill colour per visual state
  ATTR_EXTRA_COLOR = 1024,
};

}  // namespace gui::widgets
