// The row panel of the setup pages: its children sit in a body laid out by a flow layout, a
// highlight band behind the body lights up while the panel has the focus or the pointer, and
// the sideways keys move the focus among its children.
#pragma once

#include <cstdint>

#include "gui/widgets/FlowLayout.h"
#include "gui/widgets/Widget.h"

namespace gui::widgets {

inline constexpr uint32_t ATTR_LAYOUT_MODE = 407;

enum PANEL_MODE : int32_t {
  PANEL_PASS_SIDEWAYS = 0,  // left and right go to the container above
  PANEL_TAB_WRAPS = 1,      // tab moves among the children too
};

class CPanelContainer final : public CWidget {
 public:
  explicit CPanelContainer(CElement* parent);

  bool OnKey(uint64_t) override { return false; }
  void OnYChanged() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnMessage(uint32_t code, uint64_t a, uint64_t b) override;
  void ApplyAttributes(const LAYOUT_ATTRIBUTE* list) override;
  CElement* GetClientElement() const override { return body_; }

  CElement* Body() const { return body_; }
  CElement* Band() const { return band_; }
  CFlowLayout& Flow() { return *flow_; }
  int32_t layoutMode = PANEL_PASS_SIDEWAYS;
  uint8_t panelHovered = 0;
  uint8_t panelFocused = 0;

 private:
  ~CPanelContainer() override;
  // Shows the focused picture, when the panel has one; false otherwise.
  bool ShowFocusedImage(bool on);
  void SetBand(uint32_t color);
  void Walk(bool backward);

  CElement* band_ = nullptr;
  CElement* body_ = nullptr;
  CFlowLayout* flow_ = nullptr;
  int32_t lastContentHeight_ = -1;
  bool followsBody_ = false;
};

}  // namespace gui::widgets
