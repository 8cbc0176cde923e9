#include "update/network/UpdateCheck.h"

#include <string_view>

#include "BuildSettings.h"
#include "net/http/HttpReceive.h"
#include "net/http/HttpResponse.h"
#include "net/trace/NetDebugPrint.h"
#include "platform/Firmware.h"

namespace update {
namespace {

using net::kNetTraceAll;
using net::NET_DebugPrint;

constexpr uint64_t kProgressPeriod = 1'000'000;  // 0.1 seconds in 100 ns units

template <size_t N>
bool Append(std::array<char, N>& out, size_t& length, std::u16string_view text) {
  for (char16_t c : text) {
    if (c > 0x7F || length + 1 >= N) return false;
    out[length++] = static_cast<char>(c);
  }
  out[length] = '\0';
  return true;
}

// The progress window of one download. Its timer only marks a repaint as due; the receive loop
// paints, so no drawing (and no input) runs inside the notification.
class ProgressWindow {
 public:
  ProgressWindow(NetworkPage& page, NET_DOWNLOAD_PROTOCOL* download)
      : page_(page), download_(download) {
    page_.OpenProgress(kProgressTitle, kProgressText);
    EFI_BOOT_SERVICES& bs = platform::BootServices();
    EFI_STATUS status = bs.CreateEvent(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, OnTimer,
                                       const_cast<uint8_t*>(&due_), &timer_);
    if (!EFI_ERROR(status)) status = bs.SetTimer(timer_, TimerPeriodic, kProgressPeriod);
    if (EFI_ERROR(status)) NET_DebugPrint(kNetTraceAll, "Progress timer = %r\n", status);
    current_ = this;
    net::HttpReceiveIdle = &PaintIfDue;
  }
  ~ProgressWindow() {
    net::HttpReceiveIdle = nullptr;
    current_ = nullptr;
    if (timer_ != nullptr) {
      platform::BootServices().SetTimer(timer_, TimerCancel, 0);
      platform::BootServices().CloseEvent(timer_);
    }
    page_.CloseProgress();
  }
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

 private:
  static void EFIAPI OnTimer(EFI_EVENT /*event*/, void* context) {
    *static_cast<volatile uint8_t*>(context) = 1;
  }
  static void PaintIfDue() {
    if (current_ != nullptr && current_->due_ != 0) current_->Paint();
  }
  void Paint() {
    due_ = 0;
    uint64_t total = 0;
    uint64_t received = 0;
    if (download_ == nullptr || download_->GetProgress == nullptr ||
        EFI_ERROR(download_->GetProgress(download_, &total, &received)))
      return;
    // Before the first segment the last percentage stays; without a length it reads 0 %.
    if (total != 0)
      percent_ =
          total == net::kUnknownContentLength ? 0 : static_cast<uint32_t>(received * 100 / total);
    page_.PaintProgress(percent_);
  }

  static inline ProgressWindow* current_ = nullptr;
  NetworkPage& page_;
  NET_DOWNLOAD_PROTOCOL* download_;
  EFI_EVENT timer_ = nullptr;
  volatile uint8_t due_ = 0;
  uint32_t percent_ = 0;
};

}  // namespace

UpdateOffer& CurrentUpdateOffer() {
  static UpdateOffer offer;
  return offer;
}

bool UsesTestServer() {
  uint8_t flag = 0;
  UINTN size = sizeof(flag);
  EFI_STATUS status = platform::RuntimeServices().GetVariable(u"FTMActiveFlag", &kFtmActiveFlagGuid,
                                                              nullptr, &size, &flag);
  return EFI_ERROR(status) || flag == 1;
}

void SelectUpdateServer(NetworkConnection& connection) {
  size_t length = 0;
  connection.hostName = {};
  std::u16string_view host = UsesTestServer() ? build::kUpdateTestHost : build::kUpdateServerHost;
  // The settings are ASCII names that fit; a broken one leaves no name, which resolves nothing.
  if (!Append(connection.hostName, length, host)) connection.hostName = {};
}

std::array<char, 64> UpdateIndexPath(bool testServer) {
  std::array<char, 64> path{};
  size_t length = 0;
  Append(path, length, u"/pub/ORVE/mb/idx");
  Append(path, length, testServer ? u"/AM4/private/" : u"/Z2/");
  Append(path, length, build::kUpdateModel);
  Append(path, length, u".idx");
  return path;
}

bool MakeRomPath(const char16_t* directory, const char16_t* name,
                 std::array<char16_t, kRomPathLength>& out) {
  if (directory == nullptr || name == nullptr || name[0] == u'\0') return false;
  std::array<char16_t, kRomPathLength> path{};
  size_t length = 0;
  auto put = [&](char16_t c) {
    if (length + 1 >= path.size()) return false;
    path[length++] = c;
    return true;
  };
  auto add = [&](const char16_t* text) {
    for (size_t i = 0; text[i] != u'\0'; ++i) {
      char16_t c = text[i];
      if (c < 0x20 || c >= 0x7F) return false;
      if (c == u'\\') c = u'/';
      bool fits = c == u' ' ? put(u'%') && put(u'2') && put(u'0') : put(c);
      if (!fits) return false;
    }
    return true;
  };
  if (!add(directory) || !put(u'/') || !add(name)) return false;
  out = path;
  return true;
}

void CheckUpdateIndex(NetworkConnection& connection, NetworkPage& page, UpdateOffer& offer) {
  offer = {};
  std::array<char, 64> path = UpdateIndexPath(UsesTestServer());
  EFI_STATUS status =
      connection.http == nullptr || connection.httpProtocol == nullptr
          ? EFI_NOT_STARTED
          : connection.httpProtocol->GET_Idx(connection.httpProtocol, connection.http,
                                             connection.hostName.data(), path.data());
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "GET_Idx = %r\n", status);
    ShowNetworkFailure(connection, page, NetworkFailure::IndexNotFound);
    return;
  }
  page.SetInternetOnline(true);
  const IDEX_DATA* newest = connection.http->IdexDataptr;
  if (newest == nullptr || newest->Version <= build::kBoardVersion) {
    ShowNetworkFailure(connection, page, NetworkFailure::UpToDate);
    return;
  }
  if (!MakeRomPath(newest->ROMPath, newest->Name, offer.romPath)) {
    NET_DebugPrint(kNetTraceAll, "Index path refused\n");
    ShowNetworkFailure(connection, page, NetworkFailure::IndexNotFound);
    return;
  }
  offer.available = true;
  connection.pendingChoice = 0;
  page.ShowNote(newest->Name);
}

EFI_STATUS DownloadAndFlash(NetworkConnection& connection, NetworkPage& page,
                            const UpdateOffer& offer, const FlashImage& flash) {
  if (!offer.available || connection.download == nullptr) return EFI_NOT_READY;
  page.ShowDownloading();
  std::array<char, kRomPathLength> path{};
  for (size_t i = 0; i + 1 < path.size() && offer.romPath[i] != u'\0'; ++i)
    path[i] = static_cast<char>(offer.romPath[i] & 0xFF);
  uint8_t* image = nullptr;
  UINTN size = 0;
  EFI_STATUS status;
  {
    ProgressWindow window(page, connection.download);
    status = connection.download->Download_File(connection.download, connection.hostName.data(),
                                                path.data(), 1, 1, &image, &size);
  }
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "Download_File = %r\n", status);
    ShowNetworkFailure(connection, page, NetworkFailure::DownloadFailed);
    return status;
  }
  if (flash) flash(std::span<const uint8_t>(image, size));
  return EFI_SUCCESS;
}

}  // namespace update
