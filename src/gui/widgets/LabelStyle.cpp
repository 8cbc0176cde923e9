#include "gui/widgets/LabelStyle.h"

#include <cstring>

namespace gui::widgets {
std::optional<EFI_GUID> FontKeyGuid(const ValueBuffer& key) {
  if (!key || key.size() < sizeof(EFI_GUID)) return std::nullopt;
  EFI_GUID guid;
  std::memcpy(&guid, key.data(), sizeof(guid));
  return guid;
}

}  // namespace gui::widgets
