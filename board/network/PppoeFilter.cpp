// The board's PPPoE filter below the platform's IP stack. While the update utility's PPPoE
// session is published (its OrvePppoeData record is valid), IP rides inside the session:
//  - outgoing IPv4 frames go out as PPPoE session frames (protocol 0x0021) to the concentrator;
//  - incoming session frames carrying IPv4 come up as plain IPv4 frames, other PPP frames
//    unchanged;
//  - an ARP request for any other address is answered here, with the concentrator's address, so
//    that everything the stack sends is addressed to the session.
// Without a valid record the card's own functions run untouched. The filter sits in the card's
// Simple Network Protocol, whose Transmit, Receive and GetStatus it wraps.
#include <algorithm>
#include <array>
#include <cstring>

#include "board/network/Ip4ConfigService.h"
#include "net/pppoe/PppoeLink.h"
#include "platform/Firmware.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"
#include "platform/uefi/SimpleNetwork.h"

namespace {

constexpr size_t kEthernetHeader = 14;
constexpr size_t kPppoeHeader = 6;
constexpr size_t kSessionHeader = kEthernetHeader + kPppoeHeader + 2;  // with the PPP protocol
constexpr size_t kSessionMtu = 1492;  // the PPPoE payload: PPP protocol and IP packet
constexpr uint16_t kEtherTypeIp = 0x0800;
constexpr uint16_t kEtherTypeArp = 0x0806;
constexpr uint16_t kEtherTypeSession = 0x8864;
constexpr uint16_t kPppIp = 0x0021;
constexpr size_t kArpLength = 28;
// An Ethernet/IPv4 ARP packet: its operation, then the sender's and the target's hardware and
// protocol addresses.
constexpr size_t kArpOperation = 6;
constexpr size_t kArpSenderHardware = 8;
constexpr size_t kArpSenderAddress = 14;
constexpr size_t kArpTargetHardware = 18;
constexpr size_t kArpTargetAddress = 24;
constexpr uint16_t kArpRequest = 1;
constexpr uint16_t kArpReply = 2;
constexpr size_t kMacLength = 6;
constexpr size_t kIpv4Length = 4;
constexpr size_t kSlots = 32;  // frames handed to the card and not yet given back

uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
void PutBe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}

struct Filter {
  EFI_SIMPLE_NETWORK_PROTOCOL* snp = nullptr;
  decltype(EFI_SIMPLE_NETWORK_PROTOCOL::GetStatus) getStatus = nullptr;
  decltype(EFI_SIMPLE_NETWORK_PROTOCOL::Transmit) transmit = nullptr;
  decltype(EFI_SIMPLE_NETWORK_PROTOCOL::Receive) receive = nullptr;
  // A wrapped frame in `frames[i]` stands for the caller's buffer `callers[i]` until the card
  // gives it back; a frame answered here is given back at the next GetStatus.
  std::array<std::array<uint8_t, kSessionHeader + kSessionMtu>, kSlots> frames{};
  std::array<void*, kSlots> callers{};
  std::array<void*, kSlots> answered{};
  std::array<uint8_t, kEthernetHeader + kArpLength> arpReply{};
  bool arpPending = false;
};

std::array<Filter, 4> gFilters;
net::ORVE_PPPOE_DATA* gSession = nullptr;

Filter* Find(EFI_SIMPLE_NETWORK_PROTOCOL* snp) {
  for (Filter& f : gFilters)
    if (f.snp == snp) return &f;
  return nullptr;
}

// The record is published once by the PPPoE client and lives as long as the machine.
const net::ORVE_PPPOE_DATA* Session() {
  if (gSession == nullptr) {
    void* found = nullptr;
    if (EFI_ERROR(
            platform::BootServices().LocateProtocol(&net::ORVE_PPPOE_DATA_GUID, nullptr, &found)))
      return nullptr;
    gSession = static_cast<net::ORVE_PPPOE_DATA*>(found);
  }
  return gSession != nullptr && gSession->Valid == 1 ? gSession : nullptr;
}

bool Remember(std::array<void*, kSlots>& slots, void* buffer) {
  for (void*& slot : slots) {
    if (slot == nullptr) {
      slot = buffer;
      return true;
    }
  }
  return false;
}

