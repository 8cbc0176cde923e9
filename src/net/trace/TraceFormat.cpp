#include "net/trace/TraceFormat.h"

#include <array>

#include "platform/uefi/Base.h"

namespace net {
namespace {

struct StatusText {
  EFI_STATUS status;
  std::string_view name;
};

constexpr std::array kStatusNames = {
    StatusText{EFI_SUCCESS, "Success"},
    StatusText{EFI_LOAD_ERROR, "Load Error"},
    StatusText{EFI_INVALID_PARAMETER, "Invalid Parameter"},
    StatusText{EFI_UNSUPPORTED, "Unsupported"},
    StatusText{EFI_BAD_BUFFER_SIZE, "Bad Buffer Size"},
    StatusText{EFI_BUFFER_TOO_SMALL, "Buffer Too Small"},
    StatusText{EFI_NOT_READY, "Not Ready"},
    StatusText{EFI_DEVICE_ERROR, "Device Error"},
    StatusText{EFI_WRITE_PROTECTED, "Write Protected"},
    StatusText{EFI_OUT_OF_RESOURCES, "Out of Resources"},
    StatusText{EFI_VOLUME_CORRUPTED, "Volume Corrupt"},
    StatusText{EFI_VOLUME_FULL, "Volume Full"},
    StatusText{EFI_NO_MEDIA, "No Media"},
    StatusText{EFI_MEDIA_CHANGED, "Media changed"},
    StatusText{EFI_NOT_FOUND, "Not Found"},
    StatusText{EFI_ACCESS_DENIED, "Access Denied"},
    StatusText{EFI_NO_RESPONSE, "No Response"},
    StatusText{EFI_NO_MAPPING, "No mapping"},
    StatusText{EFI_TIMEOUT, "Time out"},
    StatusText{EFI_NOT_STARTED, "Not started"},
    StatusText{EFI_ALREADY_STARTED, "Already started"},
    StatusText{EFI_ABORTED, "Aborted"},
    StatusText{EFI_ICMP_ERROR, "ICMP Error"},
    StatusText{EFI_TFTP_ERROR, "TFTP Error"},
    StatusText{EFI_PROTOCOL_ERROR, "Protocol Error"},
    StatusText{EFI_WARN_UNKNOWN_GLYPH, "Warning Unknown Glyph"},
    StatusText{EFI_WARN_DELETE_FAILURE, "Warning Delete Failure"},
    StatusText{EFI_WARN_WRITE_FAILURE, "Warning Write Failure"},
    StatusText{EFI_WARN_BUFFER_TOO_SMALL, "Warning Buffer Too Small"},
};

// Appends to the buffer while room is left; the last byte is kept for the terminator.
class Output {
 public:
  explicit Output(std::span<char> out) : out_(out) {}
  void Put(char c) {
    if (length_ + 1 < out_.size()) out_[length_++] = c;
  }
  void Put(std::string_view text) {
    for (char c : text) Put(c);
  }
  size_t Finish() {
    if (!out_.empty()) out_[length_] = '\0';
    return length_;
  }

 private:
  std::span<char> out_;
  size_t length_ = 0;
};

void PutNumber(Output& out, uint64_t value, unsigned base, bool upper, bool negative, size_t width,
               char pad) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  char reversed[24];
  size_t count = 0;
  do {
    reversed[count++] = digits[value % base];
    value /= base;
  } while (value != 0);
  size_t shown = count + (negative ? 1 : 0);
  if (negative && pad == '0') out.Put('-');
  for (; shown < width; ++shown) out.Put(pad);
  if (negative && pad != '0') out.Put('-');
  while (count > 0) out.Put(reversed[--count]);
}

}  // namespace

std::string_view StatusName(uint64_t status) {
  for (const auto& entry : kStatusNames) {
    if (entry.status == status) return entry.name;
  }
  return {};
}

size_t FormatTrace(std::span<char> out, std::string_view format, std::span<const TraceArg> args) {
  Output text(out);
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 == format.size()) {
      text.Put(format[i]);
      continue;
    }
    ++i;
    char pad = ' ';
    if (format[i] == '0') {
      pad = '0';
      ++i;
    }
    size_t width = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
      width = width * 10 + static_cast<size_t>(format[i] - '0');
      ++i;
    }
    while (i < format.size() && format[i] == 'l') ++i;
    if (i == format.size()) break;
    char directive = format[i];
    if (directive == '%') {
      text.Put('%');
      continue;
    }
    if (next == args.size()) continue;
    const TraceArg& arg = args[next++];
    switch (directive) {
      case 'a':
      case 's':
        if (arg.kind == TraceArg::Kind::Text && arg.text != nullptr) text.Put(arg.text);
        break;
      case 'c':
        text.Put(static_cast<char>(arg.integer));
        break;
      case 'd':
      case 'i': {
        bool negative = arg.kind == TraceArg::Kind::Signed && static_cast<int64_t>(arg.integer) < 0;
        uint64_t magnitude = negative ? 0 - arg.integer : arg.integer;
        PutNumber(text, magnitude, 10, false, negative, width, pad);
        break;
      }
      case 'u':
        PutNumber(text, arg.integer, 10, false, false, width, pad);
        break;
      case 'x':
      case 'X':
        PutNumber(text, arg.integer, 16, directive == 'X', false, width, pad);
        break;
      case 'r': {
        std::string_view name = StatusName(arg.integer);
        if (name.empty()) {
          PutNumber(text, arg.integer, 16, true, false, 0, ' ');
        } else {
          text.Put(name);
        }
        break;
      }
      default:
        break;
    }
  }
  return text.Finish();
}

}  // namespace net
