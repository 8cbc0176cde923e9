#include "engine/hooks/HookDispatch.h"

namespace {

std::span<const HOOK_TABLE_WORD> gHookTable;

using Kind = HOOK_TABLE_WORD::Kind;
using Form = HOOK_TABLE_WORD::Form;

// The functions of the id's row that have the given calling form, in table order; calls
// `run` with each. Returns false when the table has no row for the id.
template <typename Run>
bool ForEachHookFunction(uint32_t id, Form form, Run run) {
  size_t first = 0;
  size_t last = 0;
  if (!FindHookFunctions(id, &first, &last)) return false;
  for (size_t i = first; i <= last && i < gHookTable.size(); ++i) {
    // A word of another calling form would be called with the wrong arguments: skip it (a
    // build-time table cannot hold one, see IsWellFormedHookTable).
    if (gHookTable[i].form == form) run(gHookTable[i]);
  }
  return true;
}

}  // namespace

void InstallHookTable(std::span<const HOOK_TABLE_WORD> table) { gHookTable = table; }

bool FindHookFunctions(uint32_t id, size_t* first, size_t* last) {
  *first = 0;
  *last = 0;
  for (size_t i = 0; i < gHookTable.size() && gHookTable[i].kind != Kind::End; ++i) {
    if (gHookTable[i].kind != Kind::Id || gHookTable[i].id != id) continue;
    size_t end = i + 2;  // past the id and the entry function
    while (end < gHookTable.size() && gHookTable[end].kind == Kind::Function) ++end;
    *first = i + 2;
    *last = end - 1;  // first > last when the row lists nothing
    return true;
  }
  return false;
}

void RunHook(uint32_t id, HookFunction defaultFunction) {
  if (!ForEachHookFunction(id, Form::Plain, [](const HOOK_TABLE_WORD& w) { w.plain(); }) &&
      defaultFunction != nullptr)
    defaultFunction();
}

void RunHookWithArgs(uint32_t id, HookFunctionWithArgs defaultFunction, void* pointer,
                     uint64_t value) {
  auto run = [&](const HOOK_TABLE_WORD& w) { w.withArgs(pointer, value); };
  if (!ForEachHookFunction(id, Form::WithArgs, run) && defaultFunction != nullptr)
    defaultFunction(pointer, value);
}

uint64_t RunHookWithResult(uint32_t id, HookFunctionWithResult defaultFunction, void* pointer) {
  uint64_t result = 0;
  auto run = [&](const HOOK_TABLE_WORD& w) { result = w.withResult(pointer); };
  if (ForEachHookFunction(id, Form::WithResult, run)) return result;
  return defaultFunction != nullptr ? defaultFunction(pointer) : 0;
}

uint8_t RunBootPasswordHook(HookBootPasswordFunction defaultFunction) {
  uint8_t drewOverScreen = 0;
  auto run = [&](const HOOK_TABLE_WORD& w) { drewOverScreen |= w.bootPassword() & 0xFF; };
  if (ForEachHookFunction(HOOK_BOOT_PASSWORD, Form::BootPassword, run)) return drewOverScreen;
  return defaultFunction != nullptr ? defaultFunction() & 0xFF : 0;
}

uint64_t MapKeyToAction(const KEY_CODE_RECORD& key, HookMapKeyFunction defaultFunction) {
  uint64_t action = 0;
  auto run = [&](const HOOK_TABLE_WORD& w) {
    KEY_CODE_RECORD copy = key;  // an earlier function may not change what a later one sees
    action = w.mapKey(&copy);
  };
  if (ForEachHookFunction(HOOK_MAP_KEY, Form::MapKey, run)) return action;
  KEY_CODE_RECORD copy = key;
  return defaultFunction != nullptr ? defaultFunction(&copy) : 0;
}

EFI_STATUS GetControlColours(const ControlColourOutputs& colours,
                             HookControlColoursFunction defaultFunction) {
  EFI_STATUS status = EFI_SUCCESS;
  auto run = [&](const HOOK_TABLE_WORD& w) { status = w.colours(colours); };
  if (ForEachHookFunction(HOOK_CONTROL_COLOURS, Form::Colours, run)) return status;
  return defaultFunction != nullptr ? defaultFunction(colours) : EFI_SUCCESS;
}

uint64_t MapPointerToAction(POINTER_ACTION_RECORD* event, HookMapPointerFunction defaultFunction) {
  uint64_t action = 0;
  auto run = [&](const HOOK_TABLE_WORD& w) { action = w.mapPointer(event); };
  if (ForEachHookFunction(HOOK_MAP_POINTER, Form::MapPointer, run)) return action;
  return defaultFunction != nullptr ? defaultFunction(event) : 0;
}
