// The firmware's version as the build settings give it. The build links this into every image
// of a firmware; the images of the newer firmware that the update capsule carries are built
// with FIRMWARE_IS_CAPSULE set.
#include "engine/support/FirmwareVersion.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "BuildSettings.h"

namespace {

#ifdef FIRMWARE_IS_CAPSULE
constexpr uint32_t kVersion = build::kUpdateCapsuleVersion;
constexpr std::u16string_view kDate = build::kUpdateCapsuleReleaseDate;
#else
constexpr uint32_t kVersion = build::kBoardVersion;
constexpr std::u16string_view kDate = build::kBoardReleaseDate;
#endif
static_assert(kVersion <= 9999, "the version is two halves of two digits");
static_assert(kDate.size() == 10, "the release date is MM/DD/YYYY");

constexpr std::array<char, 3> Half(uint32_t value) {
  return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10), '\0'};
}

constexpr std::array<char, 11> Ascii(std::u16string_view text) {
  std::array<char, 11> out{};
  for (size_t i = 0; i < text.size(); ++i) out[i] = static_cast<char>(text[i]);
  return out;
}

constexpr std::array<char, 3> kMajor = Half(kVersion / 100);
constexpr std::array<char, 3> kMinor = Half(kVersion % 100);
constexpr std::array<char, 11> kDateText = Ascii(kDate);

constexpr FIRMWARE_VERSION kFirmware = {kMajor.data(), kMinor.data(), kDateText.data()};

}  // namespace

const FIRMWARE_VERSION& RunningFirmwareVersion() { return kFirmware; }
