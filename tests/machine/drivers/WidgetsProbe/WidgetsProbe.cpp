// A test driver dispatched after the driver: puts a page of the base widgets on the screen
// through the display, as the front end does, and moves the focus with the keys' messages, so
// that machine tests can look at frames, dividers, the row panel, the drag list and the dial,
// and see a wrapping move come round.
#include <cstdint>
#include <vector>

#include "engine/graphics/GraphicsModes.h"
#include "engine/input/KeyMap.h"
#include "gui/elements/Display.h"
#include "gui/elements/Element.h"
#include "gui/input/FocusDispatcher.h"
#include "gui/runtime/AnimationManager.h"
#include "gui/runtime/Application.h"
#include "gui/runtime/Screen.h"
#include "gui/runtime/UpdateQueue.h"
#include "gui/widgets/Divider.h"
#include "gui/widgets/PageContainer.h"
#include "gui/widgets/PanelContainer.h"
#include "gui/widgets/Scale.h"
#include "gui/widgets/ValueText.h"
#include "gui/widgets/VerticalDragListContainer.h"
#include "platform/Firmware.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"

namespace {

using namespace gui;
using namespace gui::widgets;

// Attribute lists that stay while the widgets read them.
struct Attributes {
  struct Row {
    LAYOUT_ATTRIBUTE attribute;
    uint32_t value;
  };
  std::vector<Row> rows;
  Attributes& Add(uint32_t id, uint32_t value, uint16_t length = 4) {
    rows.push_back({{id, length, nullptr, nullptr}, value});
    return *this;
  }
  const LAYOUT_ATTRIBUTE* Head() {
    for (size_t i = 0; i < rows.size(); ++i) {
      rows[i].attribute.value = reinterpret_cast<const uint8_t*>(&rows[i].value);
      rows[i].attribute.next = i + 1 < rows.size() ? &rows[i + 1].attribute : nullptr;
    }
    return rows.empty() ? nullptr : &rows[0].attribute;
  }
};

// One loop pass of the front end: listeners, animations, layout and paint.
void Pass() {
  CUpdateQueue::Instance().Flush();
  CAnimationManager::Instance().OnAppEvent(APP_EVENT_ANIMATE, 0);
  CDisplay::Instance().OnAppEvent(APP_EVENT_LAYOUT, 0);
  CDisplay::Instance().OnAppEvent(APP_EVENT_PAINT, 1);
}

std::vector<CWidget*> gLooks;

// The screens refresh a widget's look as its focus changes; so does the probe.
void Settle() {
  for (CWidget* w : gLooks) w->UpdateVisualState();
  for (int i = 0; i < 20; ++i) {
    Pass();
    platform::BootServices().Stall(20'000);
  }
}

CWidget* Framed(CElement* parent, int32_t x, int32_t y, int32_t w, int32_t h, Attributes& list) {
  auto* widget = new CWidget(parent);
  widget->Release();  // its element holds it
  list.Add(ATTR_X, static_cast<uint32_t>(x)).Add(ATTR_Y, static_cast<uint32_t>(y));
  list.Add(ATTR_WIDTH, static_cast<uint32_t>(w)).Add(ATTR_HEIGHT, static_cast<uint32_t>(h));
  list.Add(ATTR_SHOW_FILL, 1, 1).Add(ATTR_SHOW_BORDER, 1, 1).Add(ATTR_FOCUSABLE, 1, 1);
  list.Add(ATTR_FILL_COLOR + uint32_t{VISUAL_NORMAL}, 0xFF2A3440);
  list.Add(ATTR_FILL_COLOR + uint32_t{VISUAL_FOCUSED}, 0xFF1B4F66);
  widget->ApplyAttributes(list.Head());
  widget->frame.cornerRadius = 8;
  widget->SetState(WIDGET_STATE_NORMAL);
  widget->RefreshFocus();
  widget->UpdateVisualState();
  return widget;
}

void Line(CElement* parent, int32_t y, int32_t style, uint32_t colour) {
  auto* e = new CElement(parent);
  e->SetX(40);
  e->SetY(y);
  e->SetWidth(440);
  e->SetHeight(6);
  e->SetNeedsSurface(true);
  e->SetForegroundColor(colour);
  auto* divider = new CDivider;
  divider->style = style;
  e->SetController(divider);
  divider->Release();
}

int32_t IndexOf(const std::vector<CWidget*>& widgets, const CElement* e) {
  for (size_t i = 0; i < widgets.size(); ++i)
    if (widgets[i]->GetElement() == e) return static_cast<int32_t>(i);
  return -1;
}

void ReportFocus(const char* what, const std::vector<CWidget*>& widgets,
                 const CFocusDispatcher& focus) {
  platform::Trace("widgets probe: ");
  platform::Trace(what);
  platform::TraceHex(" focus ", static_cast<uint64_t>(IndexOf(widgets, focus.FocusedElement())));
}

}  // namespace

EFI_STATUS ModuleEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  if (EFI_ERROR(SetGraphicsModeNearest(1024, 768)) || CurrentGraphicsOutput() == nullptr) {
    platform::Trace("widgets probe: no graphics\n");
    return EFI_SUCCESS;
  }
  CScreen& screen = CScreen::Instance();
  screen.graphicsOutput = CurrentGraphicsOutput();
  screen.screenWidth = 1024;
  screen.screenHeight = 768;
  auto* focus = new CFocusDispatcher;
  auto* root = new CElement;
  root->SetWidth(1024);
  root->SetHeight(768);
  root->SetBackgroundColor(0xFF10161C);
  if (!CDisplay::Instance().Start(root)) {
    platform::Trace("widgets probe: no display\n");
    return EFI_SUCCESS;
  }

