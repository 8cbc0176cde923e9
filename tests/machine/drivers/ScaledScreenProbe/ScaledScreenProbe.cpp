// A test driver dispatched after the board's: it lists the graphics output's 1024 x 600 mode
// before 1024 x 768 again, as the platform does on its own, so that setup comes up on a screen
// that is not the design's and its screens are scaled.
#include "board/console/GraphicsModeOrder.h"
#include "platform/runtime/ModuleEntry.h"

namespace {
constexpr uint32_t kScaledHeight = 600;
}

EFI_STATUS ModuleEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  ListGraphicsModeFirst(kScaledHeight, "scaled probe: 1024 x 600 listed first, was mode ");
  return EFI_SUCCESS;
}
