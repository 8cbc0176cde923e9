// The bounded wait of a UDP transmission or reception: the instance is polled until the token
// is done or ten seconds pass.
#pragma once

#include "platform/uefi/SystemTable.h"

namespace net {

// Set by the wait's timer; tested and cleared by the waiting loop.
extern volatile uint8_t NetTimeoutFlag;

void EFIAPI NET_TimeoutNotify(EFI_EVENT event, void* context);

// 10 seconds in the timer's 100 ns units.
inline constexpr uint64_t kNetWaitTimeout = 100'000'000;

// Polls while `pending()` holds; `poll()` drives the instance and may trace. Returns success
// when the token finished, EFI_TIMEOUT when the time ran out, or the timer's creation failure.
template <typename Pending, typename Poll>
EFI_STATUS WaitWhilePending(Pending pending, Poll poll);

EFI_STATUS StartWaitTimer(EFI_EVENT* timer);
void StopWaitTimer(EFI_EVENT timer);

template <typename Pending, typename Poll>
EFI_STATUS WaitWhilePending(Pending pending, Poll poll) {
  EFI_EVENT timer = nullptr;
  EFI_STATUS status = StartWaitTimer(&timer);
  if (EFI_ERROR(status)) return status;
  status = EFI_SUCCESS;
  while (pending()) {
    if (NetTimeoutFlag != 0) {
      NetTimeoutFlag = 0;
      status = EFI_TIMEOUT;
      break;
    }
    poll();
  }
  StopWaitTimer(timer);
  return status;
}

}  // namespace net
