// The controller of the content root: holds the top of the tree (the screen root, with the
// content root, the tooltip and the pointer sprite under it). The screens build the tree when
// the front end starts; the main window lives to the end of the driver.
#pragma once

#include <cstdint>

#include "gui/elements/Controller.h"

namespace gui {

class CMainWindow final : public CController {
 public:
  static CMainWindow& Instance();

  CElement* screenRoot = nullptr;
  CController* pointerSprite = nullptr;
  CController* tooltip = nullptr;
  uint32_t screenWidth = 0;
  uint32_t screenHeight = 0;

  // The factors that take the 1024 x 768 design to the screen's mode: 1.0 on the design's own
  // mode and before the screen's size is known.
  float HorizontalScale() const;
  float VerticalScale() const;

  // Lets go of the content root and destroys the screen root with the whole tree; the front end
  // builds it again when it starts (host tests, whose firmware goes between them).
  void DestroyTree();

 private:
  CMainWindow() = default;
  // Lets go of the content root, then destroys the screen root and the whole tree with it.
  ~CMainWindow() override;
};

}  // namespace gui
