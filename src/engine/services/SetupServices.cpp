#include "engine/services/SetupServices.h"

#include <cstring>

#include "engine/post/EngineMessageRecord.h"
#include "engine/post/PostScreenProtocol.h"
#include "engine/support/HiiString.h"
#include "engine/support/ProtocolEvent.h"
#include "forms/cache/VariableCache.h"
#include "forms/records/FormTables.h"
#include "platform/Firmware.h"
#include "platform/PerBinding.h"
#include "platform/Pool.h"

namespace {

constexpr EFI_GUID kSetupServicesReadyGuid = {
    0x56A12F31, 0x1AE8, 0x47E8, {0xAB, 0x28, 0x4A, 0xAF, 0x6B, 0xDA, 0xA8, 0x34}};
constexpr uint8_t kBoxFailed = 0xFF;

struct ServicesState {
  const SETUP_FRONT_END_SERVICES* frontEnd = nullptr;
  bool installed = false;
};
platform::PerBinding<ServicesState> gState;
// Located once, when the first box is shown.
platform::LocatedProtocol<POST_SCREEN_PROTOCOL> gPostScreen(POST_SCREEN_PROTOCOL_GUID);

const SETUP_FRONT_END_SERVICES* FrontEnd() { return gState->frontEnd; }

EFI_STATUS EFIAPI GetVariableTables(SETUP_VARIABLE_TABLES* tables) {
  if (tables == nullptr) return EFI_INVALID_PARAMETER;
  forms::VariableCacheArray& cache = forms::gVariableCache.Get();
  tables->cache = cache.exists() ? cache.entry(0) : nullptr;
  tables->variables = forms::GetVariable(0);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI WriteCachedVariable(uint32_t index, const void* data, UINTN size) {
  return forms::WriteVariable(index, data, size);
}

uint8_t* EFIAPI ReadCachedVariable(uint32_t index, UINTN* size) {
  return forms::ReadVariable(index, size);
}

// The string with its size probed first, as the record's package has it.
platform::PoolPtr<char16_t> ReadRecordString(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  UINTN size = 0;
  if (ReadHiiString(handle, id, &size, nullptr) != EFI_BUFFER_TOO_SMALL || size == 0)
    return nullptr;
  platform::PoolPtr<char16_t> text(
      static_cast<char16_t*>(platform::AllocatePoolChecked(size + sizeof(char16_t))));
  if (!text) return nullptr;
  std::memset(text.get(), 0, size + sizeof(char16_t));
  if (EFI_ERROR(ReadHiiString(handle, id, &size, text.get()))) return nullptr;
  return text;
}

uint8_t EFIAPI ShowStringMessageBox(const ENGINE_MESSAGE_RECORD* message, uint8_t type) {
  if (message == nullptr) return kBoxFailed;
  POST_SCREEN_PROTOCOL* screen = gPostScreen.Get();
  if (screen == nullptr) return kBoxFailed;
  platform::PoolPtr<char16_t> title = ReadRecordString(message->hiiHandle, message->title);
  platform::PoolPtr<char16_t> text = ReadRecordString(message->hiiHandle, message->text);
  uint8_t pressed = kBoxFailed;
  if (EFI_ERROR(screen->ShowMessageDialog(title ? title.get() : u"", text ? text.get() : u"", type,
                                          &pressed)))
    return kBoxFailed;
  return pressed;
}

bool SameName(const char16_t* listed, const char16_t* name) {
  size_t i = 0;
  for (; i < forms::kVariableNameCapacity && listed[i] != u'\0'; ++i)
    if (listed[i] != name[i]) return false;
  return i < forms::kVariableNameCapacity && name[i] == u'\0';
}

EFI_STATUS EFIAPI FindVariableBuffer(const char16_t* name, const EFI_GUID* vendor, uint8_t** buffer,
                                     UINTN* size) {
  if (name == nullptr || vendor == nullptr || buffer == nullptr || size == nullptr)
    return EFI_INVALID_PARAMETER;
  for (uint32_t index = 0; index < forms::VariableCount(); ++index) {
    const forms::SETUP_VARIABLE_RECORD* record = forms::GetVariable(index);
    if (record == nullptr || !SameName(record->name, name) ||
        std::memcmp(&record->vendorGuid, vendor, sizeof(EFI_GUID)) != 0)
      continue;
    forms::VARIABLE_CACHE_ENTRY* entry = forms::gVariableCache->entry(index);
    if (entry == nullptr || entry->data == nullptr) return EFI_NOT_FOUND;
    *buffer = entry->data;
    *size = entry->size;
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

uint64_t EFIAPI GetTextEntryCommitFlags() {
  const SETUP_FRONT_END_SERVICES* front = FrontEnd();
  return front != nullptr && front->textEntryCommitFlags != nullptr ? *front->textEntryCommitFlags
                                                                    : 0;
}

uint64_t EFIAPI Reserved() { return 0; }

EFI_STATUS EFIAPI RunEditBox(const char16_t* title, const char16_t* prompt, uint8_t flag,
                             char16_t* text, uint16_t maximumLength) {
  const SETUP_FRONT_END_SERVICES* front = FrontEnd();
  if (front == nullptr || front->runEditBox == nullptr) return EFI_UNSUPPORTED;
  return front->runEditBox(title, prompt, flag, text, maximumLength);
}

EFI_STATUS EFIAPI LaunchOcProfileScreen(OcProfileCallback callback) {
  const SETUP_FRONT_END_SERVICES* front = FrontEnd();
  if (front == nullptr || front->launchOcProfileScreen == nullptr) return EFI_UNSUPPORTED;
  return front->launchOcProfileScreen(callback);
}

EFI_STATUS EFIAPI LoadStandardDefaults() {
  const SETUP_FRONT_END_SERVICES* front = FrontEnd();
  if (front == nullptr || front->loadStandardDefaults == nullptr) return EFI_UNSUPPORTED;
  return front->loadStandardDefaults();
}

SETUP_SERVICES_PROTOCOL gSetupServices = {
    .GetVariableTables = GetVariableTables,
    .WriteVariable = WriteCachedVariable,
    .ReadVariable = ReadCachedVariable,
    .ShowStringMessageBox = ShowStringMessageBox,
    .FindVariableBuffer = FindVariableBuffer,
    .GetTextEntryCommitFlags = GetTextEntryCommitFlags,
    .Reserved = Reserved,
    .RunEditBox = RunEditBox,
    .LaunchOcProfileScreen = LaunchOcProfileScreen,
    .LoadStandardDefaults = LoadStandardDefaults,
};

}  // namespace

void InstallSetupFrontEndServices(const SETUP_FRONT_END_SERVICES* services) {
  gState->frontEnd = services;
}

void InstallSetupServicesProtocol() {
  ServicesState& state = gState.Get();
  if (!state.installed) {
    EFI_HANDLE image = platform::ImageHandle();
    state.installed = !EFI_ERROR(platform::BootServices().InstallProtocolInterface(
        &image, &SETUP_SERVICES_PROTOCOL_GUID, EFI_NATIVE_INTERFACE, &gSetupServices));
  }
  SignalProtocolEvent(kSetupServicesReadyGuid);
}
