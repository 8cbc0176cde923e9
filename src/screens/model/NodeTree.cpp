/*
 * Links, searches and frees the page tree, and removes rows from layout tables. Children form a
 * doubly linked sibling list under their parent, and the append and remove functions keep all the
 * links in step. The two free functions differ in which items they delete, so a tree has to be
 * released by the one that matches who owns its items.
 */
#include "screens/model/NodeTree.h"

#include <cstring>

#include "screens/model/AttributeList.h"

namespace screens {

// Returns the former last child, which is null for a first child as well as for a null argument.
// The node's old links are overwritten, so it must not still hang under another parent.
PageNode* AppendChildNode(PageNode* parent, PageNode* node) {
  if (parent == nullptr || node == nullptr) return nullptr;
  PageNode* last = parent->firstChild;
  while (last != nullptr && last->nextSibling != nullptr) last = last->nextSibling;
  node->parent = parent;
  node->nextSibling = nullptr;
  node->previousSibling = last;
  if (last == nullptr)
    parent->firstChild = node;
  else
    last->nextSibling = node;
  return last;
}

// The node keeps its own children and can be appended elsewhere. A node of another parent is left
// alone.
void RemoveChildNode(PageNode* parent, PageNode* node) {
  if (parent == nullptr || node == nullptr || node->parent != parent) return;
  if (node->previousSibling != nullptr)
    node->previousSibling->nextSibling = node->nextSibling;
  else
    parent->firstChild = node->nextSibling;
  if (node->nextSibling != nullptr) node->nextSibling->previousSibling = node->previousSibling;
  node->parent = nullptr;
  node->nextSibling = nullptr;
  node->previousSibling = nullptr;
}

// Searches depth first and does not test the root itself, unlike FindNodeByItem.
PageNode* FindNodeByKey(PageNode* root, uint32_t itemKey) {
  if (root == nullptr) return nullptr;
  for (PageNode* child = root->firstChild; child != nullptr; child = child->nextSibling) {
    if (child->itemKey == itemKey) return child;
    if (PageNode* found = FindNodeByKey(child, itemKey)) return found;
  }
  return nullptr;
}

PageNode* FindNodeByItem(const PageItem* item, PageNode* root) {
  if (item == nullptr || root == nullptr) return nullptr;
  if (root->item == item) return root;
  for (PageNode* child = root->firstChild; child != nullptr; child = child->nextSibling)
    if (PageNode* found = FindNodeByItem(item, child)) return found;
  return nullptr;
}

// Capacity comes in as the rows available and goes out as the rows used plus the terminator, even
// when no id matched. With ids 5, 7, 9, 0 and capacity 6, removing 7 moves two rows down, clears
// the fourth and leaves capacity 3.
EFI_STATUS RemoveLayoutRow(LayoutRow* table, uint32_t& capacity, int32_t nodeId) {
  if (table == nullptr || capacity == 0) return EFI_INVALID_PARAMETER;
  for (uint32_t i = 0; i + 1 < capacity && table[i].nodeId != 0; ++i) {
    if (table[i].nodeId != nodeId) continue;
    uint32_t end = i;
    while (end + 1 < capacity && table[end].nodeId != 0) ++end;
    // Rows i+1 .. end (the terminator or the last row) move down by one.
    std::memmove(&table[i], &table[i + 1], (end - i) * sizeof(LayoutRow));
    table[end] = LayoutRow{};
    break;
  }
  uint32_t count = 0;
  while (count < capacity && table[count].nodeId != 0) ++count;
  capacity = count + 1;
  return EFI_SUCCESS;
}

// Does not unlink the root: one that still has a parent must go through RemoveChildNode first, or
// the parent keeps a pointer to a deleted node.
void FreePageTree(PageNode* root) {
  if (root == nullptr) return;
  for (PageNode* child = root->firstChild; child != nullptr;) {
    PageNode* next = child->nextSibling;
    FreePageTree(child);
    child = next;
  }
  root->firstChild = nullptr;
  FreeAttributeList(root->attributes);
  // Decided before any delete, as it reads the item's kind. Shared items stay alive for the other
  // trees that point to them.
  bool shared = root->nodeId == kSharedPickerNodeId ||
                (root->item != nullptr && root->item->kind == ITEM_SHARED_RECORD);
  if (!shared) delete root->item;
  root->item = nullptr;
  root->widget = nullptr;
  delete root;
}

void FreeNodeTree(PageNode* root) {
  if (root == nullptr) return;
  for (PageNode* child = root->firstChild; child != nullptr;) {
    PageNode* next = child->nextSibling;
    FreeNodeTree(child);
    child = next;
  }
  // Only form page items are deleted with this tree; items of other kinds are left in place.
  if (root->item != nullptr && root->item->kind == ITEM_FORM_PAGE) delete root->item;
  FreeAttributeList(root->attributes);
  delete root;
}

}  // namespace screens
