// The front end on the board's variable cache, run by a test: a 1024 x 768 screen and a pointer
// at rest. What a run leaves for the next visit (the popups' trees, the element tree with its
// drawn surfaces, the decoded pictures, the main loop's stop) lives in this test's pool or
// state, and goes before it does.
#pragma once

#include "gui/elements/MainWindow.h"
#include "gui/images/ImageCache.h"
#include "gui/runtime/Application.h"
#include "screens/advanced/ConfirmDialog.h"
#include "screens/popups/PopupScreen.h"
#include "tests/firmware/FakeGraphics.h"
#include "tests/forms/cache/BoardCacheFixture.h"
#include "tests/screens/launch/RestingPointer.h"

namespace screens::test {

class FrontEndOnBoardCache : public forms::test::BoardCache {
 protected:
  ~FrontEndOnBoardCache() override {
    ReleasePopupTrees();
    ReleaseConfirmDialog();
    gui::CMainWindow::Instance().DestroyTree();
    gui::ResetImageCaches();
    gui::CApplication::Instance().quit = 0;
  }
  fake::FakeGraphics graphics{firmware, {{1024, 768}}};
  RestingPointer pointer;
};

}  // namespace screens::test
