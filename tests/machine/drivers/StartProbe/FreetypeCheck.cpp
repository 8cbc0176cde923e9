// FreeType: render a glyph of a TrueType font held in memory, filled and stroked, as the
// graphical front end draws its text and outlined captions.
#include <memory>
#include <optional>
#include <span>
#include <utility>

#include "LibraryChecks.h"
#include "ProbeInputs.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

namespace probe {
namespace {

constexpr char32_t kCharacter = U'A';
constexpr uint32_t kPixelSize = 32;
// Hinting moves the outline's edges to the pixel grid, by up to a pixel on each side.
constexpr uint32_t kGridTolerance = 2;
constexpr FT_Fixed kStrokeRadius = 2 * 64;  // 26.6 fixed point: two pixels

struct LibraryDeleter {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
struct GlyphDeleter {
  void operator()(FT_Glyph glyph) const { FT_Done_Glyph(glyph); }
};
struct StrokerDeleter {
  void operator()(FT_Stroker stroker) const { FT_Stroker_Done(stroker); }
};
using Library = std::unique_ptr<FT_LibraryRec_, LibraryDeleter>;
using Face = std::unique_ptr<FT_FaceRec_, FaceDeleter>;
using Glyph = std::unique_ptr<FT_GlyphRec_, GlyphDeleter>;
using Stroker = std::unique_ptr<FT_StrokerRec_, StrokerDeleter>;

struct Coverage {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t inked = 0;  // pixels with any coverage
};

Coverage Measure(const FT_Bitmap& bitmap) {
  Coverage coverage{bitmap.width, bitmap.rows, 0};
  for (uint32_t y = 0; y < bitmap.rows; ++y) {
    const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    for (uint32_t x = 0; x < bitmap.width; ++x) coverage.inked += row[x] != 0 ? 1 : 0;
  }
  return coverage;
}

// The outline of one glyph, loaded and hinted at the probe's size; nothing when the font is
// damaged. The library and face are the caller's, so that the glyph outlives this call.
std::optional<Glyph> LoadGlyph(std::span<const uint8_t> font, Library& library, Face& face) {
  FT_Library rawLibrary = nullptr;
  if (FT_Init_FreeType(&rawLibrary) != 0) return std::nullopt;
  library.reset(rawLibrary);
  FT_Face rawFace = nullptr;
  if (FT_New_Memory_Face(library.get(), font.data(), static_cast<FT_Long>(font.size()), 0,
                         &rawFace) != 0)
    return std::nullopt;
  face.reset(rawFace);
  if (FT_Set_Pixel_Sizes(face.get(), 0, kPixelSize) != 0) return std::nullopt;
  FT_UInt index = FT_Get_Char_Index(face.get(), kCharacter);
  if (index == 0 || FT_Load_Glyph(face.get(), index, FT_LOAD_DEFAULT) != 0) return std::nullopt;
  FT_Glyph glyph = nullptr;
  if (FT_Get_Glyph(face->glyph, &glyph) != 0) return std::nullopt;
  return Glyph(glyph);
}

std::optional<Coverage> Rasterize(Glyph glyph) {
  FT_Glyph raw = glyph.release();
  FT_Error error = FT_Glyph_To_Bitmap(&raw, FT_RENDER_MODE_NORMAL, nullptr, true);
  glyph.reset(raw);  // the bitmap glyph on success, the outline still on failure
  if (error != 0) return std::nullopt;
  return Measure(reinterpret_cast<FT_BitmapGlyph>(glyph.get())->bitmap);
}

std::optional<Coverage> RenderGlyph(std::span<const uint8_t> font, bool stroked) {
  Library library;
  Face face;
  auto glyph = LoadGlyph(font, library, face);
  if (!glyph) return std::nullopt;
  if (stroked) {
    FT_Stroker rawStroker = nullptr;
    if (FT_Stroker_New(library.get(), &rawStroker) != 0) return std::nullopt;
    Stroker stroker(rawStroker);
    FT_Stroker_Set(stroker.get(), kStrokeRadius, FT_STROKER_LINECAP_ROUND,
                   FT_STROKER_LINEJOIN_ROUND, 0);
    FT_Glyph raw = glyph->release();
    FT_Error error = FT_Glyph_Stroke(&raw, stroker.get(), true);
    glyph->reset(raw);
    if (error != 0) return std::nullopt;
  }
  return Rasterize(std::move(*glyph));
}

// The size the outline's box has at the probe's pixel size, from the font's own numbers.
uint32_t ScaledUnits(uint32_t units) {
  return (units * kPixelSize + inputs::kGlyphUnitsPerEm / 2) / inputs::kGlyphUnitsPerEm;
}

bool Near(uint32_t value, uint32_t expected, uint32_t tolerance) {
  return value + tolerance >= expected && value <= expected + tolerance;
}

}  // namespace

void CheckFreetype(ProbeReport& report) {
  auto filled = RenderGlyph(inputs::Font(), false);
  const uint32_t width = ScaledUnits(inputs::kGlyphWidthUnits);
  const uint32_t height = ScaledUnits(inputs::kGlyphHeightUnits);
  if (!filled) {
    report.Failed("freetype glyph", {"the good font was refused"});
  } else if (!Near(filled->width, width, kGridTolerance) ||
             !Near(filled->height, height, kGridTolerance) ||
             filled->inked * 4 < filled->width * filled->height) {
    report.Failed("freetype glyph", {filled->width, " x ", filled->height, ", ", filled->inked,
                                     " inked pixels; the outline box is ", width, " x ", height});
  } else {
    report.Passed("freetype glyph",
                  {filled->width, " x ", filled->height, ", ", filled->inked, " inked pixels"});
  }

  // A stroke of radius r grows the box by r on every side.
  auto stroked = RenderGlyph(inputs::Font(), true);
  const uint32_t growth = 2 * static_cast<uint32_t>(kStrokeRadius / 64);
  if (!stroked) {
    report.Failed("freetype stroke", {"the good font was refused"});
  } else if (!filled || !Near(stroked->width, filled->width + growth, kGridTolerance) ||
             !Near(stroked->height, filled->height + growth, kGridTolerance)) {
    report.Failed("freetype stroke", {stroked->width, " x ", stroked->height,
                                      "; the filled box grown by ", growth, " was expected"});
  } else {
    report.Passed("freetype stroke",
                  {stroked->width, " x ", stroked->height, ", ", stroked->inked, " inked pixels"});
  }

  report.ExpectRefused("freetype corrupt", !RenderGlyph(inputs::FontCorrupt(), false));
  report.ExpectRefused("freetype truncated", !RenderGlyph(inputs::FontTruncated(), false));
}

}  // namespace probe
