#include "gui/elements/Label.h"

#include "gui/elements/CacheSurface.h"
#include "gui/elements/Element.h"
#include "gui/runtime/TextMeasure.h"

namespace gui {
namespace {

std::span<const LabelTypeface> gTypefaces;

// Sizes the auto-sizing rules add for the text's descenders.
constexpr float kSizingSlack = 4.0f;

}  // namespace

void SetLabelTypefaces(std::span<const LabelTypeface> rows) { gTypefaces = rows; }

const canvas::Typeface* FindLabelTypeface(const std::optional<EFI_GUID>& key) {
  if (gTypefaces.empty()) return nullptr;
  if (key) {
    for (const LabelTypeface& row : gTypefaces) {
      if (row.key == *key) return row.typeface;
    }
  }
  return gTypefaces.front().typeface;
}

CLabel::CLabel(CElement* parent) {
  auto* element = new CElement(parent);
  element->SetController(this);
  element->SetNeedsSurface(true);
  if (parent != nullptr) parent->AddToLayout(element);
  layout_.mode = TextLayoutMode::kLinesWords;
}

TextLayoutMode CLabel::Mode() const {
  if (multiLine) return wordWrap ? TextLayoutMode::kLinesWords : TextLayoutMode::kLinesFit;
  return wordWrap ? TextLayoutMode::kOneLineWords : TextLayoutMode::kOneLineFit;
}

TextPaint CLabel::MakePaint() const {
  TextPaint paint;
  paint.paint.antiAlias = true;
  paint.font =
      canvas::Font(FindLabelTypeface(fontId), fontSize > 0 ? static_cast<float>(fontSize) : 12.0f);
  if (const CElement* element = GetElement()) paint.paint.color = element->GetForegroundColor();
  return paint;
}

int32_t CLabel::TextWidth() const { return MeasureTextWidth(layout_.Text(), paint_); }

int32_t CLabel::MeasureWidth() const { return MeasureTextWidth(text_, MakePaint()); }

// Lays the text out in a box from (left, top) to the right edge and returns its height with
// the slack for descenders and, with a glow, its margin.
int32_t CLabel::TextHeight(float top, float right, const TextPaint& paint) {
  const CElement* parent = GetElement()->GetParent();
  const float parentHeight = parent != nullptr ? static_cast<float>(parent->GetHeight()) : 0;
  const float left = static_cast<float>(xOffset + insetX);
  layout_.lineFactor = lineFactor;
  layout_.lineExtra = lineExtra;
  layout_.SetText(text_, &paint);
  layout_.box = {left, top, right, top + parentHeight - 2.0f * static_cast<float>(insetY)};
  auto height = static_cast<int32_t>(layout_.GetTextHeight() + 2.0f * static_cast<float>(insetY) +
                                     kSizingSlack);
  if (GetElement()->GetDrawGlow()) height += 2 * glowMargin;
  return height;
}

void CLabel::SetText(const char16_t* text) {
  const std::u16string_view next = text == nullptr ? std::u16string_view{} : text;
  const bool wasEmpty = text_.empty();
  text_ = next;
  if (next.empty() && wasEmpty) return;
  CElement* element = GetElement();
  if (element == nullptr) return;
  paint_ = MakePaint();
  const int32_t glow = element->GetDrawGlow() ? 2 * glowMargin : 0;
  const auto measuredWidth = [&] {
    return 2 * insetX + MeasureTextWidth(layout_.Text(), paint_) - rightInset + glow;
  };
  const float left = static_cast<float>(xOffset + insetX);
  const float top = static_cast<float>(insetY);
  if (element->GetAutoSize()) {
    const CElement* parent = element->GetParent();
    const float parentWidth = parent != nullptr ? static_cast<float>(parent->GetWidth()) : 0;
    const int32_t height =
        TextHeight(top, left + parentWidth - static_cast<float>(2 * insetX + rightInset), paint_);
    element->SetHeight(height);
    element->SetWidth(measuredWidth());
  } else if (element->GetAutoHeight()) {
    layout_.mode = Mode();
    element->SetHeight(
        TextHeight(top, left + static_cast<float>(element->GetWidth() - rightInset), paint_));
  } else if (element->GetAutoWidth()) {
    layout_.SetText(text_, &paint_);
    element->SetWidth(measuredWidth());
  }
  element->MarkDirty();
}

canvas::Rect CLabel::TextBox() const {
  const CElement* element = GetElement();
  const auto width = static_cast<float>(element->GetWidth());
  const auto height = static_cast<float>(element->GetHeight());
  const auto left = static_cast<float>(insetX + xOffset);
  return {left, static_cast<float>(insetY),
          left + width - 2.0f * static_cast<float>(insetX) - static_cast<float>(rightInset),
          height - static_cast<float>(insetY)};
}

uint32_t CLabel::CountLines() {
  if (GetElement() == nullptr) return 0;
  paint_ = MakePaint();
  layout_.lineFactor = lineFactor;
  layout_.lineExtra = lineExtra;
  layout_.mode = Mode();
  layout_.SetText(text_, &paint_);
  layout_.box = TextBox();
  return text_.empty() ? 0 : layout_.CountLines();
}

void CLabel::Paint(CCacheSurface& surface) {
  CElement* element = GetElement();
  if (element == nullptr) return;
  canvas::Canvas& canvas = surface.Canvas();
  paint_ = MakePaint();
  const auto width = static_cast<float>(element->GetWidth());
  canvas::Rect box = TextBox();
  if (text_.empty()) {
    if (!caretVisible) return;
    const float ascent = paint_.font.Metrics().ascent;
    canvas.DrawLine({box.left, box.top - ascent}, {box.left, box.top - ascent - 16}, paint_.paint);
    return;
  }
  layout_.lineFactor = lineFactor;
  layout_.lineExtra = lineExtra;
  layout_.mode = Mode();
  layout_.SetText(text_, &paint_);
  layout_.box = box;  // the text's height depends on the width it is laid out in
  if (verticalAlignment == LABEL_ALIGN_START) {
    layout_.verticalAlign = VerticalAlign::kTop;
  } else if (verticalAlignment == LABEL_ALIGN_CENTRE) {
    layout_.verticalAlign = VerticalAlign::kBottom;
    box.top += (box.bottom - box.top - layout_.GetTextHeight()) * 0.5f;
  } else {
    box.top = box.bottom - layout_.GetTextHeight();
  }
  const auto textWidth = static_cast<float>(MeasureTextWidth(layout_.Text(), paint_));
  if (horizontalAlignment == LABEL_ALIGN_CENTRE) {
    const int32_t half = element->GetWidth() / 2;  // whole pixels, as the text box lies
    box.left = static_cast<float>(half) - textWidth * 0.5f;
  } else if (horizontalAlignment == LABEL_ALIGN_END) {
    box.left = width - textWidth;
  }
  layout_.caretVisible = caretVisible;
  layout_.caretIndex = caretIndex;
  layout_.box = box;
  layout_.Draw(canvas, layout_.Text(), paint_);
}

}  // namespace gui
