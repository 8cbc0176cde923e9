#include "gui/widgets/LabelStyle.h"

#include "engine/support/HiiString.h"
#include "gui/elements/Element.h"
#include "gui/elements/FontTable.h"
#include "gui/runtime/TextLayout.h"
#include "gui/runtime/TextMeasure.h"
#include "platform/Pool.h"

namespace gui::widgets {

ValueBuffer OwnStringText(uint16_t id) {
  const platform::PoolPtr<char16_t> text(HiiGetString(OwnHiiHandle(), id, nullptr));
  return text == nullptr ? ValueBuffer() : ValueBuffer::FromText(text.get());
}

const EFI_GUID* FontKeyGuid(const ValueBuffer& key) {
  if (!key || key.size() < sizeof(EFI_GUID)) return nullptr;
  return reinterpret_cast<const EFI_GUID*>(key.data());  // pool blocks are 16-byte aligned
}

TextPaint LabelPaint(const CLabel& label) {
  constexpr float kDefaultTextSize = 12.0f;
  TextPaint paint;
  paint.paint.antiAlias = true;
  paint.font =
      canvas::Font(SelectTypeface(label.fontId),
                   label.fontSize > 0 ? static_cast<float>(label.fontSize) : kDefaultTextSize);
  return paint;
}

int32_t LabelTextWidth(const CLabel& label) {
  return MeasureTextWidth(label.Text(), LabelPaint(label));
}

// Laid out as the text object paints it: its mode, its line spacing and its text box.
uint32_t LabelLineCount(const CLabel& label) {
  const CElement* element = label.GetElement();
  if (element == nullptr || label.Text().empty()) return 0;
  const TextPaint paint = LabelPaint(label);
  CTextLayout layout;
  if (label.multiLine) {
    layout.mode = label.wordWrap ? TextLayoutMode::kLinesWords : TextLayoutMode::kLinesFit;
  } else {
    layout.mode = label.wordWrap ? TextLayoutMode::kOneLineWords : TextLayoutMode::kOneLineFit;
  }
  layout.lineFactor = label.lineFactor;
  layout.lineExtra = label.lineExtra;
  layout.SetText(label.Text(), &paint);
  const auto left = static_cast<float>(label.insetX + label.xOffset);
  layout.box = {
      left, static_cast<float>(label.insetY),
      left + static_cast<float>(element->GetWidth() - 2 * label.insetX - label.rightInset),
      static_cast<float>(element->GetHeight() - label.insetY)};
  return layout.CountLines();
}

}  // namespace gui::widgets
