// A test driver that behaves like a driver connected while setup runs: once the graphical setup
// is up, it publishes a form set, removes it, publishes it again and finally updates its package
// list with one more form. Each step waits until the engine has taken in the one before, which it
// sees in the DynamicPageCount variable that the engine stores after every change it merges.
// Last, it asks the form browser to show its forms while setup runs, which the browser refuses.

#include "engine/post/PostScreenProtocol.h"
#include "platform/Firmware.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"
#include "platform/uefi/FormBrowser.h"
#include "platform/uefi/Hii.h"

namespace {

alignas(8) constexpr uint8_t kForms[] = {
#include "change-forms.inc"
};
alignas(8) constexpr uint8_t kUpdatedForms[] = {
#include "change-forms-updated.inc"
};

constexpr EFI_GUID kDynamicPageCountGuid = {
    0xB63BF800, 0xF267, 0x4F55, {0x92, 0x17, 0xE9, 0x7F, 0xB3, 0xB6, 0x98, 0x46}};
constexpr uint64_t kTickInterval = 10'000'000;  // 1 s in 100 ns units
constexpr uint32_t kSettleTicks = 3;            // after setup shows, before the first change

enum class Step { WaitForSetup, Published, Removed, PublishedAgain, Updated, Done };

struct ProbeState {
  Step step = Step::WaitForSetup;
  uint32_t settle = 0;
  uint64_t baseline = 0;
  EFI_HII_HANDLE handle = nullptr;
  EFI_EVENT timer = nullptr;
};
ProbeState gState;

const EFI_HII_PACKAGE_LIST_HEADER* ListOf(const uint8_t* bytes) {
  return reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(bytes);
}

uint64_t DynamicPageCount() {
  uint64_t count = 0;
  UINTN size = sizeof(count);
  if (EFI_ERROR(platform::RuntimeServices().GetVariable(u"DynamicPageCount", &kDynamicPageCountGuid,
                                                        nullptr, &size, &count)))
    return UINT64_MAX;
  return count;
}

bool SetupShown() {
  auto* post = platform::LocateProtocol<POST_SCREEN_PROTOCOL>(POST_SCREEN_PROTOCOL_GUID);
  return post != nullptr && post->GetPostPhase != nullptr &&
         post->GetPostPhase() == POST_PHASE_FRONT_END;
}

void Publish(EFI_HII_DATABASE_PROTOCOL* database, const char* what) {
  gState.handle = nullptr;
  const EFI_STATUS status =
      database->NewPackageList(database, ListOf(kForms), nullptr, &gState.handle);
  platform::TraceHex(what, status);
}

void EFIAPI OnTick(EFI_EVENT, void*) {
  auto* database =
      platform::LocateProtocol<EFI_HII_DATABASE_PROTOCOL>(EFI_HII_DATABASE_PROTOCOL_GUID);
  if (database == nullptr) return;
  const uint64_t count = DynamicPageCount();
  switch (gState.step) {
    case Step::WaitForSetup:
      if (!SetupShown() || ++gState.settle < kSettleTicks || count == UINT64_MAX) return;
      gState.baseline = count;
      Publish(database, "form change probe: published, status ");
      gState.step = Step::Published;
      return;
    case Step::Published:
      if (count != gState.baseline + 1) return;
      platform::TraceHex("form change probe: removed, status ",
                         database->RemovePackageList(database, gState.handle));
      gState.step = Step::Removed;
      return;
    case Step::Removed:
      if (count != gState.baseline) return;
      Publish(database, "form change probe: published again, status ");
      gState.step = Step::PublishedAgain;
      return;
    case Step::PublishedAgain:
      if (count != gState.baseline + 1) return;
      platform::TraceHex(
          "form change probe: updated, status ",
          database->UpdatePackageList(database, gState.handle, ListOf(kUpdatedForms)));
      gState.settle = 0;
      gState.step = Step::Updated;
      return;
    case Step::Updated: {
      if (++gState.settle < kSettleTicks) return;
      gState.step = Step::Done;
      platform::BootServices().SetTimer(gState.timer, TimerCancel, 0);
      auto* browser =
          platform::LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>(EFI_FORM_BROWSER2_PROTOCOL_GUID);
      if (browser == nullptr) return;
      platform::Trace("form change probe: showing its forms while setup runs\n");
      UINTN request = 0xFF;
      const EFI_STATUS status =
          browser->SendForm(browser, &gState.handle, 1, nullptr, 0, nullptr, &request);
      platform::TraceHex("form change probe: send form returned, status ", status);
      platform::TraceHex("form change probe: send form request ", request);
      return;
    }
    case Step::Done:
      return;
  }
}

}  // namespace

EFI_STATUS ModuleEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  EFI_BOOT_SERVICES& boot = platform::BootServices();
  EFI_STATUS status =
      boot.CreateEvent(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, OnTick, nullptr, &gState.timer);
  if (!EFI_ERROR(status)) status = boot.SetTimer(gState.timer, TimerPeriodic, kTickInterval);
  platform::TraceHex("form change probe: waiting for setup, status ", status);
  return status;
}
