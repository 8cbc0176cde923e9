/*
 * Builds and runs the screen on which questions are picked as favourites: page buttons, a tree
 * branch for a top-level page, and shortcuts for the favourites. LoadMyFavorites builds it through
 * BuildSetupTreeMap, and ShowSetupTreeMap shows it; further branches are made by ShowTreeBranch
 * when first asked for. Tree entries lead to AddFavorite, shortcuts to OnShortcutEvent. All of
 * them share gMap, which ReleaseSetupTreeMap empties. The nodes point straight at the form
 * engine's records, so the screen must be rebuilt through OnFormTablesChanged when those move.
 */
#include "screens/favourites/SetupTreeMap.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "LumoStrings.h"
#include "engine/input/KeyMap.h"
#include "engine/support/HiiString.h"
#include "features/favourites/FavoriteList.h"
#include "forms/cache/ConditionSource.h"
#include "forms/ifr/IfrOpcode.h"
#include "forms/ifr/OpcodeFields.h"
#include "forms/records/FormSetInfo.h"
#include "forms/records/FormTables.h"
#include "gui/elements/Element.h"
#include "gui/elements/Messages.h"
#include "gui/runtime/Application.h"
#include "gui/runtime/UpdateQueue.h"
#include "gui/widgets/FocusedElement.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/ValueText.h"
#include "gui/widgets/VerticalListContainer.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "screens/advanced/AdvancedMode.h"
#include "screens/advanced/FrameButtons.h"
#include "screens/events/ItemEvents.h"
#include "screens/favourites/MyFavoritePage.h"
#include "screens/favourites/SetupTreeMapScreen.h"
#include "screens/glue/HotKeys.h"
#include "screens/model/AttributeList.h"
#include "screens/model/NodeTree.h"
#include "screens/model/ScreenBuilder.h"
#include "screens/navigation/PageNavigation.h"
#include "screens/popups/PopupScreen.h"
#include "screens/session/SetupSession.h"
#include "screens/widgets/ItemValues.h"
#include "screens/widgets/NodeWidgets.h"

