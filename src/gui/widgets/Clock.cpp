#include "gui/widgets/Clock.h"

#include "LumoStrings.h"
#include "engine/input/KeyMap.h"
#include "forms/cache/DayOfWeek.h"
#include "gui/elements/Element.h"
#include "gui/widgets/ClockLayout.h"
#include "gui/widgets/DesignScale.h"
#include "gui/widgets/LabelStyle.h"
#include "gui/widgets/ValueText.h"
#include "gui/widgets/WidgetImage.h"
#include "platform/Firmware.h"

namespace gui::widgets {
namespace {

constexpr uint32_t kClockTextColour = 0xFFFFFFFF;
constexpr int32_t kTimeTextSize = 32;
constexpr int32_t kSmallTextSize = 12;
constexpr uint16_t kWeekdayNames[7] = {
    strings::STR_WEEKDAY_SUNDAY,    strings::STR_WEEKDAY_MONDAY,   strings::STR_WEEKDAY_TUESDAY,
    strings::STR_WEEKDAY_WEDNESDAY, strings::STR_WEEKDAY_THURSDAY, strings::STR_WEEKDAY_FRIDAY,
    strings::STR_WEEKDAY_SATURDAY,
};

// The state icons whose pictures the button shows: slots 5, 6 and 9.
constexpr size_t kButtonIconSlots[] = {5, 6, 9};

CLabel* MakeLabel(CElement* parent, int32_t designSize) {
  auto* label = new CLabel(parent);
  label->Release();  // the element keeps it
  label->fontSize = ScaleY(designSize);
  label->horizontalAlignment = LABEL_ALIGN_CENTRE;
  label->multiLine = false;
  label->GetElement()->SetForegroundColor(kClockTextColour);
  return label;
}

// The design's boxes are narrow: a text that the typeface draws wider than its box is shown
// smaller rather than cut off. The size never grows past the design's.
void FitText(CLabel& label, int32_t designSize) {
  constexpr int32_t kSmallest = 6;
  const int32_t width = label.GetElement()->GetWidth();
  label.fontSize = ScaleY(designSize);
  while (label.fontSize > kSmallest && label.TextWidth() > width) --label.fontSize;
}

void Place(CLabel& label, const ClockLabelBox& box) {
  CElement* element = label.GetElement();
  element->SetX(box.x);
  element->SetY(box.y);
  element->SetWidth(box.width);
  element->SetHeight(box.height);
}

}  // namespace

CClock::CClock(CElement* parent) : CWidget(parent) {
  time_ = MakeLabel(Client(), kTimeTextSize);
  date_ = MakeLabel(Client(), kSmallTextSize);
  weekday_ = MakeLabel(Client(), kSmallTextSize);
  GetElement()->SetFocusable(true);
  button_ = new CButton(Client());
  button_->Release();  // the element tree keeps it
  CElement* button = button_->GetElement();
  button->SetWidth(ScaleX(18));
  button->SetHeight(ScaleY(18));
  button->SetX(ScaleX(152));
  button->SetY(0);
  button_->SetUserData(reinterpret_cast<uint64_t>(this));
  button_->SetCallback(&CClock::OnButton);
  timerId_ = CTimerList::Instance().AddCallbackTimer(this, 1);
}

CClock::~CClock() { CTimerList::Instance().RemoveCallbackTimer(timerId_, this); }

// Hovering the button is no press of the clock.
void CClock::OnButton(uint64_t userData, int32_t* code, int32_t*) {
  if (*code == ITEM_EVENT_POINTER_IN || *code == ITEM_EVENT_POINTER_OUT) return;
  reinterpret_cast<CClock*>(userData)->Activate();
}

void CClock::OnClick(int32_t, int32_t, uint32_t, CElement*) {
  if (GetState() == WIDGET_STATE_NORMAL) Activate();
}

void CClock::OnPointerOver(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (GetState() != WIDGET_STATE_NORMAL || hovered != 0) return;
  CWidget::OnPointerOver(x, y, buttons, hit);
  UpdateVisualState();
  if (CElement* parent = GetElement()->GetParent()) parent->OnPointerOver(x, y, buttons, hit);
}

void CClock::OnPointerLeave(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (GetState() != WIDGET_STATE_NORMAL) return;
  CWidget::OnPointerLeave(x, y, buttons, hit);
  UpdateVisualState();
  if (CElement* parent = GetElement()->GetParent()) parent->OnPointerLeave(x, y, buttons, hit);
}

bool CClock::OnKey(uint64_t code) {
  if (code != KEYCODE_ENTER) return CWidget::OnKey(code);
  Activate();
  return true;
}

void CClock::OnFocusIn() {
  CWidget::OnFocusIn();
  UpdateVisualState();
}

void CClock::OnFocusOut() {
  CWidget::OnFocusOut();
  UpdateVisualState();
}

void CClock::Activate() {
  if (GetElement()->GetFocusable()) Report(ITEM_EVENT_ACTIVATE);
}

void CClock::ApplyAttributes(const LAYOUT_ATTRIBUTE* list) {
  CWidget::ApplyAttributes(list);
  for (const LAYOUT_ATTRIBUTE* a = list; a != nullptr; a = a->next) {
    for (size_t slot : kButtonIconSlots) {
      const uint32_t offset = static_cast<uint32_t>(slot - 5);
      if (a->id != ATTR_STATE_ICON_DATA_FIRST + offset &&
          a->id != ATTR_STATE_ICON_ID_FIRST + offset)
        continue;
      if (imageSlots[slot].id != 0)
        ShowImage(*button_->GetElement(), imageSlots[slot].package, imageSlots[slot].id);
    }
  }
  if (const auto key = FontKeyGuid(FontKey())) {
    for (CLabel* label : {date_, time_, weekday_}) label->fontId = key;
  }
  const ClockLayout layout =
      LayOutClock(GetElement()->GetHeight(), HorizontalScale(), VerticalScale());
  Place(*date_, layout.date);
  Place(*time_, layout.time);
  Place(*weekday_, layout.weekday);
  Refresh();
}

void CClock::OnTimerTick() { Refresh(); }

void CClock::Refresh() {
  EFI_TIME now{};
  if (platform::RuntimeServices().GetTime(&now, nullptr) != EFI_SUCCESS) return;
  weekdayNumber_ = forms::GetDayOfWeek(now);
  ValueBuffer date = FormatValue(ValueBytes(now), VALUE_TYPE_DATE, 0);
  ValueBuffer time = FormatTimeValue(ValueBytes(now), VALUE_TYPE_TIME_HM);
  ValueBuffer weekday = OwnStringText(kWeekdayNames[weekdayNumber_ % 7]);
  // Each label lets go of its old text before that text is freed.
  const auto show = [](CLabel& label, ValueBuffer& next, ValueBuffer& held, int32_t size) {
    if (!next) return;
    label.SetText(next.TextPointer());
    held = std::move(next);
    FitText(label, size);
  };
  show(*date_, date, dateText_, kSmallTextSize);
  show(*time_, time, timeText_, kTimeTextSize);
  show(*weekday_, weekday, weekdayText_, kSmallTextSize);
}

void CClock::SetState(int32_t state) {
  CWidget::SetState(state);
  button_->SetState(state);
  if (state == WIDGET_STATE_HIDDEN) GetElement()->SetVisible(false);
}

void CClock::UpdateVisualState() {
  uint32_t colour = textColors[VISUAL_NORMAL];
  if (hovered != 0) {
    colour = textColors[VISUAL_HOVERED];
  } else if (focused != 0) {
    colour = textColors[VISUAL_FOCUSED];
  }
  if (colour != 0) {
    for (CLabel* label : {date_, time_, weekday_}) {
      label->GetElement()->SetForegroundColor(colour);
      label->GetElement()->MarkDirty();
    }
  }
  GetElement()->MarkDirty();
}

}  // namespace gui::widgets
