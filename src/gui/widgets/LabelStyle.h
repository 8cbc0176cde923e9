// How widgets set up their text objects: the program's own strings, and the widget's font key
// as the text object's font id.
#pragma once

#include <cstdint>
#include <optional>

#include "gui/widgets/ValueBuffer.h"
#include "platform/uefi/Base.h"

namespace gui::widgets {

// A copy of one of the program's own strings in the current language; empty when the string
// is missing.
ValueBuffer OwnStringText(uint16_t id);

// The font key a widget keeps (the 16 bytes of a font file GUID), or none.
std::optional<EFI_GUID> FontKeyGuid(const ValueBuffer& key);

}  // namespace gui::widgets
