/*
 * Starts FreeType inside a static initialiser, so a failed start is not retried.
 */
#include "gui/canvas/FreeTypeLibrary.h"

namespace canvas {

FT_Library FreeTypeLibrary() {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    return FT_Init_FreeType(&made) == 0 ? made : nullptr;
  }();
  return library;
}

}  // namespace canvas
