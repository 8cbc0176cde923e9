#include "forms/cache/ConfigStringAccess.h"

#include <cstring>
#include <string>
#include <string_view>

#include "engine/hii/HiiProtocols.h"
#include "engine/support/ConfigHex.h"
#include "engine/support/DevicePath.h"
#include "engine/support/HiiString.h"
#include "engine/support/Memory.h"
#include "forms/ifr/IfrOpcode.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/uefi/DevicePath.h"
#include "platform/uefi/HiiConfig.h"

namespace forms {

platform::PerBinding<bool> gInRoutingCall;

namespace {

struct CallbackContext {
  EFI_HII_HANDLE handle;
  uint32_t variableIndex;
};

struct CallbackContextStack {
  CallbackContext entries[kCallbackContextDepth];
  uint32_t depth;
};

platform::PerBinding<CallbackContextStack> gCallbackContextStack;

// The network driver keeps this store in its own flash, and a write through routing would
// rewrite it with whatever the forms hold; it is never written from setup.
constexpr EFI_GUID kUndiStoreGuid = {
    0xA31ABB16, 0xC627, 0x475B, {0x98, 0x8E, 0x7E, 0xE0, 0x77, 0x67, 0x40, 0xF3}};
constexpr std::u16string_view kUndiStoreName = u"UndiNVData";

// A copy of `text` in pool memory, as the callers of the header routines free it.
char16_t* PoolString(std::u16string_view text, UINTN* size) {
  UINTN bytes = (text.size() + 1) * sizeof(char16_t);
  auto* copy = static_cast<char16_t*>(platform::AllocatePoolChecked(bytes));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text.data(), text.size() * sizeof(char16_t));
  copy[text.size()] = 0;
  if (size != nullptr) *size = bytes;
  return copy;
}

EFI_STATUS DriverHandleOf(EFI_HII_HANDLE hiiHandle, EFI_HANDLE* driver) {
  EFI_STATUS status = LocateHiiProtocols();
  if (EFI_ERROR(status)) return status;
  const EFI_HII_DATABASE_PROTOCOL* database = HiiProtocols().database;
  return database->GetPackageListHandle(database, hiiHandle, driver);
}

// The header as an owned string.
EFI_STATUS HeaderText(const SETUP_VARIABLE_RECORD& record, std::u16string& text) {
  char16_t* header = nullptr;
  UINTN size = 0;
  EFI_STATUS status = BuildConfigHeader(record, &header, &size);
  if (EFI_ERROR(status)) return status;
  text = header;
  platform::FreePoolMemory(header);
  return EFI_SUCCESS;
}

// A string of `size` bytes from offset 0: each UCS-2 character up to the first NUL as four
// upper-case digits.
std::u16string StringValueText(const uint8_t* data, UINTN size) {
  constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string text;
  for (UINTN at = 0; at + 1 < size; at += 2) {
    uint16_t character = static_cast<uint16_t>(data[at] | data[at + 1] << 8);
    if (character == 0) break;
    for (int shift = 12; shift >= 0; shift -= 4) text += kDigits[(character >> shift) & 0xF];
  }
  return text;
}

// The text that follows "&<name>=" in the answer after its header, or null.
const char16_t* FindNamedValue(const char16_t* answer, const std::u16string& name) {
  std::u16string_view text(answer);
  size_t path = text.find(u"&PATH=");
  if (path == std::u16string_view::npos) return nullptr;
  std::u16string marker = u"&" + name + u"=";
  size_t at = text.find(marker, path);
  if (at == std::u16string_view::npos) return nullptr;
  return answer + at + marker.size();
}

// The driver's answer to `request`: its own Configuration Access for a name/value store,
// Configuration Routing for a buffer store.
EFI_STATUS ExtractFromDriver(const SETUP_VARIABLE_RECORD& record, const char16_t* request,
                             char16_t** answer) {
  char16_t* progress = nullptr;
  if (IsNameValueStore(record)) {
    EFI_HANDLE driver = nullptr;
    EFI_STATUS status = DriverHandleOf(record.hiiHandle, &driver);
    if (EFI_ERROR(status)) return status;
    auto* access = platform::HandleProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(
        driver, EFI_HII_CONFIG_ACCESS_PROTOCOL_GUID);
    if (access == nullptr) return EFI_UNSUPPORTED;
    RoutingCallScope call;
    return access->ExtractConfig(access, request, &progress, answer);
  }
  const EFI_HII_CONFIG_ROUTING_PROTOCOL* routing = HiiProtocols().configRouting;
  if (routing == nullptr) return EFI_NOT_FOUND;
  RoutingCallScope call;
  return routing->ExtractConfig(routing, request, &progress, answer);
}

// The value of an answer, decoded and zero-extended to `width` bytes.
EFI_STATUS DecodeAnswer(const SETUP_VARIABLE_RECORD& record, const char16_t* answer, UINTN width,
                        uint8_t** buffer) {
  bool nameValue = IsNameValueStore(record);
  EFI_STATUS status = ValidateConfigResponse(answer, nameValue);
  if (EFI_ERROR(status)) return status;
  if (nameValue) {
    const char16_t* value = FindNamedValue(answer, VariableName(record));
    if (value == nullptr) return EFI_NOT_FOUND;
    return DecodeNameValue(buffer, value, width);
  }
  constexpr std::u16string_view kValue = u"&VALUE=";
  const char16_t* value = answer + std::u16string_view(answer).find(kValue) + kValue.size();
  UINTN size = width;
  *buffer = static_cast<uint8_t*>(platform::AllocatePoolChecked(width == 0 ? 1 : width));
  if (*buffer == nullptr) return EFI_OUT_OF_RESOURCES;
  return DecodeConfigNumber(buffer, &size, value);
}

}  // namespace

