// The update index: the server's list of firmware images for one board, three tagged lines
// per image ("<version>", "<release-date>", "<path>"). The parser is a pure function over the
// text; AnalyzeIdx turns its result into the entry array the download client keeps.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/uefi/Base.h"

namespace update {

inline constexpr size_t kMaxIndexEntries = 20;
// The version the newest entry is compared with before any entry is read: no index offers
// an image older than this.
inline constexpr uint64_t kIndexBaseVersion = 315;

struct IndexEntry {
  uint64_t version = 0;
  uint8_t year = 0;  // year − 2000
  uint8_t month = 0;
  uint8_t day = 0;
  // Both point into the parsed text.
  std::string_view directory;  // the path up to its last separator, that separator excluded
  std::string_view name;       // the path after its last separator
};

// The complete entries of the index in order, at most 20. An entry whose path has no
// separator or no file name is left out.
std::vector<IndexEntry> ParseUpdateIndex(std::string_view text);

// The entry with the highest version above kIndexBaseVersion (the first of equals), if any.
std::optional<size_t> NewestEntry(const std::vector<IndexEntry>& entries);

// One entry as the download client keeps it.
struct IDEX_DATA {
  char16_t* Module_name;  // not filled
  char16_t* Name;
  uint64_t Version;
  uint16_t ReleaseYear;
  uint8_t ReleaseMonth;
  uint8_t ReleaseDay;
  char16_t* ROMPath;
};
static_assert(offsetof(IDEX_DATA, Version) == 16);
static_assert(offsetof(IDEX_DATA, ROMPath) == 32);

// Allocates the 20-entry array (pool memory, freed with FreeIdx) and fills it from the index.
// The first entry then carries the highest version with the path and name of that same entry
// (version 315 and no path when no entry is newer). *count is the number of entries read.
EFI_STATUS AnalyzeIdx(std::span<const uint8_t> text, IDEX_DATA** entries, uint32_t* count);
void FreeIdx(IDEX_DATA* entries);

}  // namespace update
