// The passes of the main loop that follow the first frame, for counting instructions:
//   valgrind --tool=callgrind build/bench/tests/bench/pass_bench row|idle|full [passes]
// A screen like a setup page: a background, a title bar, a panel and forty rows. After the
// first full frame each pass either repaints the whole screen (full), moves the focus from one
// row to the next (row: two rows change), or has nothing to do (idle). It prints how many
// rectangles the last pass found dirty, so that an idle pass can be seen to paint nothing.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gui/elements/Display.h"
#include "gui/elements/Element.h"
#include "gui/runtime/Application.h"
#include "tests/firmware/FakeFirmware.h"

namespace {

constexpr uint32_t kRow = 0xFF2A2E35;
constexpr uint32_t kFocusedRow = 0xFF26303A;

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
  const char* mode = argc > 1 ? argv[1] : "row";
  const int passes = argc > 2 ? std::atoi(argv[2]) : 1;
  fake::FakeFirmware firmware;
  auto* root = new gui::CElement;
  root->SetWidth(1024);
  root->SetHeight(768);
  gui::CDisplay& display = gui::CDisplay::Instance();
  if (!display.Start(root)) return 1;
  Box(root, 0, 0, 1024, 768, 0xFF15181D);
  Box(root, 0, 0, 1024, 64, 0xFF1E2228);
  gui::CElement* panel = Box(root, 40, 80, 944, 660, 0xC01A1E24);
  std::vector<gui::CElement*> rows;
  for (int i = 0; i < 40; ++i) rows.push_back(Box(panel, 8, 8 + i * 16, 928, 15, kRow));
  display.OnAppEvent(gui::APP_EVENT_LAYOUT, 0);
  root->Invalidate();
  display.OnAppEvent(gui::APP_EVENT_PAINT, 1);

  int32_t dirty = 0;
  for (int i = 0; i < passes; ++i) {
    if (std::strcmp(mode, "full") == 0) {
      root->Invalidate();
    } else if (std::strcmp(mode, "row") == 0) {
      gui::CElement* from = rows[static_cast<size_t>(i) % rows.size()];
      gui::CElement* to = rows[static_cast<size_t>(i + 1) % rows.size()];
      from->SetBackgroundColor(kRow);
      to->SetBackgroundColor(kFocusedRow);
      from->Invalidate();
      to->Invalidate();
    }
    dirty = display.Dirty().Count();
    display.OnAppEvent(gui::APP_EVENT_PAINT, 1);
  }
  std::printf("dirty rectangles in the last pass: %d\n", dirty);
  root->Release();
  display.Reset();
  return 0;
}
