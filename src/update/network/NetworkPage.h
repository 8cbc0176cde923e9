// What the connection flow and the update check show: the network page's panels, the storage
// page's internet button and the download's progress window. The front end's network page
// implements it; a test driver or a host test can stand in.
#pragma once

#include <cstdint>
#include <string_view>

namespace update {

// The two lines of the message panel.
enum class NetworkMessage : uint8_t {
  ConnectionFailed,  // "Connection Failed." / "Please check your network connection and try again."
  FileNotFound,      // "File not found!" / "Server connection failed.\r\nPlease check ..."
  UpToDate,          // ":)" / "BIOS version is already up to date!"
};

struct NetworkMessageLines {
  std::u16string_view first;
  std::u16string_view second;
};

inline constexpr NetworkMessageLines MessageLines(NetworkMessage message) {
  switch (message) {
    case NetworkMessage::FileNotFound:
      return {u"File not found!",
              u"Server connection failed.\r\nPlease check your connection and try again."};
    case NetworkMessage::UpToDate:
      return {u":)", u"BIOS version is already up to date!"};
    case NetworkMessage::ConnectionFailed:
      break;
  }
  return {u"Connection Failed.", u"Please check your network connection and try again."};
}

inline constexpr std::u16string_view kProgressTitle = u"Orve Network";
inline constexpr std::u16string_view kProgressText = u"Downloading file from the internet...";
inline constexpr std::u16string_view kDownloadedPrefix = u"Download successfully!";

// The panel groups the user moves between; the note and message groups come with their content.
enum class NetworkPanel : uint8_t {
  ConnectionType,  // focus on "DHCP"
  Pppoe,           // focus on the account field
  FixedIp,         // focus on the first number field
};

class NetworkPage {
 public:
  virtual ~NetworkPage() = default;
  // The network page with `panel` current and the other groups hidden.
  virtual void SwitchPanel(NetworkPanel panel) = 0;
  // The account, password and number fields take KEYCODE_ENTER, so that text still being
  // edited is stored into the connection before it is used.
  virtual void CommitEdits() = 0;
  // The front end's current page (the storage page) again; the network page keeps its state.
  virtual void ShowStoragePage() = 0;
  // The connection-type panel becomes current, the pending choice is cleared, the other panels
  // are hidden and the message panel shows `message` with the focus on its "OK".
  virtual void ShowMessage(NetworkMessage message) = 0;
  // The same, with the note panel offering `fileName` and its "Downloading, please wait..."
  // line hidden.
  virtual void ShowNote(std::u16string_view fileName) = 0;
  // The note panel's "Downloading, please wait..." line appears and is painted at once.
  virtual void ShowDownloading() = 0;
  // The storage page's button: "Internet (Online)" or "Internet (Offline)".
  virtual void SetInternetOnline(bool online) = 0;
  // The progress window of the download; Paint is called from the receive loop, never from a
  // timer notification.
  virtual void OpenProgress(std::u16string_view title, std::u16string_view text) = 0;
  virtual void PaintProgress(uint32_t percent) = 0;
  virtual void CloseProgress() = 0;
};

}  // namespace update
