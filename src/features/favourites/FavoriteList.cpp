#include "features/favourites/FavoriteList.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "forms/cache/ConditionSource.h"
#include "forms/ifr/IfrOpcode.h"
#include "forms/ifr/OpcodeFields.h"
#include "forms/records/FormSetInfo.h"
#include "forms/records/FormTables.h"
#include "platform/ByteReader.h"
#include "platform/Firmware.h"

namespace features::favourites {
namespace {

using forms::SETUP_CONTROL_RECORD;
using forms::SETUP_PAGE_RECORD;

constexpr uint16_t kMainFormId = 10001;
constexpr uint16_t kNeverBuiltFormId = 10005;
// The engine marks the templates of its dynamic lists with this condition question.
constexpr uint16_t kDynamicTemplate = 0xFFFF;
// The board's own form set; a form set without a GUID record counts as it.
constexpr EFI_GUID kBoardFormSet = {
    0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};

// The board's default list: questions known by the prompt string id of the board's forms.
struct DefaultFavoriteRow {
  uint16_t promptId;
  uint16_t formId;
};
constexpr DefaultFavoriteRow kDefaultRows[] = {
    {1946, 10009}, {1991, 10009}, {1810, 10009}, {1814, 10009}, {1813, 10009}, {1817, 10009},
    {1820, 10009}, {1909, 10009}, {195, 10038},  {502, 10010},  {2838, 10010}, {39, 10015},
    {2286, 10015}, {37, 10082},   {1745, 10082}, {1191, 10015}, {0, 0},
};

FavoriteList gFavorites;

bool OfBoardFormSet(const SETUP_PAGE_RECORD& page) {
  const forms::FORM_SET_INFO* info = forms::GetFormSet(page.formSetIndex);
  if (info == nullptr) return true;
  const EFI_GUID guid = info->formSetGuid;
  return std::memcmp(&guid, &kBoardFormSet, sizeof guid) == 0;
}

uint16_t PromptOf(const SETUP_CONTROL_RECORD& control) {
  const uint16_t prompt = forms::ifr::GetPromptStringId(forms::ifr::QuestionOpcode(control));
  return prompt != 0 ? prompt : control.prompt;
}

bool IsDefault(const SETUP_CONTROL_RECORD& control, uint16_t formId) {
  const uint16_t prompt = PromptOf(control);
  for (const DefaultFavoriteRow& row : kDefaultRows) {
    if (row.promptId == 0) return false;
    if (row.formId == formId && row.promptId == prompt) return true;
  }
  return false;
}

bool TakesDefaults(const SETUP_PAGE_RECORD& page) {
  return page.hiiHandle != nullptr && page.formId != kNeverBuiltFormId &&
         page.formId != kMainFormId && page.controlCount != 0 && OfBoardFormSet(page);
}

}  // namespace

FavoriteEntry EntryOf(const SETUP_CONTROL_RECORD& control, uint16_t formId) {
  return {control.keyA, control.keyB, formId};
}

bool FavoriteList::Contains(const FavoriteEntry& entry) const {
  return std::find(entries_.begin(), entries_.end(), entry) != entries_.end();
}

bool FavoriteList::Add(const FavoriteEntry& entry) {
  if (Contains(entry)) return false;
  // The list grows as needed: there is no fixed room that an addition could overrun.
  entries_.push_back(entry);
  exists_ = true;
  changed_ = true;
  return true;
}

bool FavoriteList::Remove(const FavoriteEntry& entry) {
  auto at = std::find(entries_.begin(), entries_.end(), entry);
  if (at == entries_.end()) return false;
  entries_.erase(at);
  changed_ = true;
  return true;
}

void FavoriteList::Clear() {
  if (!entries_.empty()) changed_ = true;
  entries_.clear();
}

void FavoriteList::Assign(std::vector<FavoriteEntry> entries) {
  entries_ = std::move(entries);
  exists_ = true;
  changed_ = true;
}

bool FavoriteList::TakeChanged() { return std::exchange(changed_, false); }

void FavoriteList::Reset() { *this = FavoriteList{}; }

FavoriteList& Favorites() { return gFavorites; }

std::optional<std::vector<FavoriteEntry>> ReadStoredFavorites() {
  UINTN size = 0;
  EFI_STATUS status = platform::RuntimeServices().GetVariable(kMyFavName, &kFavoritesVendor,
                                                              nullptr, &size, nullptr);
  if (status != EFI_BUFFER_TOO_SMALL) {
    if (status == EFI_SUCCESS) return std::vector<FavoriteEntry>{};
    return std::nullopt;
  }
  std::vector<uint8_t> bytes(size);
  status = platform::RuntimeServices().GetVariable(kMyFavName, &kFavoritesVendor, nullptr, &size,
                                                   bytes.data());
  if (EFI_ERROR(status)) return std::nullopt;
  const platform::ByteReader reader(
      std::span<const uint8_t>(bytes.data(), std::min<size_t>(size, bytes.size())));
  std::vector<FavoriteEntry> entries;
  for (size_t at = 0; reader.Contains(at, sizeof(FavoriteEntry)); at += sizeof(FavoriteEntry)) {
    FavoriteEntry entry;
    entry.keyA = reader.Read<uint16_t>(at).value_or(0);
    entry.keyB = reader.Read<uint16_t>(at + 2).value_or(0);
    entry.formId = reader.Read<uint16_t>(at + 4).value_or(0);
    entries.push_back(entry);
  }
  return entries;
}

bool StoredFavoritesExist() {
  UINTN size = 0;
  const EFI_STATUS status = platform::RuntimeServices().GetVariable(kMyFavName, &kFavoritesVendor,
                                                                    nullptr, &size, nullptr);
  return status == EFI_BUFFER_TOO_SMALL || status == EFI_SUCCESS;
}

void LoadMyFavorites() {
  if (gFavorites.Exists()) return;
  gFavorites.Assign(ReadStoredFavorites().value_or(std::vector<FavoriteEntry>{}));
}

EFI_STATUS StoreMyFavorites() {
  if (!gFavorites.Exists()) return EFI_SUCCESS;
  const std::span<const FavoriteEntry> entries = gFavorites.Entries();
  std::vector<uint8_t> bytes;
  bytes.reserve(entries.size() * sizeof(FavoriteEntry));
  for (const FavoriteEntry& entry : entries) {
    for (uint16_t field : {entry.keyA, entry.keyB, entry.formId}) {
      bytes.push_back(static_cast<uint8_t>(field));
      bytes.push_back(static_cast<uint8_t>(field >> 8));
    }
  }
  return platform::RuntimeServices().SetVariable(kMyFavName, &kFavoritesVendor, kMyFavAttributes,
                                                 bytes.size(), bytes.data());
}

std::optional<uint8_t> ReadFavoritesDeletedAll() {
  uint8_t value = 0;
  UINTN size = sizeof(value);
  const EFI_STATUS status = platform::RuntimeServices().GetVariable(
      kCheckFavDelAllName, &kFavoritesVendor, nullptr, &size, &value);
  if (EFI_ERROR(status) || size == 0) return std::nullopt;
  return value;
}

EFI_STATUS WriteFavoritesDeletedAll(uint8_t value) {
  return platform::RuntimeServices().SetVariable(kCheckFavDelAllName, &kFavoritesVendor,
                                                 kCheckFavDelAllAttributes, sizeof(value), &value);
}

bool BuildDefaultFavorites(bool rebuild) {
  if (!rebuild && StoredFavoritesExist()) return false;
  std::vector<FavoriteEntry> entries;
  for (uint32_t id = 0; id < forms::PageCount(); ++id) {
    const SETUP_PAGE_RECORD* page = forms::GetPage(id);
    if (page == nullptr || !TakesDefaults(*page)) continue;
    for (uint32_t i = 0; i < page->controlCount; ++i) {
      const SETUP_CONTROL_RECORD* control = forms::GetControl(page->controlOffsets[i]);
      if (control == nullptr || control->hiiHandle == nullptr ||
          forms::GetConditionQuestionId(*control) == kDynamicTemplate)
        continue;
      if (!IsDefault(*control, page->formId)) continue;
      const FavoriteEntry entry = EntryOf(*control, page->formId);
      if (std::find(entries.begin(), entries.end(), entry) == entries.end())
        entries.push_back(entry);
    }
  }
  gFavorites.Assign(std::move(entries));
  return true;
}

SETUP_CONTROL_RECORD* FindFavoriteControl(const SETUP_PAGE_RECORD& page,
                                          const FavoriteEntry& entry) {
  if (page.formId != entry.formId) return nullptr;
  for (uint32_t i = 0; i < page.controlCount; ++i) {
    SETUP_CONTROL_RECORD* control = forms::GetControl(page.controlOffsets[i]);
    if (control != nullptr && control->keyA == entry.keyA && control->keyB == entry.keyB)
      return control;
  }
  return nullptr;
}

}  // namespace features::favourites
