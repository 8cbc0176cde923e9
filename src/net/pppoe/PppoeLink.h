// The PPPoE client on one Ethernet controller: the discovery state machine driven by the
// managed network service (a child of its own, a 0.5-second timer, one armed reception), the
// session frames handed to the PPP layer, and the published session record.
#pragma once

#include <functional>
#include <memory>

#include "net/pppoe/PppoeDiscovery.h"
#include "platform/uefi/ManagedNetwork.h"
#include "platform/uefi/SystemTable.h"

namespace net {

inline constexpr EFI_GUID ORVE_PPPOE_DATA_GUID = {
    0xA9ED37BF, 0x4A20, 0x469B, {0x86, 0xC2, 0xB9, 0x0F, 0xB6, 0xF3, 0xF7, 0xF4}};

// The session as other modules see it (a filter below the IP stack reads it). EtherType and
// protocol are in host order; the session id is as on the wire.
#pragma pack(push, 1)
struct ORVE_PPPOE_DATA {
  uint8_t Valid;
  uint8_t ClientAddress[6];
  uint8_t ServerAddress[6];
  uint8_t Reserved;
  uint16_t EtherType;
  uint8_t VersionType;
  uint8_t Code;
  uint8_t SessionId[2];
  uint16_t Protocol;
};
#pragma pack(pop)
static_assert(sizeof(ORVE_PPPOE_DATA) == 22);
static_assert(offsetof(ORVE_PPPOE_DATA, EtherType) == 14);
static_assert(offsetof(ORVE_PPPOE_DATA, Protocol) == 20);

class PppoeLink {
 public:
  ~PppoeLink();
  PppoeLink(const PppoeLink&) = delete;
  PppoeLink& operator=(const PppoeLink&) = delete;

  // Opens a managed-network child on `controller` for discovery and starts the timer.
  static EFI_STATUS Open(EFI_HANDLE controller, EFI_HANDLE agent, std::vector<uint8_t> serviceName,
                         std::unique_ptr<PppoeLink>* link);

  // Runs discovery to the session stage: success, EFI_UNSUPPORTED when it failed, or the
  // failure to arm reception.
  EFI_STATUS Discover();
  // Sends a PPP packet of `protocol` in a session frame. The payload of authentication
  // packets is never traced.
  EFI_STATUS SendPpp(uint16_t protocol, std::span<const uint8_t> packet);
  // Drives the managed network once (lets receptions and the timer move on).
  void Poll();
  // Publishes the session for other modules.
  EFI_STATUS Publish();
  // Ends the session and the timer; the published record, if any, stays with valid 0.
  EFI_STATUS Stop();

  PppoeDiscovery& discovery() { return *discovery_; }
  // Runs when the session opens: the PPP layer starts.
  std::function<void()> onSessionStarted;
  // Receives the PPP payload (protocol field first) of every frame of the session.
  std::function<void(std::span<const uint8_t>)> onPppPacket;

 private:
  PppoeLink() = default;
  struct Transmission;

  EFI_STATUS SetEtherTypeFilter(uint16_t etherType);
  EFI_STATUS ArmReception();
  void CancelReception();
  void OnFrame();
  EFI_STATUS Send(PppoeFrame&& frame, bool tracePayload);
  static void EFIAPI PPPOE_Frame_Received(EFI_EVENT event, void* context);
  static void EFIAPI PPPOE_DiscoveryTimer(EFI_EVENT event, void* context);
  static void EFIAPI PPPOE_Send_Frame_Notify(EFI_EVENT event, void* context);

  EFI_SERVICE_BINDING_PROTOCOL* binding_ = nullptr;
  EFI_MANAGED_NETWORK_PROTOCOL* mnp_ = nullptr;
  EFI_HANDLE child_ = nullptr;
  EFI_HANDLE agent_ = nullptr;
  uint32_t mediaHeaderSize_ = 14;
  EFI_EVENT timer_ = nullptr;
  EFI_MANAGED_NETWORK_COMPLETION_TOKEN receive_{};
  bool receiving_ = false;
  std::unique_ptr<PppoeDiscovery> discovery_;
};

}  // namespace net
