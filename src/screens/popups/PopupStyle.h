// The look every popup shares, and the pieces its attribute table is written with:
//
//   constexpr auto kStyle = StyleTable(
//       Place(KEY_TITLE, 256, 239, 512, 30), Text(KEY_TITLE, 18, kPopupAccent), End(KEY_TITLE),
//       ...);
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "gui/widgets/LayoutAttribute.h"
#include "gui/widgets/ListBox.h"
#include "screens/model/ScreenTable.h"

namespace screens {

// A dark band over the dimmed page, one accent colour for titles and the focus.
inline constexpr uint32_t kPopupDim = 0x46000000;  // black at alpha 70
inline constexpr uint32_t kPopupBand = 0xFF2B2C2D;
inline constexpr uint32_t kPopupAccent = 0xFF1CECFE;
inline constexpr uint32_t kPopupText = 0xFFFFFFFF;
inline constexpr uint32_t kPopupQuietText = 0xFFB4B9C0;
inline constexpr uint32_t kPopupButton = 0xFF3A3D42;
inline constexpr uint32_t kPopupField = 0xFF1A1E24;
inline constexpr uint32_t kPopupRule = 0xFF777777;
inline constexpr int32_t kDesignWidth = 1024;
inline constexpr int32_t kDesignHeight = 768;

template <size_t N>
using StyleRows = std::array<LayoutAttributeRow, N>;

constexpr StyleRows<4> Place(uint32_t key, int32_t x, int32_t y, int32_t width, int32_t height) {
  return {AttrInt(key, gui::widgets::ATTR_X, x), AttrInt(key, gui::widgets::ATTR_Y, y),
          AttrInt(key, gui::widgets::ATTR_WIDTH, width),
          AttrInt(key, gui::widgets::ATTR_HEIGHT, height)};
}
constexpr StyleRows<2> Text(uint32_t key, int32_t size, uint32_t colour) {
  return {AttrInt(key, gui::widgets::ATTR_FONT_SIZE, size),
          AttrColor(key, gui::widgets::ATTR_TEXT_COLOR, colour)};
}
constexpr StyleRows<1> Fill(uint32_t key, uint32_t colour) {
  return {AttrColor(key, gui::widgets::ATTR_BACKGROUND_COLOR, colour)};
}
// A button of the popups: quiet until focused or pointed at.
constexpr StyleRows<6> ButtonLook(uint32_t key) {
  return {AttrInt(key, gui::widgets::ATTR_FONT_SIZE, 16),
          AttrColor(key, gui::widgets::ATTR_TEXT_COLOR, kPopupText),
          AttrColor(key, gui::widgets::ATTR_BACKGROUND_COLOR, kPopupButton),
          AttrColor(key, gui::widgets::ATTR_FOCUS_TEXT_COLOR, kPopupAccent),
          AttrColor(key, gui::widgets::ATTR_HOVER_TEXT_COLOR, kPopupAccent),
          AttrColor(key, gui::widgets::ATTR_HOVER_FOCUS_TEXT_COLOR, kPopupAccent)};
}
// A list: a quiet frame around its ground, rows lit in the accent colour. On the band the
// ground is the fields' dark one; a list standing over a page takes the band's.
constexpr StyleRows<6> ListLook(uint32_t key, uint32_t ground = kPopupField) {
  return {
      AttrColor(key, gui::widgets::ATTR_BORDER_COLOR + 0, kPopupRule),
      AttrColor(key, gui::widgets::ATTR_FILL_COLOR + 0, ground),
      AttrColor(key, gui::widgets::RowColourAttribute(gui::widgets::ROW_NORMAL_TEXT), kPopupText),
      AttrColor(key, gui::widgets::RowColourAttribute(gui::widgets::ROW_NORMAL_BACKGROUND), ground),
      AttrColor(key, gui::widgets::RowColourAttribute(gui::widgets::ROW_FOCUSED_TEXT),
                kPopupAccent),
      AttrColor(key, gui::widgets::RowColourAttribute(gui::widgets::ROW_FOCUSED_BACKGROUND),
                kPopupButton)};
}
constexpr StyleRows<1> End(uint32_t key) { return {AttrEnd(key)}; }

// Not constexpr: a part row without a key (which would end the table early) stops the build.
inline void StyleRowWithoutKey() {}

// The rows of the parts in order, then the table's end.
template <size_t... N>
constexpr auto StyleTable(const StyleRows<N>&... parts) {
  std::array<LayoutAttributeRow, (N + ... + 0) + 1> table{};
  size_t at = 0;
  (([&] {
     for (const LayoutAttributeRow& row : parts) {
       if (row.itemKey == 0) StyleRowWithoutKey();
       table[at++] = row;
     }
   }()),
   ...);
  table[at] = kAttributeTableEnd;
  return table;
}

}  // namespace screens