std::u16string HexNumber(UINTN value) {
  constexpr char16_t kDigits[] = u"0123456789abcdef";
  std::u16string text;
  do {
    text.insert(text.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  return text;
}

RoutingCallScope::RoutingCallScope() : outer_(!gInRoutingCall.Get()) {
  gInRoutingCall.Get() = true;
}

RoutingCallScope::~RoutingCallScope() {
  if (outer_) gInRoutingCall.Get() = false;
}

void SetCallbackContext(EFI_HII_HANDLE handle, uint32_t variableIndex) {
  CallbackContextStack& stack = gCallbackContextStack.Get();
  if (handle == nullptr) {
    if (stack.depth > 0) --stack.depth;
    return;
  }
  if (stack.depth < kCallbackContextDepth) stack.entries[stack.depth++] = {handle, variableIndex};
}

EFI_HII_HANDLE CallbackHiiHandle() {
  CallbackContextStack& stack = gCallbackContextStack.Get();
  return stack.depth == 0 ? nullptr : stack.entries[stack.depth - 1].handle;
}

uint32_t CallbackVariableIndex() {
  CallbackContextStack& stack = gCallbackContextStack.Get();
  return stack.depth == 0 ? 0 : stack.entries[stack.depth - 1].variableIndex;
}

UINTN ConfigHeaderBufferSize(UINTN pathBytes, UINTN nameLength) {
  return (pathBytes + 2 * nameLength) * 4 + 100;
}

EFI_STATUS FormatConfigHeader(char16_t* buffer, UINTN* size, const EFI_GUID& guid,
                              const char16_t* name, EFI_HANDLE driver) {
  if (size == nullptr || name == nullptr) return EFI_INVALID_PARAMETER;
  auto* path =
      platform::HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(driver, EFI_DEVICE_PATH_PROTOCOL_GUID);
  if (path == nullptr) return EFI_NOT_FOUND;
  UINTN pathBytes = GetDevicePathSize(path);
  UINTN nameLength = std::u16string_view(name).size();
  UINTN needed = ConfigHeaderBufferSize(pathBytes, nameLength);
  if (buffer == nullptr || *size < needed) {
    *size = needed;
    return EFI_BUFFER_TOO_SMALL;
  }
  std::u16string text = u"GUID=";
  std::u16string hex(2 * sizeof(EFI_GUID) + 1, u'\0');
  EncodeBytesAsConfigHex(hex.data(), reinterpret_cast<const uint8_t*>(&guid), sizeof(EFI_GUID));
  text += hex.c_str();
  text += u"&NAME=";
  hex.assign(4 * nameLength + 1, u'\0');
  UINTN hexSize = hex.size() * sizeof(char16_t);
  EncodeStringAsConfigHex(hex.data(), &hexSize, name);
  text += hex.c_str();
  text += u"&PATH=";
  hex.assign(2 * pathBytes + 1, u'\0');
  EncodeBytesAsConfigHex(hex.data(), reinterpret_cast<const uint8_t*>(path), pathBytes);
  text += hex.c_str();
  std::memset(buffer, 0, *size);
  std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(char16_t));
  return EFI_SUCCESS;
}

EFI_STATUS BuildConfigHeader(const SETUP_VARIABLE_RECORD& record, char16_t** header, UINTN* size) {
  if (header == nullptr || size == nullptr) return EFI_INVALID_PARAMETER;
  EFI_HANDLE driver = nullptr;
  EFI_STATUS status = DriverHandleOf(record.hiiHandle, &driver);
  if (EFI_ERROR(status)) return status;
  std::u16string name = VariableName(record);
  UINTN bytes = 50;
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto* buffer = static_cast<char16_t*>(platform::AllocatePoolChecked(bytes));
    if (buffer == nullptr) return EFI_OUT_OF_RESOURCES;
    status = FormatConfigHeader(buffer, &bytes, record.vendorGuid, name.c_str(), driver);
    if (status == EFI_SUCCESS) {
      FreeAndClear(header);
      *header = buffer;
      *size = (std::u16string_view(buffer).size() + 1) * sizeof(char16_t);
      return EFI_SUCCESS;
    }
    platform::FreePoolMemory(buffer);
    if (status != EFI_BUFFER_TOO_SMALL) return status;
  }
  return status;
}

