// The Setup Tree Map: where the user edits the My Favorite list. Enter on a question of the
// tree adds it; on an entry of the list Delete removes it and F4 opens its page at the
// question. The tree map and its list are built once with the session's screens; the branches
// of the tree as their pages are first chosen.
#pragma once

#include <cstdint>

#include "screens/model/PageNode.h"

namespace screens {

inline constexpr uint16_t kFavoriteFormId = 10003;

// The default list when the user has none, the stored list, and the tree map with the start
// form's branch and the list.
void LoadMyFavorites();
void BuildSetupTreeMap();
// The engine's tables moved: the tree map is built again over them.
void OnFormTablesChanged();
void ReleaseSetupTreeMap();
PageNode* SetupTreeMapRoot();

// Shows the tree map at the branch of the form.
void ShowSetupTreeMap(uint16_t formId);
void ShowTreeBranch(uint16_t formId);
PageNode* FindTreeBranch(uint16_t formId);
PageNode* FindVisibleBranch();

// The frame's "MyFavorite(F3)" button, and F3 on the Advanced Mode.
void OnMyFavoriteButton();
void OnMyFavoriteHotKey();

// The tree's entries: Enter adds the question; on the list F4 opens it and Delete removes it.
void OnTreeEntryEvent(PageItem* item, int32_t argument);
void OnShortcutEvent(PageItem* item, int32_t argument);
bool AddFavorite(PageItem* item);
bool RemoveFavorite(PageItem* item);
void RemoveFocusedShortcut();
void OnDeleteAllFavorites();
void OnRecoverDefaultFavorites();
void OnExpandCollapseAll();

// Registers the tree map's texts, its openers in the frame and F3.
void InstallSetupTreeMap();

}  // namespace screens
