// The update check once HTTP is connected: the board's index from the server, its newest
// version against the running firmware's, and the download of a newer image with a progress
// window. What becomes of the image (the check and the flash) is the caller's.
#pragma once

#include <array>
#include <functional>
#include <span>

#include "update/network/NetworkConnection.h"

namespace update {

// The ROM path holds 99 characters and its terminator.
inline constexpr size_t kRomPathLength = 100;

inline constexpr EFI_GUID kFtmActiveFlagGuid = {
    0x4034591C, 0x48EA, 0x4CDC, {0x86, 0x4F, 0xE7, 0xCB, 0x61, 0xCF, 0xD0, 0xF2}};

// What the check found and the note panel offers.
struct UpdateOffer {
  bool available = false;
  std::array<char16_t, kRomPathLength> romPath{};
};
UpdateOffer& CurrentUpdateOffer();

// FTMActiveFlag chooses the server: the test server while it is 1 or unreadable.
bool UsesTestServer();
// Sets the connection's host name from the setting the flag chooses.
void SelectUpdateServer(NetworkConnection& connection);
// "/pub/ORVE/mb/idx" + "/AM4/private/" or "/Z2/" + model + ".idx".
std::array<char, 64> UpdateIndexPath(bool testServer);

// The request path of an index entry's directory and file name: backslashes become slashes and
// blanks are encoded. False (nothing written) when it holds a control or non-ASCII character
// or does not fit the ROM path.
bool MakeRomPath(const char16_t* directory, const char16_t* name,
                 std::array<char16_t, kRomPathLength>& out);

void CheckUpdateIndex(NetworkConnection& connection, NetworkPage& page, UpdateOffer& offer);

// Runs with the unpacked image after a successful download.
using FlashImage = std::function<void(std::span<const uint8_t> image)>;
EFI_STATUS DownloadAndFlash(NetworkConnection& connection, NetworkPage& page,
                            const UpdateOffer& offer, const FlashImage& flash);

}  // namespace update
