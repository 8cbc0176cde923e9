#include "screens/glue/SaveSetup.h"

#include "engine/hooks/HookDispatch.h"
#include "engine/hooks/HookIds.h"
#include "engine/support/ProtocolEvent.h"
#include "forms/cache/VariableCache.h"
#include "forms/records/FormTables.h"
#include "forms/save/OrderSave.h"
#include "platform/Trace.h"

namespace screens {
namespace {

constexpr EFI_GUID kBeforeSaveGroup = {
    0xF7AE935C, 0xE0CF, 0x42C6, {0xA6, 0x34, 0xE9, 0x2D, 0x73, 0xAE, 0xB1, 0x07}};
constexpr EFI_GUID kAfterSaveGroup = {
    0xD84BEFF0, 0x159A, 0x4B60, {0x9A, 0xB9, 0xAC, 0x5C, 0x47, 0x4B, 0xD3, 0xB1}};

NoSubmitCheck gNoSubmitCheck = nullptr;
SaveErrorReport gSaveErrorReport = nullptr;

EFI_STATUS SaveVariable(uint32_t index, const forms::VARIABLE_CACHE_ENTRY& entry) {
  switch (index) {
    case forms::kBootOrderVariable:
    case forms::kDriverOrderVariable:
      return forms::StoreCachedOrder(index);
    case forms::kLegacyDevOrderVariable:
      // The groups and the disabled devices' paths; nothing without a legacy BIOS's order.
      forms::SaveLegacyDevOrder(*forms::gVariableCache->entry(index));
      return EFI_SUCCESS;
    default:
      return forms::WriteVariable(index, entry.data, entry.size);
  }
}

void RequestResetAtNextStart() {
  uint32_t index = 0;
  if (forms::FindResetRequestVariable(&index) == nullptr) return;
  const uint16_t requested = 1;
  forms::SetVariableValue(index, 0, sizeof(requested), &requested);
}

}  // namespace

void InstallNoSubmitCheck(NoSubmitCheck check) { gNoSubmitCheck = check; }
void InstallSaveErrorReport(SaveErrorReport report) { gSaveErrorReport = report; }

EFI_STATUS SaveAllSetupVariables() {
  if (gNoSubmitCheck != nullptr && gNoSubmitCheck()) return EFI_ABORTED;
  SignalProtocolEvent(kBeforeSaveGroup);
  if (forms::gResetNeeded.Get()) RequestResetAtNextStart();
  EFI_STATUS result = EFI_SUCCESS;
  forms::VariableCacheArray& cache = forms::gVariableCache.Get();
  for (uint32_t index = 0; index < cache.count(); ++index) {
    const forms::VARIABLE_CACHE_ENTRY* entry = cache.entry(index);
    if (entry == nullptr || entry->data == nullptr || forms::GetVariable(index) == nullptr)
      continue;
    EFI_STATUS status = SaveVariable(index, *entry);
    if (EFI_ERROR(status)) {
      platform::TraceHex("lumo: setup variable not saved, index ", index);
      if (!EFI_ERROR(result)) result = status;
    }
  }
  RunHook(HOOK_VALUES_SAVED, nullptr);
  SignalProtocolEvent(kAfterSaveGroup);
  if (EFI_ERROR(result) && gSaveErrorReport != nullptr) gSaveErrorReport();
  return result;
}

}  // namespace screens
