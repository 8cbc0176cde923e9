// Owns a firmware event: closed when the owner goes.
#pragma once

#include <utility>

#include "platform/Firmware.h"

namespace platform {

class Event {
 public:
  Event() = default;
  explicit Event(EFI_EVENT event) : event_(event) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  Event(Event&& other) noexcept : event_(std::exchange(other.event_, nullptr)) {}
  Event& operator=(Event&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.event_, nullptr));
    return *this;
  }
  ~Event() { Reset(); }

  static Event Create(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void* context,
                      EFI_STATUS* status = nullptr);

  EFI_EVENT get() const { return event_; }
  explicit operator bool() const { return event_ != nullptr; }
  EFI_EVENT Release() { return std::exchange(event_, nullptr); }
  void Reset(EFI_EVENT event = nullptr);

 private:
  EFI_EVENT event_ = nullptr;
};

}  // namespace platform
