// libpng: decode a PNG held in memory into 8-bit RGBA, as the board's artwork is decoded.
#include <algorithm>
#include <cstring>
#include <optional>
#include <span>

#include "LibraryChecks.h"
#include "ProbeInputs.h"
#include "platform/ByteReader.h"
#include "platform/Pool.h"
#include "png.h"

namespace probe {
namespace {

// Larger images are refused before any pixel memory is taken.
constexpr uint32_t kMaxSide = 4096;

struct Image {
  uint32_t width = 0;
  uint32_t height = 0;
  size_t size = 0;
  platform::PoolPtr<uint8_t> rgba;
};

struct MemorySource {
  platform::ByteReader bytes;
  size_t offset = 0;
};

// libpng leaves its callers through longjmp on every error, so the callbacks and the frames
// between setjmp and an error hold nothing that needs a destructor.
[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
  auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
  auto slice = source->bytes.Slice(source->offset, length);
  if (!slice) png_error(png, "image data ends early");
  std::memcpy(out, slice->data(), length);
  source->offset += length;
}

// Owns libpng's read and info structures.
class PngReader {
 public:
  PngReader() : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning)) {
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
  }
  ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  bool Valid() const { return png_ != nullptr && info_ != nullptr; }
  png_structp png() const { return png_; }
  png_infop info() const { return info_; }

 private:
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

// Any stored format becomes 8-bit RGBA.
void AskForRgba(png_structp png) {
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
}

// The steps that may end in longjmp. The pixel and row buffers belong to the caller's frame.
bool ReadImage(const PngReader& reader, Image& image, platform::PoolPtr<png_bytep>& rows) {
  png_structp png = reader.png();
  png_infop info = reader.info();
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_read_info(png, info);
  AskForRgba(png);
  png_read_update_info(png, info);
  image.width = png_get_image_width(png, info);
  image.height = png_get_image_height(png, info);
  const size_t stride = size_t{image.width} * 4;
  if (png_get_rowbytes(png, info) != stride) return false;
  image.size = stride * image.height;
  image.rgba = platform::MakePoolArray<uint8_t>(image.size);
  rows = platform::MakePoolArray<png_bytep>(image.height);
  if (!image.rgba || !rows) return false;
  for (uint32_t y = 0; y < image.height; ++y) rows.get()[y] = image.rgba.get() + y * stride;
  png_read_image(png, rows.get());
  png_read_end(png, nullptr);
  return true;
}

std::optional<Image> DecodePng(std::span<const uint8_t> file) {
  if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0) return std::nullopt;
  PngReader reader;
  if (!reader.Valid()) return std::nullopt;
  MemorySource source{platform::ByteReader(file)};
  png_set_read_fn(reader.png(), &source, ReadFromMemory);
  Image image;
  platform::PoolPtr<png_bytep> rows;
  if (!ReadImage(reader, image, rows)) return std::nullopt;
  return image;
}

}  // namespace

void CheckPng(ProbeReport& report) {
  auto image = DecodePng(inputs::Png());
  auto expected = inputs::PngPixels();
  if (!image) {
    report.Failed("png decode", {"the good image was refused"});
  } else if (image->width != inputs::kPngWidth || image->height != inputs::kPngHeight ||
             image->size != expected.size() ||
             !std::equal(expected.begin(), expected.end(), image->rgba.get())) {
    report.Failed("png decode", {image->width, " x ", image->height, ", pixels differ"});
  } else {
    report.Passed("png decode", {image->width, " x ", image->height, ", pixels match"});
  }
  report.ExpectRefused("png corrupt", !DecodePng(inputs::PngCorrupt()));
  report.ExpectRefused("png truncated", !DecodePng(inputs::PngTruncated()));
}

}  // namespace probe
