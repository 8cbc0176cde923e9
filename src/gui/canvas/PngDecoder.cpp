/*
 * Decodes a PNG held in memory into a premultiplied bitmap. DecodePng checks the signature, gives
 * libpng a reader over the bytes, lets ReadImage run libpng's calls in the order it needs and then
 * premultiplies in place. An error inside ReadImage jumps back to its setjmp and comes out as
 * false, so the reader, the bitmap and the row table live in DecodePng's frame and are freed
 * there.
 */
#include "gui/canvas/PngDecoder.h"

#include <csetjmp>
#include <cstring>

#include "platform/ByteReader.h"
#include "png.h"

namespace canvas {
namespace {

constexpr uint32_t kMaxSide = 4096;
constexpr size_t kSignatureSize = 8;

struct MemorySource {
  platform::ByteReader bytes;
  size_t offset = 0;
};

// libpng leaves through longjmp on every error: nothing between setjmp and an error may need
// a destructor, so the buffers belong to the caller's frame.
[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
  auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
  auto slice = source->bytes.Slice(source->offset, length);
  // A read that does not fit in the remaining bytes ends in png_error, which does not return, so
  // the copy below runs only on a full slice.
  if (!slice) png_error(png, "image data ends early");
  std::memcpy(out, slice->data(), length);
  source->offset += length;
}

class PngReader {
 public:
  PngReader() : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning)) {
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
  }
  // libpng accepts null structures here, so a reader whose construction failed halfway is released
  // the same way.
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

// Every stored format becomes 8-bit blue, green, red, alpha: the bitmap's byte order.
void AskForBgra(png_structp png) {
  // Palettes become RGB, small grey depths grow to 8 bits and a transparency chunk becomes alpha;
  // png_set_add_alpha then fills in 0xFF only where no alpha exists.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
}

bool ReadImage(const PngReader& reader, Bitmap& bitmap, platform::PoolPtr<png_bytep>& rows) {
  png_structp png = reader.png();
  png_infop info = reader.info();
  // The jump target must be set before the first call below that can fail; the failure path reads
  // no local.
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_read_info(png, info);
  AskForBgra(png);
  png_read_update_info(png, info);
  const auto width = static_cast<int32_t>(png_get_image_width(png, info));
  const auto height = static_cast<int32_t>(png_get_image_height(png, info));
  // The row table points straight into the bitmap, so a row must take exactly 4 bytes per pixel: a
  // width of 100 needs 400. Any other size would not match the bitmap's rows.
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) return false;
  if (!bitmap.Allocate(width, height)) return false;
  rows = platform::MakePoolArray<png_bytep>(static_cast<size_t>(height));
  if (!rows) return false;
  for (int32_t y = 0; y < height; ++y) rows.get()[y] = reinterpret_cast<png_bytep>(bitmap.Row(y));
  png_read_image(png, rows.get());
  // Reading on to the end chunk makes a file cut off after its pixels fail too.
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

bool LooksLikePng(std::span<const uint8_t> file) {
  return file.size() >= kSignatureSize && png_sig_cmp(file.data(), 0, kSignatureSize) == 0;
}

std::optional<Bitmap> DecodePng(std::span<const uint8_t> file) {
  if (!LooksLikePng(file)) return std::nullopt;
  PngReader reader;
  if (!reader.Valid()) return std::nullopt;
  // libpng keeps this address, so the source must live until ReadImage is done.
  MemorySource source{platform::ByteReader(file)};
  png_set_read_fn(reader.png(), &source, ReadFromMemory);
  Bitmap bitmap;
  platform::PoolPtr<png_bytep> rows;
  if (!ReadImage(reader, bitmap, rows)) return std::nullopt;
  // Stored colour is straight; the bitmap holds it premultiplied.
  Pixel* pixels = bitmap.Pixels();
  const size_t count = static_cast<size_t>(bitmap.Width()) * bitmap.Height();
  for (size_t i = 0; i < count; ++i) pixels[i] = Premultiply(pixels[i]);
  return bitmap;
}

}  // namespace canvas
