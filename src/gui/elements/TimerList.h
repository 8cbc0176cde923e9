// Periodic callbacks in steps of 100 ms: element timers that reach the element's controller,
// and callback timers on any object. One of the application's tickers.
#pragma once

#include <array>
#include <cstdint>

#include "gui/runtime/AppInterfaces.h"

namespace gui {

class CElement;

inline constexpr size_t MAX_ELEMENT_TIMERS = 64;
inline constexpr size_t MAX_CALLBACK_TIMERS = 64;
inline constexpr uint32_t TIMER_ID_FLAG = 0x80000000;
inline constexpr uint32_t TIMER_ID_NONE = 0xFFFFFFFF;
inline constexpr int32_t TIMER_TICK_MS = 100;

class ITimerCallback {
 public:
  virtual void OnTimerTick() = 0;

 protected:
  ~ITimerCallback() = default;
};

class CTimerList : public ITicker {
 public:
  struct ElementTimer {
    uint8_t used = 0;
    CElement* element = nullptr;
    int32_t period = 0;  // ticks
    int32_t countdown = 0;
    uint64_t argument = 0;
  };
  struct CallbackTimer {
    uint8_t used = 0;
    ITimerCallback* object = nullptr;
    int32_t period = 0;
    int32_t countdown = 0;
  };

  static CTimerList& Instance();

  // The row's id (TIMER_ID_FLAG + row), or TIMER_ID_NONE when every row is in use.
  uint32_t AddCallbackTimer(ITimerCallback* object, int32_t period);
  // Stops the object's callback timer of that id; ids that name no row of the object's
  // (TIMER_ID_NONE, an element timer's row, a row taken over since) change nothing.
  void RemoveCallbackTimer(uint32_t id, const ITimerCallback* object);
  void Tick() override;
  // Stops the timers of an element that is being destroyed.
  void Forget(const CElement* element);
  // Empty tables and a new row among the application's tickers (host tests).
  void Reset();

  // The screens write the page's timer row directly.
  std::array<ElementTimer, MAX_ELEMENT_TIMERS> elementTimers{};
  std::array<CallbackTimer, MAX_CALLBACK_TIMERS> callbackTimers{};
  int32_t tickerIndex = -1;

 private:
  CTimerList() { Reset(); }
  ~CTimerList() = default;
};

}  // namespace gui
