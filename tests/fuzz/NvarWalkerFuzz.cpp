// A stored default image of any content, walked record by record and searched by name.
#include <vector>

#include "forms/defaults/NvarWalker.h"

namespace {

constexpr EFI_GUID kVendor = {
    0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly `size` bytes, so that the sanitizer sees any read past the image.
  std::vector<uint8_t> image(data, data + size);
  forms::NVAR_WALKER walker;
  forms::InitNvarWalker(walker, image, 0);
  size_t steps = 0;
  for (auto record = forms::FirstNvarRecord(walker); record && steps < 10000;
       record = forms::NextNvarRecord(*record, walker), ++steps) {
    size_t nameBytes = 0;
    if (forms::MatchNvarRecord(*record, u"Setup", kVendor, &nameBytes, walker))
      forms::GetNvarData(*record, nameBytes, walker);
    forms::GetNvarData(*record, 0, walker);
  }
  for (const char16_t* name : {u"Setup", u"A", u""}) {
    UINTN needed = 0;
    if (forms::GetNvarVariable(name, &kVendor, &needed, nullptr, walker) == EFI_BUFFER_TOO_SMALL) {
      std::vector<uint8_t> buffer(needed);
      forms::GetNvarVariable(name, &kVendor, &needed, buffer.data(), walker);
    }
  }
  return 0;
}