// An ARP request of the stack for another address: the concentrator's address answers it.
EFI_STATUS AnswerArp(Filter& f, const net::ORVE_PPPOE_DATA& s, const uint8_t* arp, size_t length,
                     void* buffer) {
  if (length < kArpLength || Be16(arp + kArpOperation) != kArpRequest || f.arpPending)
    return EFI_NOT_READY;
  // A gratuitous request, for the asker's own address, is let go.
  if (std::memcmp(arp + kArpTargetAddress, arp + kArpSenderAddress, kIpv4Length) == 0)
    return EFI_NOT_READY;
  if (!Remember(f.answered, buffer)) return EFI_NOT_READY;
  uint8_t* out = f.arpReply.data();
  std::memcpy(out, s.ClientAddress, kMacLength);
  std::memcpy(out + kMacLength, s.ServerAddress, kMacLength);
  PutBe16(out + 2 * kMacLength, kEtherTypeArp);
  uint8_t* reply = out + kEthernetHeader;
  std::memcpy(reply, arp, kArpOperation);  // hardware and protocol types and sizes
  PutBe16(reply + kArpOperation, kArpReply);
  std::memcpy(reply + kArpSenderHardware, s.ServerAddress, kMacLength);
  std::memcpy(reply + kArpSenderAddress, arp + kArpTargetAddress, kIpv4Length);
  // The asker's hardware and protocol address become the target.
  std::memcpy(reply + kArpTargetHardware, arp + kArpSenderHardware, kMacLength + kIpv4Length);
  f.arpPending = true;
  return EFI_SUCCESS;
}

EFI_STATUS WrapIp(Filter& f, const net::ORVE_PPPOE_DATA& s, const uint8_t* ip, size_t length,
                  void* buffer) {
  if (length + 2 > kSessionMtu) return EFI_BAD_BUFFER_SIZE;
  size_t slot = 0;
  while (slot < kSlots && f.callers[slot] != nullptr) ++slot;
  if (slot == kSlots) return EFI_NOT_READY;
  uint8_t* out = f.frames[slot].data();
  std::memcpy(out, s.ServerAddress, 6);
  std::memcpy(out + 6, s.ClientAddress, 6);
  PutBe16(out + 12, kEtherTypeSession);
  out[14] = s.VersionType;
  out[15] = 0;  // session data
  std::memcpy(out + 16, s.SessionId, 2);
  PutBe16(out + 18, static_cast<uint16_t>(length + 2));
  PutBe16(out + 20, kPppIp);
  std::memcpy(out + kSessionHeader, ip, length);
  EFI_STATUS status = f.transmit(f.snp, 0, kSessionHeader + length, out, nullptr, nullptr, nullptr);
  if (!EFI_ERROR(status)) f.callers[slot] = buffer;
  return status;
}

EFI_STATUS EFIAPI FilterTransmit(EFI_SIMPLE_NETWORK_PROTOCOL* snp, UINTN headerSize,
                                 UINTN bufferSize, void* buffer, EFI_MAC_ADDRESS* source,
                                 EFI_MAC_ADDRESS* destination, uint16_t* protocol) {
  Filter* f = Find(snp);
  if (f == nullptr) return EFI_DEVICE_ERROR;
  const net::ORVE_PPPOE_DATA* s = Session();
  if (s == nullptr || buffer == nullptr || bufferSize < kEthernetHeader ||
      (headerSize != 0 && (headerSize != kEthernetHeader || protocol == nullptr)))
    return f->transmit(snp, headerSize, bufferSize, buffer, source, destination, protocol);
  // Either the caller built the header, or it left its room for the card to fill.
  auto* frame = static_cast<const uint8_t*>(buffer);
  uint16_t type = headerSize != 0 ? *protocol : Be16(frame + 12);
  const uint8_t* payload = frame + kEthernetHeader;
  size_t length = bufferSize - kEthernetHeader;
  if (type == kEtherTypeIp) return WrapIp(*f, *s, payload, length, buffer);
  if (type == kEtherTypeArp && AnswerArp(*f, *s, payload, length, buffer) == EFI_SUCCESS)
    return EFI_SUCCESS;
  return f->transmit(snp, headerSize, bufferSize, buffer, source, destination, protocol);
}

EFI_STATUS EFIAPI FilterGetStatus(EFI_SIMPLE_NETWORK_PROTOCOL* snp, uint32_t* interruptStatus,
                                  void** txBuffer) {
  Filter* f = Find(snp);
  if (f == nullptr) return EFI_DEVICE_ERROR;
  if (txBuffer != nullptr) {
    for (void*& slot : f->answered) {
      if (slot != nullptr) {
        *txBuffer = slot;
        slot = nullptr;
        if (interruptStatus != nullptr) *interruptStatus = 0;
        return EFI_SUCCESS;
      }
    }
  }
  EFI_STATUS status = f->getStatus(snp, interruptStatus, txBuffer);
  if (EFI_ERROR(status) || txBuffer == nullptr || *txBuffer == nullptr) return status;
  for (size_t i = 0; i < kSlots; ++i) {
    if (*txBuffer == f->frames[i].data()) {
      *txBuffer = f->callers[i];
      f->callers[i] = nullptr;
      break;
    }
  }
  return status;
}

