// My Favorite: the setup questions the user collected from anywhere in the board's forms. A
// favourite names its question by the two keys the form engine gives a control within its form,
// and by the form. The list lives in memory while setup runs; `MyFav` stores it when the user
// saves, and `CheckFavDelAll` remembers at once whether the user emptied it on purpose, so that
// the board's default list does not come back at the next start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "forms/records/SetupControlRecord.h"
#include "forms/records/SetupPageRecord.h"
#include "platform/uefi/Base.h"

namespace features::favourites {

struct __attribute__((packed)) FavoriteEntry {
  uint16_t keyA = 0;  // the control's question id
  uint16_t keyB = 0;  // the control's prompt
  uint16_t formId = 0;

  bool operator==(const FavoriteEntry&) const = default;
};
static_assert(sizeof(FavoriteEntry) == 6);

inline constexpr EFI_GUID kFavoritesVendor = {
    0x4034591C, 0x48EA, 0x4CDC, {0x86, 0x4F, 0xE7, 0xCB, 0x61, 0xCF, 0xD0, 0xF2}};
inline constexpr const char16_t* kMyFavName = u"MyFav";
inline constexpr const char16_t* kCheckFavDelAllName = u"CheckFavDelAll";
// Non-volatile, boot-service and runtime access.
inline constexpr uint32_t kMyFavAttributes = 7;
// Non-volatile and boot-service access.
inline constexpr uint32_t kCheckFavDelAllAttributes = 3;
inline constexpr uint8_t kFavoritesDeletedAll = 1;
inline constexpr uint8_t kFavoritesKept = 0;

// The entry that names a control of a page.
FavoriteEntry EntryOf(const forms::SETUP_CONTROL_RECORD& control, uint16_t formId);

class FavoriteList {
 public:
  // The list exists once it was loaded or the defaults were built; the save stores only then.
  bool Exists() const { return exists_; }
  std::span<const FavoriteEntry> Entries() const { return entries_; }
  size_t Count() const { return entries_.size(); }
  bool Contains(const FavoriteEntry& entry) const;

  // False when the entry is already in the list, which then stays as it was.
  bool Add(const FavoriteEntry& entry);
  // False when the entry is not in the list; the later entries keep their order.
  bool Remove(const FavoriteEntry& entry);
  void Clear();
  // Replaces the whole list (the stored one or the defaults) and makes it exist.
  void Assign(std::vector<FavoriteEntry> entries);

  // Set by every change; the My Favorite tab takes it when it rebuilds its rows.
  bool Changed() const { return changed_; }
  void MarkChanged() { changed_ = true; }
  bool TakeChanged();

  // Forgets everything, for a new setup session over other tables.
  void Reset();

 private:
  std::vector<FavoriteEntry> entries_;
  bool exists_ = false;
  bool changed_ = false;
};
FavoriteList& Favorites();

// `MyFav` as stored: whole entries only (a trailing partial entry is dropped); none when the
// variable is absent or cannot be read.
std::optional<std::vector<FavoriteEntry>> ReadStoredFavorites();
// Whether the user ever saved a list, empty or not.
bool StoredFavoritesExist();
// Makes the list from `MyFav` unless it exists already; an absent variable gives an empty list.
void LoadMyFavorites();
// Writes `MyFav` with the whole list when it exists; SUCCESS when there is nothing to write.
EFI_STATUS StoreMyFavorites();

// `CheckFavDelAll`: none when absent or unreadable.
std::optional<uint8_t> ReadFavoritesDeletedAll();
EFI_STATUS WriteFavoritesDeletedAll(uint8_t value);

// The default list from the engine's pages, in page and control order. Unless `rebuild` is set
// it is built only when the user never saved a list of their own; true when it was built (the
// list then holds it and exists).
bool BuildDefaultFavorites(bool rebuild);

// The control of a page that the entry names, or null.
forms::SETUP_CONTROL_RECORD* FindFavoriteControl(const forms::SETUP_PAGE_RECORD& page,
                                                 const FavoriteEntry& entry);

}  // namespace features::favourites
