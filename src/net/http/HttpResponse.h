// The HTTP client's wire texts: the GET request it sends and the head of the response it reads.
// Both are pure functions over bytes, so the fuzzer calls them as the client does.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace net {

// The request is built in a buffer of this size, its terminating NUL included.
inline constexpr size_t kHttpRequestBufferSize = 1024;
// A body whose response names no Content-Length runs until the server closes the connection.
inline constexpr uint64_t kUnknownContentLength = ~uint64_t{0};

// Writes "GET <path> HTTP/1.1" with the client's fixed headers and a NUL into `out`. Nothing
// when the request does not fit, or when host or path hold a blank or a control character:
// either would let outside text add headers or a second request line.
std::optional<size_t> BuildGetRequest(std::string_view host, std::string_view path,
                                      std::span<char> out);

struct HttpResponseHead {
  uint32_t status = 0;
  uint64_t contentLength = kUnknownContentLength;
  size_t bodyOffset = 0;  // the first body byte in the segment, after the blank line
};

// Reads the status line and headers at the start of the first segment. Nothing when the
// segment does not begin with a status line or the blank line that ends the headers is not in
// it; a malformed or repeated Content-Length is refused too, as it would cut or run on the body.
std::optional<HttpResponseHead> ParseResponseHead(std::span<const uint8_t> segment);

}  // namespace net
