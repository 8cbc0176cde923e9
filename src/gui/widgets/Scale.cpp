#include "gui/widgets/Scale.h"

#include <array>

#include "gui/canvas/Canvas.h"
#include "gui/canvas/Font.h"
#include "gui/elements/CacheSurface.h"
#include "gui/elements/Element.h"
#include "gui/elements/FontTable.h"
#include "gui/elements/Label.h"
#include "gui/widgets/LabelStyle.h"
#include "gui/widgets/ValueText.h"
#include "gui/widgets/WidgetImage.h"

namespace gui::widgets {
namespace {

constexpr int32_t kNeedlePivot = 100;
constexpr float kValueTextPlace = 0.57f;
constexpr int32_t kValueTextSize = 18;
constexpr uint32_t kValueTextColour = 0xFF404040;
constexpr float kNumberDrop = 20.0f;  // below the end of a major tick

}  // namespace

CScale::CScale(CElement* parent) : CWidget(parent) {
  needle1_ = new CElement(Client());
  needle2_ = new CElement(Client());
  valueText_ = new CLabel(Client());
  valueText_->Release();  // its element keeps it
  valueText_->fontSize = kValueTextSize;
  CElement* label = valueText_->GetElement();
  label->SetAutoSize(true);
  label->SetForegroundColor(kValueTextColour);
  label->SetHorizontalAlignment(ELEMENT_ALIGN_CENTRE);
  shown_ = ValueBuffer::FromText(u"0");
  valueText_->SetText(shown_.TextPointer());
  OnWidthChanged();
  OnHeightChanged();
}

void CScale::ApplyAttributes(const LAYOUT_ATTRIBUTE* list) {
  CWidget::ApplyAttributes(list);
  for (const LAYOUT_ATTRIBUTE* a = list; a != nullptr; a = a->next) {
    switch (a->id) {
      case ATTR_DIAL_FACE_IMAGE:
        faceKey_ = a->Guid();
        if (faceKey_) ShowImage(*GetElement(), *faceKey_, 0);
        break;
      case ATTR_DIAL_NEEDLE_IMAGE:
        needleKey_ = a->Guid();
        if (needleKey_) ShowImage(*needle1_, *needleKey_, 0);
        break;
      case ATTR_DIAL_NEEDLE2_IMAGE:
        needle2Key_ = a->Guid();
        if (needle2Key_) ShowImage(*needle2_, *needle2Key_, 0);
        break;
      case ATTR_DIAL_START_ANGLE:
        if (auto v = a->Colour()) startAngle = static_cast<float>(*v);
        break;
      case ATTR_DIAL_END_ANGLE:
        if (auto v = a->Colour()) endAngle = static_cast<float>(*v);
        break;
      default:
        break;
    }
  }
}

// The value is read as its own type, so a narrow value is not read past its end; the needles
// are not held to the arc.
void CScale::SetText(ValueBuffer text) {
  CWidget::SetText(std::move(text));
  const std::span<const uint8_t> value(Text().data(), Text().size());
  const auto number = ReadTypedInteger(value, ValueType());
  double v = 0;
  if (number) {
    v = IsSignedType(ValueType()) ? static_cast<double>(static_cast<int64_t>(*number))
                                  : static_cast<double>(*number);
  }
  const auto angle =
      static_cast<int32_t>(startAngle + 90 + (endAngle - startAngle) * v / kFullScale);
  needle1_->SetRotation(angle);
  needle2_->SetRotation(angle);
  uint64_t zero = 0;
  ValueBuffer formatted = number ? FormatValue(value, ValueType(), displayFormat)
                                 : FormatValue(ValueBytes(zero), VALUE_TYPE_UINT64, displayFormat);
  if (!formatted) return;  // the old text stays
  valueText_->SetText(formatted.TextPointer());
  shown_ = std::move(formatted);
}

void CScale::BindData(BOUND_DATA* record) {
  CWidget::BindData(record);
  WIDE_RANGE range;
  if (IsSignedType(ValueType()) && ReadWideRange(Bound(), &range))
    displayFormat = range.displayFormat;
}

void CScale::OnWidthChanged() {
  CElement* element = GetElement();
  if (element == nullptr || needle1_ == nullptr) return;
  const int32_t width = element->GetWidth() - 2 * frame.paddingX;
  Client()->SetWidth(width);
  for (CElement* needle : {needle1_, needle2_}) {
    needle->SetWidth(width);
    needle->SetRotationPivotX(kNeedlePivot);
  }
  valueText_->GetElement()->SetX(static_cast<int32_t>(static_cast<float>(width) * kValueTextPlace));
}

void CScale::OnHeightChanged() {
  CElement* element = GetElement();
  if (element == nullptr || needle1_ == nullptr) return;
  const int32_t height = element->GetHeight() - 2 * frame.paddingY;
  Client()->SetHeight(height);
  for (CElement* needle : {needle1_, needle2_}) {
    needle->SetHeight(height);
    needle->SetRotationPivotY(kNeedlePivot);
  }
  valueText_->GetElement()->SetY(
      static_cast<int32_t>(static_cast<float>(height) * kValueTextPlace));
}

// A major tick every major step from the start; each but the first carries the next hundred
// of the scale, except the last of a full circle, which falls on the first.
std::vector<DIAL_TICK> CScale::Ticks() const {
  std::vector<DIAL_TICK> ticks;
  if (minorStep <= 0 || majorStep <= 0) return ticks;
  const float span = endAngle - startAngle;
  const float numberStep = span != 0 ? kFullScale * majorStep / span : 0;
  float number = 0;
  for (float a = startAngle; a <= endAngle; a += minorStep) {
    const float along = a - startAngle;
    const bool major =
        static_cast<float>(static_cast<int32_t>(along / majorStep)) * majorStep == along;
    DIAL_TICK tick{a, major, 0};
    if (major && !(a == endAngle && span == 360)) {
      tick.number = static_cast<uint32_t>(number);
      number += numberStep;
    }
    ticks.push_back(tick);
  }
  return ticks;
}

void CScale::Paint(CCacheSurface& surface) {
  CWidget::Paint(surface);
  const CElement* element = GetElement();
  if (element == nullptr) return;
  const int32_t w = element->GetWidth();
  const int32_t h = element->GetHeight();
  const int32_t halfW = w / 2;  // the centre in whole pixels
  const int32_t halfH = h / 2;
  const auto cx = static_cast<float>(halfW);
  const auto cy = static_cast<float>(halfH);
  const float top = static_cast<float>(h) * (1 - faceRadius) * 0.5f;
  canvas::Canvas& canvas = surface.Canvas();
  canvas::Paint paint;
  paint.antiAlias = true;
  paint.style = canvas::Paint::Style::kStroke;
  const std::optional<EFI_GUID> fontKey = FontKeyGuid(FontKey());
  const canvas::Font font(SelectTypeface(fontKey ? &*fontKey : nullptr),
                          static_cast<float>(numberSize));
  const int saved = canvas.Save();
  canvas.Rotate(90, cx, cy);
  canvas.Rotate(startAngle, cx, cy);
  for (const DIAL_TICK& tick : Ticks()) {
    const int32_t length = tick.major ? majorTickLength : minorTickLength;
    paint.color = canvas::Color(tick.major ? majorTickColor : minorTickColor);
    paint.strokeWidth = static_cast<float>(tick.major ? majorTickWidth : minorTickWidth);
    paint.style = canvas::Paint::Style::kStroke;
    canvas.DrawLine({cx, top}, {cx, top + static_cast<float>(length)}, paint);
    if (tick.number != 0) {
      std::array<char16_t, DECIMAL_TEXT_CHARS> digits{};
      const size_t count = IntToDecimalText(tick.number, digits);
      canvas::Paint text;
      text.antiAlias = true;
      text.color = canvas::Color(numberColor);
      const float x =
          (static_cast<float>(w) - static_cast<float>(numberSize) * static_cast<float>(count) / 2) /
          2;
      canvas.DrawText(font, {digits.data(), count}, x,
                      top + static_cast<float>(majorTickLength) + kNumberDrop, text);
    }
    canvas.Rotate(minorStep, cx, cy);
  }
  canvas.RestoreToCount(saved);
}

}  // namespace gui::widgets
