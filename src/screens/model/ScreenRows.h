// Builders of the rows of a screen's node table, for the tables that place plain labels, image
// boxes and page containers: each row names its layout, its parent, its id and its item key.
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

}  // namespace screens