  // A page of four frames in a column: the moves wrap at both ends.
  auto* page = new CPageContainer(root);
  page->Release();
  page->navigationMode = NAV_WRAP;
  CElement* pageElement = page->GetElement();
  pageElement->SetWidth(1024);
  pageElement->SetHeight(768);
  std::vector<Attributes> lists(8);
  std::vector<CWidget*> frames;
  frames.reserve(4);
  for (int i = 0; i < 4; ++i)
    frames.push_back(Framed(pageElement, 40, 40 + 70 * i, 200, 50, lists[static_cast<size_t>(i)]));

  const uint32_t colours[] = {0xFFFFFFFF, 0xFF1CECFE, 0xFFFF8020, 0xFF60FF60, 0xFF1CECFE};
  const int32_t styles[] = {DIVIDER_HAIRLINE, DIVIDER_BAR, DIVIDER_GLOW_FROM_RIGHT,
                            DIVIDER_GLOW_FROM_LEFT, DIVIDER_GLOW_FROM_MIDDLE};
  for (int i = 0; i < 5; ++i) Line(root, 340 + 16 * i, styles[i], colours[i]);

  // A row panel whose band lights while one of its cells has the focus; beside the page, so
  // that the page's moves stay among its frames.
  auto* panel = new CPanelContainer(root);
  panel->Release();
  Attributes panelList;
  panelList.Add(ATTR_X, 40).Add(ATTR_Y, 440).Add(ATTR_WIDTH, 460).Add(ATTR_HEIGHT, 50);
  panelList.Add(ATTR_FOCUS_BACKGROUND_COLOR, 0xFF1B4F66).Add(ATTR_LAYOUT_MODE, PANEL_TAB_WRAPS);
  panelList.Add(ATTR_WIDGET_PARAM_FIRST + 2, 10).Add(ATTR_WIDGET_PARAM_FIRST + 3, 10);
  panelList.Add(ATTR_WIDGET_PARAM_FIRST + 4, 10);
  panel->ApplyAttributes(panelList.Head());
  std::vector<CWidget*> cells;
  cells.reserve(3);
  for (size_t i = 0; i < 3; ++i)
    cells.push_back(Framed(panel->GetClientElement(), 0, 0, 80, 30, lists[4 + i]));

  // A dial at 450 of 900 over three quarters of a turn.
  auto* dial = new CScale(root);
  dial->Release();
  Attributes dialList;
  dialList.Add(ATTR_X, 600).Add(ATTR_Y, 40).Add(ATTR_WIDTH, 300).Add(ATTR_HEIGHT, 300);
  dialList.Add(ATTR_DIAL_END_ANGLE, 270).Add(ATTR_SHOW_FILL, 1, 1);
  dialList.Add(ATTR_FILL_COLOR + uint32_t{VISUAL_NORMAL}, 0xFFE8E8E8);
  dial->ApplyAttributes(dialList.Head());
  dial->UpdateVisualState();
  dial->SetValueType(VALUE_TYPE_UINT16);
  const uint16_t value = 450;
  dial->SetText(ValueBuffer::FromBytes(&value, sizeof(value)));

  gLooks = frames;
  gLooks.insert(gLooks.end(), cells.begin(), cells.end());
  Settle();
  CApplication::Instance().SetFocus(frames[0]->GetElement());
  Settle();
  ReportFocus("first", frames, *focus);
  frames[0]->OnKey(KEYCODE_DOWN);
  frames[1]->OnKey(KEYCODE_DOWN);
  Settle();
  ReportFocus("two down", frames, *focus);
  platform::Trace("widgets probe: ready\n");
  platform::BootServices().Stall(3'000'000);
  // Up from the first frame wraps to the last; Down from there comes back to the first.
  CApplication::Instance().SetFocus(frames[0]->GetElement());
  frames[0]->OnKey(KEYCODE_UP);
  Settle();
  ReportFocus("up from first", frames, *focus);
  frames[3]->OnKey(KEYCODE_DOWN);
  Settle();
  ReportFocus("down from last", frames, *focus);
  // A panel cell takes the focus: its band lights.
  CApplication::Instance().SetFocus(cells[1]->GetElement());
  Settle();
  platform::Trace("widgets probe: panel focused\n");
  platform::BootServices().Stall(3'000'000);
  platform::Trace("widgets probe: done\n");
  return EFI_SUCCESS;
}
