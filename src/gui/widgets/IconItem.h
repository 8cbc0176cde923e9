// A one-line text item with an optional icon left or right of the text and an optional action
// icon at the right edge; its pictures and colours follow its visual state, and it reports
// clicks on the action column, F4, Delete, a middle click and its activation to its owner.
#pragma once

#include <cstdint>

#include "gui/widgets/DeferredCall.h"
#include "gui/widgets/LayoutAttribute.h"
#include "gui/widgets/ValueBuffer.h"
#include "gui/widgets/Widget.h"

namespace gui {
class CLabel;
}

namespace gui::widgets {

enum ICON_ITEM_ATTRIBUTE : uint32_t {
  ATTR_LABEL_VERTICAL_ALIGNMENT = 328,
  ATTR_LABEL_X = 333,
  ATTR_CONTENT_AUTO_SIZE = 349,
  ATTR_TEXT_WIDTH = 351,
  ATTR_ICON_PLACEMENT = 352,
  ATTR_FOCUS_LABEL_BACKGROUND = 397,
  ATTR_ITEM_ACTION_ICON = 604,
  ATTR_ITEM_ACTION_HOVER_ICON = 605,
};

enum ICON_PLACEMENT : int32_t {
  ICON_NONE = 0,
  ICON_LEFT = 1,
  ICON_RIGHT = 2,
};

// The argument of the activation that F4, a middle click and Activate report; Delete and a
// click on the action column report 0.
inline constexpr int32_t ICON_ITEM_ARGUMENT_OPEN = 3;

class CIconItem final : public CWidget {
 public:
  static constexpr int32_t kActionIconSize = 10;

  explicit CIconItem(CElement* parent);

  void OnClick(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnMiddleDown(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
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
  void SetText(ValueBuffer text) override;
  void SetState(int32_t state) override;
  CElement* GetClientElement() const override { return content_; }
  void UpdateVisualState() override;

  CLabel* Label() const { return label_; }
  CElement* Icon() const { return icon_; }
  CElement* ActionIcon() const { return actionIcon_; }
  bool ActionHover() const { return actionHover_; }
  // Reports the activation with the argument when the owner can be told.
  void ReportActivate(int32_t argument);

  int32_t iconPlacement = ICON_NONE;
  int32_t textWidth = 200;
  uint32_t focusLabelBackground = 0;
  uint32_t labelBackground = 0;
  uint16_t actionIconId = 0;
  uint16_t actionHoverIconId = 0;
  bool hasActionIcon = false;

 private:
  ~CIconItem() override;
  // The owner can be told: a callback, user data and a focusable frame.
  bool Usable() const;
  bool InActionColumn(int32_t x) const;
  bool ShowStateImage(VISUAL_STATE state, size_t slot);
  void ShowSideIcon(size_t slot);
  void ShowActionIcon(bool shown);
  void SetLabelColours(uint32_t text, uint32_t background, bool backgroundAlways);
  void PlaceContent();

  CElement* icon_ = nullptr;
  CElement* content_ = nullptr;
  CElement* actionIcon_ = nullptr;
  CLabel* label_ = nullptr;
  ValueBuffer text_;
  uint8_t normalAlpha_ = 0xFF;
  bool actionHover_ = false;
  CDeferredCall* deferredCall_ = nullptr;
};

}  // namespace gui::widgets
