// The My Favorite tab: one row per favourite whose question the forms still have, built as the
// form pages build theirs, so that a favourite is edited where it is listed.
#pragma once

#include "screens/advanced/AdvancedMode.h"
#include "screens/model/PageNode.h"

namespace screens {

// Rebuilds the tab's rows when the list changed since they were last built.
void OpenMyFavoritePage();
// The rows of the list in list order; the form's own rows while no favourite can be shown.
void BuildFavoritePage(PageNode* list, FormRowAppender append);

}  // namespace screens
