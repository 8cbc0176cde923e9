#include "gui/elements/MainWindow.h"

#include "gui/elements/Element.h"

namespace gui {

namespace {

constexpr float kDesignWidth = 1024;
constexpr float kDesignHeight = 768;

}  // namespace

CMainWindow& CMainWindow::Instance() {
  static CMainWindow* window = [] {
    auto* created = new CMainWindow;
    created->Release();  // the element's reference; the singleton keeps the creator's
    return created;
  }();
  return *window;
}

float CMainWindow::HorizontalScale() const {
  return screenWidth == 0 ? 1.0f : static_cast<float>(screenWidth) / kDesignWidth;
}

float CMainWindow::VerticalScale() const {
  return screenHeight == 0 ? 1.0f : static_cast<float>(screenHeight) / kDesignHeight;
}

void CMainWindow::DestroyTree() {
  if (CElement* content = GetElement()) content->SetController(nullptr);
  if (screenRoot != nullptr) screenRoot->Release();
  screenRoot = nullptr;
  pointerSprite = nullptr;
  tooltip = nullptr;
}

CMainWindow::~CMainWindow() { DestroyTree(); }

}  // namespace gui
