/*
 * Fills the My Favorite page from the favourites' list. OpenMyFavoritePage asks whether the list
 * changed and, if so, has the rows refilled through BuildFavoritePage, which passes the controls
 * it finds to the given appender.
 */
#include "screens/favourites/MyFavoritePage.h"

#include "features/favourites/FavoriteList.h"
#include "forms/cache/ConditionSource.h"
#include "forms/records/FormTables.h"
#include "platform/Trace.h"
#include "screens/favourites/SetupTreeMap.h"
#include "screens/session/SetupSession.h"

namespace screens {
namespace {

namespace fav = features::favourites;
using forms::SETUP_CONTROL_RECORD;
using forms::SETUP_PAGE_RECORD;

constexpr uint16_t kDynamicTemplate = 0xFFFF;

}  // namespace

void BuildFavoritePage(PageNode* list, FormRowAppender append) {
  bool any = false;
  for (const fav::FavoriteEntry& entry : fav::Favorites().Entries()) {
    const SETUP_PAGE_RECORD* page = FindEnginePage(entry.formId);
    SETUP_CONTROL_RECORD* control =
        page != nullptr ? fav::FindFavoriteControl(*page, entry) : nullptr;
    // A favourite that cannot be shown is only skipped here; it stays in the list and may appear
    // again later.
    if (control == nullptr || control->hiiHandle == nullptr ||
        forms::GetConditionQuestionId(*control) == kDynamicTemplate)
      continue;
    append(list, control, entry.formId);
    any = true;
  }
  // This counts appended rows, not entries: three favourites that all fail the lookup still bring
  // up the form's own rows.
  if (any) return;
  // An empty list shows the form's own rows, which tell how to fill it.
  const SETUP_PAGE_RECORD* own = FindEnginePage(kFavoriteFormId);
  for (uint32_t i = 0; own != nullptr && i < own->controlCount; ++i) {
    SETUP_CONTROL_RECORD* control = forms::GetControl(own->controlOffsets[i]);
    if (control != nullptr && control->hiiHandle != nullptr) append(list, control, own->formId);
  }
}

void OpenMyFavoritePage() {
  // With no change reported, the rows already built stay in place.
  if (!fav::Favorites().TakeChanged()) return;
  RefillFormPageRows(kFavoriteFormId, BuildFavoritePage);
  platform::TraceHex("lumo: my favorite rows built, favourites ", fav::Favorites().Count());
}

}  // namespace screens
