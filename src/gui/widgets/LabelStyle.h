// How widgets set up their text objects: font sizes of the 1024 × 768 design scaled to the
// screen, and the widget's font key as the text object's font id.
#pragma once

#include <cstdint>
#include <optional>

#include "gui/widgets/ValueBuffer.h"
#include "platform/uefi/Base.h"

namespace gui::widgets {

// Screen width / 1024 and screen height / 768 (gui/widgets/DesignScale.h).
float HorizontalScale();
float VerticalScale();

// A design size at the screen's scale, truncated.
inline int32_t ScaledX(int32_t design) {
  return static_cast<int32_t>(static_cast<float>(design) * HorizontalScale());
}
inline int32_t ScaledY(int32_t design) {
  return static_cast<int32_t>(static_cast<float>(design) * VerticalScale());
}

// The font key a widget keeps (the 16 bytes of a font file GUID), or none.
std::optional<EFI_GUID> FontKeyGuid(const ValueBuffer& key);

}  // namespace gui::widgets
