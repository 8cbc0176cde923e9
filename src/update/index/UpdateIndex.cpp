#include "update/index/UpdateIndex.h"

#include "net/trace/NetDebugPrint.h"
#include "platform/Pool.h"

namespace update {
namespace {

using net::kNetTraceAll;
using net::NET_DebugPrint;

constexpr std::string_view kVersionTag = "<version>";
constexpr std::string_view kDateTag = "<release-date>";
constexpr std::string_view kPathTag = "<path>";

// The rest of the line at `offset`, without its LF and without a CR just before the LF.
std::string_view LineFrom(std::string_view text, size_t offset) {
  std::string_view rest = text.substr(std::min(offset, text.size()));
  std::string_view line = rest.substr(0, rest.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::string_view SkipBlanks(std::string_view text) {
  size_t start = text.find_first_not_of(" \t");
  return start == std::string_view::npos ? std::string_view{} : text.substr(start);
}

// The decimal number at the start of `text` (0 when there is none); `text` moves behind it.
uint64_t ReadNumber(std::string_view& text) {
  uint64_t value = 0;
  size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (value > (UINT64_MAX - 9) / 10) break;  // a number that long is not a version
    value = value * 10 + static_cast<uint64_t>(text[i] - '0');
  }
  text.remove_prefix(i);
  return value;
}

void ReadDate(std::string_view line, IndexEntry& entry) {
  line = SkipBlanks(line);
  entry.day = static_cast<uint8_t>(ReadNumber(line));
  size_t slash = line.find('/');
  if (slash == std::string_view::npos) return;
  line.remove_prefix(slash + 1);
  entry.month = static_cast<uint8_t>(ReadNumber(line));
  slash = line.find('/');
  if (slash == std::string_view::npos) return;
  line.remove_prefix(slash + 1);
  // Kept as the year's low byte plus 48 in one byte: 2000 to 2207 become 0 to 207.
  entry.year = static_cast<uint8_t>((ReadNumber(line) & 0xFF) + 48);
}

bool ReadPath(std::string_view line, IndexEntry& entry) {
  char separator = line.find('\\') != std::string_view::npos ? '\\' : '/';
  size_t first = line.find(separator);
  if (first == std::string_view::npos) {
    NET_DebugPrint(kNetTraceAll, "GetPath: can't find symbol\n");
    return false;
  }
  std::string_view path = line.substr(first);
  size_t last = path.rfind(separator);
  if (last + 1 == path.size()) {
    NET_DebugPrint(kNetTraceAll, "GetPath: no file name\n");
    return false;
  }
  entry.directory = path.substr(0, last);
  entry.name = path.substr(last + 1);
  return true;
}

char16_t* Widen(std::string_view text) {
  auto buffer = platform::MakePoolArray<char16_t>(text.size() + 1);
  if (!buffer) return nullptr;
  for (size_t i = 0; i < text.size(); ++i) buffer.get()[i] = static_cast<unsigned char>(text[i]);
  return buffer.release();
}

bool FillEntry(IDEX_DATA& out, const IndexEntry& entry) {
  out.Version = entry.version;
  out.ReleaseYear = entry.year;
  out.ReleaseMonth = entry.month;
  out.ReleaseDay = entry.day;
  out.Name = Widen(entry.name);
  out.ROMPath = Widen(entry.directory);
  return out.Name != nullptr && out.ROMPath != nullptr;
}

}  // namespace

std::vector<IndexEntry> ParseUpdateIndex(std::string_view text) {
  std::vector<IndexEntry> entries;
  size_t position = 0;
  while (entries.size() < kMaxIndexEntries) {
    size_t version = text.find(kVersionTag, position);
    if (version == std::string_view::npos) {
      NET_DebugPrint(kNetTraceAll, "can't find <version>\n");
      break;
    }
    IndexEntry entry;
    std::string_view number = SkipBlanks(LineFrom(text, version + kVersionTag.size()));
    entry.version = ReadNumber(number);
    size_t date = text.find(kDateTag, version + kVersionTag.size());
    if (date == std::string_view::npos) {
      NET_DebugPrint(kNetTraceAll, "can't find <release-date>\n");
      break;
    }
    ReadDate(LineFrom(text, date + kDateTag.size()), entry);
    size_t path = text.find(kPathTag, date + kDateTag.size());
    if (path == std::string_view::npos) {
      NET_DebugPrint(kNetTraceAll, "can't find <path>\n");
      break;
    }
    position = path + kPathTag.size();
    if (ReadPath(LineFrom(text, position), entry)) entries.push_back(entry);
  }
  return entries;
}

std::optional<size_t> NewestEntry(const std::vector<IndexEntry>& entries) {
  std::optional<size_t> newest;
  uint64_t best = kIndexBaseVersion;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].version > best) {
      best = entries[i].version;
      newest = i;
    }
  }
  return newest;
}

void FreeIdx(IDEX_DATA* entries) {
  if (entries == nullptr) return;
  for (size_t i = 0; i < kMaxIndexEntries; ++i) {
    platform::FreePoolMemory(entries[i].Name);
    platform::FreePoolMemory(entries[i].ROMPath);
  }
  platform::FreePoolMemory(entries);
}

EFI_STATUS AnalyzeIdx(std::span<const uint8_t> text, IDEX_DATA** out, uint32_t* count) {
  if (out == nullptr || count == nullptr) return EFI_INVALID_PARAMETER;
  auto array = platform::MakePoolArray<IDEX_DATA>(kMaxIndexEntries);
  if (!array) return EFI_OUT_OF_RESOURCES;
  IDEX_DATA* entries = array.release();
  std::vector<IndexEntry> parsed =
      ParseUpdateIndex(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
  bool filled = true;
  for (size_t i = 0; i < parsed.size(); ++i) filled = FillEntry(entries[i], parsed[i]) && filled;
  // The first entry is the summary: the newest version with its own path and name.
  platform::FreePoolMemory(entries[0].Name);
  platform::FreePoolMemory(entries[0].ROMPath);
  entries[0].Name = entries[0].ROMPath = nullptr;
  entries[0].Version = kIndexBaseVersion;
  if (auto newest = NewestEntry(parsed)) {
    filled = FillEntry(entries[0], parsed[*newest]) && filled;
    NET_DebugPrint(kNetTraceAll, "Now version is %d\n", parsed[*newest].version);
  }
  if (!filled) {
    FreeIdx(entries);
    return EFI_OUT_OF_RESOURCES;
  }
  *out = entries;
  *count = static_cast<uint32_t>(parsed.size());
  return EFI_SUCCESS;
}

}  // namespace update
