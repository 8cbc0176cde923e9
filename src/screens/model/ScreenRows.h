// Builders of the rows of a screen's node table, for the tables that place plain labels, image
// boxes, page containers, buttons and lists: each row names its layout, its parent, its id and
// its item key.
#pragma once

#include <cstdint>

#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/ValueText.h"
#include "screens/model/ScreenTable.h"

namespace screens {

constexpr LayoutRow Row(int32_t layout, int32_t parent, int32_t id, uint32_t key,
                        int32_t caption = 0, int32_t valueType = 0) {
  return {nullptr, caption, valueType, layout, parent, id, key};
}
constexpr LayoutRow Label(int32_t parent, int32_t id, uint32_t key, int32_t caption = 0) {
  return Row(gui::widgets::LAYOUT_TYPE_LABEL, parent, id, key, caption,
             gui::widgets::VALUE_TYPE_STRING);
}
constexpr LayoutRow Box(int32_t parent, int32_t id, uint32_t key) {
  return Row(gui::widgets::LAYOUT_TYPE_IMAGE_BOX, parent, id, key);
}
constexpr LayoutRow Panel(int32_t parent, int32_t id, uint32_t key) {
  return Row(gui::widgets::LAYOUT_TYPE_PAGE_CONTAINER, parent, id, key);
}

// A button with a text: the caption, or one set at run time when the caption is 0.
constexpr LayoutRow Button(int32_t parent, int32_t id, uint32_t key, int32_t caption = 0) {
  return Row(gui::widgets::LAYOUT_TYPE_BUTTON, parent, id, key, caption,
             gui::widgets::VALUE_TYPE_STRING);
}
// A button that shows only its pictures.
constexpr LayoutRow PictureButton(int32_t parent, int32_t id, uint32_t key) {
  return Row(gui::widgets::LAYOUT_TYPE_BUTTON, parent, id, key);
}
constexpr LayoutRow ListBox(int32_t parent, int32_t id, uint32_t key) {
  return Row(gui::widgets::LAYOUT_TYPE_LIST_BOX, parent, id, key);
}
constexpr LayoutRow VerticalList(int32_t parent, int32_t id, uint32_t key) {
  return Row(gui::widgets::LAYOUT_TYPE_VERTICAL_LIST_CONTAINER, parent, id, key);
}

}  // namespace screens
