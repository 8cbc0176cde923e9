#include "engine/support/ConfigString.h"

#include <span>
#include <string_view>

#include "engine/support/ConfigHex.h"
#include "engine/support/DevicePath.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"

namespace {

constexpr std::u16string_view kPathField = u"&PATH=";
constexpr std::u16string_view kValueField = u"&VALUE=";

bool HasRealFirstNode(std::span<const uint8_t> path) {
  uint8_t type = path[0];
  return (type >= HARDWARE_DEVICE_PATH && type <= BBS_DEVICE_PATH) || type == END_DEVICE_PATH_TYPE;
}

}  // namespace

EFI_STATUS FindHandleFromConfigPath(const char16_t* config, EFI_HANDLE* handle) {
  size_t field = std::u16string_view(config).find(kPathField);
  if (field == std::u16string_view::npos) return EFI_NOT_FOUND;
  const char16_t* hex = config + field + kPathField.size();
  UINTN digits = CountHexDigits(hex);
  UINTN size = (digits + 1) / 2;
  auto bytes = platform::MakePoolArray<uint8_t>(size);
  if (bytes == nullptr) return EFI_NOT_FOUND;
  DecodeConfigBytes(hex, digits, bytes.get());
  std::span<const uint8_t> path(bytes.get(), size);
  if (!IsWellFormedDevicePath(path) || !HasRealFirstNode(path)) return EFI_NOT_FOUND;
  auto* remaining = reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(bytes.get());
  if (EFI_ERROR(platform::BootServices().LocateDevicePath(&EFI_DEVICE_PATH_PROTOCOL_GUID,
                                                          &remaining, handle)))
    return EFI_NOT_FOUND;
  return EFI_SUCCESS;
}

void StripConfigValues(char16_t* config, UINTN bufferSize) {
  std::span<char16_t> buffer(config, bufferSize / sizeof(char16_t));
  std::u16string_view whole(buffer.data(), buffer.size());
  std::u16string_view text = whole.substr(0, whole.find(u'\0'));
  size_t kept = 0;
  for (size_t at = 0; at < text.size();) {
    if (text.substr(at).starts_with(kValueField)) {
      size_t next = text.find(u'&', at + 1);
      at = next == std::u16string_view::npos ? text.size() : next;
      continue;
    }
    buffer[kept++] = text[at++];
  }
  if (kept < buffer.size()) buffer[kept] = u'\0';
}
