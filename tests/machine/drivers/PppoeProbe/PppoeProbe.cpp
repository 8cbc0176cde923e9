// A test driver that dials the test network's PPPoE access concentrator twice: with its account
// (the session must come up with the address and name server IPCP gives), then with a wrong
// password (the session must fail). Then it runs the update utility's check over a PPPoE
// connection, whose DNS and HTTP ride inside the session. It reports each step to the trace.
#include <array>
#include <string_view>

#include "net/pppoe/NetPppoeProtocol.h"
#include "net/trace/TraceFormat.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"
#include "update/network/UpdateCheck.h"

namespace {

template <typename... Args>
void Report(std::string_view format, Args... args) {
  const net::TraceArg list[] = {net::TraceArg(args)..., net::TraceArg(0)};
  std::array<char, 160> line;
  size_t length = net::FormatTrace(line, format, std::span(list, sizeof...(Args)));
  platform::Trace(std::string_view(line.data(), length));
}

void ReportAddress(const char* what, const EFI_IPv4_ADDRESS& a) {
  Report("pppoe probe: %a %d.%d.%d.%d\n", what, a.Addr[0], a.Addr[1], a.Addr[2], a.Addr[3]);
}

void CopyField(std::string_view text, char (&field)[net::kPppoeLoginFieldSize]) {
  size_t n = std::min(text.size(), sizeof(field) - 1);
  for (size_t i = 0; i < n; ++i) field[i] = text[i];
  field[n] = '\0';
}

void Dial(EFI_HANDLE controller, const char* what, std::string_view password) {
  net::PPPOE_CONFIG config{};
  CopyField("lumo", config.Login_Name);
  CopyField(password, config.Login_Password);
  net::PPPOE_CONTEXT* context = nullptr;
  EFI_STATUS status = net::gNetPppoe.PPPOEInit(&net::gNetPppoe, controller, &context, &config);
  Report("pppoe probe: %a init %x\n", what, status);
  if (EFI_ERROR(status)) return;
  status = net::gNetPppoe.Discovery(&net::gNetPppoe, context);
  Report("pppoe probe: %a discovery %x\n", what, status);
  if (!EFI_ERROR(status)) {
    EFI_IPv4_ADDRESS address{};
    EFI_IPv4_ADDRESS dns{};
    status = net::gNetPppoe.Session(&net::gNetPppoe, context, &address, &dns);
    Report("pppoe probe: %a session %x\n", what, status);
    if (!EFI_ERROR(status)) {
      ReportAddress("address", address);
      ReportAddress("dns", dns);
    }
  }
  Report("pppoe probe: %a stop %x\n", what, net::gNetPppoe.Stop(&net::gNetPppoe, context));
  net::ReleasePppoeContext(context);
}

// What the network page would show, as trace lines.
class TracePage : public update::NetworkPage {
 public:
  void SwitchPanel(update::NetworkPanel) override {}
  void CommitEdits() override {}
  void ShowStoragePage() override {}
  void ShowMessage(update::NetworkMessage message) override {
    Line("message", update::MessageLines(message).second);
  }
  void ShowNote(std::u16string_view fileName) override { Line("note", fileName); }
  void ShowDownloading() override {}
  void SetInternetOnline(bool online) override { Line("online", online ? u"yes" : u"no"); }
  void OpenProgress(std::u16string_view, std::u16string_view) override {}
  void PaintProgress(uint32_t) override {}
  void CloseProgress() override {}

 private:
  static void Line(const char* what, std::u16string_view text) {
    std::array<char, 120> ascii{};
    for (size_t i = 0; i < text.size() && i + 1 < ascii.size(); ++i)
      ascii[i] = text[i] == u'\r' || text[i] == u'\n' ? ' ' : static_cast<char>(text[i]);
    Report("pppoe probe: %a %a\n", what, ascii.data());
  }
};

void SetAccount(update::NetworkConnection& connection, std::u16string_view password) {
  std::u16string_view name = u"lumo";
  connection.account = {};
  connection.password = {};
  std::copy(name.begin(), name.end(), connection.account.begin());
  std::copy(password.begin(), password.end(), connection.password.begin());
}

// The connection as the PPPoE panel's "OK" brings it up: first with a wrong password (the
// failure panel), then with the right one, followed by the update check.
void CheckOverPppoe(EFI_HANDLE image) {
  update::NetworkConnection& connection = update::CurrentNetworkConnection();
  update::InstallNetworkProtocols(connection, image);
  update::SelectUpdateServer(connection);
  connection.mode = update::NetworkMode::Pppoe;
  TracePage page;
  SetAccount(connection, u"not-the-secret");
  Report("pppoe probe: refused connection %x\n", update::StartNetwork(connection, page));
  SetAccount(connection, u"K17VQ-secret");
  EFI_STATUS status = update::StartNetwork(connection, page);
  Report("pppoe probe: connection %x\n", status);
  if (EFI_ERROR(status)) return;
  update::UpdateOffer& offer = update::CurrentUpdateOffer();
  update::CheckUpdateIndex(connection, page, offer);
  if (!offer.available) return;
  status = update::DownloadAndFlash(connection, page, offer, [](std::span<const uint8_t> rom) {
    uint32_t crc = 0;
    platform::BootServices().CalculateCrc32(const_cast<uint8_t*>(rom.data()), rom.size(), &crc);
    Report("pppoe probe: image %d bytes, crc %x\n", rom.size(), crc);
  });
  Report("pppoe probe: download %x\n", status);
}

}  // namespace

EFI_STATUS ModuleEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  platform::Trace("pppoe probe: entry\n");
  net::gNetPppoe.ImageHandle = image;
  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  EFI_STATUS status = net::gNetPppoe.DeviceHandle(&net::gNetPppoe, &count, &handles);
  Report("pppoe probe: controllers %d, status %x\n", count, status);
  if (!EFI_ERROR(status) && count > 0) {
    Dial(handles[0], "right", "K17VQ-secret");
    Dial(handles[0], "wrong", "not-the-secret");
  }
  platform::FreePoolMemory(static_cast<void*>(handles));
  CheckOverPppoe(image);
  platform::Trace("pppoe probe: done\n");
  return EFI_SUCCESS;
}
