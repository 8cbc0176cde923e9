// A test driver that plays the internet path of the update utility on the machine: what the
// network page would show goes to the trace and to the text console. The connection goes up
// by DHCP (the factory-test server's index, which offers a newer image that is downloaded),
// then by a fixed address (the update server's index, which is at the running version).
#include <algorithm>
#include <array>

#include "net/http/HttpResponse.h"
#include "net/trace/TraceFormat.h"
#include "net/transport/Tcp4Pack.h"
#include "platform/Firmware.h"
#include "platform/Hardware.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"
#include "platform/uefi/Console.h"
#include "update/network/UpdateCheck.h"

namespace {

template <typename... Args>
void Report(std::string_view format, Args... args) {
  const net::TraceArg list[] = {net::TraceArg(args)..., net::TraceArg(0)};
  std::array<char, 200> line;
  size_t length = net::FormatTrace(line, format, std::span(list, sizeof...(Args)));
  platform::Trace(std::string_view(line.data(), length));
}

// One line to the trace (ASCII) and to the console.
void Show(const char* what, std::u16string_view text) {
  std::array<char, 160> ascii{};
  std::array<char16_t, 164> console{};
  size_t n = 0;
  for (char16_t c : text) {
    if (n + 1 >= ascii.size()) break;
    // The message's line break is shown as a blank in the trace's one line.
    ascii[n] = c == u'\r' || c == u'\n' ? ' ' : static_cast<char>(c);
    console[n] = c;
    ++n;
  }
  Report("net update probe: %a %a\n", what, ascii.data());
  console[n++] = u'\r';
  console[n] = u'\n';
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = platform::SystemTable().ConOut;
  if (out != nullptr) out->OutputString(out, console.data());
}

class ProbePage : public update::NetworkPage {
 public:
  void SwitchPanel(update::NetworkPanel) override {}
  void CommitEdits() override {}
  void ShowStoragePage() override {}
  void ShowMessage(update::NetworkMessage message) override {
    update::NetworkMessageLines lines = update::MessageLines(message);
    Show("message", lines.first);
    Show("message", lines.second);
  }
  void ShowNote(std::u16string_view fileName) override {
    Show("note", u"Latest BIOS file:");
    Show("note", fileName);
  }
  void ShowDownloading() override { Show("note", u"Downloading, please wait..."); }
  void SetInternetOnline(bool online) override {
    Show("button", online ? u"Internet (Online)" : u"Internet (Offline)");
  }
  void OpenProgress(std::u16string_view title, std::u16string_view text) override {
    Show("progress", title);
    Show("progress", text);
    last_ = ~0u;
  }
  void PaintProgress(uint32_t percent) override {
    if (percent == last_) return;
    last_ = percent;
    Report("net update probe: progress %d\n", percent);
  }
  void CloseProgress() override { Show("progress", u"closed"); }

