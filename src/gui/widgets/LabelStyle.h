// How widgets set up and measure their text objects: the program's own strings, the widget's
// font key as the text object's font id, and the text object's paint and lines.
#pragma once

#include <cstdint>

#include "gui/elements/Label.h"
#include "gui/runtime/TextPaint.h"
#include "gui/widgets/ValueBuffer.h"
#include "platform/uefi/Base.h"

namespace gui::widgets {

// A copy of one of the program's own strings in the current language; empty when the string
// is missing.
ValueBuffer OwnStringText(uint16_t id);

// The font key a widget keeps (the 16 bytes of a font file GUID) as a text object's font id,
// or none. It points into the key, which the widget keeps until its next attributes.
const EFI_GUID* FontKeyGuid(const ValueBuffer& key);

// What the text widgets measure with: the text object's paint, the width of its whole text,
// and the lines its text takes at its element's width.
TextPaint LabelPaint(const CLabel& label);
int32_t LabelTextWidth(const CLabel& label);
uint32_t LabelLineCount(const CLabel& label);

}  // namespace gui::widgets
