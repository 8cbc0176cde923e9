#include "forms/defaults/DefaultCaches.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/boot/DefaultOrders.h"
#include "engine/boot/LegacyDevices.h"
#include "engine/hooks/HookDispatch.h"
#include "engine/hooks/HookIds.h"
#include "engine/support/Variables.h"
#include "forms/ifr/OpcodeFields.h"
#include "forms/records/FormTables.h"
#include "platform/Pool.h"

namespace forms {
namespace {

constexpr EFI_GUID kDefaultsVendor = {
    0x4599D26F, 0x1A11, 0x49B8, {0xB9, 0x1F, 0x85, 0x87, 0x45, 0xCF, 0xF8, 0x24}};

// The two 40-byte password fields at the start of the password variable.
constexpr UINTN kPasswordFieldsSize = 80;

constexpr uint32_t kDefaultAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

platform::PoolPtr<uint8_t> ReadStored(const char16_t* name, const EFI_GUID& vendor, UINTN* size) {
  uint32_t attributes = kDefaultAttributes;
  *size = 0;
  platform::PoolPtr<uint8_t> data(
      static_cast<uint8_t*>(ReadVariableAlloc(name, &vendor, &attributes, size)));
  if (!data) *size = 0;
  return data;
}

// Overlays every variable's default from a stored image onto a cache.
void ApplyImage(const char16_t* name, VariableCacheArray& cache) {
  UINTN size = 0;
  platform::PoolPtr<uint8_t> image = ReadStored(name, kDefaultsVendor, &size);
  if (!image || size == 0) return;
  NVAR_WALKER walker;
  InitNvarWalker(walker, {image.get(), size}, 0);
  for (uint32_t index = 0; index < cache.count(); ++index)
    ApplyStoredDefaults(index, walker, *cache.entry(index));
}

// A stored order becomes the whole standard default of its variable.
void TakeDefaultOrder(const char16_t* name, const EFI_GUID& vendor, uint32_t index) {
  UINTN size = 0;
  platform::PoolPtr<uint8_t> order = ReadStored(name, vendor, &size);
  VARIABLE_CACHE_ENTRY* entry = gStdDefaultsCache->entry(index);
  if (order && entry != nullptr) AssignCacheEntry(*entry, order.get(), size);
}

// A page's controls with their own defaults, as their form gives them: the manufacturing bytes
// and then the standard bytes behind the record, for the question's place in its variable. The
// language and the orders have defaults of their own.
template <typename Visit>
void ForEachControlDefault(const SETUP_PAGE_RECORD& page, Visit visit) {
  for (uint32_t slot = 0; slot < page.controlCount; ++slot) {
    SETUP_CONTROL_RECORD* control = GetControl(page.controlOffsets[slot]);
    if (control == nullptr || control->ifrOpcode == 0 || control->valueWidth == 0) continue;
    const uint32_t index = control->variableIndex;
    if (index == kNoVariable || index == kLanguageVariable || index == kBootOrderVariable ||
        index == kLegacyDevOrderVariable)
      continue;
    std::span<uint8_t> values = ControlValues(*control);
    const UINTN width = control->valueWidth;
    if (values.size() < 2 * width) continue;
    visit(index, ifr::GetVariableOffset(*control), width, values.data(), values.data() + width);
  }
}

void ApplyPageDefaults(const SETUP_PAGE_RECORD& page, VariableCacheArray& standard,
                       VariableCacheArray& manufacturing) {
  ForEachControlDefault(page, [&](uint32_t index, UINTN offset, UINTN width,
                                  uint8_t* manufacturingBytes, uint8_t* standardBytes) {
    AccessCacheEntry(CacheAccess::Write, manufacturing, index, offset, width, manufacturingBytes);
    AccessCacheEntry(CacheAccess::Write, standard, index, offset, width, standardBytes);
  });
}

void ApplyControlDefaults(VariableCacheArray& standard, VariableCacheArray& manufacturing) {
  for (uint32_t id = 0; id < PageCount(); ++id) {
    const SETUP_PAGE_RECORD* page = GetPage(id);
    if (page != nullptr && page->hiiHandle != nullptr)
      ApplyPageDefaults(*page, standard, manufacturing);
  }
}

// The board's legacy groups are a default only as far as they fit the devices now present.
void TakeDefaultLegacyDevOrder() {
  UINTN size = 0;
  platform::PoolPtr<uint8_t> order =
      ReadStored(u"DefaultLegacyDevOrder", kDefaultLegacyDevOrderGuid, &size);
  VARIABLE_CACHE_ENTRY* entry = gStdDefaultsCache->entry(kLegacyDevOrderVariable);
  if (!order || entry == nullptr) return;
  const std::vector<uint8_t> matched = MatchDefaultLegacyDevOrder({order.get(), size});
  if (!matched.empty()) AssignCacheEntry(*entry, matched.data(), matched.size());
}

}  // namespace

void ApplyStoredDefaults(uint32_t index, const NVAR_WALKER& walker, VARIABLE_CACHE_ENTRY& entry) {
  SETUP_VARIABLE_RECORD* record = GetVariable(index);
  if (record == nullptr) return;
  std::u16string name = VariableName(*record);
  EFI_GUID vendor = record->vendorGuid;
  UINTN size = 0;
  if (GetNvarVariable(name.c_str(), &vendor, &size, nullptr, walker) != EFI_BUFFER_TOO_SMALL)
    return;
  platform::PoolPtr<uint8_t> found = platform::MakePoolArray<uint8_t>(size);
  if (!found || GetNvarVariable(name.c_str(), &vendor, &size, found.get(), walker) != EFI_SUCCESS)
    return;
  if (index == kPasswordVariable && size > kPasswordFieldsSize && entry.size > kPasswordFieldsSize)
    std::memcpy(found.get(), entry.data, kPasswordFieldsSize);
  if (entry.size < size) {
    ClearCacheEntry(entry);
    entry = {found.release(), size};
    return;
  }
  std::memcpy(entry.data, found.get(), size);
}

EFI_STATUS LoadStoredDefaults() {
  VariableCacheArray& standard = gStdDefaultsCache.Get();
  VariableCacheArray& manufacturing = gMfgDefaultsCache.Get();
  standard.Create(VariableCount());
  manufacturing.Create(VariableCount());
  for (uint32_t index = 0; index < standard.count(); ++index) {
    VARIABLE_CACHE_ENTRY& entry = *standard.entry(index);
    UINTN size = 0;
    entry.data = ReadVariable(index, &size);
    entry.size = entry.data == nullptr ? 0 : size;
    if (entry.size != 0) AssignCacheEntry(*manufacturing.entry(index), entry.data, entry.size);
  }
  ApplyControlDefaults(standard, manufacturing);
  ApplyImage(u"StdDefaults", standard);
  ApplyImage(u"MfgDefaults", manufacturing);
  return EFI_SUCCESS;
}

EFI_STATUS CopyPageDefaultsToCaches(const SETUP_PAGE_RECORD& page, uint32_t firstNewVariable) {
  ApplyPageDefaults(page, gStdDefaultsCache.Get(), gMfgDefaultsCache.Get());
  // A variable that came with the page and that storage does not hold yet starts from its
  // standard defaults; one that storage holds keeps the user's values.
  std::vector<uint32_t> unstored;
  for (uint32_t index = firstNewVariable; index < VariableCount(); ++index) {
    UINTN size = 0;
    platform::PoolPtr<uint8_t> stored(ReadVariable(index, &size));
    if (!stored) unstored.push_back(index);
  }
  ForEachControlDefault(
      page, [&](uint32_t index, UINTN offset, UINTN width, uint8_t*, uint8_t* standardBytes) {
        if (std::find(unstored.begin(), unstored.end(), index) != unstored.end())
          AccessCacheEntry(CacheAccess::Write, gVariableCache.Get(), index, offset, width,
                           standardBytes);
      });
  return EFI_SUCCESS;
}

EFI_STATUS BuildDefaultCaches() {
  EFI_STATUS status = LoadStoredDefaults();
  if (!gStdDefaultsCache->exists() || !gMfgDefaultsCache->exists()) return status;
  for (VariableCacheArray* cache : {&gStdDefaultsCache.Get(), &gMfgDefaultsCache.Get()})
    for (uint32_t index : {kBootOrderVariable, kLegacyDevOrderVariable, kDriverOrderVariable})
      if (VARIABLE_CACHE_ENTRY* entry = cache->entry(index)) ClearCacheEntry(*entry);

  VARIABLE_CACHE_ENTRY& language = gLanguageAtEntry.Get();
  ClearCacheEntry(language);
  UINTN size = 0;
  language.data = ReadVariable(kLanguageVariable, &size);
  language.size = language.data == nullptr ? 0 : size;

  TakeDefaultOrder(u"DefaultBootOrder", kDefaultBootOrderGuid, kBootOrderVariable);
  TakeDefaultOrder(u"DefaultDriverOrder", kDefaultDriverOrderGuid, kDriverOrderVariable);
  TakeDefaultLegacyDevOrder();
  RunHook(HOOK_DEFAULT_ORDERS_BUILT, nullptr);
  return status;
}

}  // namespace forms
