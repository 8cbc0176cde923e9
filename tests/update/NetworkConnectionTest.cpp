// The internet path against scripted DHCP, DNS and HTTP servers on one controller: the bring-up
// by each method, the update check and the download, the failure panels, and the switch that
// turns the network stack on.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "net/http/HttpReceive.h"
#include "net/transport/Endpoints.h"
#include "tests/net/DnsReplies.h"
#include "tests/net/NetFixture.h"
#include "tests/update/ZipFixture.h"
#include "update/network/InternetSwitch.h"
#include "update/network/NetworkButtons.h"
#include "update/network/UpdateCheck.h"

namespace {

using update::NetworkFailure;
using update::NetworkMessage;
using update::NetworkMode;

constexpr EFI_IPv4_ADDRESS kServerAddress{{192, 0, 2, 80}};
const char kTestIndex[] = "/pub/ORVE/mb/idx/AM4/private/TAMSO-K17VQ-E.idx";
const char kPublicIndex[] = "/pub/ORVE/mb/idx/Z2/TAMSO-K17VQ-E.idx";

std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// What the page was asked to show, in order.
struct RecordingPage : update::NetworkPage {
  void SwitchPanel(update::NetworkPanel panel) override {
    const char* names[] = {"connection type", "pppoe", "fixed ip"};
    events.push_back(std::string("panel: ") + names[static_cast<int>(panel)]);
  }
  void CommitEdits() override { events.push_back("commit"); }
  void ShowStoragePage() override { events.push_back("storage page"); }
  void ShowMessage(NetworkMessage message) override {
    events.push_back("message: " + Narrow(update::MessageLines(message).second));
  }
  void ShowNote(std::u16string_view fileName) override {
    events.push_back("note: " + Narrow(fileName));
  }
  void ShowDownloading() override { events.push_back("downloading"); }
  void SetInternetOnline(bool online) override { events.push_back(online ? "online" : "offline"); }
  void OpenProgress(std::u16string_view title, std::u16string_view text) override {
    events.push_back("progress: " + Narrow(title) + " / " + Narrow(text));
  }
  void PaintProgress(uint32_t percent) override { percents.push_back(percent); }
  void CloseProgress() override { events.push_back("progress closed"); }

