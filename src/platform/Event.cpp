#include "platform/Event.h"

namespace platform {

Event Event::Create(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void* context,
                    EFI_STATUS* status) {
  EFI_EVENT event = nullptr;
  EFI_STATUS result = BootServices().CreateEvent(type, tpl, notify, context, &event);
  if (status != nullptr) *status = result;
  return Event(EFI_ERROR(result) ? nullptr : event);
}

void Event::Reset(EFI_EVENT event) {
  if (event_ != nullptr && Firmware().boot != nullptr) BootServices().CloseEvent(event_);
  event_ = event;
}

}  // namespace platform
