// The text-mode object model. Every object is a record whose first field points to its class's
// methods table, and every call goes object -> table -> slot, so a derived class changes
// behaviour by pointing a slot at its own function. A derived record begins with its base
// record and a derived table with its base's slots in the same order; a pointer to a derived
// object is a pointer to its base.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/Base.h"

struct TUI_OBJECT;
struct TUI_INPUT_EVENT;

// Told about a change or a result: (the owner's context, the sender, the owner's cookie).
using TUI_NOTIFY_FUNCTION = EFI_STATUS (*)(void* context, TUI_OBJECT* sender, void* cookie);

struct TUI_OBJECT_METHODS {
  EFI_STATUS (*Create)(TUI_OBJECT** object);
  EFI_STATUS (*Destroy)(TUI_OBJECT* object, uint8_t freeRecord);
  EFI_STATUS (*Init)(TUI_OBJECT* object, void* initRecord);
  EFI_STATUS (*Draw)(TUI_OBJECT* object);
  // UNSUPPORTED: the action is not for this object and stays pending for the next one.
  EFI_STATUS (*HandleInput)(TUI_OBJECT* object, TUI_INPUT_EVENT* event);
  EFI_STATUS (*SetNotify)(TUI_OBJECT* object, void* context, TUI_NOTIFY_FUNCTION notify,
                          void* cookie);
};

using TUI_HANDLE_INPUT = EFI_STATUS (*)(TUI_OBJECT* object, TUI_INPUT_EVENT* event);
// A handler another module puts in front of a class's own HandleInput, in place of changing
// the class's constant table; it is given the class's handler to hand actions on to.
using TUI_INPUT_OVERRIDE = EFI_STATUS (*)(TUI_OBJECT* object, TUI_INPUT_EVENT* event,
                                          TUI_HANDLE_INPUT own);

struct TUI_OBJECT {
  const TUI_OBJECT_METHODS* methods;
  TUI_NOTIFY_FUNCTION notify;
  void* notifyContext;
  void* notifyCookie;
};
static_assert(offsetof(TUI_OBJECT, notifyCookie) == 24);

// The two stubs that fill slots which do nothing, one instance for each slot's signature.
template <typename... Args>
EFI_STATUS TuiReturnSuccess(Args...) {
  return EFI_SUCCESS;
}
template <typename... Args>
EFI_STATUS TuiReturnUnsupported(Args...) {
  return EFI_UNSUPPORTED;
}

extern const TUI_OBJECT_METHODS TUI_OBJECT_METHODS_TABLE;

// Allocates a zero-filled record of `size` bytes when *object is null; OUT_OF_RESOURCES when the
// pool is exhausted, *object staying null. Every class's Create calls it with its own record
// size, then its base's Create, then sets its own table over the base's.
EFI_STATUS TuiAllocateRecord(TUI_OBJECT** object, size_t size);
// A class's Create: its record of `size` bytes when *object is null, its base's Create over it,
// then its own table. A record allocated here goes again when the base's Create fails.
EFI_STATUS TuiCreateDerived(TUI_OBJECT** object, size_t size,
                            EFI_STATUS (*baseCreate)(TUI_OBJECT** object),
                            const TUI_OBJECT_METHODS* methods);
EFI_STATUS TuiObjectCreate(TUI_OBJECT** object);
// Frees the record when the flag is set; a null object is accepted.
EFI_STATUS TuiObjectDestroy(TUI_OBJECT* object, uint8_t freeRecord);
EFI_STATUS TuiObjectSetNotify(TUI_OBJECT* object, void* context, TUI_NOTIFY_FUNCTION notify,
                              void* cookie);

// The table of an object seen as the table of a derived class.
template <typename Table>
const Table& MethodsOf(const TUI_OBJECT* object) {
  return *reinterpret_cast<const Table*>(object->methods);
}
