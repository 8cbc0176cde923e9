#include "gui/elements/Label.h"

#include "gui/elements/CacheSurface.h"
#include "gui/elements/Element.h"
#include "gui/elements/FontTable.h"
#include "gui/runtime/TextMeasure.h"

namespace gui {

namespace {

// The size of a paint whose label asks for none.
constexpr float kDefaultTextSize = 12.0f;
// Room below the last line that the sized element keeps for descenders.
constexpr float kSizingSlack = 4.0f;
// The caret of an empty label is this tall.
constexpr float kEmptyCaretHeight = 16.0f;

size_t LengthOf(const char16_t* text) {
  size_t n = 0;
  if (text != nullptr)
    while (text[n] != 0) ++n;
  return n;
}

}  // namespace

CLabel::CLabel(CElement* parent) {
  layout_.mode = TextLayoutMode::kLinesWords;
  layout_.lineFactor = 1.0f;
  paint_ = MakePaint();
  auto* element = new CElement(parent);
  element->SetController(this);
  element->SetNeedsSurface(true);  // the text is drawn into the element's own picture
  if (parent != nullptr) parent->AddToLayout(element);
}

TextLayoutMode CLabel::Mode() const {
  if (multiLine) return wordWrap ? TextLayoutMode::kLinesWords : TextLayoutMode::kLinesFit;
  return wordWrap ? TextLayoutMode::kOneLineWords : TextLayoutMode::kOneLineFit;
}

TextPaint CLabel::MakePaint() const {
  TextPaint paint;
  paint.paint.antiAlias = true;
  paint.font = canvas::Font(SelectTypeface(fontId ? &*fontId : nullptr),
                            fontSize > 0 ? static_cast<float>(fontSize) : kDefaultTextSize);
  return paint;
}

void CLabel::SetText(const char16_t* text) {
  SetText(std::u16string_view(text != nullptr ? text : u"", LengthOf(text)));
}

void CLabel::SetText(std::u16string_view text) {
  const bool bothEmpty = text.empty() && text_.empty();
  text_ = text;
  if (bothEmpty) return;
  SizeElement();
  if (CElement* element = GetElement()) element->MarkDirty();
}

// Sizes the element to the text by the first sizing property it has. The paints are
// temporaries: the layout forgets them before this returns.
void CLabel::SizeElement() {
  CElement* element = GetElement();
  if (element == nullptr) return;
  const bool glow = element->GetDrawGlow();
  const int32_t glowGrowth = glow ? 2 * glowMargin : 0;
  const CElement* parent = element->GetParent();
  const int32_t parentWidth = parent != nullptr ? parent->GetWidth() : 0;
  const int32_t parentHeight = parent != nullptr ? parent->GetHeight() : 0;
  const TextPaint paint = MakePaint();
  auto textWidth = [&](const CTextLayout& layout) {
    return 2 * insetX + MeasureTextWidth(layout.Text(), paint) - rightInset + glowGrowth;
  };
  auto textHeight = [&](const CTextLayout& layout) {
    return static_cast<int32_t>(layout.GetTextHeight() + static_cast<float>(2 * insetY) +
                                kSizingSlack) +
           glowGrowth;
  };
  layout_.lineFactor = lineFactor;
  layout_.lineExtra = lineExtra;
  const float left = static_cast<float>(xOffset + insetX);
  const float top = static_cast<float>(insetY);
  const float bottom = top + static_cast<float>(parentHeight - 2 * insetY);
  if (element->GetAutoSize()) {
    layout_.verticalAlign = VerticalAlign::kBottom;
    layout_.SetText(text_, &paint);
    layout_.box = {left, top, left + static_cast<float>(parentWidth - 2 * insetX - rightInset),
                   bottom};
    const int32_t height = textHeight(layout_);
    const int32_t width = textWidth(layout_);
    layout_.SetText(text_, nullptr);
    element->SetHeight(height);
    element->SetWidth(width);
  } else if (element->GetAutoHeight()) {
    layout_.mode = Mode();
    LayOutText(paint, static_cast<float>(element->GetWidth() - rightInset));
    layout_.box = {left, top, left + static_cast<float>(element->GetWidth() - rightInset), bottom};
    const int32_t height = textHeight(layout_);
    layout_.SetText(text_, nullptr);
    element->SetHeight(height);
  } else if (element->GetAutoWidth()) {
    CTextLayout measure;
    measure.mode = TextLayoutMode::kLinesWords;
    measure.SetText(text_, &paint);
    element->SetWidth(textWidth(measure));
  }
}

void CLabel::LayOutText(const TextPaint& paint, float width) {
  layout_.SetText(text_, &paint);
  if (!ellipsis || multiLine) return;
  elided_ = ElideToWidth(layout_.Text(), paint, width);
  if (elided_ != layout_.Text()) layout_.SetText(elided_, &paint);
}

int32_t CLabel::TextWidth() {
  layout_.SetText(text_, nullptr);
  return MeasureTextWidth(layout_.Text(), MakePaint());
}

canvas::Rect CLabel::PaintBox() const {
  const CElement* element = GetElement();
  const float left = static_cast<float>(insetX + xOffset);
  return {left, static_cast<float>(insetY),
          left + static_cast<float>(element->GetWidth() - 2 * insetX - rightInset),
          static_cast<float>(element->GetHeight() - insetY)};
}

uint32_t CLabel::CountLines() {
  if (GetElement() == nullptr || text_.empty()) return 0;
  paint_ = MakePaint();
  layout_.lineFactor = lineFactor;
  layout_.lineExtra = lineExtra;
  layout_.mode = Mode();
  layout_.SetText(text_, &paint_);
  layout_.box = PaintBox();
  return layout_.CountLines();
}

void CLabel::PaintGlow(canvas::Canvas& canvas, const canvas::Rect& box, float textHeight) {
  const float shift = static_cast<float>(glowMargin - 2);
  TextPaint glow = MakePaint();
  glow.paint.color = glowColor;
  glow.paint.blur =
      canvas::BlurMaskFilter{canvas::BlurStyle::kNormal, canvas::BlurRadiusToSigma(shift)};
  CTextLayout layout;
  layout.mode = multiLine ? TextLayoutMode::kLinesWords : TextLayoutMode::kOneLineWords;
  layout.lineFactor = lineFactor;
  layout.lineExtra = lineExtra;
  layout.SetText(text_, &glow);
  layout.box = box.Offset(shift, shift);
  if (verticalAlignment == LABEL_ALIGN_MIDDLE) {
    layout.box.top += (layout.box.bottom - layout.box.top - textHeight) * 0.5f;
  } else if (verticalAlignment == LABEL_ALIGN_BOTTOM) {
    layout.box.top = layout.box.bottom - textHeight;
  }
  layout.caretVisible = caretVisible;
  layout.caretIndex = caretIndex;
  layout.Draw(canvas, layout.Text(), glow);
}

void CLabel::Paint(CCacheSurface& surface) {
  CElement* element = GetElement();
  if (element == nullptr) return;
  canvas::Canvas& canvas = surface.Canvas();
  paint_ = MakePaint();
  paint_.paint.color = element->GetForegroundColor();
  if (textBlur) {
    paint_.paint.blur =
        canvas::BlurMaskFilter{static_cast<canvas::BlurStyle>(element->GetShadowBlurStyle() & 3),
                               canvas::BlurRadiusToSigma(static_cast<float>(blurRadius))};
  }
  const float left = static_cast<float>(insetX + xOffset);
  if (text_.empty()) {
    if (!caretVisible) return;
    const float ascent = paint_.font.Metrics().ascent;
    const float x = left;
    const float y = static_cast<float>(insetY) - ascent;
    canvas.DrawLine({x, y}, {x, y - kEmptyCaretHeight}, paint_.paint);
    return;
  }
  canvas::Rect box = PaintBox();
  layout_.lineFactor = lineFactor;
  layout_.lineExtra = lineExtra;
  layout_.mode = Mode();
  LayOutText(paint_, box.right - box.left);
  // The height counts the lines that the box's width gives.
  layout_.box = box;
  const float textHeight = layout_.GetTextHeight();
  if (element->GetDrawGlow()) PaintGlow(canvas, box, textHeight);
  // The middle alignment centres the text in the box: the box's top moves down by half the
  // room the text leaves, and the layout lays out from that top.
  if (verticalAlignment == LABEL_ALIGN_TOP || verticalAlignment == LABEL_ALIGN_MIDDLE)
    layout_.verticalAlign = VerticalAlign::kTop;
  if (verticalAlignment == LABEL_ALIGN_MIDDLE) {
    box.top += (box.bottom - box.top - textHeight) * 0.5f;
  } else if (verticalAlignment == LABEL_ALIGN_BOTTOM) {
    box.top = box.bottom - textHeight;
  }
  const float textWidth = static_cast<float>(MeasureTextWidth(layout_.Text(), paint_));
  if (horizontalAlignment == LABEL_ALIGN_CENTRE) {
    const int32_t middle = element->GetWidth() / 2;  // whole pixels, as the element lies
    box.left = static_cast<float>(middle) - textWidth * 0.5f;
  } else if (horizontalAlignment == LABEL_ALIGN_RIGHT) {
    box.left = static_cast<float>(element->GetWidth()) - textWidth;
  }
  textBox_ = box;
  layout_.caretVisible = caretVisible;
  layout_.caretIndex = caretIndex;
  layout_.box = box;
  layout_.Draw(canvas, layout_.Text(), paint_);
}

}  // namespace gui
