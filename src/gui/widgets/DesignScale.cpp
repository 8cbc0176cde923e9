#include "gui/widgets/DesignScale.h"

#include "gui/elements/MainWindow.h"

namespace gui::widgets {
namespace {

constexpr float kDesignWidth = 1024;
constexpr float kDesignHeight = 768;

}  // namespace

float HorizontalScale() {
  const uint32_t width = CMainWindow::Instance().screenWidth;
  return width == 0 ? 1.0f : static_cast<float>(width) / kDesignWidth;
}

float VerticalScale() {
  const uint32_t height = CMainWindow::Instance().screenHeight;
  return height == 0 ? 1.0f : static_cast<float>(height) / kDesignHeight;
}

int32_t ScaleX(int32_t length) {
  return static_cast<int32_t>(static_cast<float>(length) * HorizontalScale());
}

int32_t ScaleY(int32_t length) {
  return static_cast<int32_t>(static_cast<float>(length) * VerticalScale());
}

}  // namespace gui::widgets
