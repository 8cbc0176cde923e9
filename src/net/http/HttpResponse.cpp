#include "net/http/HttpResponse.h"

#include <cstring>

#include "platform/ByteReader.h"

namespace net {

namespace {

bool IsSafeRequestText(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte <= ' ' || byte == 0x7F) return false;
  }
  return true;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A decimal number of at most 19 digits, with nothing else around it.
std::optional<uint64_t> ParseDecimal(std::string_view text) {
  if (text.empty() || text.size() > 19) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return value;
}

// "HTTP/1.x NNN reason": the three digits of the status code.
std::optional<uint32_t> ParseStatusLine(std::string_view line) {
  constexpr std::string_view kPrefix = "HTTP/";
  if (!line.starts_with(kPrefix)) return std::nullopt;
  size_t blank = line.find(' ');
  if (blank == std::string_view::npos || line.size() < blank + 4) return std::nullopt;
  std::string_view code = line.substr(blank + 1, 3);
  if (line.size() > blank + 4 && line[blank + 4] != ' ') return std::nullopt;
  auto value = ParseDecimal(code);
  if (!value || *value < 100) return std::nullopt;
  return static_cast<uint32_t>(*value);
}

}  // namespace

std::optional<size_t> BuildGetRequest(std::string_view host, std::string_view path,
                                      std::span<char> out) {
  if (!IsSafeRequestText(host) || !IsSafeRequestText(path)) return std::nullopt;
  constexpr std::string_view kAfterPath =
      " HTTP/1.1\r\nAccept: */*\r\nAccept-Encoding: identity\r\nHost: ";
  constexpr std::string_view kAfterHost = "\r\nConnection: Keep-Alive\r\n\r\n";
  const std::string_view parts[] = {"GET ", path, kAfterPath, host, kAfterHost};
  size_t length = 0;
  for (std::string_view part : parts) {
    if (part.size() >= out.size() - length) return std::nullopt;  // keeps a byte for the NUL
    std::memcpy(out.data() + length, part.data(), part.size());
    length += part.size();
  }
  out[length] = '\0';
  return length;
}

std::optional<HttpResponseHead> ParseResponseHead(std::span<const uint8_t> segment) {
  platform::ByteReader reader(segment);
  std::string_view text(reinterpret_cast<const char*>(reader.bytes().data()), reader.size());
  size_t end = text.find("\r\n\r\n");
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view headers = text.substr(0, end + 2);
  size_t lineEnd = headers.find("\r\n");
  auto status = ParseStatusLine(headers.substr(0, lineEnd));
  if (!status) return std::nullopt;
  HttpResponseHead head{.status = *status, .bodyOffset = end + 4};
  bool lengthSeen = false;
  for (size_t at = lineEnd + 2; at < headers.size();) {
    size_t next = headers.find("\r\n", at);
    std::string_view line = headers.substr(at, next - at);
    at = next + 2;
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    if (!EqualsIgnoringCase(Trim(line.substr(0, colon)), "Content-Length")) continue;
    auto length = ParseDecimal(Trim(line.substr(colon + 1)));
    if (!length || lengthSeen) return std::nullopt;
    lengthSeen = true;
    head.contentLength = *length;
  }
  return head;
}

}  // namespace net
