#include "screens/glue/SaveSetup.h"

#include <cstring>

#include "engine/hooks/HookDispatch.h"
#include "engine/hooks/HookIds.h"
#include "engine/support/FormatText.h"
#include "engine/support/ProtocolEvent.h"
#include "engine/support/Variables.h"
#include "forms/cache/VariableCache.h"
#include "forms/records/FormTables.h"
#include "forms/save/OrderSave.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "platform/uefi/Guids.h"

namespace screens {
namespace {

constexpr EFI_GUID kBeforeSaveGroup = {
    0xF7AE935C, 0xE0CF, 0x42C6, {0xA6, 0x34, 0xE9, 0x2D, 0x73, 0xAE, 0xB1, 0x07}};
constexpr EFI_GUID kAfterSaveGroup = {
    0xD84BEFF0, 0x159A, 0x4B60, {0x9A, 0xB9, 0xAC, 0x5C, 0x47, 0x4B, 0xD3, 0xB1}};
constexpr EFI_GUID kBootOrderChangedGroup = {
    0x1B6BC809, 0xC986, 0x4937, {0x93, 0x4F, 0x1E, 0xA5, 0x86, 0x22, 0xFE, 0x50}};

constexpr uint32_t kOptionAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
constexpr uint32_t kLoadOptionActive = 0x00000001;
// A load option starts with its 32-bit attributes.
constexpr UINTN kLoadOptionAttributesSize = sizeof(uint32_t);

NoSubmitCheck gNoSubmitCheck = nullptr;
SaveErrorReport gSaveErrorReport = nullptr;

struct OrderKind {
  uint32_t variableIndex;
  const char16_t* optionFormat;  // "Boot%04X"
  const char16_t* orderName;
  bool signalChange;
};
constexpr OrderKind kBootOrder{forms::kBootOrderVariable, u"Boot%04X", u"BootOrder", true};
constexpr OrderKind kDriverOrder{forms::kDriverOrderVariable, u"Driver%04X", u"DriverOrder", false};

EFI_STATUS SetGlobal(const char16_t* name, UINTN size, const void* data) {
  return platform::RuntimeServices().SetVariable(name, &EFI_GLOBAL_VARIABLE_GUID, kOptionAttributes,
                                                 size, data);
}

// Rewrites the attributes of every stored option; a variable too short to hold them is left
// alone, since it is no load option of ours to mend.
EFI_STATUS StoreOptionAttributes(const std::vector<BOOT_OPTION>& options, const OrderKind& kind) {
  EFI_STATUS result = EFI_SUCCESS;
  for (const BOOT_OPTION& option : options) {
    char16_t name[16];
    FormatText(name, kind.optionFormat, option.number);
    UINTN size = 0;
    platform::PoolPtr<uint8_t> data(
        static_cast<uint8_t*>(ReadVariableAlloc(name, &EFI_GLOBAL_VARIABLE_GUID, nullptr, &size)));
    if (!data || size < kLoadOptionAttributesSize) continue;
    std::memcpy(data.get(), &option.attributes, kLoadOptionAttributesSize);
    EFI_STATUS status = SetGlobal(name, size, data.get());
    if (EFI_ERROR(status) && !EFI_ERROR(result)) result = status;
  }
  return result;
}

bool StoredOrderDiffers(const OrderKind& kind, const std::vector<uint16_t>& order) {
  UINTN size = 0;
  platform::PoolPtr<uint8_t> stored(static_cast<uint8_t*>(ReadVariableAlloc(
      const_cast<char16_t*>(kind.orderName), &EFI_GLOBAL_VARIABLE_GUID, nullptr, &size)));
  if (!stored) return true;
  return size != order.size() * sizeof(uint16_t) ||
         std::memcmp(stored.get(), order.data(), size) != 0;
}

EFI_STATUS SaveOrder(const forms::VARIABLE_CACHE_ENTRY& entry, std::vector<BOOT_OPTION>& options,
                     uint16_t disabled, const OrderKind& kind) {
  std::vector<uint16_t> cached(entry.size / sizeof(uint16_t));
  if (!cached.empty()) std::memcpy(cached.data(), entry.data, cached.size() * sizeof(uint16_t));
  std::vector<uint16_t> order = ResolveOptionOrder(options, cached, disabled);
  EFI_STATUS result = StoreOptionAttributes(options, kind);
  if (kind.signalChange && StoredOrderDiffers(kind, order))
    SignalProtocolEvent(kBootOrderChangedGroup);
  EFI_STATUS status = SetGlobal(kind.orderName, order.size() * sizeof(uint16_t), order.data());
  return EFI_ERROR(status) ? status : result;
}

EFI_STATUS SaveVariable(uint32_t index, const forms::VARIABLE_CACHE_ENTRY& entry) {
  switch (index) {
    case forms::kBootOrderVariable:
      return SaveOrder(entry, gBootOptions, gBootOrderDisabledMarker, kBootOrder);
    case forms::kDriverOrderVariable:
      return SaveOrder(entry, gDriverOptions, gDriverOrderDisabledMarker, kDriverOrder);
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

std::vector<uint16_t> ResolveOptionOrder(std::vector<BOOT_OPTION>& options,
                                         std::span<const uint16_t> cached, uint16_t disabled) {
  for (BOOT_OPTION& option : options)
    if (!option.hidden()) option.attributes &= ~kLoadOptionActive;
  for (uint16_t number : cached) {
    for (BOOT_OPTION& option : options)
      if (option.number == number) option.attributes |= kLoadOptionActive;
  }
  std::vector<uint16_t> order(cached.begin(), cached.end());
  size_t next = 0;
  for (uint16_t& slot : order) {
    if (slot != disabled) continue;
    while (next < options.size() && (options[next].active() || options[next].hidden())) ++next;
    if (next == options.size()) break;
    slot = options[next++].number;
  }
  return order;
}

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
