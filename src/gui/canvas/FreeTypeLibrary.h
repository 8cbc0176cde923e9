// The one FreeType library instance of the canvas: fonts, the rasteriser and the stroker.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

namespace canvas {

// Made on first use and kept for the life of the driver; null when FreeType could not start.
FT_Library FreeTypeLibrary();

}  // namespace canvas
