/*
 * Creates and frees the records at the root of the text-mode object model. A derived Create
 * allocates its full-size record first and passes the same pointer down to its base's Create,
 * which finds it non-null and only fills it in. On the way back the derived table replaces the
 * base's, so the outermost class's slots win. The pointer a caller passes in must therefore be
 * null or point to a record big enough for the class.
 */
#include "tui/TuiObject.h"

#include "platform/Pool.h"

const TUI_OBJECT_METHODS TUI_OBJECT_METHODS_TABLE = {
    .Create = TuiObjectCreate,
    .Destroy = TuiObjectDestroy,
    .Init = TuiReturnSuccess<TUI_OBJECT*, void*>,
    .Draw = TuiReturnSuccess<TUI_OBJECT*>,
    .HandleInput = TuiReturnUnsupported<TUI_OBJECT*, TUI_INPUT_EVENT*>,
    .SetNotify = TuiObjectSetNotify,
};

EFI_STATUS TuiAllocateRecord(TUI_OBJECT** object, size_t size) {
  if (object == nullptr) return EFI_INVALID_PARAMETER;
  if (*object != nullptr) return EFI_SUCCESS;
  *object = static_cast<TUI_OBJECT*>(platform::AllocatePoolChecked(size));
  return *object == nullptr ? EFI_OUT_OF_RESOURCES : EFI_SUCCESS;
}

EFI_STATUS TuiCreateDerived(TUI_OBJECT** object, size_t size,
                            EFI_STATUS (*baseCreate)(TUI_OBJECT** object),
                            const TUI_OBJECT_METHODS* methods) {
  // Read before the allocation, which makes *object non-null: after it, a caller's record and one
  // made here look alike, and only the latter may be freed when baseCreate fails.
  const bool allocated = object != nullptr && *object == nullptr;
  EFI_STATUS status = TuiAllocateRecord(object, size);
  if (EFI_ERROR(status)) return status;
  status = baseCreate(object);
  if (EFI_ERROR(status)) {
    if (allocated) {
      platform::FreePoolMemory(*object);
      *object = nullptr;
    }
    return status;
  }
  (*object)->methods = methods;
  return EFI_SUCCESS;
}

EFI_STATUS TuiObjectCreate(TUI_OBJECT** object) {
  EFI_STATUS status = TuiAllocateRecord(object, sizeof(TUI_OBJECT));
  if (EFI_ERROR(status)) return status;
  (*object)->methods = &TUI_OBJECT_METHODS_TABLE;
  return EFI_SUCCESS;
}

EFI_STATUS TuiObjectDestroy(TUI_OBJECT* object, uint8_t freeRecord) {
  if (object != nullptr && freeRecord != 0) platform::FreePoolMemory(object);
  return EFI_SUCCESS;
}

EFI_STATUS TuiObjectSetNotify(TUI_OBJECT* object, void* context, TUI_NOTIFY_FUNCTION notify,
                              void* cookie) {
  object->notify = notify;
  object->notifyContext = context;
  object->notifyCookie = cookie;
  return EFI_SUCCESS;
}
