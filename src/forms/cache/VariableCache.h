// The setup-variable cache: a byte copy of every variable of the variable list, kept by the
// variable's index.
//
// Four arrays of one shape: the snapshot (values as read from storage), the edited cache that
// every reader and writer of a value uses, and the standard and manufacturing defaults. Storage
// is read when a cache is filled and written only by a save, a driver's page submit, the
// language (at once) and the password variable's one-time extension.
#pragma once

#include <vector>

#include "forms/records/SetupVariableRecord.h"
#include "platform/PerBinding.h"
#include "platform/uefi/Base.h"

namespace forms {

// Fixed variable-list indexes.
inline constexpr uint32_t kLanguageVariable = 1;
inline constexpr uint32_t kBootTimeoutVariable = 2;
inline constexpr uint32_t kUserDefaultsVariable = 3;
inline constexpr uint32_t kListDataVariable = 4;
inline constexpr uint32_t kPasswordVariable = 5;
inline constexpr uint32_t kHddSecurityVariable = 6;
inline constexpr uint32_t kBootOrderVariable = 7;
inline constexpr uint32_t kLegacyDevOrderVariable = 8;
inline constexpr uint32_t kDeleteBootOptionVariable = 9;
inline constexpr uint32_t kBootOptionCountVariable = 11;
inline constexpr uint32_t kBootNowCountVariable = 12;
inline constexpr uint32_t kLegacyGroupSizeVariable = 15;
inline constexpr uint32_t kDynamicPageCountVariable = 18;
inline constexpr uint32_t kDriverOptionCountVariable = 22;
inline constexpr uint32_t kDriverOrderVariable = 23;

// The password variable is kept at least this long.
inline constexpr UINTN kPasswordVariableSize = 81;

// One variable's bytes. The array that holds the entry owns the buffer.
struct VARIABLE_CACHE_ENTRY {
  uint8_t* data = nullptr;  // null when empty
  uint64_t size = 0;
};

// One entry per variable index, in index order; absent until it is built. The entries' buffers
// are released only by Release(), so that a cache can be handed around as plain records.
class VariableCacheArray {
 public:
  bool exists() const { return exists_; }
  uint32_t count() const { return static_cast<uint32_t>(entries_.size()); }
  // Null past the end or while the array is absent.
  VARIABLE_CACHE_ENTRY* entry(uint32_t index) {
    return index < entries_.size() ? &entries_[index] : nullptr;
  }
  // An array of `count` empty entries (any previous one released).
  void Create(uint32_t count);
  // Appends empty entries up to `count`; a larger array is left as it is.
  void Grow(uint32_t count);
  // Frees every buffer; the array becomes absent.
  void Release();

 private:
  std::vector<VARIABLE_CACHE_ENTRY> entries_;
  bool exists_ = false;
};

// Replaces an entry's bytes by a copy of `size` bytes of `data` (an empty entry for size 0).
// False, with the entry unchanged, when the pool is exhausted.
bool AssignCacheEntry(VARIABLE_CACHE_ENTRY& entry, const void* data, uint64_t size);
// Frees the entry's buffer and empties it.
void ClearCacheEntry(VARIABLE_CACHE_ENTRY& entry);

extern platform::PerBinding<VariableCacheArray> gVariableSnapshot;
extern platform::PerBinding<VariableCacheArray> gVariableCache;
extern platform::PerBinding<VariableCacheArray> gStdDefaultsCache;
extern platform::PerBinding<VariableCacheArray> gMfgDefaultsCache;

// The language (index 1) as stored when the default caches were last built; a discard writes it
// back.
extern platform::PerBinding<VARIABLE_CACHE_ENTRY> gLanguageAtEntry;

// A value changed since the front end last looked; a reset is due after the next save.
extern platform::PerBinding<bool> gValuesChanged;
extern platform::PerBinding<bool> gResetNeeded;

enum class CacheAccess { Read, Write };

// True for variables kept in NVRAM (read and written with Get/SetVariable): the record says so,
// or the index is one of the engine's own variables. Others live in drivers' var stores.
bool IsNvramVariable(uint32_t index, const SETUP_VARIABLE_RECORD& record);

// A new pool buffer with the variable as storage holds it, or null; *size is its byte size
// (0 when null). A cache-only variable is copied from the edited cache.
uint8_t* ReadVariable(uint32_t index, UINTN* size);
// Stores a whole variable and reloads its cache entry from storage. A read-only variable is not
// written (SUCCESS). INVALID_PARAMETER for null data or an index past the list.
EFI_STATUS WriteVariable(uint32_t index, const void* data, UINTN size);

// Writes a whole variable to its storage and leaves the cache as it is; a read-only variable is
// not written (SUCCESS).
EFI_STATUS StoreVariable(uint32_t index, const void* data, UINTN size);

// Reads `width` bytes at `offset` of a cache into `buffer`, or writes them from it. Reading past
// the end gives zeros; writing past the end grows the entry with zeros. An empty entry is first
// filled from storage. INVALID_PARAMETER for an index outside the cache, a null buffer, a width
// of 0, a range that overflows, or a variable that cannot be had.
EFI_STATUS AccessCacheEntry(CacheAccess mode, VariableCacheArray& cache, uint32_t index,
                            UINTN offset, UINTN width, void* buffer);

// A value from the edited cache, or from the standard defaults when `useDefaults` is set or no
// edited cache exists. The language reads back as its position in the platform's languages.
EFI_STATUS GetVariableValue(uint32_t index, UINTN offset, UINTN width, void* buffer,
                            bool useDefaults);
// Writes a value into the edited cache, converting the engine's special variables first; a
// conversion that fails stores nothing and is returned. The language is also stored at once.
// Runs HOOK_VALUE_WRITTEN and sets gValuesChanged unless the index is a quiet one.
EFI_STATUS SetVariableValue(uint32_t index, UINTN offset, UINTN width, const void* data);
// The same conversion and cache write, without the language's store, the hook or the flag.
EFI_STATUS SetVariableValueSilently(uint32_t index, UINTN offset, UINTN width, const void* data);

// A new pool copy of an edited entry: *size bytes (0, or more than the entry has, means all of
// it). Null with size 0 when there is no edited cache or the entry is empty.
uint8_t* GetCachedVariable(uint32_t index, UINTN* size);
// The edited copy when the cache has one, else the variable from storage.
uint8_t* GetVariableData(uint32_t index, UINTN* size);

// Reloads one entry of the edited cache from storage (loading the cache first when absent).
void RefreshVariableCacheEntry(uint32_t index);
// Replaces `entry` by the variable from storage; an entry that cannot be read stays as it was.
void ReloadCacheEntry(VARIABLE_CACHE_ENTRY& entry, uint32_t index);

// Builds the edited cache from storage. A variable that storage lacks takes its entry of
// `defaults` when one is given. NOT_READY without a variable list; OUT_OF_RESOURCES when some
// default could not be copied (the cache is built all the same).
EFI_STATUS LoadVariableCache(VariableCacheArray* defaults);
// Forgets the snapshot, so that the next load reads storage again.
void FreeVariableSnapshot();
// Fills `out` from the snapshot, reading storage again when the snapshot is stale.
EFI_STATUS CreateCacheFromSnapshot(VariableCacheArray& out);

// The variable that carries the reset request to the next save, or null.
SETUP_VARIABLE_RECORD* FindResetRequestVariable(uint32_t* index);

}  // namespace forms
