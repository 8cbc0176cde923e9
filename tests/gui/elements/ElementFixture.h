// A 100×80 screen root on the display, a painting controller that counts its calls, and a
// listener that counts its marks.
#pragma once

#include <gtest/gtest.h>

#include "gui/elements/Controller.h"
#include "gui/elements/Display.h"
#include "gui/elements/Element.h"
#include "gui/elements/FontTable.h"
#include "gui/runtime/Application.h"
#include "tests/firmware/FakeFirmware.h"

namespace gui::test {

class CountingController final : public CController {
 public:
  void Paint(CCacheSurface&) override { ++paints; }
  void OnMessage(uint32_t code, uint64_t, uint64_t) override { messages.push_back(code); }
  bool OnKey(uint64_t) override { return true; }
  void OnHighlightChanged() override { ++highlights; }
  void OnPointerDown(int32_t x, int32_t, uint32_t, CElement*) override { downX = x; }
  int paints = 0;
  int highlights = 0;
  int32_t downX = -1;
  std::vector<uint32_t> messages;
};

class CountingListener final : public IElementListener {
 public:
  void Retain() override { ++refs; }
  void Release() override { --refs; }
  void MarkPending() override { ++marks; }
  int refs = 0;
  int marks = 0;
};

class ElementFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    CApplication::Instance().Reset();
    root_ = new CElement;
    root_->SetWidth(100);
    root_->SetHeight(80);
    ASSERT_TRUE(CDisplay::Instance().Start(root_));
  }
  void TearDown() override {
    root_->Release();
    CDisplay::Instance().Reset();
    ResetFontTable();
  }
  // One pass of the loop: render the changed caches, then paint the changed rectangles.
  void Pass() {
    CDisplay::Instance().OnAppEvent(APP_EVENT_LAYOUT, 0);
    CDisplay::Instance().OnAppEvent(APP_EVENT_PAINT, 1);
  }
  CElement* Box(CElement* parent, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    auto* e = new CElement(parent);
    e->SetX(x);
    e->SetY(y);
    e->SetWidth(w);
    e->SetHeight(h);
    if (colour != 0) e->SetBackgroundColor(colour);
    return e;
  }
  // Attaches a new controller and drops the creator's reference: the element holds it alone.
  template <typename T>
  static T* Attach(CElement* element, T* controller) {
    element->SetController(controller);
    controller->Release();
    return controller;
  }
  canvas::Pixel ScreenAt(int32_t x, int32_t y) {
    return CDisplay::Instance().ScreenBitmap().At(x, y);
  }

  fake::FakeFirmware firmware_;
  CElement* root_ = nullptr;
};

}  // namespace gui::test
