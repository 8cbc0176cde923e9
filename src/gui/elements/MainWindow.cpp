#include "gui/elements/MainWindow.h"

#include "gui/elements/Element.h"

namespace gui {

CMainWindow& CMainWindow::Instance() {
  static CMainWindow* window = [] {
    auto* created = new CMainWindow;
    created->Release();  // the element's reference; the singleton keeps the creator's
    return created;
  }();
  return *window;
}

CMainWindow::~CMainWindow() {
  if (CElement* content = GetElement()) content->SetController(nullptr);
  if (screenRoot != nullptr) screenRoot->Release();
}

}  // namespace gui
