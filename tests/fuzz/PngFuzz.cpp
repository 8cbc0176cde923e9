// A picture file of any content, decoded as the front end decodes its images.
#include <vector>

#include "gui/canvas/PngDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> file(data, data + size);
  if (!canvas::LooksLikePng(file)) return 0;
  auto bitmap = canvas::DecodePng(file);
  (void)bitmap;
  return 0;
}
