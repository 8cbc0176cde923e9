// What the front end's popups and dialogs share: the item kinds they tell apart, their list
// records, the modal loop they run in and the way back to the page shown before.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screens/model/ItemKinds.h"
#include "screens/model/PageNode.h"
#include "screens/model/ScreenBuilder.h"

namespace screens {

// The record of a popup's list: its texts, the row chosen at first, and who fills and hears it.
struct PopupListData : LayoutItemData {
  std::vector<std::u16string> texts;
  uint16_t selected = 0;
  // Asked for the texts each time the list binds its options.
  void (*fill)(PopupListData& list) = nullptr;
  // A row chosen while no modal loop takes the pick.
  void (*chosen)(PopupListData& list, uint16_t position) = nullptr;
};

// Registers the option lists and selected rows of the popup list kinds with the node widgets.
void InstallPopupLists();
// Gives the node's item a list record (replacing the screen row's) and the option-list data kind.
PopupListData* MakePopupList(PageNode* node, void (*fill)(PopupListData&));

// The node of a built screen with that node id, the root included; null when none.
PageNode* FindPopupNode(PageNode* root, uint32_t nodeId);
// Destroys the widgets of a rebuilt popup and frees its tree.
void ReleasePopupTree(PageNode*& root);
// A popup's tree built afresh from its tables in place of the one before; the tree stays until
// the next opening.
void RebuildPopupTree(PageNode*& root, const ScreenTables& tables);
// Lets every popup's tree go (host tests, whose firmware goes between them).
void ReleasePopupTrees();
// Every node of a fresh tree binds its value, text and state when it is first shown.
void MarkPopupForBinding(PageNode* root);

// The page the popup was opened over, with its last focused item.
void ReturnToPage();

// True while a popup of the front end runs a modal loop (a list pick then ends it).
bool PopupModalRunning();
// Ends the innermost running modal loop.
void EndPopupModal();
// Runs a modal loop for a popup that has been shown. The press that opened the popup is not
// taken as one inside it; the modal flag is put back as it was afterwards.
void RunPopupModal();

}  // namespace screens
