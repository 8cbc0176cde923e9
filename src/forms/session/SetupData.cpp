#include "forms/session/SetupData.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "forms/cache/VariableCache.h"
#include "forms/callbacks/QuestionCallback.h"
#include "forms/callbacks/RefreshEvents.h"
#include "forms/defaults/DefaultCaches.h"
#include "forms/parse/HiiFormSets.h"
#include "forms/records/FormTables.h"
#include "platform/Pool.h"

namespace forms {
namespace {

// The password variable as storage keeps it is extended to its full length, from the cache.
EFI_STATUS ExtendPasswordVariable() {
  UINTN stored = 0;
  platform::PoolPtr<uint8_t> current(ReadVariable(kPasswordVariable, &stored));
  if (current && stored >= kPasswordVariableSize) return EFI_SUCCESS;
  std::vector<uint8_t> full(kPasswordVariableSize, 0);
  if (const VARIABLE_CACHE_ENTRY* entry = gVariableCache->entry(kPasswordVariable);
      entry != nullptr && entry->data != nullptr)
    std::memcpy(full.data(), entry->data, std::min<size_t>(entry->size, full.size()));
  EFI_STATUS status = WriteVariable(kPasswordVariable, full.data(), full.size());
  if (EFI_ERROR(status)) return status;
  for (VariableCacheArray* defaults : {&gMfgDefaultsCache.Get(), &gStdDefaultsCache.Get()})
    if (VARIABLE_CACHE_ENTRY* entry = defaults->entry(kPasswordVariable))
      ReloadCacheEntry(*entry, kPasswordVariable);
  return EFI_SUCCESS;
}

EFI_STATUS BuildEverything() {
  // Questions' refresh events follow the tables: closed before their controls go, made for the
  // pages of forms that drivers add while setup runs.
  SetFormTableHooks({CloseRefreshEvents, [](EFI_HII_HANDLE) { RegisterRefreshEvents(); }});
  EFI_STATUS status = ParseHiiFormSets();
  if (EFI_ERROR(status)) return status;
  RegisterRefreshEvents();
  CallAllQuestionCallbacks(QUESTION_FORM_OPEN);
  status = BuildDefaultCaches();
  if (EFI_ERROR(status)) return status;
  status = LoadVariableCache(&gStdDefaultsCache.Get());
  if (EFI_ERROR(status)) return status;
  CallAllQuestionCallbacks(QUESTION_RETRIEVE);
  if (VariableCount() <= kPasswordVariable) return EFI_SUCCESS;
  return ExtendPasswordVariable();
}

}  // namespace

void CloseSetupData() {
  // Without a parse the pages are the setup data's, bound to no handle: nobody is told.
  CallAllQuestionCallbacks(QUESTION_FORM_CLOSE);
  FreeParseTables();
}

EFI_STATUS InitializeSetupData() {
  EFI_STATUS status = BuildEverything();
  FreeVariableSnapshot();
  return status;
}

}  // namespace forms
