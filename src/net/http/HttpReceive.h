// Reading one response on the client's connection: segment by segment into a growing body,
// until its Content-Length is reached. The connection going quiet for 30 seconds ends it.
#pragma once

#include <cstdint>

#include "net/http/HttpBody.h"
#include "net/transport/Tcp4Pack.h"

namespace net {

// 30 seconds in the timer's 100 ns units, restarted by every segment.
inline constexpr uint64_t kHttpSilenceTimeout = 300'000'000;

// The download's progress, read by the progress window's timer: the body length announced
// (0 before the first segment, kUnknownContentLength without a header) and the bytes so far.
// Both return to 0 when a receive ends.
extern volatile uint64_t HttpExpectedLength;
extern volatile uint64_t HttpReceivedLength;

// Called from the receive loop between polls and after each segment while set (the download's
// progress window paints from here, outside any timer notification).
extern void (*HttpReceiveIdle)();

// Receives the response to the request just sent into `body` (empty on entry). Success only for
// a 200 response whose whole body arrived. EFI_NOT_FOUND for another status, EFI_PROTOCOL_ERROR
// for a head that cannot be read, EFI_TIMEOUT after the silence, EFI_OUT_OF_RESOURCES when the
// body does not fit, EFI_CONNECTION_FIN when the server closed before the body was complete,
// or the connection's own failure. EFI_INVALID_PARAMETER when `body` already holds bytes.
// `anything` (when given) tells whether any byte of the response arrived.
EFI_STATUS HTTP_RecieveFile(TCP4_PACK& pack, HttpBody& body, bool* anything = nullptr);

}  // namespace net