void Report(uint8_t* frame, UINTN length, UINTN* headerSize, UINTN* bufferSize,
            EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination, uint16_t* protocol) {
  *bufferSize = length;
  if (headerSize != nullptr) *headerSize = kEthernetHeader;
  if (destination != nullptr) std::memcpy(destination->Addr, frame, 6);
  if (source != nullptr) std::memcpy(source->Addr, frame + 6, 6);
  if (protocol != nullptr) *protocol = Be16(frame + 12);
}

EFI_STATUS EFIAPI FilterReceive(EFI_SIMPLE_NETWORK_PROTOCOL* snp, UINTN* headerSize,
                                UINTN* bufferSize, void* buffer, EFI_MAC_ADDRESS* source,
                                EFI_MAC_ADDRESS* destination, uint16_t* protocol) {
  Filter* f = Find(snp);
  if (f == nullptr) return EFI_DEVICE_ERROR;
  auto* frame = static_cast<uint8_t*>(buffer);
  if (f->arpPending && bufferSize != nullptr && buffer != nullptr) {
    if (*bufferSize < f->arpReply.size()) {
      *bufferSize = f->arpReply.size();
      return EFI_BUFFER_TOO_SMALL;
    }
    f->arpPending = false;
    std::memcpy(frame, f->arpReply.data(), f->arpReply.size());
    Report(frame, f->arpReply.size(), headerSize, bufferSize, source, destination, protocol);
    return EFI_SUCCESS;
  }
  EFI_STATUS status =
      f->receive(snp, headerSize, bufferSize, buffer, source, destination, protocol);
  const net::ORVE_PPPOE_DATA* s = Session();
  if (EFI_ERROR(status) || s == nullptr || *bufferSize < kSessionHeader ||
      Be16(frame + 12) != kEtherTypeSession || frame[15] != 0 ||
      std::memcmp(frame + 16, s->SessionId, 2) != 0 || Be16(frame + 20) != kPppIp)
    return status;
  size_t length = std::min<size_t>(Be16(frame + 18), *bufferSize - kEthernetHeader - kPppoeHeader);
  if (length < 2) return status;
  length -= 2;
  std::memmove(frame + kEthernetHeader, frame + kSessionHeader, length);
  std::memcpy(frame, s->ClientAddress, 6);
  std::memcpy(frame + 6, s->ServerAddress, 6);
  PutBe16(frame + 12, kEtherTypeIp);
  Report(frame, kEthernetHeader + length, headerSize, bufferSize, source, destination, protocol);
  return status;
}

EFI_STATUS InstallFilters() {
  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  EFI_STATUS status = platform::BootServices().LocateHandleBuffer(
      ByProtocol, &EFI_SIMPLE_NETWORK_PROTOCOL_GUID, nullptr, &count, &handles);
  if (EFI_ERROR(status)) return status;
  size_t used = 0;
  for (UINTN i = 0; i < count && used < gFilters.size(); ++i) {
    auto* snp = platform::HandleProtocol<EFI_SIMPLE_NETWORK_PROTOCOL>(
        handles[i], EFI_SIMPLE_NETWORK_PROTOCOL_GUID);
    if (snp == nullptr || snp->Mode == nullptr || snp->Mode->MediaHeaderSize != kEthernetHeader)
      continue;
    Filter& f = gFilters[used++];
    f.snp = snp;
    f.getStatus = snp->GetStatus;
    f.transmit = snp->Transmit;
    f.receive = snp->Receive;
    snp->GetStatus = FilterGetStatus;
    snp->Transmit = FilterTransmit;
    snp->Receive = FilterReceive;
  }
  platform::BootServices().FreePool(static_cast<void*>(handles));
  return used == 0 ? EFI_NOT_FOUND : EFI_SUCCESS;
}

}  // namespace

EFI_STATUS ModuleEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  EFI_STATUS status = InstallFilters();
  platform::TraceHex("board: pppoe filter, status ", status);
  status = board::InstallIp4ConfigInterfaces();
  platform::TraceHex("board: ipv4 configuration interfaces, status ", status);
  // Without a card there is nothing to filter; the driver stays resident either way.
  return EFI_SUCCESS;
}