EFI_STATUS AppendOffsetWidth(char16_t** text, UINTN* size, UINTN offset, UINTN width) {
  if (text == nullptr || *text == nullptr) return EFI_INVALID_PARAMETER;
  std::u16string grown = *text;
  grown += u"&OFFSET=" + HexNumber(offset) + u"&WIDTH=" + HexNumber(width);
  char16_t* copy = PoolString(grown, size);
  if (copy == nullptr) return EFI_OUT_OF_RESOURCES;
  platform::FreePoolMemory(*text);
  *text = copy;
  return EFI_SUCCESS;
}

EFI_STATUS ValidateConfigResponse(const char16_t* answer, bool nameValue) {
  if (answer == nullptr) return EFI_NOT_FOUND;
  std::u16string_view text(answer);
  if (!text.starts_with(u"GUID=")) return EFI_NOT_FOUND;
  constexpr std::u16string_view kMarkers[] = {u"&NAME=", u"&PATH=", u"&OFFSET=", u"&WIDTH=",
                                              u"&VALUE="};
  size_t at = 0;
  for (size_t i = 0; i < (nameValue ? 2 : std::size(kMarkers)); ++i) {
    at = text.find(kMarkers[i], at);
    if (at == std::u16string_view::npos) return EFI_NOT_FOUND;
  }
  return EFI_SUCCESS;
}

EFI_STATUS DecodeConfigNumber(uint8_t** buffer, UINTN* size, const char16_t* text) {
  if (buffer == nullptr || size == nullptr || text == nullptr) return EFI_INVALID_PARAMETER;
  UINTN capacity = *buffer == nullptr ? 0 : *size;
  UINTN needed = capacity;
  UINTN digits = 0;
  EFI_STATUS status = ParseHexNumberBytes(*buffer, &needed, text, &digits);
  if (status == EFI_BUFFER_TOO_SMALL || (*buffer == nullptr && needed > 0)) {
    auto* grown = static_cast<uint8_t*>(platform::AllocatePoolChecked(needed));
    if (grown == nullptr) return EFI_OUT_OF_RESOURCES;
    if (*buffer != nullptr) std::memcpy(grown, *buffer, capacity);
    FreeAndClear(buffer);
    *buffer = grown;
    status = ParseHexNumberBytes(*buffer, &needed, text, &digits);
  }
  if (EFI_ERROR(status)) return status;
  *size = needed;
  return EFI_SUCCESS;
}

EFI_STATUS DecodeNameValue(uint8_t** buffer, const char16_t* text, UINTN width) {
  if (buffer == nullptr || text == nullptr) return EFI_INVALID_PARAMETER;
  UINTN digits = CountHexDigits(text);
  UINTN needed = width <= sizeof(uint64_t) ? (digits + 1) / 2 : (digits + 3) / 4 * 2;
  UINTN capacity = needed > width ? needed : width;
  auto* decoded =
      static_cast<uint8_t*>(platform::AllocatePoolChecked(capacity == 0 ? 1 : capacity));
  if (decoded == nullptr) return EFI_OUT_OF_RESOURCES;
  UINTN size = capacity;
  EFI_STATUS status =
      width <= sizeof(uint64_t)
          ? ParseHexNumberBytes(decoded, &size, text, &digits)
          : DecodeConfigHexChars(reinterpret_cast<char16_t*>(decoded), &size, text, &digits);
  if (EFI_ERROR(status)) {
    platform::FreePoolMemory(decoded);
    return status;
  }
  FreeAndClear(buffer);
  *buffer = decoded;
  return EFI_SUCCESS;
}

