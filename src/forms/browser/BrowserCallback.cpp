#include "forms/browser/BrowserCallback.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "engine/hii/HiiProtocols.h"
#include "engine/support/ConfigHex.h"
#include "forms/cache/ConfigStringAccess.h"
#include "forms/cache/VariableCache.h"
#include "forms/records/FormTables.h"
#include "forms/save/SaveState.h"
#include "platform/Pool.h"
#include "platform/uefi/HiiConfig.h"

namespace forms {
namespace {

// The var store a call names: by GUID and name (the calling driver's own store first, else the
// last of that name), by GUID alone the first of the calling driver's or any, or without a GUID
// the store of the question whose callback runs. Nothing for an unknown store.
std::optional<uint32_t> FindStore(const EFI_GUID* guid, const char16_t* name) {
  if (guid == nullptr) return CallbackVariableIndex();
  std::optional<uint32_t> found;
  for (uint32_t index = 0; index < VariableCount(); ++index) {
    SETUP_VARIABLE_RECORD* record = GetVariable(index);
    if (record == nullptr || !(EFI_GUID(record->vendorGuid) == *guid)) continue;
    if (name != nullptr && VariableName(*record) != std::u16string_view(name)) continue;
    bool callers = record->hiiHandle != nullptr && record->hiiHandle == CallbackHiiHandle();
    if (callers) return index;
    if (name != nullptr || !found) found = index;
  }
  return found;
}

struct CachedStore {
  platform::PoolPtr<uint8_t> bytes;
  UINTN size = 0;
};

EFI_STATUS Header(const SETUP_VARIABLE_RECORD& record, std::u16string& text) {
  char16_t* header = nullptr;
  UINTN size = 0;
  EFI_STATUS status = BuildConfigHeader(record, &header, &size);
  if (EFI_ERROR(status)) return status;
  text = header;
  platform::FreePoolMemory(header);
  return EFI_SUCCESS;
}

// "OFFSET=0&WIDTH=…&VALUE=…" for a buffer store, "<name>=<value>" for a name/value store.
EFI_STATUS Retrieve(const SETUP_VARIABLE_RECORD& record, const CachedStore& cached,
                    std::u16string& results) {
  if (IsNameValueStore(record)) {
    char16_t* value = nullptr;
    UINTN valueSize = 0;
    EFI_STATUS status = EncodeConfigHexValue(&value, &valueSize, cached.bytes.get(), cached.size);
    if (EFI_ERROR(status)) return status;
    results = VariableName(record) + u"=" + value;
    platform::FreePoolMemory(value);
    return EFI_SUCCESS;
  }
  std::u16string header;
  EFI_STATUS status = Header(record, header);
  if (EFI_ERROR(status)) return status;
  const EFI_HII_CONFIG_ROUTING_PROTOCOL* routing = HiiProtocols().configRouting;
  if (routing == nullptr) return EFI_NOT_FOUND;
  std::u16string request = header + u"&OFFSET=0&WIDTH=" + HexNumber(cached.size);
  char16_t* config = nullptr;
  char16_t* progress = nullptr;
  status = routing->BlockToConfig(routing, request.c_str(), cached.bytes.get(), cached.size,
                                  &config, &progress);
  if (EFI_ERROR(status)) return status;
  std::u16string_view answer(config);
  size_t at = answer.find(u"&OFFSET=");
  results = at == std::u16string_view::npos ? u"" : std::u16string(answer.substr(at + 1));
  platform::FreePoolMemory(config);
  return at == std::u16string_view::npos ? EFI_NOT_FOUND : EFI_SUCCESS;
}

// Applies the driver's configuration to a copy of the cached bytes and stores the copy.
EFI_STATUS Store(uint32_t index, const SETUP_VARIABLE_RECORD& record, CachedStore& cached,
                 const char16_t* resultsData) {
  if (IsNameValueStore(record)) {
    std::u16string_view text(resultsData);
    std::u16string prefix = VariableName(record) + u"=";
    size_t at = text.find(prefix);
    if (at == std::u16string_view::npos) return EFI_NOT_FOUND;
    uint8_t* decoded = nullptr;
    EFI_STATUS status = DecodeNameValue(&decoded, resultsData + at + prefix.size(), cached.size);
    if (EFI_ERROR(status)) return status;
    platform::PoolPtr<uint8_t> owner(decoded);
    return SetVariableValue(index, 0, cached.size, decoded);
  }
  std::u16string header;
  EFI_STATUS status = Header(record, header);
  if (EFI_ERROR(status)) return status;
  const EFI_HII_CONFIG_ROUTING_PROTOCOL* routing = HiiProtocols().configRouting;
  if (routing == nullptr) return EFI_NOT_FOUND;
  std::u16string response = header + u"&" + resultsData;
  UINTN blockSize = cached.size;
  char16_t* progress = nullptr;
  status =
      routing->ConfigToBlock(routing, response.c_str(), cached.bytes.get(), &blockSize, &progress);
  if (EFI_ERROR(status)) return status;
  return SetVariableValue(index, 0, cached.size, cached.bytes.get());
}

}  // namespace

EFI_STATUS EFIAPI BrowserCallback(const EFI_FORM_BROWSER2_PROTOCOL*, UINTN* resultsDataSize,
                                  char16_t* resultsData, BOOLEAN retrieveData,
                                  const EFI_GUID* variableGuid, const char16_t* variableName) {
  if (!gInQuestionCallbacks.Get() && !gInRoutingCall.Get()) return EFI_UNSUPPORTED;
  if (resultsDataSize == nullptr || (*resultsDataSize != 0 && resultsData == nullptr))
    return EFI_INVALID_PARAMETER;
  if (variableGuid != nullptr && VariableCount() == 0) return EFI_NOT_FOUND;
  std::optional<uint32_t> index = FindStore(variableGuid, variableName);
  if (!index) return EFI_NOT_FOUND;
  SETUP_VARIABLE_RECORD* record = GetVariable(*index);
  if (record == nullptr) return EFI_SUCCESS;

  CachedStore cached;
  cached.bytes.reset(GetCachedVariable(*index, &cached.size));
  if (!cached.bytes) return EFI_SUCCESS;
  if (!retrieveData) {
    if (resultsData == nullptr) return EFI_INVALID_PARAMETER;
    return Store(*index, *record, cached, resultsData);
  }
  std::u16string results;
  EFI_STATUS status = Retrieve(*record, cached, results);
  if (EFI_ERROR(status)) return status;
  UINTN needed = (results.size() + 1) * sizeof(char16_t);
  UINTN given = *resultsDataSize;
  *resultsDataSize = needed;
  if (given < needed) return EFI_BUFFER_TOO_SMALL;
  std::memcpy(resultsData, results.c_str(), needed);
  return EFI_SUCCESS;
}

}  // namespace forms
