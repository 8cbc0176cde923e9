#include "screens/session/SetupSession.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "engine/boot/SetupEntered.h"
#include "engine/hooks/HookDispatch.h"
#include "engine/hooks/HookIds.h"
#include "engine/post/BoardSetupVariables.h"
#include "engine/post/PostFlowState.h"
#include "engine/support/Language.h"
#include "forms/defaults/DefaultCaches.h"
#include "forms/parse/HiiFormSets.h"
#include "forms/records/FormTables.h"
#include "forms/session/SetupData.h"
#include "platform/PerBinding.h"
#include "platform/Trace.h"

namespace screens {
namespace {

constexpr size_t kLanguageCopyBytes = 20;

platform::PerBinding<bool> gPrepared;
platform::PerBinding<bool> gReleaseTables;
platform::PerBinding<uint8_t> gHideSmallLogo;
// The language the session began in: NUL-padded, empty until the first preparation.
platform::PerBinding<std::array<char, kLanguageCopyBytes + 1>> gSessionLanguage;
platform::PerBinding<forms::VariableCacheArray> gEntrySnapshot;
SessionScreensFunction gBuildScreens = nullptr;
SessionScreensFunction gShowFirstScreen = nullptr;

void DefaultSetupDataReady() {}

// A request the board left for the next save starts each session cleared.
void ClearResetRequest() {
  uint32_t index = 0;
  if (forms::FindResetRequestVariable(&index) == nullptr) return;
  const uint16_t none = 0;
  forms::SetVariableValue(index, 0, sizeof(none), &none);
}

void TakeEntrySnapshot() {
  if (gEntrySnapshot->exists()) return;
  const uint32_t count = forms::gVariableCache->count();
  gEntrySnapshot->Create(count);
  for (uint32_t index = 0; index < count; ++index) {
    const forms::VARIABLE_CACHE_ENTRY* live = forms::gVariableCache->entry(index);
    forms::VARIABLE_CACHE_ENTRY* copy = gEntrySnapshot->entry(index);
    if (live != nullptr && copy != nullptr && live->data != nullptr)
      forms::AssignCacheEntry(*copy, live->data, live->size);
  }
}

EFI_STATUS PrepareSession() {
  gEnterSetupRequest = 0;
  ::SignalSetupEntered();
  // The forms, the drivers told that they open, the default caches and the edited values.
  EFI_STATUS status = forms::InitializeSetupData();
  platform::TraceHex("lumo: setup data initialized, status ", status);
  // Without tables or values there is nothing to show; a later step's failure is traced and the
  // session opens with what was built.
  if (!forms::FormTablesParsed() || !forms::gVariableCache->exists())
    return EFI_ERROR(status) ? status : EFI_NOT_READY;
  if (gSessionLanguage.Get()[0] == '\0') {
    std::string_view language = CachedLanguage();
    std::memcpy(gSessionLanguage->data(), language.data(),
                std::min(language.size(), kLanguageCopyBytes));
  }
  forms::FreeVariableSnapshot();
  RunHook(HOOK_SETUP_DATA_READY, DefaultSetupDataReady);
  RunHook(HOOK_SETUP_VARIABLES_READY, nullptr);
  ClearResetRequest();
  TakeEntrySnapshot();
  MarkSessionTablesForRelease();
  return EFI_SUCCESS;
}

bool SameGuid(const EFI_GUID& a, const EFI_GUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A page qualifies when it is bound, has the form id and belongs to the form set (a form set
// that has no GUID record counts as any).
forms::SETUP_PAGE_RECORD* FindPage(uint16_t formId, const EFI_GUID& formSet) {
  for (uint32_t id = 0; id < forms::PageCount(); ++id) {
    forms::SETUP_PAGE_RECORD* page = forms::GetPage(id);
    if (page == nullptr || page->hiiHandle == nullptr || page->formId != formId) continue;
    const forms::FORM_SET_INFO* info = forms::GetFormSet(page->formSetIndex);
    if (info == nullptr || SameGuid(info->formSetGuid, formSet)) return page;
  }
  return nullptr;
}

}  // namespace

void InstallSessionScreens(SessionScreensFunction build, SessionScreensFunction show) {
  gBuildScreens = build;
  gShowFirstScreen = show;
}

EFI_STATUS StartSetupSession() {
  gHideSmallLogo.Get() =
      ReadVariableByte(kSetupVariableName, SETUP_VARIABLE_GUID, kSetupHideSmallMark).value_or(0);
  if (!gPrepared.Get()) {
    EFI_STATUS status = PrepareSession();
    if (EFI_ERROR(status)) return status;
    platform::Trace("lumo: setup session prepared\n");
    if (gBuildScreens == nullptr || !gBuildScreens()) return EFI_NOT_READY;
    platform::Trace("lumo: setup screens built\n");
    gPrepared.Get() = true;
  }
  if (gShowFirstScreen == nullptr || !gShowFirstScreen()) return EFI_NOT_READY;
  return EFI_SUCCESS;
}

void ExitSetupSession() {
  std::string_view session(gSessionLanguage->data());
  if (session.empty() || CachedLanguage() == session) return;
  SetCachedLanguage(session);
}

void ForgetSetupSession() {
  gPrepared.Get() = false;
  gEntrySnapshot->Release();
}

bool SessionPrepared() { return gPrepared.Get(); }

void MarkSessionTablesForRelease() { gReleaseTables.Get() = true; }

void ReleaseSessionTablesIfMarked() {
  // Screens built on the tables live for the rest of the boot and are shown again at the next
  // entry, so only a session that built none closes its forms and gives its tables back.
  if (!gReleaseTables.Get() || SessionPrepared()) return;
  forms::CloseSetupData();
  gReleaseTables.Get() = false;
}
uint8_t HideSmallLogoSetting() { return gHideSmallLogo.Get(); }
forms::VariableCacheArray& EntrySnapshot() { return gEntrySnapshot.Get(); }

forms::SETUP_PAGE_RECORD* FindEnginePage(uint16_t formId) {
  return FindPage(formId, kMainFormSetGuid);
}

forms::SETUP_PAGE_RECORD* FindEnginePageByFormAndGuid(uint16_t formId, const EFI_GUID& formSet) {
  return FindPage(formId, formSet);
}

uint8_t ControlRefreshCountdown(const forms::SETUP_CONTROL_RECORD& control, uint8_t itemInterval) {
  const uint32_t interval = (control.flags & forms::SETUP_CONTROL_REFRESH_INTERVAL_MASK) >>
                            forms::SETUP_CONTROL_REFRESH_INTERVAL_SHIFT;
  uint32_t countdown = 0;
  switch (forms::ControlKind(control)) {
    case forms::SETUP_CONTROL_KIND::DATE:
    case forms::SETUP_CONTROL_KIND::TIME:
      countdown = interval / 5;
      break;
    case forms::SETUP_CONTROL_KIND::ACTION:
      countdown = interval;
      break;
    default:
      if (itemInterval != 0) return itemInterval;
      countdown = interval / 10;
      break;
  }
  if (interval != 0 && countdown == 0) countdown = 1;
  return static_cast<uint8_t>(countdown);
}

}  // namespace screens
