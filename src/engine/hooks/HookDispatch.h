// Running hooks. Every caller passes the engine's default for the hook (null where the hook has
// none); the default runs only when the table has no row for the id. Listed functions run in
// table order, each with the same arguments, and none can stop the ones after it.
#pragma once

#include "engine/hooks/HookTable.h"

// Finds the row of `id`: `first` and `last` are the word indexes of its first and last
// function (first > last for a row without functions). Returns false, with first = 0, when
// the table has no row for the id.
bool FindHookFunctions(uint32_t id, size_t* first, size_t* last);

void RunHook(uint32_t id, HookFunction defaultFunction);
void RunHookWithArgs(uint32_t id, HookFunctionWithArgs defaultFunction, void* pointer,
                     uint64_t value);
// The last function's result; 0 for a row without functions; the default's when absent.
uint64_t RunHookWithResult(uint32_t id, HookFunctionWithResult defaultFunction, void* pointer);

// The four hooks whose entry functions run a loop of their own; the engine's defaults are
// passed explicitly, as for the other hooks.
// Nonzero when any function drew over the screen (the OR of the low bytes of their results).
uint8_t RunBootPasswordHook(HookBootPasswordFunction defaultFunction);
// Each function maps its own copy of the key; the last result counts.
uint64_t MapKeyToAction(const KEY_CODE_RECORD& key, HookMapKeyFunction defaultFunction);
EFI_STATUS GetControlColours(const ControlColourOutputs& colours,
                             HookControlColoursFunction defaultFunction);
uint64_t MapPointerToAction(POINTER_ACTION_RECORD* event, HookMapPointerFunction defaultFunction);
