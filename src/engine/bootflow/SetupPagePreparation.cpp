#include "engine/bootflow/SetupPagePreparation.h"

#include <cstring>

#include "forms/records/FormTables.h"

namespace {

// A page by form set, form id and HII handle; handle 0 matches any.
struct PAGE_MATCH {
  EFI_GUID formSet;
  uint16_t formId;
  uint8_t reserved[6];
  uint64_t hiiHandle;
};
static_assert(sizeof(PAGE_MATCH) == 32);

constexpr EFI_GUID kMainFormSet = {
    0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};
constexpr EFI_GUID kNestedFormSet = {
    0x941BC855, 0xBF7E, 0x4FCB, {0x88, 0x2F, 0x7A, 0xEA, 0xD1, 0x5C, 0x9D, 0x47}};

constexpr PAGE_MATCH kTopLevelPages[] = {
    {kMainFormSet, 0x2713, {}, 0}, {kMainFormSet, 0x2714, {}, 0}, {kMainFormSet, 0x2719, {}, 0},
    {kMainFormSet, 0x271A, {}, 0}, {kMainFormSet, 0x271D, {}, 0}, {kMainFormSet, 0x271F, {}, 0},
    {kMainFormSet, 0x2721, {}, 0}, {kMainFormSet, 0x2722, {}, 0},
};
constexpr PAGE_MATCH kNestedPages[] = {
    {kMainFormSet, 0x2711, {}, 0},
    {kMainFormSet, 0x2723, {}, 0},
    {kNestedFormSet, 0, {}, 0},
};

bool Matches(const forms::SETUP_PAGE_RECORD& page, const PAGE_MATCH& match) {
  if (page.formId != match.formId) return false;
  if (match.hiiHandle != 0 && reinterpret_cast<uint64_t>(page.hiiHandle) != match.hiiHandle)
    return false;
  const forms::FORM_SET_INFO* formSet = forms::GetFormSet(page.formSetIndex);
  if (formSet == nullptr) return false;
  EFI_GUID guid = formSet->formSetGuid;
  return std::memcmp(&guid, &match.formSet, sizeof(guid)) == 0;
}

template <size_t N>
bool MatchesAny(const forms::SETUP_PAGE_RECORD& page, const PAGE_MATCH (&table)[N]) {
  for (const auto& match : table)
    if (Matches(page, match)) return true;
  return false;
}

}  // namespace

void PrepareSetupPages() {
  for (uint32_t id = 0; id < forms::PageCount(); ++id) {
    forms::SETUP_PAGE_RECORD* page = forms::GetPage(id);
    if (page == nullptr) continue;
    if (MatchesAny(*page, kTopLevelPages)) page->parentPageId = forms::kRootPageId;
    if (MatchesAny(*page, kNestedPages))
      page->flags = (page->flags & ~forms::SETUP_PAGE_DYNAMIC_TOP) | forms::SETUP_PAGE_NESTED;
  }
}
