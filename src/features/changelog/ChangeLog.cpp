/*
 * Formats setup changes as text, holds them as one pending block and moves that block to and from
 * a firmware variable. Replace fills the block with a time stamp and the given lines, each ended
 * by a zero character, and Store writes it out and empties it. ReadStoredLog fetches the variable
 * and has SplitStoredLog cut it at those zeros, so the stamp comes back as an ordinary string
 * ahead of its lines.
 */
#include "features/changelog/ChangeLog.h"

#include <cstring>

#include "platform/Firmware.h"
#include "platform/Pool.h"

namespace features {
namespace {

// Digits are collected lowest first and then emitted backwards. The width is a minimum: 7 with two
// digits gives 07, while the year 2024 keeps all four. Ten places hold the largest 32-bit value.
void AppendNumber(std::u16string& out, uint32_t value, size_t digits) {
  char16_t text[10] = {};
  size_t length = 0;
  do {
    text[length++] = static_cast<char16_t>(u'0' + value % 10);
    value /= 10;
  } while (value != 0 && length < std::size(text));
  while (length < digits && length < std::size(text)) text[length++] = u'0';
  while (length > 0) out.push_back(text[--length]);
}

}  // namespace

std::u16string FormatChangeLine(std::u16string_view prompt, std::u16string_view before,
                                std::u16string_view after) {
  std::u16string line;
  line.reserve(prompt.size() + before.size() + after.size() + 6);
  line.append(prompt).append(u" [").append(before).append(u"]->[").append(after).append(u"]");
  // An overlong line loses its end, which can include the closing bracket.
  if (line.size() > kChangeLineCharacters) line.resize(kChangeLineCharacters);
  return line;
}

std::u16string FormatTimeStamp(const EFI_TIME& time) {
  std::u16string stamp = u"[";
  AppendNumber(stamp, time.Year, 2);
  stamp.push_back(u'/');
  AppendNumber(stamp, time.Month, 2);
  stamp.push_back(u'/');
  AppendNumber(stamp, time.Day, 2);
  stamp.push_back(u' ');
  AppendNumber(stamp, time.Hour, 2);
  stamp.push_back(u':');
  AppendNumber(stamp, time.Minute, 2);
  stamp.push_back(u':');
  AppendNumber(stamp, time.Second, 2);
  stamp.push_back(u']');
  return stamp;
}

std::vector<std::u16string> SplitStoredLog(std::span<const uint8_t> data) {
  std::vector<std::u16string> strings;
  std::u16string current;
  // Characters are assembled low byte first, and an odd last byte is ignored.
  for (size_t at = 0; at + 1 < data.size(); at += 2) {
    const auto c = static_cast<char16_t>(data[at] | (data[at + 1] << 8));
    if (c != 0) {
      current.push_back(c);
      continue;
    }
    // Two zeros in a row produce an empty string, which is kept.
    strings.push_back(std::move(current));
    current.clear();
  }
  // Text without a final zero still counts as a string.
  if (!current.empty()) strings.push_back(std::move(current));
  return strings;
}

void PendingChangeLog::Replace(const EFI_TIME& stamp, const std::vector<std::u16string>& lines) {
  // Clearing comes first, so an empty list also discards whatever was pending.
  block_.clear();
  if (lines.empty()) return;
  const auto add = [this](std::u16string_view text) {
    block_.insert(block_.end(), text.begin(), text.end());
    block_.push_back(0);
  };
  add(FormatTimeStamp(stamp));
  for (const std::u16string& line : lines) add(line);
}

EFI_STATUS PendingChangeLog::Store() {
  // Nothing pending leaves the stored variable untouched; a write of size zero could delete it.
  if (block_.empty()) return EFI_SUCCESS;
  const EFI_STATUS status =
      platform::RuntimeServices().SetVariable(kEventLogName, &kEventLogVendor, kEventLogAttributes,
                                              block_.size() * sizeof(char16_t), block_.data());
  // The block is dropped even when the write failed, so a second Store does not retry; the caller
  // has only the status.
  block_.clear();
  return status;
}

PendingChangeLog& PendingLog() {
  static PendingChangeLog log;
  return log;
}

std::vector<std::u16string> ReadStoredLog() {
  UINTN size = 0;
  EFI_STATUS status = platform::RuntimeServices().GetVariable(kEventLogName, &kEventLogVendor,
                                                              nullptr, &size, nullptr);
  // The first call passes no buffer just to learn the size, so "too small" is the expected answer
  // and anything else means no log.
  if (status != EFI_BUFFER_TOO_SMALL || size == 0) return {};
  platform::PoolPtr<uint8_t> data(static_cast<uint8_t*>(platform::AllocatePoolChecked(size)));
  if (!data) return {};
  status = platform::RuntimeServices().GetVariable(kEventLogName, &kEventLogVendor, nullptr, &size,
                                                   data.get());
  if (EFI_ERROR(status)) return {};
  return SplitStoredLog(std::span<const uint8_t>(data.get(), size));
}

}  // namespace features
