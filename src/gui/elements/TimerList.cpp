#include "gui/elements/TimerList.h"

#include "gui/elements/Element.h"
#include "gui/runtime/Application.h"
#include "gui/runtime/TimeBase.h"

namespace gui {

CTimerList& CTimerList::Instance() {
  static CTimerList list;
  return list;
}

void CTimerList::Reset() {
  elementTimers = {};
  callbackTimers = {};
  tickerIndex = -1;
  auto& tickers = CApplication::Instance().tickers;
  for (size_t i = 0; i < tickers.size(); ++i) {
    if (tickers[i].ticker == this) tickers[i] = {};
  }
  for (size_t i = 0; i < tickers.size(); ++i) {
    if (tickers[i].ticker != nullptr) continue;
    tickers[i] = {this, TIMER_TICK_MS, static_cast<int64_t>(NowMilliseconds())};
    tickerIndex = static_cast<int32_t>(i);
    return;
  }
}

uint32_t CTimerList::AddCallbackTimer(ITimerCallback* object, int32_t period) {
  for (size_t i = 0; i < callbackTimers.size(); ++i) {
    if (callbackTimers[i].used != 0) continue;
    callbackTimers[i] = {1, object, period, period};
    return TIMER_ID_FLAG + static_cast<uint32_t>(i);
  }
  return TIMER_ID_NONE;
}

void CTimerList::RemoveCallbackTimer(uint32_t id, const ITimerCallback* object) {
  if (id == TIMER_ID_NONE || (id & TIMER_ID_FLAG) == 0) return;
  const uint32_t row = id & ~TIMER_ID_FLAG;
  if (row >= callbackTimers.size() || callbackTimers[row].object != object) return;
  callbackTimers[row].used = 0;
}

namespace {

// Counts one tick down; true when the timer fires now.
bool CountDown(int32_t& countdown, int32_t period) {
  if (period <= 0) return false;
  if (--countdown + 1 != 1) return false;
  countdown = period;
  return true;
}

}  // namespace

// Callbacks may add or clear rows: each row is read again when it is reached.
void CTimerList::Tick() {
  for (ElementTimer& row : elementTimers) {
    if (row.used == 0 || !CountDown(row.countdown, row.period)) continue;
    if (row.element != nullptr) row.element->OnTimer(row.argument);
  }
  for (CallbackTimer& row : callbackTimers) {
    if (row.used == 0 || !CountDown(row.countdown, row.period)) continue;
    if (row.object != nullptr) row.object->OnTimerTick();
  }
}

void CTimerList::Forget(const CElement* element) {
  for (ElementTimer& row : elementTimers) {
    if (row.element == element) row.element = nullptr;
  }
}

}  // namespace gui
