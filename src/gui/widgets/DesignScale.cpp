#include "gui/widgets/DesignScale.h"

#include "gui/elements/MainWindow.h"

namespace gui::widgets {

float HorizontalScale() { return CMainWindow::Instance().HorizontalScale(); }

float VerticalScale() { return CMainWindow::Instance().VerticalScale(); }

int32_t ScaleX(int32_t length) {
  return static_cast<int32_t>(static_cast<float>(length) * HorizontalScale());
}

int32_t ScaleY(int32_t length) {
  return static_cast<int32_t>(static_cast<float>(length) * VerticalScale());
}

}  // namespace gui::widgets
