// The attribute table of the widget base: each entry of a screen table's list, applied in
// list order, so that a later entry for the same id wins.
#include <cstring>

#include "gui/elements/Element.h"
#include "gui/widgets/Widget.h"

namespace gui::widgets {
namespace {

// Image slot of the package and id attributes: 367/372 slot 0, 368/373 slot 1, 370/375 slot 3,
// 371/376 slot 4; 369 and 374 (slot 2, the disabled picture) are not attributes.
constexpr size_t kNoSlot = ~size_t{0};
size_t ImageSlotOf(uint32_t offset) {
  switch (offset) {
    case 0:
      return 0;
    case 1:
      return 1;
    case 3:
      return 3;
    case 4:
      return 4;
    default:
      return kNoSlot;
  }
}

// The visual state whose image file key an image name attribute sets.
size_t FileKeyStateOf(uint32_t id) {
  switch (id) {
    case ATTR_IMAGE_NAME:
      return VISUAL_NORMAL;
    case ATTR_FOCUS_IMAGE_NAME:
      return VISUAL_FOCUSED;
    case ATTR_HOVER_IMAGE_NAME:
      return VISUAL_HOVERED;
    case ATTR_HOVER_FOCUS_IMAGE_NAME:
      return VISUAL_HOVERED_FOCUSED;
    default:
      return kNoSlot;
  }
}

}  // namespace

void CWidget::ApplyAttributes(const LAYOUT_ATTRIBUTE* list) {
  fontKey_ = ValueBuffer();
  for (size_t state : {VISUAL_NORMAL, VISUAL_FOCUSED, VISUAL_HOVERED, VISUAL_HOVERED_FOCUSED})
    imageFileKeys[state].reset();
  attributes_ = list;
  for (const LAYOUT_ATTRIBUTE* a = list; a != nullptr; a = a->next) ApplyAttribute(*a);
}

void CWidget::ShowSlot(size_t slot) {
  if (CElement* element = GetElement())
    ShowImage(*element, imageSlots[slot].package, imageSlots[slot].id);
}

void CWidget::ApplyImageAttribute(const LAYOUT_ATTRIBUTE& a) {
  CElement* element = GetElement();
  if (const size_t state = FileKeyStateOf(a.id); state != kNoSlot) {
    const auto key = a.Guid();
    imageFileKeys[state] = key;
    if (key && element != nullptr) ShowImage(*element, *key, 0);
    return;
  }
  if (a.id >= ATTR_IMAGE_DATA && a.id < ATTR_IMAGE_DATA + 5) {
    const size_t slot = ImageSlotOf(a.id - ATTR_IMAGE_DATA);
    auto guid = a.Guid();
    if (slot == kNoSlot || !guid) return;
    imageSlots[slot].package = *guid;
    if (imageSlots[slot].id != 0) ShowSlot(slot);
  } else if (a.id >= ATTR_IMAGE_ID && a.id < ATTR_IMAGE_ID + 5) {
    const size_t slot = ImageSlotOf(a.id - ATTR_IMAGE_ID);
    auto id = a.Id();
    if (slot == kNoSlot || !id) return;
    imageSlots[slot].id = *id;
    if (*id != 0) ShowSlot(slot);
  } else if (a.id >= ATTR_STATE_ICON_DATA_FIRST && a.id <= ATTR_STATE_ICON_DATA_LAST) {
    if (auto guid = a.Guid()) imageSlots[5 + a.id - ATTR_STATE_ICON_DATA_FIRST].package = *guid;
  } else if (a.id >= ATTR_STATE_ICON_ID_FIRST && a.id <= ATTR_STATE_ICON_ID_LAST) {
    if (auto id = a.Id()) imageSlots[5 + a.id - ATTR_STATE_ICON_ID_FIRST].id = *id;
  }
}

// A value too short for its kind is skipped like an unknown id.
bool CWidget::ApplyAttribute(const LAYOUT_ATTRIBUTE& a) {
  CElement* element = GetElement();
  if (element == nullptr) return false;
  CElement* client = Client();
  const auto number = a.Int();
  const auto colour = a.Colour();
  const auto flag = a.Flag();
  switch (a.id) {
    case ATTR_X:
      if (number) element->SetX(*number);
      return true;
    case ATTR_Y:
      if (number) element->SetY(*number);
      return true;
    case ATTR_WIDTH:
      if (number) element->SetWidth(*number);
      return true;
    case ATTR_HEIGHT:
      if (number) element->SetHeight(*number);
      return true;
    case ATTR_TEXT_COLOR:
      if (!colour) return true;
      textColors[VISUAL_NORMAL] = *colour;
      element->SetForegroundColor(*colour);
      return true;
    case ATTR_BACKGROUND_COLOR:
      if (!colour) return true;
      backgroundColors[VISUAL_NORMAL] = *colour;
      element->SetBackgroundColor(*colour);
      return true;
    case ATTR_FONT_GUID:
      fontKey_ = ValueBuffer::FromBytes(a.value, a.length);
      return true;
    case ATTR_FONT_SIZE:
      if (number) fontSize = *number;
      return true;
    case ATTR_TEXT_OPTION:
      if (auto b = a.Byte()) textOption = *b;
      return true;
    case ATTR_FOCUS_TEXT_COLOR:
      if (colour) textColors[VISUAL_FOCUSED] = *colour;
      return true;
    case ATTR_DISABLED_TEXT_COLOR:
      if (colour) textColors[VISUAL_DISABLED] = *colour;
      return true;
    case ATTR_HOVER_TEXT_COLOR:
      if (colour) textColors[VISUAL_HOVERED] = *colour;
      return true;
    case ATTR_HOVER_FOCUS_TEXT_COLOR:
      if (colour) textColors[VISUAL_HOVERED_FOCUSED] = *colour;
      return true;
    case ATTR_PADDING_X:
      if (!number) return true;
      element->SetAlignMarginX(*number);
      if (client != nullptr) {
        client->SetAlignMarginX(*number);
        client->SetX(*number);
      }
      return true;
    case ATTR_PADDING_Y:
      if (!number) return true;
      element->SetAlignMarginY(*number);
      if (client != nullptr) {
        client->SetAlignMarginY(*number);
        client->SetY(*number);
      }
      return true;
    case ATTR_ALPHA:
      if (auto b = a.Byte()) element->SetAlpha(*b);
      return true;
    case ATTR_AUTO_HEIGHT:
      if (flag) element->SetAutoHeight(*flag);
      return true;
    case ATTR_AUTO_WIDTH:
      if (flag) element->SetAutoWidth(*flag);
      return true;
    case ATTR_AUTO_SIZE:
      if (flag) element->SetAutoSize(*flag);
      return true;
    case ATTR_FOCUSABLE:
      if (flag) element->SetFocusable(*flag);
      return true;
    case ATTR_FOCUS_BACKGROUND_COLOR:
      if (colour) backgroundColors[VISUAL_FOCUSED] = *colour;
      return true;
    case ATTR_HOVER_BACKGROUND_COLOR:
      if (colour) backgroundColors[VISUAL_HOVERED] = *colour;
      return true;
    case ATTR_HOVER_FOCUS_BACKGROUND_COLOR:
      if (colour) backgroundColors[VISUAL_HOVERED_FOCUSED] = *colour;
      return true;
    case ATTR_DISABLED_BACKGROUND_COLOR:
      if (colour) backgroundColors[VISUAL_DISABLED] = *colour;
      return true;
    case ATTR_TRACKS_HIGHLIGHT:
      if (flag) element->SetTracksHighlight(*flag);
      return true;
    case ATTR_SHOW_FILL:
      if (flag) element->SetDrawFill(*flag);
      return true;
    case ATTR_SHOW_BORDER:
      if (flag) element->SetDrawBorder(*flag);
      return true;
    case ATTR_SHOW_SHADOW:
      if (flag) element->SetDrawGlow(*flag);
      return true;
    case ATTR_FORWARD_KEYS:
      if (flag) element->SetForwardKeys(*flag);
      return true;
    case ATTR_EXTRA_COLOR:
      if (colour) extraColor = *colour;
      return true;
    default:
      break;
  }
  if (a.id >= ATTR_WIDGET_PARAM_FIRST && a.id <= ATTR_WIDGET_PARAM_LAST) {
    if (number) parameters[a.id - ATTR_WIDGET_PARAM_FIRST] = *number;
    return true;
  }
  if (a.id >= ATTR_BORDER_COLOR && a.id < ATTR_BORDER_COLOR + uint32_t{VISUAL_STATE_COUNT}) {
    if (colour) borderColors[a.id - ATTR_BORDER_COLOR] = *colour;
    return true;
  }
  if (a.id >= ATTR_FILL_COLOR && a.id < ATTR_FILL_COLOR + uint32_t{VISUAL_STATE_COUNT}) {
    if (colour) fillColors[a.id - ATTR_FILL_COLOR] = *colour;
    return true;
  }
  if (FileKeyStateOf(a.id) != kNoSlot ||
      (a.id >= ATTR_IMAGE_DATA && a.id <= ATTR_STATE_ICON_ID_LAST)) {
    ApplyImageAttribute(a);
    return true;
  }
  return false;
}

void CWidget::SetImageForState(size_t state, size_t slot, uint16_t length, const uint8_t* value,
                               uint16_t id) {
  EFI_GUID guid{};
  if (value == nullptr || length < sizeof(guid)) return;
  std::memcpy(&guid, value, sizeof(guid));
  if (id != 0) {
    imageSlots[slot].package = guid;
    imageSlots[slot].id = id;
  } else {
    imageFileKeys[state] = guid;
  }
}

void CWidget::SetNormalImage(uint16_t length, const uint8_t* value, uint16_t id) {
  SetImageForState(VISUAL_NORMAL, 0, length, value, id);
}

void CWidget::SetFocusImage(uint16_t length, const uint8_t* value, uint16_t id) {
  SetImageForState(VISUAL_FOCUSED, 1, length, value, id);
}

void CWidget::SetHoverImage(uint16_t length, const uint8_t* value, uint16_t id) {
  SetImageForState(VISUAL_HOVERED, 3, length, value, id);
}

void CWidget::SetFontName(uint16_t length, const uint8_t* text) {
  fontKey_ = text == nullptr ? ValueBuffer() : ValueBuffer::FromBytes(text, length);
}

}  // namespace gui::widgets
