#include "gui/widgets/LabelStyle.h"

#include <cstring>

namespace gui::widgets {
namespace {

float gHorizontalScale = 1.0f;
float gVerticalScale = 1.0f;

}  // namespace

void SetDesignScale(float horizontal, float vertical) {
  gHorizontalScale = horizontal;
  gVerticalScale = vertical;
}

float HorizontalScale() { return gHorizontalScale; }
float VerticalScale() { return gVerticalScale; }

std::optional<EFI_GUID> FontKeyGuid(const ValueBuffer& key) {
  if (!key || key.size() < sizeof(EFI_GUID)) return std::nullopt;
  EFI_GUID guid;
  std::memcpy(&guid, key.data(), sizeof(guid));
  return guid;
}

}  // namespace gui::widgets
