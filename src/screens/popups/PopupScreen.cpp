#include "screens/popups/PopupScreen.h"

#include <algorithm>
#include <vector>

#include "gui/runtime/Application.h"
#include "gui/widgets/BoundData.h"
#include "gui/widgets/PopupPick.h"
#include "gui/widgets/ValueBuffer.h"
#include "gui/widgets/ValueText.h"
#include "screens/advanced/ConfirmDialog.h"
#include "screens/model/NodeTree.h"
#include "screens/navigation/PageNavigation.h"
#include "screens/widgets/ItemValues.h"

namespace screens {
namespace {

using namespace gui::widgets;

// The option list can count no more rows than this.
constexpr size_t kListRowLimit = UINT8_MAX;

PopupListData* ListOf(PageItem& item) {
  if (item.kind != ITEM_POPUP_LIST && item.kind != ITEM_LANGUAGE_LIST) return nullptr;
  return static_cast<PopupListData*>(item.Layout());
}

BOUND_DATA* ListOptions(PageItem& item) {
  PopupListData* list = ListOf(item);
  if (list == nullptr) return nullptr;
  if (list->fill != nullptr) list->fill(*list);
  const size_t count = std::min(list->texts.size(), kListRowLimit);
  OPTION_LIST* options = MakeOptionList(static_cast<uint8_t>(count), nullptr);
  if (options == nullptr) return nullptr;
  for (size_t i = 0; i < count; ++i) {
    options->items[i].valueType = VALUE_TYPE_STRING;
    options->items[i].text = list->texts[i].c_str();
  }
  return options;
}

ValueBuffer ListSelection(PageItem& item) {
  const PopupListData* list = ListOf(item);
  const uint16_t selected = list != nullptr ? list->selected : 0;
  return ValueBuffer::FromBytes(&selected, sizeof selected);
}

// A row chosen outside a modal loop.
void ListChosen(PageItem* item, void* argument) {
  PopupListData* list = item != nullptr ? ListOf(*item) : nullptr;
  if (list == nullptr || argument == nullptr || list->chosen == nullptr) return;
  const int32_t position = *static_cast<const int32_t*>(argument);
  if (position < 0 || static_cast<size_t>(position) >= list->texts.size()) return;
  list->chosen(*list, static_cast<uint16_t>(position));
}

// Esc, or a click beside a list that closes on one: a running popup ends without a pick, any
// other goes back to its page.
void ListCancelled(PageItem*) {
  if (PopupModalRunning()) {
    EndPopupModal();
    return;
  }
  ReturnToPage();
}

}  // namespace

void InstallPopupLists() {
  for (uint32_t kind : {ITEM_POPUP_LIST, ITEM_LANGUAGE_LIST}) {
    RegisterItemData(kind, ListOptions);
    RegisterItemText(kind, ListSelection);
  }
}

PopupListData* MakePopupList(PageNode* node, void (*fill)(PopupListData&)) {
  if (node == nullptr || node->item == nullptr) return nullptr;
  const LayoutItemData* row = node->item->Layout();
  const uint64_t value = row != nullptr ? row->value : 0;
  const ItemCallback activate = row != nullptr ? row->activate : nullptr;
  auto* list = GiveLayoutData<PopupListData>(*node->item);
  list->value = value;
  list->activate = activate;
  list->onValue = ListChosen;
  list->cancel = ListCancelled;
  list->fill = fill;
  node->dataKind = DATA_KIND_OPTION_LIST;
  node->valueType = VALUE_TYPE_OPTION;
  node->wantsEvents = 1;
  return list;
}

PageNode* FindPopupNode(PageNode* root, uint32_t nodeId) {
  PageNode* found = nullptr;
  ForEachNodeUntil(root, [&](PageNode* node) {
    if (node->nodeId != nodeId) return false;
    found = node;
    return true;
  });
  return found;
}

void ReleasePopupTree(PageNode*& root) {
  if (root == nullptr) return;
  gui::CApplication& app = gui::CApplication::Instance();
  app.ClearFocus();
  app.ClearPointerHover();
  NavigationState& nav = Navigation();
  if (nav.shownPage == root) nav.shownPage = nullptr;
  DestroyNodeWidgets(root);
  FreePageTree(root);
  root = nullptr;
}

namespace {
// The popups' roots, each a popup's own variable, as they were first built.
std::vector<PageNode**> gPopupRoots;
}  // namespace

void RebuildPopupTree(PageNode*& root, const ScreenTables& tables) {
  ReleasePopupTree(root);
  root = BuildScreen(tables);
  if (std::find(gPopupRoots.begin(), gPopupRoots.end(), &root) == gPopupRoots.end())
    gPopupRoots.push_back(&root);
}

void ReleasePopupTrees() {
  for (PageNode** root : gPopupRoots) ReleasePopupTree(*root);
}

void MarkPopupForBinding(PageNode* root) {
  ForEachNode(root, [](PageNode* node) { node->RaiseRefresh(REFRESH_VALUE); });
}

void ReturnToPage() {
  NavigationState& nav = Navigation();
  ShowPage(nav.currentFormRoot, nav.currentItem);
}

bool PopupModalRunning() { return ConfirmModalRunning(); }

void EndPopupModal() { EndConfirmModal(); }

void RunPopupModal() {
  gui::CApplication& app = gui::CApplication::Instance();
  app.leftDown = app.middleDown = app.rightDown = 0;
  POPUP_PICK& pick = PopupPick();
  const uint8_t outer = pick.modal;
  pick.modal = 1;
  app.RunModal();
  pick.modal = outer;
}

}  // namespace screens
