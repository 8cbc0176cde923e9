#include "forms/save/SaveActions.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/boot/BootOptions.h"
#include "engine/boot/LegacyDevices.h"
#include "engine/boot/LegacyPriorities.h"
#include "engine/boot/LoadOption.h"
#include "engine/hooks/HookDispatch.h"
#include "engine/hooks/HookIds.h"
#include "engine/support/ProtocolEvent.h"
#include "engine/support/Variables.h"
#include "forms/callbacks/QuestionCallback.h"
#include "forms/conditions/QuestionChecks.h"
#include "forms/ifr/IfrOpcode.h"
#include "forms/ifr/OpcodeFields.h"
#include "forms/records/FormTables.h"
#include "forms/save/OrderSave.h"
#include "forms/save/SaveState.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "platform/uefi/Guids.h"

namespace forms {
namespace {

// Told before and after a save, after a discard and after defaults were loaded.
constexpr EFI_GUID kValuesSavingGuid = {
    0xF7AE935C, 0xE0CF, 0x42C6, {0xA6, 0x34, 0xE9, 0x2D, 0x73, 0xAE, 0xB1, 0x07}};
constexpr EFI_GUID kValuesSavedGuid = {
    0xD84BEFF0, 0x159A, 0x4B60, {0x9A, 0xB9, 0xAC, 0x5C, 0x47, 0x4B, 0xD3, 0xB1}};
constexpr EFI_GUID kValuesDiscardedGuid = {
    0xAD138458, 0xC1BF, 0x4D2A, {0xA8, 0x06, 0x6D, 0xFD, 0xA0, 0x04, 0x02, 0x4F}};
constexpr EFI_GUID kDefaultsLoadedGuid = {
    0x855FBEB3, 0x0535, 0x4A69, {0x9B, 0x6C, 0x2A, 0x90, 0xE5, 0x73, 0x97, 0x07}};
// The event group signalled when a save changes the boot order or a legacy order.
// True when storage holds other bytes than the edited cache for the variable: a failed write of
// such a variable loses the user's edit.
bool DiffersFromStorage(uint32_t index) {
  const VARIABLE_CACHE_ENTRY* entry = gVariableCache->entry(index);
  if (entry == nullptr || entry->size == 0) return false;
  UINTN size = 0;
  platform::PoolPtr<uint8_t> stored(ReadVariable(index, &size));
  return !stored || size != entry->size || std::memcmp(stored.get(), entry->data, size) != 0;
}

EFI_STATUS SaveVariable(uint32_t index) {
  switch (index) {
    case kNoVariable:
      return EFI_SUCCESS;  // the scratch variable is never stored
    case kBootOrderVariable:
    case kDriverOrderVariable:
      return StoreCachedOrder(index);
    case kLegacyDevOrderVariable:
      if (VARIABLE_CACHE_ENTRY* entry = gVariableCache->entry(index)) SaveLegacyDevOrder(*entry);
      return EFI_SUCCESS;
    default: {
      const VARIABLE_CACHE_ENTRY* entry = gVariableCache->entry(index);
      if (entry == nullptr || entry->size == 0) return EFI_SUCCESS;
      // WriteVariable reloads the entry; the bytes go out from a copy of their own.
      std::vector<uint8_t> bytes(entry->data, entry->data + entry->size);
      return WriteVariable(index, bytes.data(), bytes.size());
    }
  }
}

// Variables a default load never touches: the language, user defaults, drive security, the
// legacy group size and the deletion selectors and counters.
bool KeepsItsValueOnDefaults(uint32_t index) {
  switch (index) {
    case kLanguageVariable:
    case kUserDefaultsVariable:
    case kHddSecurityVariable:
    case 9:
    case 10:
    case 13:
    case kLegacyGroupSizeVariable:
    case 24:
    case 25:
      return true;
    default:
      return false;
  }
}

void LoadControlDefault(const SETUP_CONTROL_RECORD& control, VariableCacheArray& defaults) {
  const uint32_t index = control.variableIndex;
  if ((control.flags & SETUP_CONTROL_DEFAULT_NOT_LOADABLE) != 0 || index == kNoVariable ||
      KeepsItsValueOnDefaults(index))
    return;
  VARIABLE_CACHE_ENTRY* source = defaults.entry(index);
  VARIABLE_CACHE_ENTRY* target = gVariableCache->entry(index);
  if (source == nullptr || source->size == 0 || target == nullptr) return;
  if (index == kBootOrderVariable || index == kDriverOrderVariable) {
    AssignCacheEntry(*target, source->data, source->size);
    return;
  }
  if (index == kLegacyDevOrderVariable) {
    // The default groups are laid out again in BootOrder's order, over the legacy BIOS' devices;
    // without the legacy BIOS the edited order stays.
    SyncLegacyDevOrderToBootOrder(*target, *source);
    return;
  }
  const uint8_t* op = ifr::QuestionOpcode(control);
  const UINTN width = ifr::IfrOp(op).code() == ifr::ORDERED_LIST ? control.recordValueWidth
                                                                 : ifr::GetQuestionWidth(op);
  const UINTN offset = ifr::GetVariableOffset(control);
  if (width == 0 || offset == 0xFFFF || offset + width > source->size) return;
  AccessCacheEntry(CacheAccess::Write, gVariableCache.Get(), index, offset, width,
                   source->data + offset);
}

}  // namespace

bool SaveChanges(const ENGINE_MESSAGE_RECORD* confirm) {
  if (confirm != nullptr && !ConfirmEngineMessage(*confirm)) return false;
  if (CheckNoSubmitIf()) return false;
  SignalProtocolEvent(kValuesSavingGuid);
  if (gResetNeeded.Get()) {
    uint32_t index = 0;
    const uint16_t one = 1;
    if (FindResetRequestVariable(&index) != nullptr) SetVariableValue(index, 0, sizeof(one), &one);
  }
  bool lost = false;
  for (uint32_t index = 0; index < VariableCount(); ++index) {
    const bool edited = DiffersFromStorage(index);
    const EFI_STATUS status = SaveVariable(index);
    if (EFI_ERROR(status) && edited) {
      platform::TraceHex("forms: a variable could not be saved, index ", index);
      lost = true;
    }
  }
  RunHook(HOOK_VALUES_SAVED, nullptr);
  SignalProtocolEvent(kValuesSavedGuid);
  return !lost;
}

bool SaveAndReset() {
  const ENGINE_MESSAGE_RECORD message = EngineMessage(MSG_SAVE_AND_RESET);
  if (!SaveChanges(&message)) return false;
  gValuesSavedInSetup.Get() = true;
  gResetNeeded.Get() = true;
  return true;
}

EFI_STATUS LoadPreviousValues(bool confirm, uint64_t) {
  if (confirm) {
    const ENGINE_MESSAGE_RECORD message = EngineMessage(MSG_LOAD_PREVIOUS_VALUES);
    const uint64_t answer = ShowMessageBox(&message, MESSAGE_BOX_YES_NO);
    if ((answer & 0xFF) != 0) return answer;
  }
  FreeVariableSnapshot();
  LoadVariableCache(nullptr);
  const VARIABLE_CACHE_ENTRY& language = gLanguageAtEntry.Get();
  if (language.data != nullptr && language.size != 0)
    WriteVariable(kLanguageVariable, language.data, language.size);
  RunHook(HOOK_VALUES_DISCARDED, nullptr);
  // The legacy group being edited stays chosen: its page keeps one slot per device.
  if (const BOOT_OPTION* option = CurrentLegacyOption()) {
    const uint16_t count = option->legacyDeviceCount();
    SetVariableValue(kLegacyGroupSizeVariable, 0, sizeof(count), &count);
  }
  if (!gValuesSavedInSetup.Get()) gResetNeeded.Get() = false;
  CallAllQuestionCallbacks(QUESTION_RETRIEVE);
  return SignalProtocolEvent(kValuesDiscardedGuid);
}

void LoadDefaults(VariableCacheArray& defaults, const ENGINE_MESSAGE_RECORD* confirm) {
  if (confirm != nullptr && !ConfirmEngineMessage(*confirm)) return;
  bool& inCallbacks = gInQuestionCallbacks.Get();
  inCallbacks = true;
  for (uint32_t id = 0; id < PageCount(); ++id) {
    const SETUP_PAGE_RECORD* page = GetPage(id);
    if (page == nullptr || page->hiiHandle == nullptr) continue;
    for (uint32_t slot = 0; slot < page->controlCount; ++slot) {
      const SETUP_CONTROL_RECORD* found = GetControl(page->controlOffsets[slot]);
      if (found == nullptr || found->ifrOpcode == 0) continue;
      // A driver's callback may change the tables; the work goes on with a copy of the record.
      const SETUP_CONTROL_RECORD control = *found;
      if ((control.flags & SETUP_CONTROL_INTERACTIVE) != 0 &&
          CallQuestionCallback(control, control.questionId, 0, QUESTION_DEFAULT_STANDARD) !=
              EFI_UNSUPPORTED)
        continue;
      LoadControlDefault(control, defaults);
      page = GetPage(id);
      if (page == nullptr) break;
    }
  }
  SignalProtocolEvent(kDefaultsLoadedGuid);
  inCallbacks = false;
  gResetNeeded.Get() = true;
  RunHook(HOOK_DEFAULTS_LOADED, nullptr);
}

void LoadDefaultsRequest(void* pointer, uint64_t value) {
  if (pointer == nullptr) return;
  LoadDefaults(*static_cast<VariableCacheArray*>(pointer),
               reinterpret_cast<const ENGINE_MESSAGE_RECORD*>(static_cast<uintptr_t>(value)));
}

bool ExitWithoutSaving() {
  const ENGINE_MESSAGE_RECORD message = EngineMessage(MSG_EXIT_WITHOUT_SAVING);
  if (!ConfirmEngineMessage(message)) return false;
  LoadPreviousValues(false, 0);
  gValuesSavedInSetup.Get() = false;
  return true;
}

}  // namespace forms
