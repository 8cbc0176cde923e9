// One full 1024×768 repaint of an element tree, for counting instructions:
//   valgrind --tool=callgrind build/host/tests/bench/composite_bench [frames]
// A screen-sized background, twelve translucent panels and forty opaque rows, each with its
// own cache; every frame invalidates the whole screen and composites it again.
#include <cstdio>
#include <cstdlib>

#include "gui/elements/Display.h"
#include "gui/elements/Element.h"
#include "gui/runtime/Application.h"
#include "tests/firmware/FakeFirmware.h"

namespace {

gui::CElement* Box(gui::CElement* parent, int32_t x, int32_t y, int32_t w, int32_t h,
                   uint32_t colour) {
  auto* e = new gui::CElement(parent);
  e->SetX(x);
  e->SetY(y);
  e->SetWidth(w);
  e->SetHeight(h);
  e->SetBackgroundColor(colour);
  return e;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 2;
  fake::FakeFirmware firmware;
  auto* root = new gui::CElement;
  root->SetWidth(1024);
  root->SetHeight(768);
  gui::CDisplay& display = gui::CDisplay::Instance();
  if (!display.Start(root)) return 1;
  Box(root, 0, 0, 1024, 768, 0xFF203040);
  for (int i = 0; i < 12; ++i) {
    gui::CElement* panel = Box(root, 40 + (i % 3) * 320, 120 + (i / 3) * 150, 300, 130, 0x80FFFFFF);
    for (int row = 0; row < 3; ++row) Box(panel, 10, 10 + row * 40, 280, 30, 0xFF405060);
  }
  display.OnAppEvent(gui::APP_EVENT_LAYOUT, 0);
  // Every frame after the first composites from warm caches.
  for (int i = 0; i < frames; ++i) {
    root->Invalidate();
    display.OnAppEvent(gui::APP_EVENT_PAINT, 1);
  }
  std::printf("frame composited: %08x\n", display.ScreenBitmap().At(512, 384));
  root->Release();
  display.Reset();  // its bitmap goes back to the pool while the firmware is there
  return 0;
}
