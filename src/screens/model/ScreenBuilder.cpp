#include "screens/model/ScreenBuilder.h"

#include <algorithm>
#include <vector>

#include "screens/model/AttributeList.h"
#include "screens/model/NodeTree.h"

namespace screens {
namespace {

PageNode* NodeForRow(const LayoutRow& row, RowKindFunction kindOf) {
  auto* node = new PageNode{};
  auto* item = new PageItem{};
  item->source = ITEM_SOURCE_LAYOUT;
  item->kind = kindOf != nullptr ? kindOf(row.nodeId) : ITEM_KIND_NONE;
  LayoutItemData* data = GiveLayoutData<LayoutItemData>(*item);
  data->value = static_cast<uint64_t>(static_cast<int64_t>(row.caption));
  data->activate = row.activate;
  node->item = item;
  node->valueType = static_cast<uint32_t>(row.valueType);
  node->layoutType = static_cast<uint32_t>(row.layoutType);
  node->itemKey = row.itemKey;
  node->nodeId = static_cast<uint32_t>(row.nodeId);
  node->refreshLevel = REFRESH_VALUE;
  return node;
}

void FreeUnlinked(PageNode* node) {
  delete node->item;
  delete node;
}

}  // namespace

PageNode* BuildScreen(const ScreenTables& tables) {
  std::vector<PageNode*> nodes;
  for (const LayoutRow& row : tables.rows) {
    if (row.nodeId == 0) break;
    nodes.push_back(NodeForRow(row, tables.kindOf));
  }
  PageNode* root = nullptr;
  for (size_t i = 0; i < nodes.size(); ++i) {
    int32_t parentId = tables.rows[i].parentId;
    if (parentId == 0) {
      if (root == nullptr) root = nodes[i];
      continue;
    }
    for (size_t j = 0; j < nodes.size(); ++j) {
      if (j != i && tables.rows[j].nodeId == parentId) {
        AppendChildNode(nodes[j], nodes[i]);
        break;
      }
    }
  }
  // Rows that do not hang under the root (a missing parent, a second root, a cycle) are not
  // part of the screen.
  std::vector<const PageNode*> reached;
  ForEachNode(root, [&](PageNode* node) { reached.push_back(node); });
  for (PageNode* node : nodes)
    if (std::find(reached.begin(), reached.end(), node) == reached.end()) FreeUnlinked(node);
  if (root != nullptr) ApplyAttributeTable(root, tables.attributes);
  return root;
}

}  // namespace screens
