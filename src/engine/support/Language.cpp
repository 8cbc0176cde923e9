#include "engine/support/Language.h"

#include <cstring>

#include "engine/support/Memory.h"
#include "engine/support/Variables.h"
#include "engine/support/WideString.h"
#include "platform/PerBinding.h"
#include "platform/uefi/Guids.h"

namespace {

constexpr const char* kFallbackLanguage = "en-US";

// The PlatformLang text that GetPlatformLanguage hands out: a pool copy, or the fallback.
struct PlatformLanguage {
  char* value = nullptr;
};
platform::PerBinding<PlatformLanguage> gPlatformLanguage;

// 40 bytes with the terminator. A longer PlatformLang is still used for the lookup that read
// it, but it is not cached: every lookup then reads the variable again.
constexpr size_t kLanguageCacheSize = 40;
struct LanguageCache {
  char code[kLanguageCacheSize] = {};
};
platform::PerBinding<LanguageCache> gLanguageCache;

enum class TagMatch { kNone, kLanguage, kFull };

// How the preferred tag matches one entry (which ends at ';' or the end of the list).
TagMatch MatchTag(const char* tag, const char* entry) {
  size_t i = 0;
  bool sameLanguage = false;
  for (; tag[i] != '\0' && tag[i] != ';' && tag[i] == entry[i]; ++i) {
    if (tag[i] == '-') sameLanguage = true;
  }
  if (i == 0) return TagMatch::kNone;
  if (tag[i] == '\0' || tag[i] == ';') return TagMatch::kFull;
  return sameLanguage ? TagMatch::kLanguage : TagMatch::kNone;
}

std::string_view EntryAt(const char* entry) {
  std::string_view rest(entry);
  return rest.substr(0, rest.find(';'));
}

// The entry that a full match or else the last language match picks; empty for none.
std::string_view BestEntryFor(const char* supported, const char* tag) {
  std::string_view best;
  for (const char* entry = supported; *entry != '\0';) {
    TagMatch match = MatchTag(tag, entry);
    if (match != TagMatch::kNone) best = EntryAt(entry);
    if (match == TagMatch::kFull) break;
    entry += EntryAt(entry).size();
    if (*entry == ';') ++entry;
  }
  return best;
}

}  // namespace

const char* GetPlatformLanguage(bool reread) {
  char*& value = gPlatformLanguage->value;
  if (value != nullptr && !reread) return value;
  if (value != kFallbackLanguage) FreeAndClear(&value);
  UINTN size = 0;
  value = static_cast<char*>(
      ReadVariableAlloc(u"PlatformLang", &EFI_GLOBAL_VARIABLE_GUID, nullptr, &size));
  if (value == nullptr) value = const_cast<char*>(kFallbackLanguage);
  return value;
}

std::string_view CachedLanguage() { return gLanguageCache->code; }

bool SetCachedLanguage(std::string_view code) {
  char* cache = gLanguageCache->code;
  std::memset(cache, 0, kLanguageCacheSize);
  if (code.size() >= kLanguageCacheSize) return false;
  std::memcpy(cache, code.data(), code.size());
  return true;
}

char* SelectBestLanguage(const char* supported, std::initializer_list<const char*> preferred) {
  if (supported == nullptr) return nullptr;
  for (const char* tag : preferred) {
    if (tag == nullptr) break;
    std::string_view best = BestEntryFor(supported, tag);
    if (!best.empty()) return CopyAsciiString(best);
  }
  return nullptr;
}
