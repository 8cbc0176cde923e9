#include "gui/widgets/OptionMarkup.h"

#include <algorithm>

namespace gui::widgets {
namespace {

constexpr std::u16string_view kColorPrefix = u"[:C";
constexpr size_t kColorCount = 4;
constexpr size_t kColorText = 7;
constexpr size_t kColorBackground = 16;
constexpr size_t kColorBody = 25;

constexpr size_t kStatusShow = 2;
constexpr size_t kStatusCount = 4;
constexpr size_t kStatusColor = 7;
constexpr size_t kStatusClose = 12;
constexpr size_t kStatusBody = 13;

uint32_t ParseHex(std::u16string_view text, size_t at, size_t digits) {
  uint32_t value = 0;
  for (size_t i = 0; i < digits; ++i) value = value << 4 | ParseHexDigit(text[at + i]);
  return value;
}

// The first `count` characters of the text from `at`, cut to those present.
std::u16string_view Body(std::u16string_view text, size_t at, size_t count, size_t limit) {
  const std::u16string_view body = text.substr(at, limit);
  return body.substr(0, std::min(count, body.size()));
}

}  // namespace

std::optional<ColorMarkup> ParseColorMarkup(std::u16string_view text) {
  if (!text.starts_with(kColorPrefix) || text.size() < kColorBody) return std::nullopt;
  ColorMarkup markup;
  markup.textColor = ParseHex(text, kColorText, 8);
  markup.backgroundColor = ParseHex(text, kColorBackground, 8);
  markup.shown = Body(text, kColorBody, ParseHex(text, kColorCount, 2), text.size());
  return markup;
}

bool IsStatusMarker(std::u16string_view text) {
  return text.size() > kStatusClose && text[0] == u'[' && text[1] == u':' &&
         text[kStatusClose] == u']';
}

StatusMarker ParseStatusMarker(std::u16string_view text) {
  StatusMarker marker;
  if (!IsStatusMarker(text) || text[kStatusShow] == u'N') return marker;
  marker.shown = true;
  marker.color = text[kStatusColor] == u'R' ? STATUS_COLOR_RED : STATUS_COLOR_WHITE;
  marker.text = Body(text, kStatusBody, ParseHex(text, kStatusCount, 2), STATUS_TEXT_LIMIT);
  return marker;
}

}  // namespace gui::widgets
