#include "net/http/HttpReceive.h"

#include <span>

#include "net/http/HttpResponse.h"
#include "net/trace/NetDebugPrint.h"
#include "platform/Firmware.h"

namespace net {

volatile uint64_t HttpExpectedLength = 0;
volatile uint64_t HttpReceivedLength = 0;
void (*HttpReceiveIdle)() = nullptr;

namespace {

void EFIAPI SilenceNotify(EFI_EVENT /*event*/, void* context) {
  *static_cast<volatile uint8_t*>(context) = 1;
}

// The timer that ends a wait in which the server sends nothing.
class SilenceTimer {
 public:
  SilenceTimer() {
    status_ = platform::BootServices().CreateEvent(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK,
                                                   SilenceNotify, const_cast<uint8_t*>(&expired_),
                                                   &event_);
  }
  ~SilenceTimer() {
    if (event_ == nullptr) return;
    platform::BootServices().SetTimer(event_, TimerCancel, 0);
    platform::BootServices().CloseEvent(event_);
  }
  SilenceTimer(const SilenceTimer&) = delete;
  SilenceTimer& operator=(const SilenceTimer&) = delete;

  EFI_STATUS Restart() {
    if (EFI_ERROR(status_)) return status_;
    expired_ = 0;
    return platform::BootServices().SetTimer(event_, TimerRelative, kHttpSilenceTimeout);
  }
  bool Expired() const { return expired_ != 0; }

 private:
  EFI_EVENT event_ = nullptr;
  EFI_STATUS status_ = EFI_SUCCESS;
  volatile uint8_t expired_ = 0;
};

EFI_STATUS StartReceive(TCP4_PACK& pack) {
  pack.RxData.DataLength = kTcpReceiveBufferSize;
  pack.RxData.FragmentCount = 1;
  pack.RxData.FragmentTable[0] = {kTcpReceiveBufferSize, pack.RxBuffer};
  pack.ReceiveToken.Packet.RxData = &pack.RxData;
  pack.ReceiveToken.CompletionToken.Status = EFI_NOT_READY;
  pack.RxFlag = 0;
  return pack.Tcp4->Receive(pack.Tcp4, &pack.ReceiveToken);
}

// Waits for the receive token; a silent server cancels it, so no late segment lands in the
// buffer of the next receive.
EFI_STATUS WaitForSegment(TCP4_PACK& pack, SilenceTimer& timer) {
  EFI_STATUS status = timer.Restart();
  if (EFI_ERROR(status)) return status;
  while (pack.RxFlag == 0) {
    if (timer.Expired()) {
      NET_DebugPrint(kNetTraceAll, "HTTP receive: no data for 30 seconds\n");
      pack.Tcp4->Cancel(pack.Tcp4, &pack.ReceiveToken.CompletionToken);
      pack.RxFlag = 0;
      return EFI_TIMEOUT;
    }
    pack.Tcp4->Poll(pack.Tcp4);
    if (HttpReceiveIdle != nullptr) HttpReceiveIdle();
  }
  pack.RxFlag = 0;
  return pack.ReceiveToken.CompletionToken.Status;
}

// The body bytes of the first segment, after its head. Sets the expected length.
EFI_STATUS TakeHead(std::span<const uint8_t> segment, uint64_t& expected,
                    std::span<const uint8_t>& body) {
  auto head = ParseResponseHead(segment);
  if (!head) {
    NET_DebugPrint(kNetTraceAll, "HTTP response head not readable\n");
    return EFI_PROTOCOL_ERROR;
  }
  NET_DebugPrint(kNetTraceAll, "HTTP ResponseCode = %d\n", head->status);
  if (head->status != 200) return EFI_NOT_FOUND;
  expected = head->contentLength;
  body = segment.subspan(head->bodyOffset);
  return EFI_SUCCESS;
}

EFI_STATUS ReceiveSegments(TCP4_PACK& pack, HttpBody& body, bool& anything) {
  SilenceTimer timer;
  bool first = true;
  uint64_t expected = kUnknownContentLength;
  for (;;) {
    EFI_STATUS status = StartReceive(pack);
    if (!EFI_ERROR(status)) status = WaitForSegment(pack, timer);
    if (EFI_ERROR(status)) return status;
    anything = true;
    std::span<const uint8_t> segment(pack.RxBuffer, pack.RxData.DataLength);
    if (first) {
      status = TakeHead(segment, expected, segment);
      if (EFI_ERROR(status)) return status;
      if (expected != kUnknownContentLength && !body.Reserve(expected)) return EFI_OUT_OF_RESOURCES;
      first = false;
    }
    // Bytes past the announced length belong to no response we asked for.
    if (segment.size() > expected - body.size()) segment = segment.first(expected - body.size());
    if (!body.Append(segment)) return EFI_OUT_OF_RESOURCES;
    HttpExpectedLength = expected;
    HttpReceivedLength = body.size();
    if (HttpReceiveIdle != nullptr) HttpReceiveIdle();
    if (body.size() == expected) return EFI_SUCCESS;
  }
}

}  // namespace

EFI_STATUS HTTP_RecieveFile(TCP4_PACK& pack, HttpBody& body, bool* anything) {
  bool received = false;
  if (anything != nullptr) *anything = false;
  if (body.size() != 0) return EFI_INVALID_PARAMETER;
  EFI_STATUS status = ReceiveSegments(pack, body, received);
  if (anything != nullptr) *anything = received;
  HttpExpectedLength = 0;
  HttpReceivedLength = 0;
  if (EFI_ERROR(status)) NET_DebugPrint(kNetTraceAll, "HTTP_RecieveFile = %r\n", status);
  return status;
}

}  // namespace net
