// The passes of the setup's main loop over a form page, for counting instructions:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*MeasureFullFrame*' \
//     build/host/tests/bench/focus_bench
// and the same with MeasureFocusMove (one Down from row to row) or MeasureIdlePass (a pass in
// which nothing changed). The program prints how many screen pixels each kind of pass marked
// for painting: the idle pass must mark none, a focus move only the two rows.
// The page: a full-screen background, a translucent panel and a scrolling list of thirty rows
// of text, each with its own look when focused.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/input/KeyMap.h"
#include "gui/elements/Display.h"
#include "gui/elements/Element.h"
#include "gui/elements/FontTable.h"
#include "gui/input/FocusDispatcher.h"
#include "gui/runtime/AnimationManager.h"
#include "gui/runtime/Application.h"
#include "gui/runtime/UpdateQueue.h"
#include "gui/widgets/TextLabel.h"
#include "gui/widgets/ValueText.h"
#include "gui/widgets/VerticalListContainer.h"
#include "tests/firmware/FakeFirmware.h"

namespace {

using namespace gui;
using namespace gui::widgets;

constexpr int kRows = 30;

CElement* Box(CElement* parent, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
  auto* e = new CElement(parent);
  e->SetX(x);
  e->SetY(y);
  e->SetWidth(w);
  e->SetHeight(h);
  e->SetBackgroundColor(colour);
  return e;
}

template <typename T>
T* Place(CElement* parent, int32_t x, int32_t y, int32_t w, int32_t h) {
  auto* widget = new T(parent);
  CElement* e = widget->GetElement();
  e->SetX(x);
  e->SetY(y);
  e->SetWidth(w);
  e->SetHeight(h);
  widget->Release();
  return widget;
}

// The pixels the display will paint at the next paint event.
int64_t MarkedArea() {
  int64_t area = 0;
  for (const canvas::Rect& r : CDisplay::Instance().Dirty().Rects())
    area += static_cast<int64_t>(r.Width()) * static_cast<int64_t>(r.Height());
  return area;
}

// One pass of the main loop without input: deferred updates, animations, layout, paint.
int64_t Pass() {
  CUpdateQueue::Instance().Flush();
  CAnimationManager::Instance().OnAppEvent(APP_EVENT_ANIMATE, 0);
  CDisplay::Instance().OnAppEvent(APP_EVENT_LAYOUT, 0);
  const int64_t area = MarkedArea();
  CDisplay::Instance().OnAppEvent(APP_EVENT_PAINT, 1);
  return area;
}

[[gnu::noinline]] int64_t MeasureFullFrame(CElement* root) {
  root->Invalidate();
  return Pass();
}

[[gnu::noinline]] int64_t MeasureFocusMove() {
  for (IKeyListener* listener : CApplication::Instance().keyListeners)
    if (listener != nullptr) listener->OnKey(KEYCODE_DOWN);
  return Pass();
}

[[gnu::noinline]] int64_t MeasureIdlePass() { return Pass(); }

}  // namespace

int main(int argc, char** argv) {
  const int moves = argc > 1 ? std::atoi(argv[1]) : 5;
  fake::FakeFirmware firmware;
  CApplication::Instance().Reset();
  auto* focus = new CFocusDispatcher();
  auto* root = new CElement;
  root->SetWidth(1024);
  root->SetHeight(768);
  CDisplay& display = CDisplay::Instance();
  if (!display.Start(root)) return 1;
  Box(root, 0, 0, 1024, 768, 0xFF15181D);
  CElement* panel = Box(root, 96, 72, 832, 640, 0xCC1A1E24);
  auto* list = Place<CVerticalListContainer>(panel, 8, 8, 816, 624);
  std::u16string text;
  for (int i = 0; i < kRows; ++i) {
    auto* row = Place<CTextLabel>(list->GetClientElement(), 0, i * 30, 816, 30);
    row->textColors = {0xFFFFFFFF, 0xFF1CECFE, 0xFF727271, 0xFF1CECFE, 0xFF1CECFE};
    row->backgroundColors = {0, 0xFF26303A, 0, 0xFF26303A, 0xFF26303A};
    row->SetValueType(VALUE_TYPE_STRING);
    std::string ascii = "Setting " + std::to_string(i + 1) + "        Enabled";
    text.assign(ascii.begin(), ascii.end());
    text.push_back(u'\0');
    row->SetText(ValueBuffer::FromText(text));
    row->SetState(WIDGET_STATE_NORMAL);
    row->SetFocusable(true);
    row->RefreshFocus();
  }
  CApplication::Instance().FocusFirst();
  Pass();  // caches and the first frame
  const int64_t frame = MeasureFullFrame(root);
  int64_t focusArea = 0;
  const CElement* first = focus->FocusedElement();
  for (int i = 0; i < moves; ++i) focusArea = MeasureFocusMove();
  // A bench whose keys moved nothing would measure nothing.
  const bool moved = moves == 0 || (first != nullptr && focus->FocusedElement() != first);
  const int64_t idleArea = MeasureIdlePass();
  std::printf("full frame: %lld pixels marked\n", static_cast<long long>(frame));
  std::printf("focus move: %lld pixels marked\n", static_cast<long long>(focusArea));
  std::printf("idle pass: %lld pixels marked\n", static_cast<long long>(idleArea));
  if (!moved) std::printf("the focus did not move\n");
  root->Release();
  delete focus;
  ResetFontTable();
  display.Reset();  // its bitmap goes back to the pool while the firmware is there
  return idleArea == 0 && moved ? 0 : 1;
}