 private:
  uint32_t last_ = ~0u;
};

uint32_t Crc32(std::span<const uint8_t> bytes) {
  uint32_t crc = 0;
  platform::BootServices().CalculateCrc32(const_cast<uint8_t*>(bytes.data()), bytes.size(), &crc);
  return crc;
}

void CheckAndDownload(update::NetworkConnection& connection, ProbePage& page) {
  EFI_STATUS status = update::StartNetwork(connection, page);
  Report("net update probe: start %x\n", status);
  if (EFI_ERROR(status)) return;
  update::UpdateOffer& offer = update::CurrentUpdateOffer();
  update::CheckUpdateIndex(connection, page, offer);
  if (!offer.available) return;
  status = update::DownloadAndFlash(connection, page, offer, [](std::span<const uint8_t> image) {
    Report("net update probe: image %d bytes, crc %x\n", image.size(), Crc32(image));
  });
  Report("net update probe: download %x\n", status);
}

// The benchmark's archive: the download interface's time for it against a bare loop of TCP4
// receives of the same response on the same connection, which keeps nothing.
constexpr const char* kBenchPath = "/bench/K17VQ-16M.zip";

uint64_t TimedDownload(update::NetworkConnection& connection) {
  uint8_t* image = nullptr;
  UINTN size = 0;
  uint64_t start = platform::ReadTimeStampCounter();
  EFI_STATUS status = connection.download->Download_File(
      connection.download, connection.hostName.data(), kBenchPath, 0, 0, &image, &size);
  uint64_t ticks = platform::ReadTimeStampCounter() - start;
  Report("net update probe: bench download %x, %d bytes\n", status, size);
  return EFI_ERROR(status) ? 0 : ticks;
}

// Receives the whole response (its head tells its length), so that the connection is left
// clean for the next request.
uint64_t TimedBareReceive(update::NetworkConnection& connection) {
  std::array<char, net::kHttpRequestBufferSize> request{};
  if (!net::BuildGetRequest(connection.hostName.data(), kBenchPath, request)) return 0;
  net::TCP4_PACK& pack = *connection.http->Connection;
  net::CurrentTcp4Pack = &pack;
  uint64_t start = platform::ReadTimeStampCounter();
  if (EFI_ERROR(net::HttpTransmit(request.data()))) return 0;
  uint64_t received = 0;
  uint64_t total = ~uint64_t{0};
  while (received < total) {
    pack.RxData.DataLength = net::kTcpReceiveBufferSize;
    pack.RxData.FragmentCount = 1;
    pack.RxData.FragmentTable[0] = {net::kTcpReceiveBufferSize, pack.RxBuffer};
    pack.ReceiveToken.Packet.RxData = &pack.RxData;
    pack.RxFlag = 0;
    if (EFI_ERROR(pack.Tcp4->Receive(pack.Tcp4, &pack.ReceiveToken))) return 0;
    while (pack.RxFlag == 0) pack.Tcp4->Poll(pack.Tcp4);
    if (EFI_ERROR(pack.ReceiveToken.CompletionToken.Status)) return 0;
    if (received == 0) {
      auto head =
          net::ParseResponseHead(std::span<const uint8_t>(pack.RxBuffer, pack.RxData.DataLength));
      if (!head || head->contentLength == net::kUnknownContentLength) return 0;
      total = head->bodyOffset + head->contentLength;
    }
    received += pack.RxData.DataLength;
  }
  uint64_t ticks = platform::ReadTimeStampCounter() - start;
  Report("net update probe: bench bare receive %d bytes\n", received);
  return ticks;
}

// One warm-up receive (the server reads the file from its disk the first time), then the best of
// three runs of each, alternating, so that a burst of load on the host counts less.
void Benchmark(update::NetworkConnection& connection) {
  if (TimedBareReceive(connection) == 0) return;
  uint64_t download = ~uint64_t{0};
  uint64_t bare = ~uint64_t{0};
  for (int run = 0; run < 3; ++run) {
    uint64_t d = TimedDownload(connection);
    uint64_t b = TimedBareReceive(connection);
    if (d == 0 || b == 0) return;
    download = std::min(download, d);
    bare = std::min(bare, b);
  }
  // Speed of the download as a share of the bare loop's, in percent.
  Report("net update probe: bench %d and %d mega-ticks\n", static_cast<uint32_t>(download >> 20),
         static_cast<uint32_t>(bare >> 20));
  Report("net update probe: bench download %d%% of the bare receive speed\n",
         static_cast<uint32_t>(bare * 100 / download));
}

}  // namespace

EFI_STATUS ModuleEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  platform::Trace("net update probe: entry\n");
  update::NetworkConnection& connection = update::CurrentNetworkConnection();
  Report("net update probe: install %x\n", update::InstallNetworkProtocols(connection, image));
  ProbePage page;

  update::SelectUpdateServer(connection);
  Report("net update probe: host %a\n", connection.hostName.data());
  connection.mode = update::NetworkMode::Dhcp;
  CheckAndDownload(connection, page);
  if (connection.connected) Benchmark(connection);

  // The update server from now on; a fixed address in the test network's range.
  uint8_t off = 0;
  platform::RuntimeServices().SetVariable(
      u"FTMActiveFlag", &update::kFtmActiveFlagGuid,
      EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS, sizeof(off), &off);
  update::SelectUpdateServer(connection);
  Report("net update probe: host %a\n", connection.hostName.data());
  connection.connected = false;
  connection.mode = update::NetworkMode::FixedIp;
  connection.controllerIndex = 0;
  connection.octets = {192, 0, 2, 20, 255, 255, 255, 0, 192, 0, 2, 1, 192, 0, 2, 53};
  CheckAndDownload(connection, page);
  platform::Trace("net update probe: done\n");
  return EFI_SUCCESS;
}
