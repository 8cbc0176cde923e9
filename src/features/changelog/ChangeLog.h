// The log of saved changes: `BiosEventLog` holds blocks of a time stamp followed by one line per
// changed setting, "prompt [before]->[after]", every string NUL-terminated and laid end to end;
// the variable's size marks the end. The pending block is what the last review found; a save
// stores it and a later review replaces it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uefi/Base.h"

namespace features {

inline constexpr EFI_GUID kEventLogVendor = {
    0x4034591C, 0x48EA, 0x4CDC, {0x86, 0x4F, 0xE7, 0xCB, 0x61, 0xCF, 0xD0, 0xF2}};
inline constexpr const char16_t* kEventLogName = u"BiosEventLog";
// Non-volatile, boot-service and runtime access.
inline constexpr uint32_t kEventLogAttributes = 7;
// A line holds at most this many characters; longer ones are cut.
inline constexpr size_t kChangeLineCharacters = 99;

// "prompt [before]->[after]", cut to kChangeLineCharacters.
std::u16string FormatChangeLine(std::u16string_view prompt, std::u16string_view before,
                                std::u16string_view after);
// "[yyyy/mm/dd hh:mm:ss]".
std::u16string FormatTimeStamp(const EFI_TIME& time);
// The strings of a stored log, read only within its bytes: a last string without its NUL still
// counts, an odd last byte does not.
std::vector<std::u16string> SplitStoredLog(std::span<const uint8_t> data);

class PendingChangeLog {
 public:
  // The review's block replaces the pending one; a review without lines leaves none.
  void Replace(const EFI_TIME& stamp, const std::vector<std::u16string>& lines);
  bool Empty() const { return block_.empty(); }
  // The block as it is stored: each string with its NUL.
  std::span<const char16_t> Block() const { return block_; }
  // Writes the block as the whole log and empties it; SUCCESS with nothing to store.
  EFI_STATUS Store();
  void Clear() { block_.clear(); }

 private:
  std::vector<char16_t> block_;
};
PendingChangeLog& PendingLog();

// The stored log's strings; none when it is absent, empty or cannot be read.
std::vector<std::u16string> ReadStoredLog();

}  // namespace features