EFI_STATUS ReadVariableByConfigString(const SETUP_VARIABLE_RECORD& record, uint8_t** buffer,
                                      UINTN offset, UINTN width) {
  if (buffer == nullptr) return EFI_INVALID_PARAMETER;
  *buffer = nullptr;
  std::u16string request;
  EFI_STATUS status = HeaderText(record, request);
  if (EFI_ERROR(status)) return status;
  if (IsNameValueStore(record))
    request += u"&" + VariableName(record);
  else
    request += u"&OFFSET=" + HexNumber(offset) + u"&WIDTH=" + HexNumber(width);

  char16_t* answer = nullptr;
  SetCallbackContext(record.hiiHandle, 0);
  status = ExtractFromDriver(record, request.c_str(), &answer);
  SetCallbackContext(nullptr, 0);
  if (!EFI_ERROR(status) && answer == nullptr) status = EFI_NOT_FOUND;
  if (!EFI_ERROR(status)) status = DecodeAnswer(record, answer, width, buffer);
  if (answer != nullptr) platform::FreePoolMemory(answer);
  if (EFI_ERROR(status)) FreeAndClear(buffer);
  return status;
}

EFI_STATUS WriteVariableByConfigString(const SETUP_VARIABLE_RECORD& record, const void* data,
                                       UINTN size, bool asString) {
  if (data == nullptr && size != 0) return EFI_INVALID_PARAMETER;
  if (EFI_GUID(record.vendorGuid) == kUndiStoreGuid && VariableName(record) == kUndiStoreName)
    return EFI_SUCCESS;
  std::u16string config;
  EFI_STATUS status = HeaderText(record, config);
  if (EFI_ERROR(status)) return status;
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (IsNameValueStore(record)) {
    config += u"&" + VariableName(record) + u"=";
    if (asString && size <= sizeof(uint64_t)) {
      config += StringValueText(bytes, size);
    } else {
      char16_t* value = nullptr;
      UINTN valueSize = 0;
      status = EncodeConfigHexValue(&value, &valueSize, bytes, size);
      if (EFI_ERROR(status)) return status;
      config += value;
      platform::FreePoolMemory(value);
    }
    config += u"&";
  } else {
    config += u"&OFFSET=0&WIDTH=" + HexNumber(size) + u"&VALUE=";
    std::u16string value(2 * size + 1, u'\0');
    UINTN length = 0;
    status = BytesToHexNumberText(value.data(), &length, bytes, size, 2 * size);
    if (EFI_ERROR(status)) return status;
    config += value.c_str();
  }
  const EFI_HII_CONFIG_ROUTING_PROTOCOL* routing = HiiProtocols().configRouting;
  if (routing == nullptr) return EFI_NOT_FOUND;
  char16_t* progress = nullptr;
  RoutingCallScope call;
  return routing->RouteConfig(routing, config.c_str(), &progress);
}

EFI_STATUS RouteRefConfigString(const SETUP_CONTROL_RECORD& control) {
  constexpr uint8_t kActionLengthWithConfig = 15;
  constexpr size_t kConfigStringOffset = 13;
  constexpr EFI_STRING_ID kNoString = 0xFFFF;
  const uint8_t* op = ifr::QuestionOpcode(control);
  if (op == nullptr) return EFI_UNSUPPORTED;
  // Only an ACTION of the long form carries a configuration string; a REF of the same length
  // holds a form id there.
  if (op[0] != ifr::ACTION || (op[1] & ifr::kLengthMask) != kActionLengthWithConfig)
    return EFI_SUCCESS;
  const EFI_STRING_ID id =
      static_cast<EFI_STRING_ID>(op[kConfigStringOffset] | op[kConfigStringOffset + 1] << 8);
  if (id == 0 || id == kNoString) return EFI_SUCCESS;
  platform::PoolPtr<char16_t> config(HiiGetString(control.hiiHandle, id, nullptr));
  if (config == nullptr || config.get()[0] == u'\0') return EFI_SUCCESS;
  const EFI_HII_CONFIG_ROUTING_PROTOCOL* routing = HiiProtocols().configRouting;
  if (routing == nullptr) return EFI_NOT_FOUND;
  char16_t* progress = nullptr;
  RoutingCallScope call;
  return routing->RouteConfig(routing, config.get(), &progress);
}

}  // namespace forms
