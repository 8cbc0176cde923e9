// A push button or tab: a text with an optional state icon beside or above it, drawn on a
// background colour or an image that follows the look (normal, focused, hovered, hovered and
// focused, highlighted, disabled). A press reports ITEM_EVENT_ACTIVATE; with a few attributes
// it also reports focus and hover changes.
#pragma once

#include <cstdint>

#include "gui/elements/Label.h"
#include "gui/widgets/DeferredCall.h"
#include "gui/widgets/LayoutAttribute.h"
#include "gui/widgets/Widget.h"

namespace gui::widgets {

enum BUTTON_ATTRIBUTE : uint32_t {
  ATTR_BUTTON_TEXT_VALIGN = 328,
  ATTR_TEXT_OFFSET_X = 333,
  ATTR_TEXT_BOX_AUTO_SIZE = 349,
  ATTR_FIXED_WIDTH = 351,
  ATTR_ICON_LAYOUT = 352,
  ATTR_FOCUS_ACTIVATES = 392,
  ATTR_LABEL_BACKGROUND_COLOR = 396,
  ATTR_FOCUS_LABEL_BACKGROUND_COLOR = 397,
  ATTR_ACTIVATE_UNFOCUSABLE = 399,
  ATTR_REPORT_HOVER = 401,
  ATTR_LABEL_AUTO_HEIGHT = 406,
};

enum ICON_LAYOUT : int32_t {
  ICON_LAYOUT_NONE = 0,
  ICON_LAYOUT_LEFT = 1,
  ICON_LAYOUT_RIGHT = 2,
  ICON_LAYOUT_ABOVE = 3,
};

// The state icons in image slots 5 to 9.
enum BUTTON_ICON_SLOT : size_t {
  ICON_SLOT_NORMAL = 5,
  ICON_SLOT_FOCUSED = 6,
  ICON_SLOT_HOVERED = 7,
  ICON_SLOT_HOVERED_FOCUSED = 8,
  ICON_SLOT_DISABLED = 9,
};

class CButton : public CWidget {
 public:
  explicit CButton(CElement* parent);

  void OnClick(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnPointerOver(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnPointerLeave(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  bool OnKey(uint64_t code) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnHighlightChanged() override;
  void Activate() override;
  void ApplyAttributes(const LAYOUT_ATTRIBUTE* list) override;
  void SetText(ValueBuffer value) override;
  void SetState(int32_t state) override;
  CElement* GetClientElement() const override { return textElement_; }
  void UpdateVisualState() override;

  // Sets the text as it stands (no formatting) and lays text and icon out again.
  void SetButtonText(std::u16string_view text);
  // The hovered or focused picture, as CWidget keeps it, and the look's has-image flag.
  void SetHoverImage(uint16_t length, const uint8_t* value, uint16_t id);
  void SetFocusImage(uint16_t length, const uint8_t* value, uint16_t id);

  CLabel& TextObject() const { return *label_; }
  CElement* TextElement() const { return textElement_; }
  CElement* IconElement() const { return iconElement_; }
  CElement* LabelElement() const { return label_->GetElement(); }
  std::u16string_view ButtonText() const { return buttonText_.Text(); }

  int32_t iconLayout = ICON_LAYOUT_NONE;
  int32_t textWidth = 200;
  uint8_t activateOnFocus = 0;
  uint32_t focusedLabelBackground = 0;
  uint32_t normalLabelBackground = 0;
  uint16_t savedTextAlpha = 255;
  uint8_t activateUnfocusable = 0;
  uint8_t reportHover = 0;

 protected:
  ~CButton() override;

 private:
  enum class Look : uint8_t {
    kDisabled,
    kHovered,
    kHoveredFocused,
    kFocused,
    kHighlighted,
    kNormal
  };
  static void OnClicked(CWidget& target, uint64_t argument);
  Look CurrentLook() const;
  // Reports an event other than the activation: those need a focusable element too.
  void ReportNotice(int32_t code, int32_t argument);
  bool HasIcons() const;
  void LayOut(bool formatted);
  bool ShowLookImage(size_t state);
  void ShowIcon(size_t slot);
  void SetTextColour(uint32_t colour);
  void SetLabelBackground(uint32_t colour);
  void SetTextBackground(uint32_t colour, bool always);

  ValueBuffer buttonText_;
  CLabel* label_ = nullptr;
  CElement* iconElement_ = nullptr;
  CElement* textElement_ = nullptr;
  CDeferredCall* clickAction_ = nullptr;
};

}  // namespace gui::widgets