namespace screens {
namespace {

namespace fav = features::favourites;
using forms::SETUP_CONTROL_KIND;
using forms::SETUP_CONTROL_RECORD;
using forms::SETUP_PAGE_RECORD;
using namespace gui::widgets;

constexpr uint16_t kScanF3 = 0x0D;
constexpr uint16_t kDynamicTemplate = 0xFFFF;
// For a shortcut this argument opens the question; any other one, such as the 0 from
// RemoveFocusedShortcut, removes it.
constexpr int32_t kOpenArgument = 3;
// A tree entry that takes the focus reports this: its question's help goes into the help label.
constexpr int32_t kHelpArgument = 3;
constexpr uint16_t kNoHelp = 0xFFFF;
// Forms whose submenus the tree shows as plain entries: their pages are lists the user does not
// pick single questions from.
constexpr uint16_t kUnexpandedForms[] = {10025, 10022, 10023, 10024, 10039,
                                         10074, 10251, 10027, 10028};

// A question of the tree or of the favourites' list: the prompt (the item's value) from the
// control's own package.
struct TreeMapEntryData : LayoutItemData {
  // Points into the form engine's tables and is not owned; it goes stale when the tables move.
  SETUP_CONTROL_RECORD* control = nullptr;
  uint16_t formId = 0;
  // Goes with TREE_KEY_SUBMENU_ENTRY on the node, which is the key that OnExpandCollapseAll looks
  // for.
  uint8_t expandable = 0;
};

// The button's text is looked up by pageId, while pressing it shows the branch by formId.
struct TreeMapPageData : LayoutItemData {
  uint16_t formId = 0;
  uint16_t pageId = 0;
};

// The node pointers all lead into the tree under root and are void once that is freed. The retired
// nodes are outside that tree and have to be freed on their own.
struct TreeMapState {
  PageNode* root = nullptr;
  PageNode* pageList = nullptr;
  PageNode* treeArea = nullptr;
  PageNode* shortcutList = nullptr;
  PageNode* expandButton = nullptr;
  PageNode* expandLabel = nullptr;
  uint16_t mainPageId = 0;
  // Speaks for the visible branch only, as ShowTreeBranch sets it back to false for the branch it
  // shows.
  bool expanded = false;
  // Entries taken off the list while their widgets may still be handling the key that removed
  // them; freed when the tree map is next opened.
  std::vector<PageNode*> retired;
};
TreeMapState gMap;

uint32_t RowKind(int32_t nodeId) {
  switch (nodeId) {
    case TREE_NODE_ROOT:
      return ITEM_TREE_MAP_ROOT;
    case TREE_NODE_PAGE_UP:
    case TREE_NODE_PAGE_DOWN:
    case TREE_NODE_EXPAND_ALL:
    case TREE_NODE_RECOVER_DEFAULT:
    case TREE_NODE_DELETE_ALL:
    case TREE_NODE_EXIT:
      return ITEM_BUTTON;
    case TREE_NODE_TITLE:
    case TREE_NODE_SHORTCUT_TITLE:
    case TREE_NODE_EXPAND_LABEL:
    case TREE_NODE_HELP:
      return ITEM_CAPTION;
    default:
      return ITEM_KIND_NONE;
  }
}

bool SameGuid(const EFI_GUID& a, const EFI_GUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A page whose form set is not known counts as one of the main form set.
bool OfMainFormSet(const SETUP_PAGE_RECORD& page) {
  const forms::FORM_SET_INFO* info = forms::GetFormSet(page.formSetIndex);
  return info == nullptr || SameGuid(info->formSetGuid, kMainFormSetGuid);
}

// Top-level means directly below the main page or the root page and not flagged as nested. A page
// reached from another tab's page has that page as its parent and fails.
bool IsTopLevel(const SETUP_PAGE_RECORD& page, uint16_t mainPageId) {
  return (page.parentPageId == mainPageId || page.parentPageId == forms::kRootPageId) &&
         (page.flags & forms::SETUP_PAGE_NESTED) == 0;
}

// Form id 0 is included, so a submenu to a page without a form id gets no children either.
bool IsUnexpandedForm(uint16_t formId) {
  return formId == 0 || formId == kNeverBuiltFormId ||
         std::find(std::begin(kUnexpandedForms), std::end(kUnexpandedForms), formId) !=
             std::end(kUnexpandedForms);
}

uint16_t PromptOf(const SETUP_CONTROL_RECORD& control) {
  return forms::ifr::GetPromptStringId(forms::ifr::QuestionOpcode(control));
}

// Gives 0 when the control's page is not found. AddFavorite and RemoveFavorite both take the form
// from here, so that their entries match.
uint16_t FormOfControl(const SETUP_CONTROL_RECORD& control) {
  const SETUP_PAGE_RECORD* page = forms::GetPage(control.pageId);
  return page != nullptr ? page->formId : 0;
}

// Back to the page the tree map was opened over; the My Favorite page, when it is the one shown,
// takes the changes at once.
void LeaveTreeMap(PageItem*) {
  // The page is brought back first, so the test below looks at the page that the user returns to.
  ReturnToPage();
  const PageNode* page = Navigation().currentFormPage;
  if (page != nullptr && page->item != nullptr && page->item->formId == kFavoriteFormId)
    OpenMyFavoritePage();
}

// Starts at REFRESH_VALUE so that the first refresh fills in the text. A node without an item asks
// for no events, since nobody could answer them.
PageNode* NewNode(PageItem* item, uint32_t layout, uint32_t key) {
  auto* node = new PageNode{};
  node->item = item;
  node->layoutType = layout;
  node->itemKey = key;
  node->valueType = VALUE_TYPE_STRING;
  node->wantsEvents = item != nullptr ? 1 : 0;
  node->refreshLevel = REFRESH_VALUE;
  return node;
}

// Makes an item with data of type T and hands the item back through the reference. Setting cancel
// here lets Esc leave the tree map from page buttons, entries and shortcuts alike.
template <typename T>
T* NewLayoutItem(PageItem*& item, uint32_t kind) {
  item = new PageItem{};
  item->source = ITEM_SOURCE_LAYOUT;
  item->kind = kind;
  T* data = GiveLayoutData<T>(*item);
  data->cancel = LeaveTreeMap;
  return data;
}

// An activation brings no argument; the 0 passed on is not the help argument, so the question is
// added to the favourites.
void OnTreeEntryActivated(PageItem* item) { OnTreeEntryEvent(item, 0); }
void OnTreeEntryNotice(PageItem* item, void* argument) {
  if (argument != nullptr) OnTreeEntryEvent(item, *static_cast<const int32_t*>(argument));
}
// A missing argument counts as 0 and therefore removes the shortcut.
void OnShortcutValue(PageItem* item, void* argument) {
  OnShortcutEvent(item, argument != nullptr ? *static_cast<const int32_t*>(argument) : 0);
}

PageNode* NewEntryNode(SETUP_CONTROL_RECORD* control, uint16_t formId, bool expandable) {
  PageItem* item = nullptr;
  auto* data = NewLayoutItem<TreeMapEntryData>(item, ITEM_TREE_MAP_ENTRY);
  // The value is the prompt's string id, not its text; EntryText looks the string up in the
  // control's own package.
  data->value = PromptOf(*control);
  data->control = control;
  data->formId = formId;
  data->expandable = expandable ? 1 : 0;
  data->activate = OnTreeEntryActivated;
  data->notify = OnTreeEntryNotice;
  return NewNode(item, LAYOUT_TYPE_TREE_NODE_CONTAINER,
                 expandable ? TREE_KEY_SUBMENU_ENTRY : TREE_KEY_ENTRY);
}

PageNode* NewShortcutNode(SETUP_CONTROL_RECORD* control, uint16_t formId) {
  PageItem* item = nullptr;
  auto* data = NewLayoutItem<TreeMapEntryData>(item, ITEM_TREE_MAP_ENTRY);
  data->value = PromptOf(*control);
  data->control = control;
  data->formId = formId;
  // With onValue set and activate left null, OnItemEvent passes an activation's argument on, and
  // that argument decides between opening and removing.
  data->onValue = OnShortcutValue;
  return NewNode(item, LAYOUT_TYPE_ICON_ITEM, TREE_KEY_SHORTCUT);
}

// The question entries of a page, through its submenus. A submenu to a page already on the way
// down from the branch (itself included) is a plain entry, so submenus that link in a circle
// end there.
void AddTreeEntries(PageNode* parent, const SETUP_PAGE_RECORD& page, std::vector<uint16_t>& path) {
  // The path holds the pages from the branch down to this one. If page 5 leads to 7 and 7 back to
  // 5, the path is 5, 7 when the second link is met, so that link gets no children.
  path.push_back(page.pageId);
  for (uint32_t i = 0; i < page.controlCount; ++i) {
    SETUP_CONTROL_RECORD* control = forms::GetControl(page.controlOffsets[i]);
    if (control == nullptr || control->hiiHandle == nullptr) continue;
    const SETUP_CONTROL_KIND kind = forms::ControlKind(*control);
    // Labels, texts and questions without a prompt give nothing to pick. Dynamic templates are
    // left out too, as they are from the shortcuts.
    if (forms::GetConditionQuestionId(*control) == kDynamicTemplate ||
        kind == SETUP_CONTROL_KIND::LABEL || kind == SETUP_CONTROL_KIND::TEXT ||
        kind == SETUP_CONTROL_KIND::TUI_WRAPPED_TEXT || PromptOf(*control) == 0)
      continue;
    const SETUP_PAGE_RECORD* target =
        kind == SETUP_CONTROL_KIND::SUBMENU && control->targetPageId != forms::kNoTargetPage
            ? forms::GetPage(control->targetPageId)
            : nullptr;
    const bool expandable = target != nullptr && !IsUnexpandedForm(target->formId) &&
                            std::find(path.begin(), path.end(), target->pageId) == path.end();
    PageNode* entry = NewEntryNode(control, page.formId, expandable);
    AppendChildNode(parent, entry);
    if (expandable) AddTreeEntries(entry, *target, path);
  }
  // Taken off again so that only pages above an entry block it: a page linked from two places is
  // expanded under both.
  path.pop_back();
}

// Branches for the page-list indexes in [first, end): one per top-level page of the board's
// forms.
void BuildTreeBranch(uint32_t first, uint32_t end) {
  // The page count bounds the loop, so end may lie beyond it. A caller that wants a single branch
  // passes a page id and that id plus one.
  for (uint32_t id = first; id < end && id < forms::PageCount(); ++id) {
    const SETUP_PAGE_RECORD* page = forms::GetPage(id);
    if (page == nullptr || page->hiiHandle == nullptr) continue;
    if (page->formId == kMainFormId) {
      // The main page gets no branch, but its id is kept because IsTopLevel compares parents with
      // it.
      gMap.mainPageId = page->pageId;
      continue;
    }
    if (page->formId == kNeverBuiltFormId || page->formId == kFavoriteFormId ||
        !IsTopLevel(*page, gMap.mainPageId))
      continue;
    auto* item = new PageItem{};
    item->source = ITEM_SOURCE_FORM;
    item->kind = ITEM_FORM_ITEM_LIST;
    item->sourceRecord = const_cast<SETUP_PAGE_RECORD*>(page);
    item->pageId = page->pageId;
    item->formId = page->formId;
    PageNode* branch = NewNode(item, LAYOUT_TYPE_VERTICAL_LIST_CONTAINER, TREE_KEY_BRANCH);
    // The branch is a bare container, so the text type and the wish for events that NewNode gave
    // it are taken back.
    branch->valueType = 0;
    branch->wantsEvents = 0;
    AppendChildNode(gMap.treeArea, branch);
    std::vector<uint16_t> path;
    AddTreeEntries(branch, *page, path);
  }
  // The style is applied after the branches are appended, so that the new nodes are covered too.
  ApplyAttributeTable(gMap.treeArea, SetupTreeMapStyle());
}

void OnTreeMapPageButton(PageItem* item) {
  auto* data = static_cast<TreeMapPageData*>(item->Layout());
  if (data != nullptr) ShowTreeBranch(data->formId);
}

// The left column: a button for every top-level page of the board's forms.
void BuildPageButtons() {
  uint16_t mainPageId = 0;
  for (uint32_t id = 0; id < forms::PageCount(); ++id) {
    const SETUP_PAGE_RECORD* page = forms::GetPage(id);
    if (page == nullptr || page->hiiHandle == nullptr || !OfMainFormSet(*page)) continue;
    if (page->formId == kMainFormId) {
      mainPageId = page->pageId;
      continue;
    }
    if (page->formId == kNeverBuiltFormId || page->formId == kFavoriteFormId ||
        !IsTopLevel(*page, mainPageId))
      continue;
    // Each button has an item of its own, whose data keeps ids and not a pointer to the page
    // record.
    PageItem* item = nullptr;
    auto* data = NewLayoutItem<TreeMapPageData>(item, ITEM_TREE_MAP_PAGE);
    data->formId = page->formId;
    data->pageId = page->pageId;
    data->activate = OnTreeMapPageButton;
    AppendChildNode(gMap.pageList, NewNode(item, LAYOUT_TYPE_BUTTON, TREE_KEY_PAGE_BUTTON));
  }
  // BuildTreeBranch is often asked for a single page and then does not meet the main page itself,
  // so the id is kept from this full pass.
  gMap.mainPageId = mainPageId;
}

// Gives a node appended to a shown list its widgets and shows it.
void ShowAppendedNode(PageNode* list, PageNode* node) {
  // The attributes are applied even while the list has no widgets; such a node gets its widgets
  // when the screen is shown.
  ApplyAttributeTable(node, SetupTreeMapStyle());
  if (NodeElement(list) == nullptr) return;
  CreateNodeWidgets(list);
  // Only the new node is bound, its attributes before its values; the rows already there keep what
  // they show.
  BindNodeWidgets(node, BIND_ATTRIBUTES);
  BindNodeWidgets(node, BIND_VALUES);
  RefreshNodeTree(list);
}

void AppendShortcut(SETUP_CONTROL_RECORD* control, uint16_t formId) {
  PageNode* node = NewShortcutNode(control, formId);
  AppendChildNode(gMap.shortcutList, node);
  ShowAppendedNode(gMap.shortcutList, node);
}

// The favourites whose questions the forms still have, in list order; the others stay in the
// list but are not shown.
void AppendShortcuts() {
  for (const fav::FavoriteEntry& entry : fav::Favorites().Entries()) {
    const SETUP_PAGE_RECORD* page = FindEnginePage(entry.formId);
    SETUP_CONTROL_RECORD* control =
        page != nullptr ? fav::FindFavoriteControl(*page, entry) : nullptr;
    if (control == nullptr || forms::GetConditionQuestionId(*control) == kDynamicTemplate ||
        PromptOf(*control) == 0)
      continue;
    AppendShortcut(control, entry.formId);
  }
}

// Takes a shortcut off the list: unlinked and hidden now, freed later.
void RetireShortcut(PageNode* node) {
  // Once unlinked, the node is no longer met by searches and walks through the shortcut list.
  RemoveChildNode(gMap.shortcutList, node);
  if (gui::CElement* element = NodeElement(node)) {
    element->SetVisible(false);
    // Hiding alone would leave a gap, so the row is also taken out of the layout. It must not take
    // the focus again either.
    element->SetExcludeFromLayout(true);
    element->SetFocusable(false);
  }
  gMap.retired.push_back(node);
}

// Must not run while an event from one of these widgets is being handled. It is therefore left to
// the next showing or the release of the tree map. The widgets are destroyed before the nodes that
// lead to them.
void FreeRetiredShortcuts() {
  for (PageNode* node : gMap.retired) {
    DestroyNodeWidgets(node);
    FreePageTree(node);
  }
  gMap.retired.clear();
}

void RepaintShortcutList() {
  if (gui::CElement* element = NodeElement(gMap.shortcutList)) {
    // The rows are stacked anew so that those below a removed one move up.
    if (auto* list = static_cast<CVerticalListContainer*>(gMap.shortcutList->widget))
      list->Stack()->Layout(list->Content());
    element->MarkDirty();
  }
}

// Sends a paging key to the visible branch, wherever the focus is.
void SendToBranch(uint64_t keyCode) {
  PageNode* branch = FindVisibleBranch();
  if (branch == nullptr || branch->widget == nullptr) return;
  gui::CElement* focused = gui::widgets::gFocusedElement;
  gui::CElement* element = NodeElement(branch);
  // The focused entry pages through the tree; without one, the branch's list does.
  for (gui::CElement* up = focused; up != nullptr; up = up->GetParent()) {
    // Climbing from the focused element tells whether it lies inside the branch. When the focus is
    // on the Page Down button instead, the climb ends at the top without a match and the branch's
    // list gets the key.
    if (up != element) continue;
    if (focused->GetController() != nullptr) focused->GetController()->OnKey(keyCode);
    return;
  }
  branch->widget->OnKey(keyCode);
}

void OnTreePageUp(PageItem*) { SendToBranch(KEYCODE_PAGE_UP); }
void OnTreePageDown(PageItem*) { SendToBranch(KEYCODE_PAGE_DOWN); }
void OnExpandAllButton(PageItem*) { OnExpandCollapseAll(); }
void OnRecoverDefaultButton(PageItem*) { OnRecoverDefaultFavorites(); }
void OnDeleteAllButton(PageItem*) { OnDeleteAllFavorites(); }

// Rows without an item or layout data are skipped. Both callbacks are overwritten; a null
// activate, as for the root, leaves the node with Esc only.
void Wire(uint32_t key, ItemCallback activate) {
  PageNode* node = key == gMap.root->itemKey ? gMap.root : FindNodeByKey(gMap.root, key);
  if (node == nullptr || node->item == nullptr || node->item->Layout() == nullptr) return;
  node->wantsEvents = 1;
  node->item->Layout()->activate = activate;
  node->item->Layout()->cancel = LeaveTreeMap;
}

gui::widgets::ValueBuffer EntryText(PageItem& item) {
  auto* data = static_cast<TreeMapEntryData*>(item.Layout());
  if (data == nullptr || data->control == nullptr) return ValueBuffer::FromText(u"");
  platform::PoolPtr<char16_t> text(
      HiiGetString(data->control->hiiHandle, static_cast<EFI_STRING_ID>(data->value), nullptr));
  // The forms pad some prompts to line them up in the text screen; the tree lines them itself.
  std::u16string_view prompt = text ? std::u16string_view(text.get()) : std::u16string_view();
  while (!prompt.empty() && prompt.front() == u' ') prompt.remove_prefix(1);
  return ValueBuffer::FromText(prompt);
}

gui::widgets::ValueBuffer PageButtonText(PageItem& item) {
  auto* data = static_cast<TreeMapPageData*>(item.Layout());
  // The page is looked up anew at each call, and an unknown page id gives an empty caption.
  const SETUP_PAGE_RECORD* page = data != nullptr ? forms::GetPage(data->pageId) : nullptr;
  if (page == nullptr) return ValueBuffer::FromText(u"");
  platform::PoolPtr<char16_t> text(HiiGetString(page->hiiHandle, page->title, nullptr));
  return ValueBuffer::FromText(text ? std::u16string_view(text.get()) : std::u16string_view());
}

// The look names what the next press will do: an expanded branch shows the collapse text and
// images, a collapsed one those for expanding.
void SetExpandLook(bool expanded) {
  const uint16_t* images = expanded ? kCollapseAllImages : kExpandAllImages;
  if (gMap.expandLabel != nullptr && gMap.expandLabel->item->Layout() != nullptr) {
    gMap.expandLabel->item->Layout()->value =
        expanded ? strings::STR_TREE_MAP_COLLAPSE_ALL : strings::STR_TREE_MAP_EXPAND_ALL;
    gMap.expandLabel->RaiseRefresh(REFRESH_TEXT);
  }
  if (gMap.expandButton != nullptr) {
    ApplyAttributeTable(gMap.expandButton, SetupTreeMapStyle());
    // The three images go to slots 0, 1 and 3, and slot 4 below repeats the one of slot 1; slot 2
    // is not set here.
    const uint32_t slots[3][2] = {{ATTR_IMAGE_ID + 0, images[0]},
                                  {ATTR_IMAGE_ID + 1, images[1]},
                                  {ATTR_IMAGE_ID + 3, images[2]}};
    for (const auto& [attribute, id] : slots) {
      const uint16_t value = static_cast<uint16_t>(id);
      AppendAttribute(gMap.expandButton->attributes, attribute, sizeof(value), &value);
    }
    const uint16_t hoverFocus = images[1];
    AppendAttribute(gMap.expandButton->attributes, ATTR_IMAGE_ID + 4, sizeof(hoverFocus),
                    &hoverFocus);
    // Without a widget the images just wait in the node's attributes.
    if (gMap.expandButton->widget != nullptr) BindNodeWidgets(gMap.expandButton, BIND_ATTRIBUTES);
  }
  if (PageNode* bar = FindNodeByKey(gMap.root, TREE_KEY_TREE_BUTTONS)) {
    bar->RaiseRefresh(REFRESH_VALUE);
    RefreshNodeTree(bar);
  }
}

// The help label tells how the tree map is used until the user moves to a question; then it
// tells what the focused question does (or again how the map is used, for a question without
// help).
void SetHelpLabel(EFI_HII_HANDLE handle, uint16_t textId) {
  PageNode* label = gMap.root != nullptr ? FindNodeByKey(gMap.root, TREE_KEY_HELP) : nullptr;
  // Before the screen has widgets there is no label to write to, and the call does nothing.
  if (label == nullptr || label->widget == nullptr) return;
  platform::PoolPtr<char16_t> text(HiiGetString(handle, textId, nullptr));
  label->widget->SetValueType(VALUE_TYPE_STRING);
  // The text goes straight into the widget; the value in the label's node is not changed. The
  // handle has to be that of the package holding textId: the program's own for the instructions,
  // the control's for a question's help.
  label->widget->SetText(
      ValueBuffer::FromText(text ? std::u16string_view(text.get()) : std::u16string_view()));
  if (gui::CElement* element = NodeElement(label)) element->MarkDirty();
}

void ShowTreeMapInstructions() { SetHelpLabel(OwnHiiHandle(), strings::STR_TREE_MAP_HELP); }

void ShowEntryHelp(const SETUP_CONTROL_RECORD& control) {
  if (control.help == 0 || control.help == kNoHelp) {
    ShowTreeMapInstructions();
    return;
  }
  SetHelpLabel(control.hiiHandle, control.help);
}

}  // namespace

PageNode* SetupTreeMapRoot() { return gMap.root; }

namespace {

// The tree map with the start form's branch and the favourites' list, over the engine's
// tables as they are now.
void BuildTreeMapWithList() {
  BuildSetupTreeMap();
  // A failed build leaves no root, and with it no lists to fill.
  if (gMap.root == nullptr) return;
  // Only the start form's branch is made now; ShowTreeBranch makes the others when they are first
  // asked for.
  if (const SETUP_PAGE_RECORD* start = FindEnginePage(kStartFormId))
    BuildTreeBranch(start->pageId, start->pageId + 1u);
  AppendShortcuts();
  ApplyAttributeTable(gMap.shortcutList, SetupTreeMapStyle());
}

}  // namespace

void LoadMyFavorites() {
  fav::FavoriteList& list = fav::Favorites();
  if (!list.Exists()) {
    // A mark that cannot be read counts as "kept", so a first start gets the default favourites.
    // After "delete all" the mark says otherwise, and the defaults stay away.
    if (fav::ReadFavoritesDeletedAll().value_or(fav::kFavoritesKept) == fav::kFavoritesKept)
      fav::BuildDefaultFavorites(/*rebuild*/ false);
    fav::LoadMyFavorites();
  }
  BuildTreeMapWithList();
  // Makes the My Favorite tab build its rows the next time it is opened.
  list.MarkChanged();
  platform::TraceHex("lumo: setup tree map built, favourites ", list.Count());
}

// The tree map points at the engine's page and control records, which move when drivers' forms
// are merged while setup runs: it is built again over the new tables, at the branch it showed.
void OnFormTablesChanged() {
  if (gMap.root == nullptr) return;
  // What is shown and which branch is open must be noted before the rebuild, which frees the old
  // tree. The form id is copied because the branch's item goes with it.
  const bool shown = Navigation().shownPage == gMap.root;
  const PageNode* branch = FindVisibleBranch();
  const uint16_t formId = branch != nullptr ? branch->item->formId : kStartFormId;
  BuildTreeMapWithList();
  fav::Favorites().MarkChanged();
  // A tree map that was not on the screen is rebuilt quietly and does not come to the front.
  if (shown) ShowSetupTreeMap(formId);
}

void BuildSetupTreeMap() {
  // A tree from an earlier build is released first, so calling this again leaks nothing and leaves
  // no pointers to old nodes.
  ReleaseSetupTreeMap();
  gMap.root = BuildScreen({SetupTreeMapRows(), SetupTreeMapStyle(), RowKind});
  if (gMap.root == nullptr) return;
  gMap.pageList = FindNodeByKey(gMap.root, TREE_KEY_PAGE_LIST);
  gMap.treeArea = FindNodeByKey(gMap.root, TREE_KEY_TREE_AREA);
  gMap.shortcutList = FindNodeByKey(gMap.root, TREE_KEY_SHORTCUT_LIST);
  gMap.expandButton = FindNodeByKey(gMap.root, TREE_KEY_EXPAND_ALL);
  gMap.expandLabel = FindNodeByKey(gMap.root, TREE_KEY_EXPAND_LABEL);
  // Without one of these three the half-built screen is dropped, so a root means that the lists
  // exist. The expand button and its label may be missing, and SetExpandLook tests for them.
  if (gMap.pageList == nullptr || gMap.treeArea == nullptr || gMap.shortcutList == nullptr) {
    ReleaseSetupTreeMap();
    return;
  }
  // The root has nothing to activate; it is wired for Esc.
  Wire(TREE_KEY_ROOT, nullptr);
  Wire(TREE_KEY_PAGE_UP, OnTreePageUp);
  Wire(TREE_KEY_PAGE_DOWN, OnTreePageDown);
  Wire(TREE_KEY_EXPAND_ALL, OnExpandAllButton);
  Wire(TREE_KEY_RECOVER_DEFAULT, OnRecoverDefaultButton);
  Wire(TREE_KEY_DELETE_ALL, OnDeleteAllButton);
  Wire(TREE_KEY_EXIT, LeaveTreeMap);
  BuildPageButtons();
  ApplyAttributeTable(gMap.root, SetupTreeMapStyle());
}

void ReleaseSetupTreeMap() {
  if (gMap.root == nullptr) return;
  NavigationState& nav = Navigation();
  // Navigation must not keep a pointer to a page that is about to be freed.
  if (nav.shownPage == gMap.root) nav.shownPage = nullptr;
  // This comes before gMap is reset, which would otherwise lose the only pointers to the retired
  // nodes.
  FreeRetiredShortcuts();
  DestroyNodeWidgets(gMap.root);
  FreePageTree(gMap.root);
  gMap = TreeMapState{};
}

// Finds only branches already built; null tells ShowTreeBranch to build one.
PageNode* FindTreeBranch(uint16_t formId) {
  if (gMap.treeArea == nullptr) return nullptr;
  for (PageNode* branch = gMap.treeArea->firstChild; branch != nullptr;
       branch = branch->nextSibling)
    if (branch->item != nullptr && branch->item->formId == formId) return branch;
  return nullptr;
}

// ShowTreeBranch hides the branches before it shows one, so the first visible one is the current
// one. Before the widgets exist the answer is null.
PageNode* FindVisibleBranch() {
  if (gMap.treeArea == nullptr) return nullptr;
  for (PageNode* branch = gMap.treeArea->firstChild; branch != nullptr;
       branch = branch->nextSibling) {
    const gui::CElement* element = NodeElement(branch);
    if (element != nullptr && element->GetVisible()) return branch;
  }
  return nullptr;
}

void ShowTreeBranch(uint16_t formId) {
  if (gMap.treeArea == nullptr) return;
  for (PageNode* branch = gMap.treeArea->firstChild; branch != nullptr;
       branch = branch->nextSibling)
    if (gui::CElement* element = NodeElement(branch)) element->SetVisible(false);
  PageNode* branch = FindTreeBranch(formId);
  // A branch is built once and then kept, so coming back to a page finds it here and only makes it
  // visible.
  if (branch == nullptr) {
    if (const SETUP_PAGE_RECORD* page = FindEnginePage(formId))
      BuildTreeBranch(page->pageId, page->pageId + 1u);
    branch = FindTreeBranch(formId);
  }
  if (branch == nullptr) return;
  // A branch appended while the tree area is already on the screen has no widgets yet, so they are
  // made and filled here.
  if (NodeElement(branch) == nullptr && NodeElement(gMap.treeArea) != nullptr) {
    CreateNodeWidgets(gMap.treeArea);
    BindNodeWidgets(branch, BIND_ATTRIBUTES);
    BindNodeWidgets(branch, BIND_VALUES);
    RefreshNodeTree(branch);
  }
  gui::CElement* element = NodeElement(branch);
  if (element == nullptr) return;
  element->SetVisible(true);
  element->BringToFront();
  // Each branch starts collapsed, like the button that expands it.
  if (gMap.expanded) {
    gMap.expanded = false;
    SetExpandLook(false);
  }
  // The focus goes to the first entry that can take it; an empty branch leaves the focus where it
  // was.
  if (gui::CElement* first = gui::CElement::NextFocusable(element->GetFirstChild()))
    gui::CApplication::Instance().SetFocus(first);
  // Comes after the focus is set, so that the instructions replace help that the newly focused
  // entry may have reported.
  ShowTreeMapInstructions();
  platform::TraceHex("lumo: tree map branch shown, form ", formId);
}

void ShowSetupTreeMap(uint16_t formId) {
  if (gMap.root == nullptr || gMap.shortcutList == nullptr) {
    platform::Trace("lumo: setup tree map not built\n");
    return;
  }
  // By now the key that removed these shortcuts has been dealt with, so their widgets can go.
  FreeRetiredShortcuts();
  MarkNodesForRefresh(gMap.root);
  // Has to be read before ShowPage, since afterwards the root may have its widget. A screen shown
  // for the first time gets one full pass over its values.
  const bool fresh = gMap.root->widget == nullptr;
  ShowPage(gMap.root, nullptr);
  if (fresh) {
    ForEachNode(gMap.root, [](PageNode* node) { node->RaiseRefresh(REFRESH_VALUE); });
    RefreshNodeTree(gMap.root);
  }
  // Needs the elements that exist only once the page is shown; before that it would stop early.
  ShowTreeBranch(formId);
  platform::Trace("lumo: setup tree map shown\n");
}

void OnMyFavoriteButton() { ShowSetupTreeMap(kStartFormId); }

void OnMyFavoriteHotKey() {
  // F3 works on the Advanced Mode alone, so it cannot open the tree map over another screen or
  // over itself.
  if (AdvancedModeRoot() == nullptr || Navigation().shownPage != AdvancedModeRoot()) return;
  OnMyFavoriteButton();
}

bool AddFavorite(PageItem* item) {
  auto* data = item != nullptr ? static_cast<TreeMapEntryData*>(item->Layout()) : nullptr;
  if (data == nullptr || data->control == nullptr) return false;
  const uint16_t formId = FormOfControl(*data->control);
  // When the list does not take the entry, no row is added and nothing is written.
  if (!fav::Favorites().Add(fav::EntryOf(*data->control, formId))) return false;
  if (gMap.shortcutList != nullptr) {
    AppendShortcut(data->control, formId);
    RepaintShortcutList();
    // The new entry is the last: the list scrolls to it when it lies below the panel.
    if (gMap.shortcutList->widget != nullptr) gMap.shortcutList->widget->OnKey(KEYCODE_SHOW_LAST);
  }
  // Without this, a list once emptied by "delete all" would still be marked so after the user
  // began a new one.
  fav::WriteFavoritesDeletedAll(fav::kFavoritesKept);
  platform::TraceHex("lumo: favourite added, form ", formId);
  platform::TraceHex("lumo: favourite added, question ", data->control->keyA);
  return true;
}

// Takes the entry out of the list but leaves its row alone; the callers retire the node
// themselves, and only if this gives true.
bool RemoveFavorite(PageItem* item) {
  auto* data = item != nullptr ? static_cast<TreeMapEntryData*>(item->Layout()) : nullptr;
  if (data == nullptr || data->control == nullptr) return false;
  if (!fav::Favorites().Remove(fav::EntryOf(*data->control, FormOfControl(*data->control))))
    return false;
  platform::TraceHex("lumo: favourite removed, question ", data->control->keyA);
  return true;
}

void OnTreeEntryEvent(PageItem* item, int32_t argument) {
  // Everything but the help argument adds the question, including the 0 of a plain activation.
  if (argument != kHelpArgument) {
    AddFavorite(item);
    return;
  }
  const auto* data = item != nullptr ? static_cast<TreeMapEntryData*>(item->Layout()) : nullptr;
  if (data != nullptr && data->control != nullptr) ShowEntryHelp(*data->control);
}

void OnShortcutEvent(PageItem* item, int32_t argument) {
  if (argument != kOpenArgument) {
    // The search covers shortcuts still linked, so a second event from a row already retired finds
    // nothing and ends here.
    PageNode* node = FindNodeByItem(item, gMap.shortcutList);
    if (node == nullptr || !RemoveFavorite(item)) return;
    gui::CElement* element = NodeElement(node);
    gui::CElement* next = nullptr;
    if (element != nullptr) {
      // The next focus is chosen while the row still has its neighbours: the one below, else the
      // one above. Removing the last of three moves to the second; with no other row the focus is
      // not set.
      next = gui::CElement::NextFocusable(element->GetNextSibling());
      if (next == nullptr) next = gui::CElement::PreviousFocusable(element->GetPreviousSibling());
    }
    RetireShortcut(node);
    if (next != nullptr) gui::CApplication::Instance().SetFocus(next);
    RepaintShortcutList();
    return;
  }
  auto* data = static_cast<TreeMapEntryData*>(item->Layout());
  if (data == nullptr || data->control == nullptr) return;
  const SETUP_CONTROL_RECORD& control = *data->control;
  ReturnToPage();
  // The tab above the question's page, then the page itself with the question focused.
  const SETUP_PAGE_RECORD* page = forms::GetPage(control.pageId);
  const SETUP_PAGE_RECORD* top = page;
  // Climbs from the question's page to the page that has a tab. The guard ends the climb after 64
  // steps, should the parent links run in a circle.
  for (int guard = 0; top != nullptr && guard < 64 && !IsTopLevel(*top, gMap.mainPageId); ++guard) {
    const SETUP_PAGE_RECORD* parent = forms::GetPage(top->parentPageId);
    if (parent == nullptr) break;
    top = parent;
  }
  // The tab is chosen before the page is opened.
  if (top != nullptr) FocusTabOfForm(top->formId);
  GoToForm(control.pageId);
  PageNode* pageNode = FindFormPageNode(control.pageId);
  PageNode* target = nullptr;
  ForEachNodeUntil(pageNode, [&](PageNode* node) {
    const PageItem* row = node->item;
    if (row == nullptr || row->kind != ITEM_CONTROL_ROW || row->source != ITEM_SOURCE_FORM)
      return false;
    const auto* rowControl = row->Source<SETUP_CONTROL_RECORD>();
    // The row is recognised by both keys of its control, not by the record's address.
    if (rowControl == nullptr || rowControl->keyA != control.keyA ||
        rowControl->keyB != control.keyB)
      return false;
    target = node;
    // The value part is the better place for the focus, as the user can edit there at once. If it
    // has no element, the row itself stays the target.
    ForEachNodeUntil(node, [&](PageNode* part) {
      if (part->item == nullptr || part->item->kind != ITEM_CONTROL_VALUE ||
          NodeElement(part) == nullptr)
        return false;
      target = part;
      return true;
    });
    return true;
  });
  gui::CElement* element = NodeElement(target);
  if (element == nullptr) return;
  gui::CApplication::Instance().SetFocus(element);
  // Pending updates are run first, so that the scrolling that follows works with the page as it is
  // now laid out.
  gui::CUpdateQueue::Instance().Flush();
  element->SendToAncestor(gui::MSG_SCROLL_TO_FOCUS);
  platform::TraceHex("lumo: favourite opened, question ", control.keyA);
}

void RemoveFocusedShortcut() {
  gui::CElement* focused = gui::widgets::gFocusedElement;
  for (PageNode* node = gMap.shortcutList != nullptr ? gMap.shortcutList->firstChild : nullptr;
       node != nullptr; node = node->nextSibling) {
    if (NodeElement(node) != focused) continue;
    // The 0 asks for removal. The walk must end right after it, because this node has just been
    // unlinked.
    OnShortcutEvent(node->item, 0);
    return;
  }
}

void OnDeleteAllFavorites() {
  // The mark tells a list emptied on purpose from one that was never made; LoadMyFavorites reads
  // it before it builds defaults.
  fav::WriteFavoritesDeletedAll(fav::kFavoritesDeletedAll);
  if (gMap.shortcutList != nullptr) {
    for (PageNode* node = gMap.shortcutList->firstChild; node != nullptr;) {
      // Read before the node is retired, as unlinking may change its sibling pointer.
      PageNode* next = node->nextSibling;
      if (RemoveFavorite(node->item)) RetireShortcut(node);
      node = next;
    }
  }
  // Favourites whose questions are gone are not on the screen; they go too.
  fav::Favorites().Clear();
  RepaintShortcutList();
  platform::Trace("lumo: favourites deleted\n");
}

// Emptying first keeps old shortcuts from standing beside the restored ones, both in the list and
// on the screen.
void OnRecoverDefaultFavorites() {
  OnDeleteAllFavorites();
  fav::BuildDefaultFavorites(/*rebuild*/ true);
  if (gMap.shortcutList != nullptr) AppendShortcuts();
  RepaintShortcutList();
  fav::Favorites().MarkChanged();
  // Must come after OnDeleteAllFavorites, which has just written the opposite mark; left like
  // that, the next load could skip the defaults.
  fav::WriteFavoritesDeletedAll(fav::kFavoritesKept);
  platform::Trace("lumo: default favourites recovered\n");
}

void OnExpandCollapseAll() {
  PageNode* branch = FindVisibleBranch();
  if (branch == nullptr) return;
  const uint32_t message = gMap.expanded ? gui::MSG_COLLAPSE : gui::MSG_EXPAND;
  // Only submenu entries hear the message, at every depth of the branch; entries without an
  // element are passed over.
  ForEachNode(branch, [message](PageNode* node) {
    if (node->itemKey != TREE_KEY_SUBMENU_ENTRY) return;
    if (gui::CElement* element = NodeElement(node)) element->SendMessage(message, 0, 0);
  });
  if (auto* list = static_cast<CVerticalListContainer*>(branch->widget)) {
    // The content changes its height, so it is moved back to its start before the rows are stacked
    // again; an old scroll offset could lie beyond a collapsed list.
    list->Content()->SetX(0);
    list->Content()->SetY(0);
    list->Stack()->Layout(list->Content());
  }
  gMap.expanded = !gMap.expanded;
  SetExpandLook(gMap.expanded);
}

// Only registers callbacks: no node is made until the build callback, LoadMyFavorites, is run.
void InstallSetupTreeMap() {
  RegisterItemText(ITEM_TREE_MAP_ENTRY, EntryText);
  RegisterItemText(ITEM_TREE_MAP_PAGE, PageButtonText);
  SetHotKeyHandler(kScanF3, OnMyFavoriteHotKey);
  FrameButtonScreens screens;
  screens.favorites = OnMyFavoriteButton;
  InstallFrameButtonScreens(screens);
  FavoriteScreens favorites;
  favorites.build = LoadMyFavorites;
  favorites.beforeTabShown = OpenMyFavoritePage;
  favorites.release = ReleaseSetupTreeMap;
  favorites.tablesChanged = OnFormTablesChanged;
  InstallFavoriteScreens(favorites);
}

}  // namespace screens
