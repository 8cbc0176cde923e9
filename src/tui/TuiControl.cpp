#include "tui/TuiControl.h"

#include <cstring>

const TUI_CONTROL_METHODS TUI_CONTROL_METHODS_TABLE = {
    .object =
        {
            .Create = TuiControlCreate,
            .Destroy = TuiControlDestroy,
            .Init = TuiControlInit,
            .Draw = TuiReturnSuccess<TUI_OBJECT*>,
            .HandleInput = TuiReturnUnsupported<TUI_OBJECT*, TUI_INPUT_EVENT*>,
            .SetNotify = TuiObjectSetNotify,
        },
    .SetFocus = TuiReturnUnsupported<TUI_CONTROL*, uint8_t>,
    .MoveTo = TuiControlMoveTo,
    .Resize = TuiControlResize,
    .SetColors = TuiControlSetColors,
};

EFI_STATUS TuiControlCreate(TUI_OBJECT** object) {
  return TuiCreateDerived(object, sizeof(TUI_CONTROL), TuiObjectCreate,
                          &TUI_CONTROL_METHODS_TABLE.object);
}

EFI_STATUS TuiControlDestroy(TUI_OBJECT* object, uint8_t freeRecord) {
  return TuiObjectDestroy(object, freeRecord);
}

EFI_STATUS TuiControlInit(TUI_OBJECT* object, void* controlRecord) {
  EFI_STATUS status = TUI_OBJECT_METHODS_TABLE.Init(object, controlRecord);
  if (EFI_ERROR(status)) return status;
  if (controlRecord == nullptr) return EFI_UNSUPPORTED;
  forms::SETUP_CONTROL_RECORD header;
  std::memcpy(&header, controlRecord, sizeof(header));
  if (header.ifrOpcode == 0 || (header.flags & forms::SETUP_CONTROL_ACTIVE) == 0) {
    return EFI_UNSUPPORTED;
  }
  AsControl(object)->control = header;
  return EFI_SUCCESS;
}

EFI_STATUS TuiControlMoveTo(TUI_CONTROL* control, uint16_t column, uint16_t row) {
  control->column = column;
  control->row = row;
  return EFI_SUCCESS;
}

EFI_STATUS TuiControlResize(TUI_CONTROL* control, uint16_t width, uint16_t height) {
  control->width = width;
  control->height = height;
  return EFI_SUCCESS;
}

EFI_STATUS TuiControlSetColors(TUI_CONTROL* control, uint8_t colourA, uint8_t colourB) {
  if (colourA != 0) control->colourA = colourA;
  if (colourB != 0) control->colourB = colourB;
  return EFI_SUCCESS;
}
