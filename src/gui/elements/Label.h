// The text object of the front end: a controller with an element of its own that draws a
// UTF-16 text through a text layout, sizes its element to the text when the element asks for
// it (AutoSize, AutoHeight, AutoWidth), and can draw a glow behind the text, a blurred text
// and a caret. Every widget that shows text owns one.
//
// The text is not copied: it must stay valid while the label shows it, so a caller that frees
// or changes it calls SetText again first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gui/canvas/Geometry.h"
#include "gui/elements/Controller.h"
#include "gui/runtime/TextLayout.h"
#include "gui/runtime/TextPaint.h"
#include "platform/uefi/Base.h"

namespace gui {

enum LABEL_VERTICAL_ALIGNMENT : uint32_t {
  LABEL_ALIGN_TOP = 0,
  LABEL_ALIGN_MIDDLE = 1,
  LABEL_ALIGN_BOTTOM = 2,
};
enum LABEL_HORIZONTAL_ALIGNMENT : uint32_t {
  LABEL_ALIGN_LEFT = 0,
  LABEL_ALIGN_CENTRE = 1,
  LABEL_ALIGN_RIGHT = 2,
};

class CLabel : public CController {
 public:
  // Creates its element under the parent (none: a free element) and hands it to the parent's
  // layout.
  explicit CLabel(CElement* parent);

  void SetText(std::u16string_view text);
  // Up to the NUL; none is an empty text.
  void SetText(const char16_t* text);
  void Paint(CCacheSurface& surface) override;

  std::u16string_view Text() const { return text_; }
  // The layout of the last paint or sizing; the text widgets read its line tables.
  const CTextLayout& Layout() const { return layout_; }
  const canvas::Rect& TextBox() const { return textBox_; }
  // The paint of the text: anti-aliased, the label's typeface and size (the colour is the
  // element's, set when it paints).
  TextPaint MakePaint() const;
  // Width of the text as it is shown (without colour sequences) at the label's font as it is
  // set now, in whole pixels.
  int32_t TextWidth();
  // Lines the text takes at the element's width, laid out as a paint would.
  uint32_t CountLines();

  int32_t fontSize = 18;  // 0 or less: the default size
  int32_t insetX = 0;
  int32_t insetY = 0;
  bool textBlur = false;
  uint32_t blurRadius = 0;
  uint32_t verticalAlignment = LABEL_ALIGN_MIDDLE;
  uint32_t horizontalAlignment = LABEL_ALIGN_LEFT;
  bool multiLine = true;
  bool wordWrap = true;
  // A one-line text wider than the label ends in an ellipsis where it is cut.
  bool ellipsis = false;
  float lineFactor = 1.0f;
  float lineExtra = 4.0f;
  int32_t glowMargin = 4;  // with DrawGlow: the glow's blur and offset are this less 2
  int32_t rightInset = 0;
  int32_t xOffset = 0;
  uint32_t glowColor = 0xFF000000;
  const char* fontName = "Helvetica";
  std::optional<EFI_GUID> fontId;  // the font table row; none: the table's first
  bool caretVisible = false;
  uint16_t caretIndex = 0;

 protected:
  ~CLabel() override = default;

 private:
  TextLayoutMode Mode() const;
  // The box the text is laid out in, before the alignments move it.
  canvas::Rect PaintBox() const;
  void SizeElement();
  // Hands the text to the layout; a cut one-line text as the ellipsis shows it.
  void LayOutText(const TextPaint& paint, float width);
  void PaintGlow(canvas::Canvas& canvas, const canvas::Rect& box, float textHeight);

  std::u16string_view text_;
  TextPaint paint_;
  canvas::Rect textBox_;
  CTextLayout layout_;
  std::u16string elided_;  // what a cut text shows, while it is shown
};

}  // namespace gui
