// The tree operations every screen builder uses, and the two releases of a subtree.
#pragma once

#include <cstdint>
#include <span>

#include "platform/uefi/Base.h"
#include "screens/model/PageNode.h"
#include "screens/model/ScreenTable.h"

namespace screens {

// Links `node` as the parent's last child; gives the previous last child (or null).
PageNode* AppendChildNode(PageNode* parent, PageNode* node);
void RemoveChildNode(PageNode* parent, PageNode* node);
// Depth first over the root's descendants; the root itself is not tested.
PageNode* FindNodeByKey(PageNode* root, uint32_t itemKey);
// Depth first, the root included; a null item matches nothing.
PageNode* FindNodeByItem(const PageItem* item, PageNode* root);

// Drops the row of `nodeId` from a node table of `capacity` rows (optional rows before a
// screen is built) and stores the number of rows left + 1 as the new capacity.
EFI_STATUS RemoveLayoutRow(LayoutRow* table, uint32_t& capacity, int32_t nodeId);

// For trees that are rebuilt: frees the nodes, their attribute lists and items (the items of
// the shared picker row and of shared records excepted); the widgets go with their elements.
void FreePageTree(PageNode* root);
// For form-page trees: frees the nodes and attribute lists, and only the items of form pages
// (the rows' items are released by their owners).
void FreeNodeTree(PageNode* root);

// Calls `visit` on the node and then on each descendant, parents first.
template <typename F>
void ForEachNode(PageNode* node, F&& visit) {
  if (node == nullptr) return;
  visit(node);
  for (PageNode* child = node->firstChild; child != nullptr;) {
    PageNode* next = child->nextSibling;
    ForEachNode(child, visit);
    child = next;
  }
}

// The same walk, ended by the first node for which `visit` returns true; tells whether one did.
template <typename F>
bool ForEachNodeUntil(PageNode* node, F&& visit) {
  if (node == nullptr) return false;
  if (visit(node)) return true;
  for (PageNode* child = node->firstChild; child != nullptr; child = child->nextSibling)
    if (ForEachNodeUntil(child, visit)) return true;
  return false;
}

}  // namespace screens
