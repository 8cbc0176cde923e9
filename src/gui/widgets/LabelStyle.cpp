#include "gui/widgets/LabelStyle.h"

#include <cstring>

#include "engine/support/HiiString.h"
#include "platform/Pool.h"

namespace gui::widgets {

ValueBuffer OwnStringText(uint16_t id) {
  const platform::PoolPtr<char16_t> text(HiiGetString(OwnHiiHandle(), id, nullptr));
  return text == nullptr ? ValueBuffer() : ValueBuffer::FromText(text.get());
}

std::optional<EFI_GUID> FontKeyGuid(const ValueBuffer& key) {
  if (!key || key.size() < sizeof(EFI_GUID)) return std::nullopt;
  EFI_GUID guid;
  std::memcpy(&guid, key.data(), sizeof(guid));
  return guid;
}

}  // namespace gui::widgets
