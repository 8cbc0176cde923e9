// One screen of the base widgets in their states, rendered through the display as the product
// renders it. The test checks the pixels that tell the states apart and writes the screen out
// to be looked at.
#include <gtest/gtest.h>

#include <vector>

#include "gui/widgets/AnimatedImage.h"
#include "gui/widgets/Divider.h"
#include "gui/widgets/PanelContainer.h"
#include "gui/widgets/Scale.h"
#include "gui/widgets/ValueText.h"
#include "tests/gui/widgets/ControlsFixture.h"

namespace gui::widgets::test {
namespace {

class WidgetSheet : public ControlsFixture {
 protected:
  WidgetSheet() {
    screenWidth_ = 480;
    screenHeight_ = 430;
  }
  // A widget that draws its whole frame, in the look of the state asked for.
  CWidget* Framed(int32_t x, int32_t y, int32_t state, int hovered, int focused) {
    CWidget* w = Make(x, y, 100, 44);
    AttributeList list;
    list.Byte(ATTR_SHOW_FILL, 1).Byte(ATTR_SHOW_BORDER, 1).Byte(ATTR_SHOW_SHADOW, 1);
    list.Int(ATTR_FILL_COLOR + uint32_t{VISUAL_NORMAL}, static_cast<int32_t>(0xFF2A3440));
    list.Int(ATTR_FILL_COLOR + uint32_t{VISUAL_FOCUSED}, static_cast<int32_t>(0xFF1B4F66));
    list.Int(ATTR_FILL_COLOR + uint32_t{VISUAL_DISABLED}, static_cast<int32_t>(0xFF202020));
    list.Int(ATTR_FILL_COLOR + uint32_t{VISUAL_HOVERED}, static_cast<int32_t>(0xFF34506A));
    list.Int(ATTR_BORDER_COLOR + uint32_t{VISUAL_DISABLED}, static_cast<int32_t>(0xFF505050));
    w->ApplyAttributes(list.Head());
    w->frame.cornerRadius = 8;
    w->frame.shadowSize = 6;
    w->frame.shadowColor = 0xFF00C0FF;
    w->SetState(state);
    w->hovered = hovered;
    w->focused = static_cast<uint8_t>(focused);
    w->UpdateVisualState();
    w->GetElement()->MarkDirty();
    return w;
  }
  void Line(int32_t x, int32_t y, int32_t w, int32_t h, int32_t style, uint32_t colour) {
    auto* e = new CElement(container_);
    e->SetX(x);
    e->SetY(y);
    e->SetWidth(w);
    e->SetHeight(h);
    e->SetNeedsSurface(true);
    e->SetForegroundColor(colour);
    auto* divider = new CDivider;
    divider->style = style;
    e->SetController(divider);
    divider->Release();
    e->MarkDirty();
  }
};

TEST_F(WidgetSheet, EveryBaseWidgetStateRendersApart) {
  container_->SetBackgroundColor(0xFF10161C);
  container_->SetDrawFill(false);
  CWidget* normal = Framed(10, 10, WIDGET_STATE_NORMAL, 0, 0);
  CWidget* focused = Framed(125, 10, WIDGET_STATE_NORMAL, 0, 1);
  CWidget* hovered = Framed(240, 10, WIDGET_STATE_NORMAL, 1, 0);
  CWidget* disabled = Framed(355, 10, WIDGET_STATE_DISABLED, 1, 1);
  const uint32_t colours[] = {0xFFFFFFFF, 0xFF1CECFE, 0xFFFF8020, 0xFF60FF60, 0xFF1CECFE};
  const int32_t styles[] = {DIVIDER_HAIRLINE, DIVIDER_BAR, DIVIDER_GLOW_FROM_RIGHT,
                            DIVIDER_GLOW_FROM_LEFT, DIVIDER_GLOW_FROM_MIDDLE};
  for (int i = 0; i < 5; ++i) Line(20, 80 + 14 * i, 440, 6, styles[i], colours[i]);

  // A row panel with the focus: its band lights behind the children.
  auto* panel = Make<CPanelContainer>(10, 160, 460, 50);
  AttributeList list;
  list.Int(ATTR_FOCUS_BACKGROUND_COLOR, static_cast<int32_t>(0xFF1B4F66));
  list.Int(ATTR_WIDGET_PARAM_FIRST + 2, 10).Int(ATTR_WIDGET_PARAM_FIRST + 3, 10);
  list.Int(ATTR_WIDGET_PARAM_FIRST + 4, 10);
  panel->ApplyAttributes(list.Head());
  std::vector<CWidget*> cells;
  for (int i = 0; i < 3; ++i) {
    CWidget* cell = Make(0, 0, 60, 30, panel->GetClientElement());
    cell->GetElement()->SetDrawBorder(true);
    cell->frame.borderColor = 0xFFFFFFFF;
    cell->SetFocusable(true);
    cell->SetState(WIDGET_STATE_NORMAL);
    cell->RefreshFocus();
    cells.push_back(cell);
  }
  CApplication::Instance().SetFocus(cells[1]->GetElement());

  // The frame images, drawn scaled to the element.
  auto* spinner = Make<CAnimatedImage>(10, 230, 48, 48);
  spinner->fixedImageId = 3;
  spinner->GetElement()->MarkDirty();
  canvas::Bitmap& picture = const_cast<canvas::Bitmap&>(*FakeImages::Load(IMAGE_PACKAGE_GUID, 3));
  picture.Erase(canvas::Color(0xFFFF4080));

  // A dial over three quarters of a turn, its needle picture turned to 450 of 900.
  auto* dial = Make<CScale>(250, 220, 200, 200);
  AttributeList dialList;
  dialList.Int(ATTR_DIAL_END_ANGLE, 270).Byte(ATTR_SHOW_FILL, 1);
  dialList.Int(ATTR_FILL_COLOR + uint32_t{VISUAL_NORMAL}, static_cast<int32_t>(0xFFE8E8E8));
  dial->ApplyAttributes(dialList.Head());
  dial->UpdateVisualState();
  dial->SetValueType(VALUE_TYPE_UINT16);
  const uint16_t value = 450;
  dial->SetText(ValueBuffer::FromBytes(&value, sizeof(value)));
  dial->GetElement()->MarkDirty();

  Pass();
  WriteSheet("base-widgets");

  // Fills of the four looks, inside the shadow's inset.
  EXPECT_EQ(ScreenAt(60, 32), 0xFF2A3440u);
  EXPECT_EQ(ScreenAt(175, 32), 0xFF1B4F66u);
  EXPECT_EQ(ScreenAt(290, 32), 0xFF34506Au);
  EXPECT_EQ(ScreenAt(405, 32), 0xFF202020u);
  EXPECT_EQ(focused->frame.borderColor, 0xFF1CECFEu);
  EXPECT_EQ(hovered->frame.borderColor, 0xFF1CECFEu);
  EXPECT_EQ(normal->frame.borderColor, 0xFFFFFFFFu);
  EXPECT_EQ(disabled->frame.borderColor, 0xFF505050u);
  // The shadow shows just outside a frame, and the band behind the panel's children.
  EXPECT_GT(canvas::BlueOf(ScreenAt(10 + 4, 32)), canvas::BlueOf(0xFF10161Cu));
  EXPECT_EQ(ScreenAt(15, 185), 0xFF1B4F66u);
  EXPECT_EQ(ScreenAt(34, 254), 0xFFFF4080u);
}

}  // namespace
}  // namespace gui::widgets::test
