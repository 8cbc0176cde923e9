// SETUP_SERVICES_PROTOCOL: other platform modules read and change the engine's cached setup
// variables in place, show message and edit boxes, and open the O.C. profile screen. It is
// installed once the front end has loaded the variables (HOOK_SETUP_VARIABLES_READY).
#pragma once

#include "engine/post/EngineMessageRecord.h"
#include "platform/uefi/Base.h"
#include "platform/uefi/Hii.h"

inline constexpr EFI_GUID SETUP_SERVICES_PROTOCOL_GUID = {
    0x451175CF, 0x377B, 0x4BBC, {0xB0, 0xC3, 0xF5, 0x92, 0xC4, 0x92, 0x08, 0x71}};

// What GetVariableTables hands out: the edited variable cache (VARIABLE_CACHE_ENTRY records in
// index order) and the variable list of the setup data.
struct SETUP_VARIABLE_TABLES {
  void* cache;
  void* variables;
};

// The platform's settings export and import for O.C. profiles. OC_PROFILE_EXPORT hands back a
// pool buffer (freed by the caller) and its size; OC_PROFILE_IMPORT takes a buffer of a size.
// The result is an OC_PROFILE_RESULT; any other value is a failure.
enum OC_PROFILE_OPERATION : UINTN { OC_PROFILE_IMPORT = 0, OC_PROFILE_EXPORT = 1 };
enum OC_PROFILE_RESULT : INTN {
  OC_PROFILE_OK = 0,
  OC_PROFILE_DAMAGED = -1,
  OC_PROFILE_OTHER_PLATFORM = -2,
  OC_PROFILE_OTHER_CPU_FAMILY = -3,
};
using OcProfileCallback = INTN(EFIAPI*)(UINTN operation, UINTN* size, void** buffer);

struct SETUP_SERVICES_PROTOCOL {
  EFI_STATUS(EFIAPI* GetVariableTables)(SETUP_VARIABLE_TABLES* tables);
  EFI_STATUS(EFIAPI* WriteVariable)(uint32_t index, const void* data, UINTN size);
  // A pool copy of the variable, which the caller frees; null when it cannot be read.
  uint8_t*(EFIAPI* ReadVariable)(uint32_t index, UINTN* size);
  uint8_t(EFIAPI* ShowStringMessageBox)(const ENGINE_MESSAGE_RECORD* message, uint8_t type);
  EFI_STATUS(EFIAPI* FindVariableBuffer)(const char16_t* name, const EFI_GUID* vendor,
                                         uint8_t** buffer, UINTN* size);
  uint64_t(EFIAPI* GetTextEntryCommitFlags)();
  uint64_t(EFIAPI* Reserved)();
  EFI_STATUS(EFIAPI* RunEditBox)(const char16_t* title, const char16_t* prompt, uint8_t flag,
                                 char16_t* text, uint16_t maximumLength);
  EFI_STATUS(EFIAPI* LaunchOcProfileScreen)(OcProfileCallback callback);
  EFI_STATUS(EFIAPI* LoadStandardDefaults)();
};
static_assert(sizeof(SETUP_SERVICES_PROTOCOL) == 80);

// What the graphical front end lends the interface: its edit box, its O.C. profile screen, the
// standard-defaults load of its save actions, and the commit-flags word of its text entry.
// Slots it does not fill answer UNSUPPORTED.
struct SETUP_FRONT_END_SERVICES {
  decltype(SETUP_SERVICES_PROTOCOL::RunEditBox) runEditBox;
  decltype(SETUP_SERVICES_PROTOCOL::LaunchOcProfileScreen) launchOcProfileScreen;
  decltype(SETUP_SERVICES_PROTOCOL::LoadStandardDefaults) loadStandardDefaults;
  const uint64_t* textEntryCommitFlags;
};
void InstallSetupFrontEndServices(const SETUP_FRONT_END_SERVICES* services);

// HOOK_SETUP_VARIABLES_READY: installs the interface on the engine's image handle and signals
// the modules that wait for it.
void InstallSetupServicesProtocol();
