#include "engine/support/ColourCodes.h"

constexpr char16_t kEscape = 0x1B;
constexpr std::u16string_view kWrittenOutEscape = u"\\x1b[";

size_t ColourSequenceIntroducer(std::u16string_view text, size_t at) {
  if (at + 1 < text.size() && text[at] == kEscape && text[at + 1] == u'[') return 2;
  if (text.substr(at).starts_with(kWrittenOutEscape)) return kWrittenOutEscape.size();
  return 0;
}

std::u16string StripColourCodes(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (const size_t introducer = ColourSequenceIntroducer(text, i); introducer != 0) {
      const size_t end = text.find(u'm', i + introducer);
      if (end != std::u16string_view::npos) {
        i = end + 1;
        continue;
      }
    }
    out.push_back(text[i++]);
  }
  return out;
}