  std::vector<std::string> events;
  std::vector<uint32_t> percents;
};

class NetworkConnectionTest : public net_test::NetFixture {
 protected:
  NetworkConnectionTest() : dhcp(controller), udp(controller), tcp(controller) {
    udp.peer = [this](const net_test::Bytes& query) {
      queries.push_back(udp.config.RemoteAddress);
      if (dnsSilent) return std::vector<fake::Datagram>{};
      const uint8_t* a = kServerAddress.Addr;
      return std::vector<fake::Datagram>{
          {net_test::Reply(query, {net_test::AddressAnswer(a[0], a[1], a[2], a[3])}), 20'000}};
    };
    tcp.server = [this](const std::string& request) {
      requests.push_back(request);
      std::string path = request.substr(4, request.find(' ', 4) - 4);
      auto file = files.find(path);
      std::string text =
          file == files.end()
              ? "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"
              : "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(file->second.size()) +
                    "\r\n\r\n" + file->second;
      std::vector<fake::Datagram> segments;
      // Segments of 4 KiB, 50 ms apart, as a server on a slow link sends them.
      for (size_t at = 0; at < text.size(); at += 4096) {
        std::string part = text.substr(at, 4096);
        segments.push_back({fake::Bytes(part.begin(), part.end()), 500'000});
      }
      return segments;
    };
    EXPECT_EQ(update::InstallNetworkProtocols(c, fw.image()), EFI_SUCCESS);
    update::SelectUpdateServer(c);
  }
  ~NetworkConnectionTest() override {
    update::gNetHttp.HTTPptr = nullptr;
    update::gNetDownload.HTTPptr = nullptr;
    update::ReleaseHttpContext(c.http);
    net::ReleasePppoeContext(c.pppoe);
    if (c.record.RouteTable != &c.fixedRoute) platform::FreePoolMemory(c.record.RouteTable);
  }

  void SetIndex(const char* path, std::string_view version, std::string_view file) {
    files[path] = "<version>" + std::string(version) + "\r\n<release-date>01/02/2026\r\n<path>" +
                  std::string(file) + "\r\n";
  }

  void SetFixedIp(std::array<int16_t, 16> octets) {
    c.mode = NetworkMode::FixedIp;
    c.octets = octets;
  }

  update::NetworkConnection c;
  RecordingPage page;
  update::UpdateOffer offer;
  fake::FakeDhcp4Service dhcp;
  fake::FakeUdp4Service udp;
  fake::FakeTcp4Service tcp;
  bool dnsSilent = false;
  std::vector<EFI_IPv4_ADDRESS> queries;
  std::map<std::string, std::string> files;
  std::vector<std::string> requests;
};

TEST_F(NetworkConnectionTest, DhcpThenTheTestServersIndexOffersTheNewerImageAndDownloadsIt) {
  std::vector<uint8_t> image = update_test::Image();
  std::vector<uint8_t> zip = update_test::ArchiveOf(image, "K17VQ.ROM").Bytes();
  files["/pub/K17%20VQ/K17VQ.zip"] = std::string(zip.begin(), zip.end());
  SetIndex(kTestIndex, "4012", "\\pub\\K17 VQ\\K17VQ.zip");

  c.mode = NetworkMode::Dhcp;
  ASSERT_EQ(update::StartNetwork(c, page), EFI_SUCCESS);
  EXPECT_TRUE(c.connected);
  EXPECT_EQ(c.connectedMode, NetworkMode::Dhcp);
  // The lease's address, the built-in resolver, and the server it named.
  EXPECT_EQ(udp.config.StationAddress, (EFI_IPv4_ADDRESS{{10, 0, 2, 15}}));
  ASSERT_EQ(queries.size(), 1u);
  EXPECT_EQ(queries[0], (EFI_IPv4_ADDRESS{{192, 0, 2, 53}}));
  EXPECT_EQ(tcp.config.AccessPoint.RemoteAddress, kServerAddress);
  EXPECT_EQ(update::gNetDownload.HTTPptr, c.http);

  update::CheckUpdateIndex(c, page, offer);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].substr(0, requests[0].find('\r')),
            std::string("GET ") + kTestIndex + " HTTP/1.1");
  EXPECT_NE(requests[0].find("Host: test.example.com\r\n"), std::string::npos);
  EXPECT_EQ(page.events, (std::vector<std::string>{"online", "note: K17VQ.zip"}));
  ASSERT_TRUE(offer.available);

  std::vector<uint8_t> flashed;
  EXPECT_EQ(update::DownloadAndFlash(
                c, page, offer,
                [&](std::span<const uint8_t> rom) { flashed.assign(rom.begin(), rom.end()); }),
            EFI_SUCCESS);
  // Blanks encoded, backslashes turned into slashes.
  EXPECT_EQ(requests[1].substr(0, requests[1].find('\r')), "GET /pub/K17%20VQ/K17VQ.zip HTTP/1.1");
  EXPECT_EQ(flashed, image);
  EXPECT_EQ(page.events, (std::vector<std::string>{
                             "online", "note: K17VQ.zip", "downloading",
                             "progress: Orve Network / Downloading file from the internet...",
                             "progress closed"}));
  // The window moved while segments arrived, never backwards, and was painted by the loop.
  ASSERT_FALSE(page.percents.empty());
  EXPECT_TRUE(std::is_sorted(page.percents.begin(), page.percents.end()));
  EXPECT_LE(page.percents.back(), 100u);
  EXPECT_EQ(net::HttpReceiveIdle, nullptr);
}

TEST_F(NetworkConnectionTest, FixedIpAtTheRunningVersionIsUpToDateAndStaysOnline) {
  fw.SetVariable(u"FTMActiveFlag", update::kFtmActiveFlagGuid, {0});
  update::SelectUpdateServer(c);
  SetIndex(kPublicIndex, "4011", "/pub/K17VQ.zip");
  SetFixedIp({192, 0, 2, 15, 255, 255, 255, 0, 192, 0, 2, 1, 198, 51, 100, 53});
  ASSERT_EQ(update::StartNetwork(c, page), EFI_SUCCESS);
  EXPECT_EQ(dhcp.starts, 0u);
  EXPECT_EQ(queries.at(0), (EFI_IPv4_ADDRESS{{198, 51, 100, 53}}));
  EXPECT_EQ(tcp.config.AccessPoint.StationAddress, (EFI_IPv4_ADDRESS{{192, 0, 2, 15}}));
  EXPECT_EQ(tcp.config.AccessPoint.SubnetMask, (EFI_IPv4_ADDRESS{{255, 255, 255, 0}}));
  ASSERT_EQ(c.record.RouteTableSize, 1u);
  EXPECT_EQ(c.record.RouteTable[0].GatewayAddress, (EFI_IPv4_ADDRESS{{192, 0, 2, 1}}));

  update::CheckUpdateIndex(c, page, offer);
  EXPECT_NE(requests.at(0).find(kPublicIndex), std::string::npos);
  EXPECT_NE(requests.at(0).find("Host: update.example.com\r\n"), std::string::npos);
  EXPECT_EQ(page.events,
            (std::vector<std::string>{"online", "message: BIOS version is already up to date!"}));
  EXPECT_FALSE(offer.available);
  EXPECT_TRUE(c.connected);
}

TEST_F(NetworkConnectionTest, EachFailedStepShowsItsPanel) {
  // No lease: the link was never up.
  dhcp.completeAfter = -1;
  c.mode = NetworkMode::Dhcp;
  EXPECT_NE(update::StartNetwork(c, page), EFI_SUCCESS);
  EXPECT_EQ(
      page.events,
      (std::vector<std::string>{"message: Please check your network connection and try again."}));
  EXPECT_EQ(tcp.connects, 0u);
  EXPECT_FALSE(c.connected);

  // A name server that never answers: the query goes out three times, then fails.
  dhcp.completeAfter = 10'000;
  dnsSilent = true;
  page.events.clear();
  EXPECT_EQ(update::StartNetwork(c, page), EFI_TIMEOUT);
  EXPECT_EQ(queries.size(), 3u);
  EXPECT_EQ(tcp.connects, 0u);
  EXPECT_EQ(page.events.size(), 1u);

  // A connection whose index is missing: "File not found!", offline again.
  dnsSilent = false;
  page.events.clear();
  ASSERT_EQ(update::StartNetwork(c, page), EFI_SUCCESS);
  update::CheckUpdateIndex(c, page, offer);
  EXPECT_EQ(page.events,
            (std::vector<std::string>{"offline",
                                      "message: Server connection failed.\r\nPlease check "
                                      "your connection and try again."}));
  EXPECT_FALSE(c.connected);
}

TEST_F(NetworkConnectionTest, OneConnectionGoesUpByEachMethodInTurn) {
  SetFixedIp({192, 0, 2, 15, 255, 255, 255, 0, 192, 0, 2, 1, 198, 51, 100, 53});
  ASSERT_EQ(update::StartNetwork(c, page), EFI_SUCCESS);
  c.connected = false;
  c.mode = NetworkMode::Dhcp;
  ASSERT_EQ(update::StartNetwork(c, page), EFI_SUCCESS);
  EXPECT_EQ(c.record.RouteTable[0].GatewayAddress, (EFI_IPv4_ADDRESS{{10, 0, 2, 2}}));
  c.connected = false;
  c.mode = NetworkMode::FixedIp;
  size_t live = fw.LivePoolAllocations();
  ASSERT_EQ(update::StartNetwork(c, page), EFI_SUCCESS);
  EXPECT_EQ(c.record.RouteTable, &c.fixedRoute);
  EXPECT_LE(fw.LivePoolAllocations(), live + 8);  // the lease's route table went
  EXPECT_EQ(fw.invalidFrees, 0u);                 // and only that was freed
  EXPECT_TRUE(page.events.empty());
}

TEST_F(NetworkConnectionTest, FixedIpReturnsAResolveFailureToItsCaller) {
  dnsSilent = true;
  SetFixedIp({192, 0, 2, 15, 255, 255, 255, 0, 192, 0, 2, 1, 198, 51, 100, 53});
  EXPECT_EQ(update::StartNetwork(c, page), EFI_TIMEOUT);
  // The entered server first, then twice the built-in resolver.
  ASSERT_EQ(queries.size(), 3u);
  EXPECT_EQ(queries[0], (EFI_IPv4_ADDRESS{{198, 51, 100, 53}}));
  EXPECT_EQ(queries[2], (EFI_IPv4_ADDRESS{{192, 0, 2, 53}}));
  EXPECT_TRUE(page.events.empty());
}

TEST_F(NetworkConnectionTest, APppoeAccountLongerThanTheClientHoldsIsRefusedBeforeAnyFrame) {
  fake::FakeMnpService mnp(controller, {2, 0, 0, 0, 0, 1});
  c.mode = NetworkMode::Pppoe;
  std::u16string name(41, u'a');
  std::copy(name.begin(), name.end(), c.account.begin());
  EXPECT_NE(update::StartNetwork(c, page), EFI_SUCCESS);
  EXPECT_EQ(mnp.childrenCreated, 0u);
  EXPECT_EQ(page.events.size(), 1u);
  EXPECT_EQ(trace.text().find(std::string(41, 'a')), std::string::npos);
}

TEST_F(NetworkConnectionTest, TheInterfacesAreInstalledOnceOnOneHandle) {
  EFI_HANDLE handle = c.networkHandle;
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(update::InstallNetworkProtocols(c, fw.image()), EFI_SUCCESS);
  EXPECT_EQ(c.networkHandle, handle);
  EXPECT_EQ(c.download, &update::gNetDownload);
  EXPECT_EQ(net::gNetPppoe.DriverHandle, handle);
  EXPECT_EQ(update::gNetHttp.DriverHandle, handle);
  EXPECT_EQ(net::gNetCable.ImageHandle, fw.image());
}

TEST_F(NetworkConnectionTest, AMethodButtonSelectsOnTheFirstPressAndActsOnTheSecond) {
  SetIndex(kTestIndex, "4011", "/pub/K17VQ.zip");
  update::NetworkPageContext context{c, page, fw.image()};
  EXPECT_EQ(update::OnConnectDhcp(context), EFI_SUCCESS);
  EXPECT_EQ(dhcp.starts, 0u);
  EXPECT_EQ(update::OnConnectPppoe(context), EFI_SUCCESS);  // another choice replaces it
  EXPECT_EQ(c.pendingChoice, 2);
  EXPECT_EQ(update::OnConnectDhcp(context), EFI_SUCCESS);
  EXPECT_TRUE(page.events.empty());
  EXPECT_EQ(update::OnNetworkNext(context), EFI_SUCCESS);  // "Next" acts like the second press
  EXPECT_TRUE(c.connected);
  EXPECT_EQ(c.pendingChoice, 0);
  EXPECT_EQ(page.events.back(), "message: BIOS version is already up to date!");

  page.events.clear();
  update::OnConnectFixedIp(context);
  update::OnConnectFixedIp(context);
  update::OnNetworkPanelBack(context);
  update::OnConnectPppoe(context);
  update::OnNetworkNext(context);
  update::OnNetworkPageBack(context);
  EXPECT_EQ(page.events,
            (std::vector<std::string>{"panel: fixed ip", "panel: connection type", "panel: pppoe",
                                      "panel: connection type", "storage page"}));
  EXPECT_EQ(c.mode, NetworkMode::Pppoe);
}

TEST_F(NetworkConnectionTest, FixedIpApplyNeedsThePlatformsAddressConfiguration) {
  SetIndex(kPublicIndex, "4012", "/pub/K17VQ.zip");
  SetIndex(kTestIndex, "4012", "/pub/K17VQ.zip");
  update::NetworkPageContext context{c, page, fw.image()};
  SetFixedIp({192, 0, 2, 15, 255, 255, 255, 0, 192, 0, 2, 1, 198, 51, 100, 53});
  // Without it nothing is tried and nothing is shown.
  EXPECT_EQ(update::OnNetworkApply(context), EFI_NOT_FOUND);
  EXPECT_EQ(page.events, (std::vector<std::string>{"commit"}));
  EXPECT_EQ(tcp.connects, 0u);

  int config = 0;
  EFI_HANDLE handle = controller;
  ASSERT_EQ(platform::BootServices().InstallProtocolInterface(
                &handle, &update::kIp4ConfigProtocolGuid, EFI_NATIVE_INTERFACE, &config),
            EFI_SUCCESS);
  page.events.clear();
  EXPECT_EQ(update::OnNetworkApply(context), EFI_SUCCESS);
  EXPECT_EQ(page.events, (std::vector<std::string>{"commit", "online", "note: K17VQ.zip"}));

  // A name server that never answers: the panel says so once the retries are spent.
  update::NetworkConnection again;
  update::NetworkPageContext retry{again, page, fw.image()};
  again.mode = NetworkMode::FixedIp;
  again.octets = c.octets;
  again.hostName = c.hostName;
  dnsSilent = true;
  page.events.clear();
  EXPECT_EQ(update::OnNetworkApply(retry), EFI_TIMEOUT);
  EXPECT_EQ(page.events.back(), "message: Please check your network connection and try again.");
}

TEST(UpdateCheck, RomPathsAreCheckedAndEncoded) {
  struct Case {
    const char16_t* directory;
    const char16_t* name;
    const char16_t* expected;  // null: refused
  };
  std::u16string longName(95, u'x');
  const Case cases[] = {
      {u"/pub/mb", u"A.zip", u"/pub/mb/A.zip"},
      {u"\\pub\\mb", u"A B.zip", u"/pub/mb/A%20B.zip"},
      {u"", u"A.zip", u"/A.zip"},
      {u"/pub", longName.c_str(), nullptr},  // 100 characters with the directory
      {u"/pub", u"A\r\n.zip", nullptr},
      {u"/pub", u"A\u00e9.zip", nullptr},
      {u"/pub", u"", nullptr},
      {nullptr, u"A.zip", nullptr},
  };
  for (const Case& c : cases) {
    std::array<char16_t, update::kRomPathLength> out{};
    out[0] = u'k';
    bool made = update::MakeRomPath(c.directory, c.name, out);
    EXPECT_EQ(made, c.expected != nullptr) << Narrow(c.name);
    EXPECT_EQ(std::u16string(out.data()), made ? c.expected : u"k") << Narrow(c.name);
  }
}

TEST(UpdateCheck, FixedIpOctetsAreClamped) {
  EXPECT_EQ(update::ClampFixedIpOctet(0, 300), 223);  // address, first octet
  EXPECT_EQ(update::ClampFixedIpOctet(1, 300), 255);
  EXPECT_EQ(update::ClampFixedIpOctet(4, 300), 255);   // mask
  EXPECT_EQ(update::ClampFixedIpOctet(8, 224), 223);   // gateway
  EXPECT_EQ(update::ClampFixedIpOctet(12, 250), 223);  // name server
  EXPECT_EQ(update::ClampFixedIpOctet(15, -4), 0);
}

class InternetSwitchTest : public ::testing::Test {
 protected:
  InternetSwitchTest() {
    fw.SetVariable(u"NetworkStackVar", update::kNetworkStackVarGuid, std::vector<uint8_t>(8, 0), 7);
    fw.SetVariable(u"Setup", SETUP_VARIABLE_GUID, std::vector<uint8_t>(455, 0x11), 7);
  }
  bool Enable() {
    return update::EnableInternetUpdate(
        {[this] {
           ++questions;
           return answer;
         },
         [this](EFI_STATUS status) { failures.push_back(status); }});
  }
  const std::vector<uint8_t>& Bytes(const char16_t* name, const EFI_GUID& guid) {
    return fw.GetVariable(name, guid)->data;
  }

  fake::FakeFirmware fw;
  bool answer = true;
  int questions = 0;
  std::vector<EFI_STATUS> failures;
};

TEST_F(InternetSwitchTest, YesStoresTheSwitchAndResetsOnceAndThenTheStackIsOn) {
  EXPECT_FALSE(Enable());
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(Bytes(u"NetworkStackVar", update::kNetworkStackVarGuid)[0], 1);
  std::vector<uint8_t> setup = Bytes(u"Setup", SETUP_VARIABLE_GUID);
  EXPECT_EQ(setup[429], 6);
  EXPECT_EQ(setup[428], 0x11);
  EXPECT_EQ(fw.GetVariable(u"Setup", SETUP_VARIABLE_GUID)->attributes, 7u);
  const fake::Variable* enter = fw.GetVariable(u"EnterLumoUpdate", ENTER_LUMO_UPDATE_VARIABLE_GUID);
  ASSERT_NE(enter, nullptr);
  EXPECT_EQ(enter->data, (std::vector<uint8_t>{1}));
  EXPECT_EQ(enter->attributes, 3u);
  EXPECT_EQ(fw.resets, (std::vector<EFI_RESET_TYPE>{EfiResetCold}));

  EXPECT_TRUE(Enable());
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(fw.resets.size(), 1u);
}

TEST_F(InternetSwitchTest, NoOrAFailedReadOrWriteChangesNothingAndDoesNotReset) {
  answer = false;
  EXPECT_FALSE(Enable());
  EXPECT_EQ(Bytes(u"NetworkStackVar", update::kNetworkStackVarGuid)[0], 0);

  answer = true;
  fw.failSetVariable = [](const std::u16string& name) { return name == u"Setup"; };
  EXPECT_FALSE(Enable());
  EXPECT_EQ(failures, (std::vector<EFI_STATUS>{EFI_DEVICE_ERROR}));
  EXPECT_EQ(fw.GetVariable(u"EnterLumoUpdate", ENTER_LUMO_UPDATE_VARIABLE_GUID), nullptr);

  fw.failSetVariable = nullptr;
  fw.variables().erase({u"Setup", SETUP_VARIABLE_GUID});
  EXPECT_FALSE(Enable());
  EXPECT_EQ(failures.size(), 2u);
  EXPECT_EQ(fw.GetVariable(u"Setup", SETUP_VARIABLE_GUID), nullptr);
  EXPECT_TRUE(fw.resets.empty());
}

}  // namespace
