#include "engine/support/VariableConfigAccess.h"

#include <string_view>

#include "engine/support/ConfigHex.h"
#include "engine/support/FormatText.h"
#include "engine/support/HiiServices.h"
#include "engine/support/Memory.h"
#include "engine/support/Variables.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"

namespace {

constexpr std::u16string_view kGuidField = u"GUID=";
constexpr std::u16string_view kNameField = u"&NAME=";
constexpr UINTN kGuidDigits = 32;

// The variable that a configuration string's header names.
struct VarStore {
  EFI_GUID vendor{};
  platform::PoolPtr<char16_t> name;
};

// Reads "GUID=<32 digits>&NAME=<digits>". On INVALID_PARAMETER *progress points at the part
// that is missing or wrong.
EFI_STATUS ParseHeader(const char16_t* text, VarStore& store, char16_t** progress) {
  std::u16string_view rest(text);
  *progress = const_cast<char16_t*>(text);
  if (!rest.starts_with(kGuidField)) return EFI_INVALID_PARAMETER;
  const char16_t* guid = text + kGuidField.size();
  *progress = const_cast<char16_t*>(guid);
  if (CountHexDigits(guid) < kGuidDigits) return EFI_INVALID_PARAMETER;
  const char16_t* field = guid + kGuidDigits;
  *progress = const_cast<char16_t*>(field);
  if (!std::u16string_view(field).starts_with(kNameField)) return EFI_INVALID_PARAMETER;
  DecodeConfigBytes(guid, kGuidDigits, reinterpret_cast<uint8_t*>(&store.vendor));
  const char16_t* name = field + kNameField.size();
  UINTN capacity = CountHexDigits(name) / 4 + 1;
  store.name = platform::MakePoolArray<char16_t>(capacity);
  if (!store.name) return EFI_OUT_OF_RESOURCES;
  DecodeConfigName(name, &capacity, store.name.get());
  *progress = const_cast<char16_t*>(text);
  return EFI_SUCCESS;
}

// The request with "&OFFSET=0&WIDTH=<size>" behind it when it names no offset of its own.
platform::PoolPtr<char16_t> WholeVariableRequest(const char16_t* request, UINTN size) {
  constexpr std::u16string_view kWholeRange = u"&OFFSET=0&WIDTH=";
  constexpr UINTN kSizeDigits = 16;
  UINTN length = std::u16string_view(request).size() + kWholeRange.size() + kSizeDigits + 1;
  auto whole = platform::MakePoolArray<char16_t>(length);
  if (whole) FormatText(whole.get(), u"%s&OFFSET=0&WIDTH=%lx", request, size);
  return whole;
}

}  // namespace

EFI_STATUS EFIAPI VariableExtractConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL* /*self*/,
                                        const char16_t* request, char16_t** progress,
                                        char16_t** results) {
  if (request == nullptr || progress == nullptr || results == nullptr) return EFI_INVALID_PARAMETER;
  VarStore store;
  EFI_STATUS status = ParseHeader(request, store, progress);
  if (EFI_ERROR(status)) return status;
  void* data = nullptr;
  UINTN size = 0;
  status = ReadVariableRealloc(store.name.get(), &store.vendor, nullptr, &size, &data);
  platform::PoolPtr<uint8_t> owner(static_cast<uint8_t*>(data));
  if (EFI_ERROR(status)) return status;
  EFI_HII_CONFIG_ROUTING_PROTOCOL* routing = LocatedConfigRouting();
  if (routing == nullptr) return EFI_NOT_FOUND;

  platform::PoolPtr<char16_t> whole;
  const char16_t* asked = request;
  if (std::u16string_view(request).find(u"OFFSET=") == std::u16string_view::npos) {
    whole = WholeVariableRequest(request, size);
    if (!whole) return EFI_OUT_OF_RESOURCES;
    asked = whole.get();
  }
  char16_t* at = nullptr;
  status = routing->BlockToConfig(routing, asked, owner.get(), size, results, &at);
  // The routing's progress points into the request it was given; the caller gets the same
  // place in its own request (or its end, for a place in what was appended).
  UINTN length = std::u16string_view(request).size();
  UINTN offset = at != nullptr ? static_cast<UINTN>(at - asked) : length;
  *progress = const_cast<char16_t*>(request) + (offset < length ? offset : length);
  return status;
}

EFI_STATUS EFIAPI VariableRouteConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL* /*self*/,
                                      const char16_t* configuration, char16_t** progress) {
  if (configuration == nullptr || progress == nullptr) return EFI_INVALID_PARAMETER;
  VarStore store;
  EFI_STATUS status = ParseHeader(configuration, store, progress);
  if (EFI_ERROR(status)) return status;
  EFI_HII_CONFIG_ROUTING_PROTOCOL* routing = LocatedConfigRouting();
  if (routing == nullptr) return EFI_NOT_FOUND;

  // The configuration may cover only part of the variable: it is applied over what is stored.
  void* data = nullptr;
  UINTN size = 0;
  uint32_t attributes = 0;
  status = ReadVariableRealloc(store.name.get(), &store.vendor, &attributes, &size, &data);
  platform::PoolPtr<uint8_t> block(static_cast<uint8_t*>(data));
  if (status == EFI_NOT_FOUND) {
    attributes = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS;
    size = 0;
  } else if (EFI_ERROR(status)) {
    return status;
  }

  UINTN needed = size;
  status = routing->ConfigToBlock(routing, configuration, block.get(), &needed, progress);
  if ((status == EFI_BUFFER_TOO_SMALL || status == EFI_NOT_FOUND) && needed > size) {
    // A larger block that keeps the stored bytes the configuration does not cover. The old
    // block is freed by ReallocateBuffer only when the larger one exists.
    auto* larger = static_cast<uint8_t*>(ReallocateBuffer(block.get(), size, needed));
    if (larger == nullptr) return EFI_OUT_OF_RESOURCES;
    uint8_t* freed = block.release();
    static_cast<void>(freed);
    block.reset(larger);
    size = needed;
    status = routing->ConfigToBlock(routing, configuration, block.get(), &needed, progress);
  }
  if (EFI_ERROR(status)) return status;
  return platform::RuntimeServices().SetVariable(store.name.get(), &store.vendor, attributes, size,
                                                 block.get());
}
