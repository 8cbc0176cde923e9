// The text object of the front end: a controller with an element of its own that draws a
// UTF-16 text with the label's text layout, sizes its element to the text when the element
// asks for it, and can draw a caret. Every widget that shows text owns one. The label keeps the
// caller's text without copying it: whoever changes or frees a text calls SetText again first.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "gui/canvas/Typeface.h"
#include "gui/elements/Controller.h"
#include "gui/runtime/TextLayout.h"
#include "platform/uefi/Base.h"

namespace gui {

// One row of the front end's font table: a typeface and the 16-byte key that names it.
struct LabelTypeface {
  EFI_GUID key{};
  const canvas::Typeface* typeface = nullptr;
};

// The font table the labels choose from (the front end's launch fills it; the rows stay the
// caller's). A key without a row selects the first row.
void SetLabelTypefaces(std::span<const LabelTypeface> rows);
const canvas::Typeface* FindLabelTypeface(const std::optional<EFI_GUID>& key);

enum LABEL_ALIGN : uint32_t {
  LABEL_ALIGN_START = 0,  // left or top
  LABEL_ALIGN_CENTRE = 1,
  LABEL_ALIGN_END = 2,  // right or bottom
};

class CLabel : public CController {
 public:
  explicit CLabel(CElement* parent);

  // Shows the text (none is empty) and sizes the element when it sizes itself.
  void SetText(const char16_t* text);
  std::u16string_view Text() const { return text_; }
  void Paint(CCacheSurface& surface) override;

  // The layout of the last paint or sizing; the text widgets read its line tables.
  CTextLayout& Layout() { return layout_; }
  const CTextLayout& Layout() const { return layout_; }
  // The paint the label measures and draws with.
  TextPaint MakePaint() const;
  // Width of the whole text at the label's font as of the last layout, in whole pixels.
  int32_t TextWidth() const;
  // Width of the whole text at the label's font as it is set now.
  int32_t MeasureWidth() const;
  // Lines the text takes at the element's width, laid out as a paint would.
  uint32_t CountLines();

  int32_t fontSize = 18;  // 0 or less: the canvas's own size
  int32_t insetX = 0;
  int32_t insetY = 0;
  uint32_t verticalAlignment = LABEL_ALIGN_CENTRE;
  uint32_t horizontalAlignment = LABEL_ALIGN_START;
  bool multiLine = true;
  bool wordWrap = true;
  float lineFactor = 1.0f;
  float lineExtra = 4.0f;
  int32_t glowMargin = 4;
  int32_t rightInset = 0;
  int32_t xOffset = 0;
  uint32_t glowColor = 0xFF000000;
  std::optional<EFI_GUID> fontId;
  bool caretVisible = false;
  uint16_t caretIndex = 0;

 protected:
  ~CLabel() override = default;

 private:
  TextLayoutMode Mode() const;
  // The box of the text inside the element, before the alignments move it.
  canvas::Rect TextBox() const;
  int32_t TextHeight(float top, float right, const TextPaint& paint);

  std::u16string_view text_;
  CTextLayout layout_;
  TextPaint paint_;
};

}  // namespace gui
