/*
 * Builds the Advanced Mode screen and moves between its pages: a fixed frame, a tab for each
 * top-level form, and one node tree per form under a common page area. InstallAdvancedMode
 * registers the hooks through which the session builds, shows and ticks the screen. Tabs, links,
 * Back and Esc all end in ShowFormPage, which hides the other pages and creates the widgets of a
 * page on its first showing. The shared state is gAdvanced together with Navigation(). An item
 * that is deleted before the whole screen must also leave gAdvanced.ownedItems.
 */
#include "screens/advanced/AdvancedMode.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/post/BoardSetupVariables.h"
#include "engine/support/HiiString.h"
#include "features/boardinfo/BoardInfo.h"
#include "features/overclock/DramValues.h"
#include "forms/cache/ConditionSource.h"
#include "forms/conditions/ConditionState.h"
#include "forms/conditions/QuestionChecks.h"
#include "forms/ifr/IfrOpcode.h"
#include "forms/parse/PendingPackages.h"
#include "forms/records/FormTables.h"
#include "gui/elements/Element.h"
#include "gui/images/ArtworkIds.h"
#include "gui/runtime/Application.h"
#include "gui/runtime/UpdateQueue.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/PageContainer.h"
#include "gui/widgets/ValueText.h"
#include "gui/widgets/Widget.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "screens/advanced/AdvancedModeScreen.h"
#include "screens/advanced/ConfirmDialog.h"
#include "screens/advanced/ControlTick.h"
#include "screens/advanced/FrameButtons.h"
#include "screens/advanced/HardwareMonitorPanel.h"
#include "screens/advanced/ModeScreens.h"
#include "screens/events/ItemEvents.h"
#include "screens/forms/BoardSubItems.h"
#include "screens/forms/ControlRows.h"
#include "screens/forms/DynamicRows.h"
#include "screens/frontpage/FrontPage.h"
#include "screens/glue/EditorNotices.h"
#include "screens/glue/HotKeys.h"
#include "screens/glue/SaveSetup.h"
#include "screens/model/AttributeList.h"
#include "screens/model/NodeTree.h"
#include "screens/model/ScreenBuilder.h"
#include "screens/navigation/PageNavigation.h"
#include "screens/session/SetupSession.h"
#include "screens/widgets/ItemValues.h"
#include "screens/widgets/NodeWidgets.h"
#include "screens/widgets/WidgetClasses.h"

namespace screens {
namespace {

using forms::SETUP_CONTROL_KIND;
using forms::SETUP_CONTROL_RECORD;
using forms::SETUP_PAGE_RECORD;
using namespace gui::widgets;

// The forms built with the frame; the others when first shown.
constexpr uint16_t kEagerForms[] = {10009, 10010, 10003, 10013, 10015, 10017, 10018};
// A TEXT control whose prompt is exactly this string is drawn as a line instead of text.
constexpr char16_t kSeparatorPrompt[] = u":--:";

struct TabItemData : LayoutItemData {
  uint16_t formId = 0;
  // Starts equal to pageId and then follows the last page opened below this tab, so that
  // activating the tab returns to that page. pageId itself stays on the tab's own form.
  uint16_t lastPageId = 0;
  uint16_t pageId = 0;
  uint16_t parentPageId = 0;
};

struct BackButtonData : LayoutItemData {
  uint16_t pageId = 0;
  uint16_t formId = 0;
  // The page that a press leads to, unless the way back goes to the My Favorite page.
  uint16_t parentPageId = 0;
};

// The node pointers point into the tree under root and are valid only as long as it is.
// ReleaseAdvancedMode resets the whole struct after freeing the tree.
struct AdvancedState {
  PageNode* root = nullptr;
  PageNode* tabList = nullptr;
  PageNode* pageArea = nullptr;
  PageNode* helpLine = nullptr;
  PageNode* currentPage = nullptr;
  PageNode* previousPage = nullptr;
  // Stays 0 until BuildTabList finds the main form. Pages whose parent is this page count as
  // top-level, just like pages with parent 0.
  uint16_t mainPageId = 0;
  uint16_t currentFormId = kStartFormId;
  // Set by FocusTabOfForm while it moves the focus, so that a page shown in that time does not
  // slide.
  bool noAnimation = false;
  PageItem* lastTab = nullptr;
  PageNode* monitorBody = nullptr;
  std::vector<PageItem*> ownedItems;  // the items of the form pages' nodes
  uint16_t openAtFormId = 0;          // the form browser's form for the next showing
  // Set while the pages shown were reached from the My Favorite page; the depth counts the
  // pages entered since, so that Back and Esc on the first one return to the My Favorite page.
  bool favoritesMode = false;
  uint32_t favoritesDepth = 0;
};
AdvancedState gAdvanced;
// Kept outside AdvancedState so that the installed hooks survive the reset in ReleaseAdvancedMode.
FavoriteScreens gFavoriteScreens;
constexpr uint16_t kFavoriteTabFormId = 10003;

// Gives the item kind for a frame row. BuildFrame relies on ITEM_HOVER_BUTTON afterwards to decide
// which buttons also get the hover callback, so a new hover-aware button needs a case here.
uint32_t FrameKind(int32_t nodeId) {
  switch (nodeId) {
    case NODE_ADVANCED_ROOT:
      return ITEM_ADVANCED_ROOT;
    case NODE_PAGE_FRAME:
    case NODE_PAGE_AREA:
      return ITEM_FORM_PAGE;
    case NODE_TAB_LIST:
      return ITEM_TAB_LIST;
    case NODE_VERSION_LINE:
    case NODE_TITLE:
    case NODE_MONITOR_TITLE:
      return ITEM_CAPTION;
    case NODE_CLOCK:
    case NODE_LAST_MODIFIED_BUTTON:
    case NODE_LUMO_MODE_BUTTON:
      return ITEM_BUTTON;
    case NODE_LANGUAGE_BUTTON:
    case NODE_FAVORITE_BUTTON:
    case NODE_VENTO_BUTTON:
    case NODE_HOT_KEYS_BUTTON:
    case NODE_FAQ_BUTTON:
      return ITEM_HOVER_BUTTON;
    case NODE_MONITOR_COLUMN:
      return ITEM_SENSOR_VIEW;
    case NODE_FAQ_NOTE_TEXT:
      return ITEM_CAPTION;
    default:
      return ITEM_KIND_NONE;
  }
}

// Records the item and returns it, so that the call can wrap a new expression. Code that deletes a
// recorded item has to erase it from the list as well, or a stale pointer remains.
PageItem* OwnedItem(PageItem* item) {
  gAdvanced.ownedItems.push_back(item);
  return item;
}

// Creates an unattached node that points to the item but does not record it in ownedItems; the
// callers do that. Without `events` the node is not marked for input events, which suits plain
// text and images.
PageNode* NewNode(PageItem* item, uint32_t layout, uint32_t key, uint32_t valueType = 0,
                  uint32_t dataKind = 0, bool events = false) {
  auto* node = new PageNode{};
  node->item = item;
  node->layoutType = layout;
  node->itemKey = key;
  node->valueType = valueType;
  node->dataKind = dataKind;
  node->wantsEvents = events ? 1 : 0;
  node->refreshLevel = REFRESH_VALUE;
  return node;
}

// The page and form ids are copied into the item, so the node can still be matched after the page
// record has moved in memory. OnFormTablesChanged depends on that.
PageItem* PageItemFor(uint32_t kind, SETUP_PAGE_RECORD* page) {
  auto* item = new PageItem{};
  item->source = ITEM_SOURCE_FORM;
  item->kind = kind;
  item->sourceRecord = page;
  item->pageId = page->pageId;
  item->formId = page->formId;
  return OwnedItem(item);
}

// A tab is a live, unnested page directly under the root or the main form. The test reads
// gAdvanced.mainPageId, so that has to be known before the first call.
bool IsTab(const SETUP_PAGE_RECORD& page) {
  return page.hiiHandle != nullptr && page.formId != kMainFormId &&
         (page.flags & forms::SETUP_PAGE_NESTED) == 0 &&
         (page.parentPageId == 0 || page.parentPageId == gAdvanced.mainPageId);
}

gui::widgets::ValueBuffer PageTitle(uint16_t pageId) {
  SETUP_PAGE_RECORD* page = forms::GetPage(pageId);
  if (page == nullptr) return ValueBuffer::FromText(u"");
  // The string is read anew on each call and not cached; PoolPtr returns the firmware's allocation
  // on leaving the scope.
  platform::PoolPtr<char16_t> text(HiiGetString(page->hiiHandle, page->title, nullptr));
  return ValueBuffer::FromText(text ? std::u16string_view(text.get()) : std::u16string_view());
}

ValueBuffer TabText(PageItem& item) {
  auto* data = static_cast<TabItemData*>(item.Layout());
  return data == nullptr ? ValueBuffer{} : PageTitle(data->pageId);
}

// Passed to FormPathText as its source of titles. It copies the string because the pool allocation
// ends with this function.
std::u16string TitleText(const SETUP_PAGE_RECORD& page) {
  platform::PoolPtr<char16_t> text(HiiGetString(page.hiiHandle, page.title, nullptr));
  return text ? std::u16string(text.get()) : std::u16string();
}

// The sub-page header names the way down to the page; pressing it goes one page up.
ValueBuffer BackButtonText(PageItem& item) {
  auto* data = static_cast<BackButtonData*>(item.Layout());
  return data == nullptr ? ValueBuffer{}
                         : ValueBuffer::FromText(FormPathText(data->pageId, TitleText));
}

void OnTabActivated(PageItem* item);
void OnBackButton(PageItem* item);

void BuildTabList() {
  // The main page is looked up in a pass of its own, since IsTab compares parents with it and the
  // main form may come after its children in the table.
  for (uint32_t id = 0; id < forms::PageCount(); ++id) {
    const SETUP_PAGE_RECORD* page = forms::GetPage(id);
    if (page != nullptr && page->hiiHandle != nullptr && page->formId == kMainFormId)
      gAdvanced.mainPageId = page->pageId;
  }
  for (uint32_t id = 0; id < forms::PageCount(); ++id) {
    const SETUP_PAGE_RECORD* page = forms::GetPage(id);
    if (page == nullptr || !IsTab(*page)) continue;
    auto* item = OwnedItem(new PageItem{});
    item->source = ITEM_SOURCE_LAYOUT;
    item->kind = ITEM_TAB;
    auto* data = GiveLayoutData<TabItemData>(*item);
    data->formId = page->formId;
    // Both ids start at the tab's own page; only lastPageId moves later, in ShowPageOfId.
    data->pageId = data->lastPageId = page->pageId;
    data->parentPageId = page->parentPageId;
    data->activate = OnTabActivated;
    PageNode* tab =
        NewNode(item, LAYOUT_TYPE_BUTTON, KEY_TAB, VALUE_TYPE_STRING, 0, /*events*/ true);
    AppendChildNode(gAdvanced.tabList, tab);
  }
  ApplyAttributeTable(gAdvanced.tabList, TabStyle());
}

bool IsSeparator(const SETUP_CONTROL_RECORD& control) {
  if (forms::ControlKind(control) != SETUP_CONTROL_KIND::TEXT) return false;
  platform::PoolPtr<char16_t> prompt(HiiGetString(control.hiiHandle, control.prompt, nullptr));
  return prompt && std::u16string_view(prompt.get()) == kSeparatorPrompt;
}

// Picks the row's key from the question's opcode and the control kind. The subtitle opcode is
// tested first, so a subtitle gets the text key whatever its kind. The empty() test guards the
// read of the opcode, and kinds not named here fall through to KEY_CONTROL_ROW.
uint32_t RowKey(const SETUP_CONTROL_RECORD& control) {
  const forms::ifr::IfrOp op(forms::ifr::QuestionOpcode(control));
  const SETUP_CONTROL_KIND kind = forms::ControlKind(control);
  if ((!op.empty() && op.code() == forms::ifr::SUBTITLE) || kind == SETUP_CONTROL_KIND::TEXT ||
      kind == SETUP_CONTROL_KIND::TUI_WRAPPED_TEXT)
    return KEY_TEXT_ROW;
  if (kind == SETUP_CONTROL_KIND::DATE || kind == SETUP_CONTROL_KIND::TIME) return KEY_CLOCK_ROW;
  if (kind == SETUP_CONTROL_KIND::SUBMENU) return KEY_SUBMENU_ROW;
  return KEY_CONTROL_ROW;
}

// Reduces the engine's condition state to the three views a row can have. State 2 is hidden in the
// same way as a suppressed control.
uint8_t ConditionView(const SETUP_CONTROL_RECORD& control) {
  const forms::CONDITION_STATE state = forms::GetControlConditionState(control);
  if (state == forms::CONDITION_GRAYOUT) return CONDITION_VIEW_GRAYED;
  if (state == forms::CONDITION_SUPPRESS || state == 2) return CONDITION_VIEW_HIDDEN;
  return CONDITION_VIEW_NORMAL;
}

// A value node the row does without: the node leaves the tree, so nothing else frees its item.
void DropValueNode(PageNode* value) {
  std::vector<PageItem*>& owned = gAdvanced.ownedItems;
  // Erased before FreeControlRow, because value->item can no longer be read once the node is
  // freed.
  owned.erase(std::remove(owned.begin(), owned.end(), value->item), owned.end());
  FreeControlRow(value);
}

// A submenu row leads with the arrow that marks it as the way into a page of its own; the
// style puts the arrow at the row's right end.
void PrependSubmenuArrow(PageNode* row, SETUP_CONTROL_RECORD* control) {
  PageNode* arrow =
      NewNode(NewControlItem(ITEM_KIND_NONE, control), LAYOUT_TYPE_IMAGE_BOX, KEY_SUBMENU_ARROW);
  // Linked in by hand at the head of the row: the old first child has to point back at the arrow
  // before firstChild changes. The row may also be empty, hence the null test.
  arrow->fixedInPlace = 1;
  arrow->disabledImage = gui::ART_FRAME_SUBMENU_ARROW_DISABLED;
  arrow->parent = row;
  arrow->nextSibling = row->firstChild;
  if (row->firstChild != nullptr) row->firstChild->previousSibling = arrow;
  row->firstChild = arrow;
}

// One control's row: CreateControlItemNodes' row, shaped for the Advanced Mode.
void AppendControlRow(PageNode* list, SETUP_CONTROL_RECORD* control, uint16_t formId) {
  // The help node that comes back is discarded, as this screen shows help in the frame's help line
  // through OnRowFocus. Its item has not been recorded in ownedItems yet, so deleting it directly
  // leaves nothing stale.
  PageNode* help = CreateControlItemNodes(list, control);
  if (help != nullptr) {
    delete help->item;
    delete help;
  }
  PageNode* row = list->firstChild;
  while (row != nullptr && row->nextSibling != nullptr) row = row->nextSibling;
  if (row == nullptr) return;
  const SETUP_CONTROL_KIND kind = forms::ControlKind(*control);
  const uint8_t view = ConditionView(*control);
  row->itemKey = RowKey(*control);
  // Comes before the ForEachNode below, so that the arrow's item is recorded and gets its
  // condition view and form id along with the rest of the row.
  if (kind == SETUP_CONTROL_KIND::SUBMENU) PrependSubmenuArrow(row, control);
  ForEachNode(row, [&](PageNode* node) {
    OwnedItem(node->item);
    node->item->conditionState = view;
    node->item->formId = formId;
  });
  PageNode* prompt = PromptOfRow(row);
  // Passwords and actions are operated through their prompt, so the prompt becomes a button that
  // takes events. An action keeps its value node; a password loses it further down.
  if (prompt != nullptr &&
      (kind == SETUP_CONTROL_KIND::PASSWORD || kind == SETUP_CONTROL_KIND::ACTION)) {
    prompt->layoutType = LAYOUT_TYPE_BUTTON;
    prompt->itemKey = KEY_SUBMENU_PROMPT;
    prompt->wantsEvents = 1;
  }
  if (prompt != nullptr && IsSeparator(*control)) {
    prompt->layoutType = LAYOUT_TYPE_LINE;
    prompt->itemKey = KEY_SEPARATOR;
    // A line shows no text, so the value type and data kind are cleared and the value node next to
    // it is dropped.
    prompt->valueType = 0;
    prompt->dataKind = 0;
    if (PageNode* value = prompt->nextSibling) DropValueNode(value);
  }
  // Read again here because the separator branch may just have freed the node that followed the
  // prompt.
  PageNode* value = prompt != nullptr ? prompt->nextSibling : nullptr;
  if (value != nullptr && kind == SETUP_CONTROL_KIND::PASSWORD) {
    DropValueNode(value);
  } else if (value != nullptr) {
    value->item->refreshCountdown = ControlRefreshCountdown(*control, 0);
  }
  AddBoardSubItems(row, control, formId, features::overclock::IsDramValueItem);
  // The sub-items are added after the first pass over the row, so they need their own recording
  // and condition view. The kind test leaves out items that are already in ownedItems, which would
  // otherwise be listed twice.
  ForEachNode(row, [&](PageNode* node) {
    if (node->item == nullptr || node->item->kind != ITEM_CONTROL_SUBITEM) return;
    OwnedItem(node->item);
    node->item->conditionState = view;
  });
}

// A row of a dynamic list, styled at once: lists are expanded again on pages already styled.
void AppendDynamicRow(PageNode* list, SETUP_CONTROL_RECORD* control, uint16_t formId) {
  AppendControlRow(list, control, formId);
  PageNode* row = list->firstChild;
  while (row != nullptr && row->nextSibling != nullptr) row = row->nextSibling;
  if (row != nullptr) ApplyAttributeTable(row, FormPageStyle());
}

// Puts a header of an arrow image and a text button at the top of a sub-page's list. Only the
// button takes events; its layout data carries the ids for the path text and for the way back.
// BuildFormPage calls this before adding controls, which is what keeps the header first.
void AppendSubPageHeader(PageNode* list, SETUP_PAGE_RECORD* page) {
  auto* headerItem = OwnedItem(new PageItem{});
  headerItem->kind = ITEM_CONTROL_ROW;
  PageNode* header = NewNode(headerItem, LAYOUT_TYPE_PANEL_CONTAINER, KEY_SUBPAGE_HEADER);
  auto* item = OwnedItem(new PageItem{});
  item->kind = ITEM_BACK_BUTTON;
  auto* data = GiveLayoutData<BackButtonData>(*item);
  data->pageId = page->pageId;
  data->formId = page->formId;
  data->parentPageId = page->parentPageId;
  data->activate = OnBackButton;
  AppendChildNode(header,
                  NewNode(OwnedItem(new PageItem{}), LAYOUT_TYPE_IMAGE_BOX, KEY_BACK_ARROW));
  AppendChildNode(header, NewNode(item, LAYOUT_TYPE_BUTTON, KEY_BACK_BUTTON, VALUE_TYPE_STRING, 0,
                                  /*events*/ true));
  AppendChildNode(list, header);
}

// Builds nodes only; the widgets follow in ShowFormPage when the page is first shown. The function
// does not look for an existing node of the same page, so callers must check first.
void BuildFormPage(SETUP_PAGE_RECORD* page) {
  PageNode* pageNode =
      NewNode(PageItemFor(ITEM_FORM_PAGE, page), LAYOUT_TYPE_PAGE_CONTAINER, KEY_FORM_PAGE);
  PageNode* list = NewNode(PageItemFor(ITEM_FORM_ITEM_LIST, page),
                           LAYOUT_TYPE_VERTICAL_LIST_CONTAINER, KEY_ITEM_LIST);
  list->nodeId = 0x701C;
  AppendChildNode(pageNode, list);
  // Top-level pages are reached by their tab and get no header. With main page 1, a page with
  // parent 0 or 1 has none, and a page with parent 7 gets one.
  if (page->parentPageId != 0 && page->parentPageId != gAdvanced.mainPageId)
    AppendSubPageHeader(list, page);
  for (uint32_t i = 0; i < page->controlCount; ++i) {
    SETUP_CONTROL_RECORD* control = forms::GetControl(page->controlOffsets[i]);
    if (control == nullptr || control->hiiHandle == nullptr) continue;
    // Templates of the engine's dynamic lists stand for one row per entry of their list.
    if (forms::GetConditionQuestionId(*control) == kDynamicTemplateEntry) {
      ExpandDynamicControl(list, *control, page->formId, AppendDynamicRow);
      continue;
    }
    AppendControlRow(list, control, page->formId);
  }
  AppendChildNode(gAdvanced.pageArea, pageNode);
  ApplyAttributeTable(pageNode, FormPageStyle());
}

// Pages that were never shown have no element yet and are passed over.
void HideFormPages() {
  for (PageNode* page = gAdvanced.pageArea->firstChild; page != nullptr; page = page->nextSibling)
    if (gui::CElement* element = NodeElement(page)) element->SetVisible(false);
}

// The tab above a page: climb the parents up to the main page.
PageNode* TabOfPage(const SETUP_PAGE_RECORD& page) {
  const SETUP_PAGE_RECORD* top = &page;
  // The guard ends the climb after 64 steps, so parent ids that form a loop cannot hang the
  // screen. For example, with main page 1, page 12 under page 7 under page 1 stops at page 7,
  // whose form id then selects the tab.
  for (int guard = 0;
       guard < 64 && top->parentPageId != 0 && top->parentPageId != gAdvanced.mainPageId; ++guard) {
    const SETUP_PAGE_RECORD* parent = forms::GetPage(top->parentPageId);
    if (parent == nullptr) break;
    top = parent;
  }
  for (PageNode* tab = gAdvanced.tabList->firstChild; tab != nullptr; tab = tab->nextSibling) {
    auto* data = static_cast<TabItemData*>(tab->item->Layout());
    if (data != nullptr && data->formId == top->formId) return tab;
  }
  // Reached when the topmost page has no tab of its own, such as a nested page; callers must
  // expect null.
  return nullptr;
}

void FocusFirstOf(PageNode* page) {
  gui::CApplication& app = gui::CApplication::Instance();
  gui::CElement* element = NodeElement(page);
  if (element == nullptr) return;
  // Searches from the page's first child, so the focus goes inside the page and not to its
  // container. A page with nothing focusable leaves the focus where it was.
  gui::CElement* first = gui::CElement::NextFocusable(element->GetFirstChild());
  if (first != nullptr) app.SetFocus(first);
}

// Shows a built page in the page area; `slide` lets it slide in from the right.
void ShowFormPage(PageNode* page, bool slide) {
  NavigationState& nav = Navigation();
  const auto* record = page->item->Source<SETUP_PAGE_RECORD>();
  HideFormPages();
  nav.currentFormPage = page;
  nav.currentEnginePage = record->pageId;
  // Everything is marked before the refresh calls below, so values that changed while the page was
  // hidden are read again.
  MarkNodesForRefresh(page);
  // Entries of the page's lists may have come or gone since it was last shown.
  PageNode* list = FindNodeByKey(page, KEY_ITEM_LIST);
  // A rebuild is raised only when widgets already exist. On a first showing the block below
  // creates them from the updated rows anyway.
  if (RefreshDynamicRows(list, AppendDynamicRow) && NodeElement(page) != nullptr)
    page->RaiseRefresh(REFRESH_REBUILD);
  if (NodeElement(page) == nullptr) {
    // Binding needs the widgets to exist, and the attributes are bound before the values.
    CreateNodeWidgets(page);
    BindNodeWidgets(page, BIND_ATTRIBUTES);
    BindNodeWidgets(page, BIND_VALUES);
  }
  RefreshPageConditions(page, true);
  RefreshNodeTree(gAdvanced.root);
  gAdvanced.previousPage = gAdvanced.currentPage;
  gAdvanced.currentPage = page;
  if (gui::CElement* element = NodeElement(page)) {
    element->SetVisible(true);
    element->BringToFront();
  }
  // Saved before currentFormId is overwritten, since the slide below depends on whether the form
  // really changed.
  const uint16_t shownBefore = gAdvanced.currentFormId;
  gAdvanced.currentFormId = record->formId;
  platform::TraceHex("lumo: form page shown, form ", record->formId);
  // A slide needs all of these conditions. The Setup byte switches slides off when it is nonzero,
  // and value_or(1) treats an unreadable variable in the same way, so only a byte that reads 0
  // lets the page slide.
  if (slide && !gAdvanced.noAnimation && shownBefore != record->formId && page->widget != nullptr &&
      ReadVariableByte(kSetupVariableName, SETUP_VARIABLE_GUID, kSetupNoPageSlides).value_or(1) ==
          0) {
    if (auto* container = static_cast<CPageContainer*>(page->widget)) {
      container->StartSlide();
      platform::Trace("lumo: form page slides in\n");
    }
  }
}

void OnTabActivated(PageItem* item) {
  auto* data = static_cast<TabItemData*>(item->Layout());
  if (data == nullptr) return;
  PageNode* page = FindFormPageNode(data->lastPageId);
  if (page == nullptr) {
    // The range is half-open, so this builds exactly one page. The sum is 32 bits wide and cannot
    // wrap to 0 at page id 65535.
    BuildFormPages(data->lastPageId, data->lastPageId + 1u);
    page = FindFormPageNode(data->lastPageId);
  }
  if (page == nullptr) return;
  gAdvanced.lastTab = item;
  // The tab has the focus now: a dialog over the new page gives it back to the tab, not to the
  // row of the page before, which the new page has put away.
  Navigation().currentItem = item;
  // Activating a tab starts a new trail: the favorites tab turns the mode on with depth 0, and
  // another tab turns it off.
  gAdvanced.favoritesMode = data->formId == kFavoriteTabFormId;
  gAdvanced.favoritesDepth = 0;
  // Called before ShowFormPage, so that rows changed by the hook are part of what is shown.
  if (gAdvanced.favoritesMode && gFavoriteScreens.beforeTabShown != nullptr)
    gFavoriteScreens.beforeTabShown();
  ShowFormPage(page, /*slide*/ true);
}

void ShowPageOfId(uint16_t pageId);

// Back from a page reached from the My Favorite page: the first one returns to the My Favorite
// page; false when the way back is the parent page.
bool BackToFavorites() {
  // Example: from My Favorite, opening A and then B gives depth 2. Back on B lowers it to 1 and
  // returns false, so the caller goes to B's parent; the next Back lowers it to 0 and shows My
  // Favorite again. At depth 0 nothing is counted down, which keeps the unsigned value from
  // wrapping.
  if (!gAdvanced.favoritesMode || gAdvanced.favoritesDepth == 0) return false;
  if (--gAdvanced.favoritesDepth != 0) return false;
  PageNode* favorites = FindFormPageNodeByFormId(kFavoriteTabFormId);
  if (favorites == nullptr) return false;
  ShowFormPage(favorites, /*slide*/ false);
  FocusFirstOf(favorites);
  return true;
}

void OnBackButton(PageItem* item) {
  auto* data = static_cast<BackButtonData*>(item->Layout());
  if (data == nullptr || BackToFavorites()) return;
  // Uses ShowPageOfId and not GoToForm, because going back must not count as entering another page
  // from the favorites.
  ShowPageOfId(data->parentPageId);
}

// Shows the focused row's help in the frame, or empty text when the row loses the focus, has no
// control record, or has a help id of 0 or 0xFFFF. It returns early until the help line has a
// widget.
void OnRowFocus(PageItem* row, bool gained) {
  if (gAdvanced.helpLine == nullptr || gAdvanced.helpLine->widget == nullptr) return;
  CWidget* help = gAdvanced.helpLine->widget;
  const auto* control = row->Source<SETUP_CONTROL_RECORD>();
  ValueBuffer text = ValueBuffer::FromText(u"");
  if (gained && control != nullptr && control->help != 0 && control->help != 0xFFFF) {
    platform::PoolPtr<char16_t> string(HiiGetString(control->hiiHandle, control->help, nullptr));
    if (string) text = ValueBuffer::FromText(string.get());
  }
  help->SetValueType(VALUE_TYPE_STRING);
  help->SetText(std::move(text));
  if (gained && control != nullptr)
    platform::TraceHex("lumo: row focused, question ", control->keyA);
}

void OnPageTick() {
  NavigationState& nav = Navigation();
  // Other screens share the session's tick, so nothing is polled here unless the Advanced Mode is
  // the page on show. The hardware monitor comes before the form checks and keeps updating even
  // without a form page.
  if (nav.shownPage != gAdvanced.root) return;
  OnHardwareMonitorTick(gAdvanced.monitorBody);
  if (nav.currentFormRoot == nullptr || nav.currentFormPage == nullptr) return;
  bool changed = false;
  RefreshControlTick(nav.currentFormPage, changed);
  // The tree is refreshed only after a reported change, which spares a full pass on idle ticks.
  if (changed) RefreshNodeTree(nav.currentFormRoot);
}

// The frame's rows; without the small mark of the top left corner when `Setup` asks so.
std::vector<LayoutRow> FrameRows() {
  const std::span<const LayoutRow> table = AdvancedModeRows();
  std::vector<LayoutRow> rows(table.begin(), table.end());
  // RemoveLayoutRow works on a table closed by an empty row, so the terminator is added before the
  // size is taken. The rows are a copy, which leaves the shared table as it is.
  rows.push_back({});  // the end of the table
  auto capacity = static_cast<uint32_t>(rows.size());
  // An unreadable variable counts as 0 and keeps the mark.
  if (ReadVariableByte(kSetupVariableName, SETUP_VARIABLE_GUID, kSetupHideSmallMark).value_or(0) !=
      0)
    RemoveLayoutRow(rows.data(), capacity, NODE_SMALL_MARK);
  return rows;
}

bool BuildFrame() {
  const std::vector<LayoutRow> rows = FrameRows();
  gAdvanced.root = BuildScreen({rows, AdvancedModeStyle(), FrameKind});
  if (gAdvanced.root == nullptr) return false;
  gAdvanced.root->wantsEvents = 1;
  gAdvanced.tabList = FindNodeByKey(gAdvanced.root, KEY_TAB_LIST);
  gAdvanced.pageArea = FindNodeByKey(gAdvanced.root, KEY_PAGE_AREA);
  gAdvanced.helpLine = FindNodeByKey(gAdvanced.root, KEY_HELP_LINE);
  if (PageNode* frame = FindNodeByKey(gAdvanced.root, KEY_PAGE_FRAME)) frame->wantsEvents = 1;
  // The frame's buttons report to their callbacks; the hover-aware ones also when the pointer
  // comes and goes.
  ForEachNode(gAdvanced.root, [](PageNode* node) {
    LayoutItemData* data = node->item != nullptr ? node->item->Layout() : nullptr;
    if (data == nullptr || data->activate == nullptr) return;
    node->wantsEvents = 1;
    // Esc on a frame button is Esc on the Advanced Mode, as on its pages.
    data->cancel = [](PageItem*) { OnAdvancedModeEscape(); };
    if (node->item->kind == ITEM_HOVER_BUTTON) data->notify = OnFrameButtonHover;
  });
  gAdvanced.monitorBody = FindNodeByKey(gAdvanced.root, KEY_MONITOR_BODY);
  BuildHardwareMonitorPanel(gAdvanced.monitorBody);
  // The tab list and page area are required, because tabs and pages are appended to them without a
  // null test. The help line may be missing; OnRowFocus checks for it.
  return gAdvanced.tabList != nullptr && gAdvanced.pageArea != nullptr;
}

// Takes a form page's nodes out of the page area; its widgets go with them.
void DropFormPage(PageNode* page) {
  // The widgets go first, while the nodes they belong to still exist. The page must leave the page
  // area before its nodes are freed, or the sibling chain would lead into freed memory.
  DestroyNodeWidgets(page);
  RemoveChildNode(gAdvanced.pageArea, page);
  std::vector<PageItem*>& owned = gAdvanced.ownedItems;
  ForEachNode(page, [&](PageNode* node) {
    if (node->item == nullptr) return;
    owned.erase(std::remove(owned.begin(), owned.end(), node->item), owned.end());
    if (node->item->kind != ITEM_FORM_PAGE) delete node->item;
  });
  FreeNodeTree(page);
}

bool HandleIn(const std::vector<EFI_HII_HANDLE>& handles, EFI_HII_HANDLE handle) {
  return std::find(handles.begin(), handles.end(), handle) != handles.end();
}

// The engine merged drivers' changed forms into its tables. Pages of the handles it touched are
// built again when next shown; every other page keeps its nodes, whose records are found again
// by page id and control offset. When the page on screen went, the page of the same form comes
// in its place, else the start page.
void OnFormTablesChanged(const forms::FORM_TABLE_CHANGE& change) {
  // Done ahead of the early return, so the templates and the favorites follow the new tables even
  // when no screen has been built.
  RebindDynamicTemplates(change.previousControls, change.previousControlsSize);
  if (gFavoriteScreens.tablesChanged != nullptr) gFavoriteScreens.tablesChanged();
  if (gAdvanced.pageArea == nullptr) return;
  NavigationState& nav = Navigation();
  PageNode* current = gAdvanced.currentPage;
  uint16_t currentFormId = 0;
  bool currentDropped = false;
  for (PageNode* page = gAdvanced.pageArea->firstChild; page != nullptr;) {
    // Taken before the page may be dropped, since dropping frees the node that holds the link.
    PageNode* next = page->nextSibling;
    PageItem* item = page->item;
    SETUP_PAGE_RECORD* record = item != nullptr ? forms::GetPage(item->pageId) : nullptr;
    // A page id can now belong to another form, so the form id has to match too. A page whose
    // handle is listed as removed or added is dropped even if its record looks unchanged.
    const bool keep =
        record != nullptr && record->hiiHandle != nullptr && record->formId == item->formId &&
        !HandleIn(change.removed, record->hiiHandle) && !HandleIn(change.added, record->hiiHandle);
    if (!keep) {
      if (page == current) {
        currentDropped = true;
        // Copied now because the item may not outlive DropFormPage, and the replacement is looked
        // up by form id below.
        currentFormId = item != nullptr ? item->formId : 0;
      }
      // Both pointers are cleared before the page goes, so that nothing reads a freed node
      // afterwards.
      if (page == gAdvanced.previousPage) gAdvanced.previousPage = nullptr;
      if (page == nav.currentFormPage) nav.currentFormPage = nullptr;
      DropFormPage(page);
      page = next;
      continue;
    }
    ForEachNode(page, [&](PageNode* node) {
      PageItem* bound = node->item;
      if (bound == nullptr || bound->source != ITEM_SOURCE_FORM) return;
      if (bound->kind == ITEM_FORM_PAGE || bound->kind == ITEM_FORM_ITEM_LIST) {
        bound->sourceRecord = record;
        return;
      }
      // The old pointer serves only as a number here and is not dereferenced. With the old table
      // at 0x1000 and a record at 0x1240, the offset is 0x240, and GetControl(0x240) gives the
      // record in the new table. Addresses outside the old table are left as they are.
      const auto address = reinterpret_cast<uintptr_t>(bound->sourceRecord);
      if (address < change.previousControls ||
          address - change.previousControls >= change.previousControlsSize)
        return;
      bound->sourceRecord =
          forms::GetControl(static_cast<uint32_t>(address - change.previousControls));
      // Sub-items hold a second pointer to the control, which has to move together with
      // sourceRecord.
      if (SubItemData* data = SubItemOf(*bound))
        data->control = bound->Source<SETUP_CONTROL_RECORD>();
    });
    page = next;
  }
  if (!currentDropped) return;
  // The node is gone; clearing the pointer keeps ShowFormPage from storing it as previousPage.
  gAdvanced.currentPage = nullptr;
  for (uint32_t id = 1; id < forms::PageCount(); ++id) {
    const SETUP_PAGE_RECORD* page = forms::GetPage(id);
    if (page != nullptr && page->formId == currentFormId &&
        HandleIn(change.added, page->hiiHandle)) {
      GoToForm(static_cast<uint16_t>(id));
      return;
    }
  }
  if (SETUP_PAGE_RECORD* start = FindEnginePage(kStartFormId)) GoToForm(start->pageId);
}

// The Advanced Mode is the one part whose failure stops the build; the other modes and the
// favorites take part only if their hooks are installed.
bool BuildSessionScreens() {
  BuildConfirmDialog();
  if (!BuildAdvancedMode()) return false;
  if (auto buildLumoMode = InstalledModeScreens().buildLumoMode) buildLumoMode();
  BuildStartScreens();
  if (gFavoriteScreens.build != nullptr) gFavoriteScreens.build();
  return true;
}

bool ShowSessionScreens() {
  auto showFirst = InstalledModeScreens().showFirstScreen;
  // An installed first screen takes precedence; without one the session opens on the Advanced
  // Mode.
  return showFirst != nullptr ? showFirst() : ShowAdvancedMode();
}

void OnSessionTick() {
  OnPageTick();
  if (auto lumoTick = InstalledModeScreens().lumoTick) lumoTick();
}

}  // namespace

PageNode* AdvancedModeRoot() { return gAdvanced.root; }
PageItem* LastActivatedTab() { return gAdvanced.lastTab; }

// Builds the frame, then the tabs, then the first pages. The order matters: tabs and pages attach
// to nodes of the frame, and BuildTabList sets the main page id that BuildFormPage uses to decide
// on a header. Forms outside the two lists are built when first shown.
bool BuildAdvancedMode() {
  gAdvanced.currentPage = gAdvanced.previousPage = nullptr;
  gAdvanced.lastTab = nullptr;
  if (!BuildFrame()) return false;
  BuildTabList();
  for (uint16_t formId : {kMainFormId, kStartFormId}) {
    if (SETUP_PAGE_RECORD* page = FindEnginePage(formId))
      BuildFormPages(page->pageId, page->pageId + 1u);
  }
  for (uint16_t formId : kEagerForms) {
    if (SETUP_PAGE_RECORD* page = FindEnginePage(formId))
      if (FindFormPageNode(page->pageId) == nullptr)
        BuildFormPages(page->pageId, page->pageId + 1u);
  }
  return true;
}

// Builds the pages with ids from first up to but not including end, cut off at the table's size.
// Empty records, the main form and kNeverBuiltFormId are skipped, so a caller has to look the node
// up afterwards and allow for null.
void BuildFormPages(uint32_t first, uint32_t end) {
  for (uint32_t id = first; id < end && id < forms::PageCount(); ++id) {
    SETUP_PAGE_RECORD* page = forms::GetPage(id);
    if (page == nullptr || page->hiiHandle == nullptr || page->formId == kNeverBuiltFormId ||
        page->formId == kMainFormId)
      continue;
    BuildFormPage(page);
  }
}

// Finds only pages that are already built; null means not built yet or not buildable.
PageNode* FindFormPageNode(uint16_t pageId) {
  if (gAdvanced.pageArea == nullptr) return nullptr;
  for (PageNode* page = gAdvanced.pageArea->firstChild; page != nullptr; page = page->nextSibling)
    if (page->item != nullptr && page->item->pageId == pageId) return page;
  return nullptr;
}

PageNode* FindFormPageNodeByFormId(uint16_t formId) {
  if (gAdvanced.pageArea == nullptr) return nullptr;
  for (PageNode* page = gAdvanced.pageArea->firstChild; page != nullptr; page = page->nextSibling)
    if (page->item != nullptr && page->item->formId == formId) return page;
  return nullptr;
}

void FocusTabOfForm(uint16_t formId) {
  if (gAdvanced.tabList == nullptr) return;
  for (PageNode* tab = gAdvanced.tabList->firstChild; tab != nullptr; tab = tab->nextSibling) {
    auto* data = static_cast<TabItemData*>(tab->item->Layout());
    if (data == nullptr || data->formId != formId) continue;
    // Flush runs the queued updates while the flag is still set, so work caused by the focus
    // change happens without a slide. Clearing the flag before the flush would let it slide.
    gAdvanced.noAnimation = true;
    if (gui::CElement* element = NodeElement(tab)) gui::CApplication::Instance().SetFocus(element);
    gui::CUpdateQueue::Instance().Flush();
    gAdvanced.noAnimation = false;
    return;
  }
}

// The entry point for following a link into a form. In favorites mode each call adds one level,
// which BackToFavorites takes off again. The argument is a page id, despite the function's name.
void GoToForm(uint16_t pageId) {
  if (gAdvanced.favoritesMode) ++gAdvanced.favoritesDepth;
  ShowPageOfId(pageId);
}

namespace {

void ShowPageOfId(uint16_t pageId) {
  PageNode* page = FindFormPageNode(pageId);
  if (page == nullptr) {
    BuildFormPages(pageId, pageId + 1u);
    page = FindFormPageNode(pageId);
  }
  // A page that cannot be built leaves the current page and the focus untouched.
  if (page == nullptr) return;
  const auto* record = page->item->Source<SETUP_PAGE_RECORD>();
  // The tab above remembers this page, so that leaving for another tab and coming back returns
  // here.
  if (PageNode* tab = TabOfPage(*record))
    static_cast<TabItemData*>(tab->item->Layout())->lastPageId = pageId;
  ShowFormPage(page, /*slide*/ false);
  FocusFirstOf(page);
}

}  // namespace

void OnAdvancedModeEscape() {
  // Tried first, because the first page opened from My Favorite goes back there and not to its own
  // parent.
  if (BackToFavorites()) return;
  const PageNode* page = gAdvanced.currentPage;
  const auto* record = page != nullptr ? page->item->Source<SETUP_PAGE_RECORD>() : nullptr;
  // A sub-page goes back to its parent; a top page (under the root or the main form) asks.
  if (record != nullptr && record->parentPageId != forms::kRootPageId &&
      record->parentPageId != gAdvanced.mainPageId) {
    ShowPageOfId(record->parentPageId);
    return;
  }
  // Esc reaches the pages as a cancel event, which leaves setup (after "Quit without saving?");
  // the front page is reached through drivers' requests to leave a form.
  OpenConfirmExit();
}

bool ShowAdvancedMode() {
  if (gAdvanced.root == nullptr) return false;
  InstallHotKeyListener(ConfirmModalRunning);
  NavigationState& nav = Navigation();
  nav.currentFormRoot = gAdvanced.root;
  nav.currentItem = gAdvanced.root->item;
  PageNode* start = FindFormPageNodeByFormId(kStartFormId);
  // The request is taken and cleared in one step, so it applies to one showing only. If no live
  // page has that form id, the normal start page is used.
  if (const uint16_t asked = std::exchange(gAdvanced.openAtFormId, 0); asked != 0) {
    for (uint32_t id = 1; id < forms::PageCount(); ++id) {
      const SETUP_PAGE_RECORD* page = forms::GetPage(id);
      if (page == nullptr || page->hiiHandle == nullptr || page->formId != asked) continue;
      ShowPage(gAdvanced.root, nullptr);
      ResetFaqNote();
      HideFormPages();
      GoToForm(static_cast<uint16_t>(id));
      return true;
    }
  }
  // Without a start form, the page of the first tab takes its place; if that is missing too, the
  // frame is shown on its own.
  if (start == nullptr && gAdvanced.tabList->firstChild != nullptr) {
    auto* data = static_cast<TabItemData*>(gAdvanced.tabList->firstChild->item->Layout());
    start = FindFormPageNode(data->pageId);
  }
  ShowPage(gAdvanced.root, nullptr);
  ResetFaqNote();
  HideFormPages();
  if (start == nullptr) return true;
  FocusTabOfForm(start->item->formId);
  // Shows the start page itself and not the tab's lastPageId, so coming back to this mode lands on
  // the start page even if a sub-page was open before.
  ShowFormPage(start, /*slide*/ false);
  FocusFirstOf(start);
  return true;
}

namespace {

// The hardware monitor's value of a sensor: the board information's text without its label.
bool MonitorValueText(uint32_t sensorId, std::u16string& text) {
  const features::boardinfo::BoardText board = features::boardinfo::GetBoardInfoText(sensorId);
  if (!board.present) return false;
  text = features::boardinfo::SplitBoardText(board.text).value;
  return true;
}

}  // namespace

// Only stores the request; the next ShowAdvancedMode acts on it, and 0 means no request.
void OpenAdvancedModeAt(uint16_t formId) { gAdvanced.openAtFormId = formId; }

void ReleaseAdvancedMode() {
  if (gAdvanced.root == nullptr) return;
  // The favorites are released first, while the tree still exists.
  if (gFavoriteScreens.release != nullptr) gFavoriteScreens.release();
  NavigationState& nav = Navigation();
  // Cleared only if it is this screen, since another one may be on show. The pointers below are
  // cleared in every case.
  if (nav.shownPage == gAdvanced.root) nav.shownPage = nullptr;
  nav.shownItem = nullptr;
  nav.currentFormRoot = nullptr;
  nav.currentFormPage = nullptr;
  nav.currentItem = nullptr;
  // Focus is dropped before the widgets are destroyed, so it cannot stay on a dead element.
  // Widgets then go before the nodes they were made from.
  gui::CApplication::Instance().ClearFocus();
  DestroyNodeWidgets(gAdvanced.root);
  // The tree's items are those the form pages own as well; the tree frees them once.
  FreePageTree(gAdvanced.root);
  gAdvanced.ownedItems.clear();
  gAdvanced = AdvancedState{};
}

// Only registers callbacks and builds no screen; the session calls BuildSessionScreens and
// ShowSessionScreens later.
void InstallAdvancedMode() {
  RegisterBuiltWidgetClasses();
  InstallBoardInfoTextSource(MonitorValueText);
  RegisterItemText(ITEM_TAB, TabText);
  RegisterItemText(ITEM_BACK_BUTTON, BackButtonText);
  InstallItemEventCallback(OnItemEvent);
  ItemEventScreens events;
  events.goToForm = GoToForm;
  events.escapeOnAdvancedMode = OnAdvancedModeEscape;
  events.rowFocus = OnRowFocus;
  events.refreshTick = OnSessionTick;
  events.modalRunning = ConfirmModalRunning;
  events.endModal = EndConfirmModal;
  InstallItemEventScreens(events);
  InstallSessionScreens(BuildSessionScreens, ShowSessionScreens);
  InstallNoSubmitCheck(forms::CheckNoSubmitIf);
  RegisterConfirmActions();
  InstallEditorNotices();
  // Forms that drivers publish, change or remove while setup runs are merged between two passes
  // of the main loop, and the pages follow.
  forms::SetFormTableListener(OnFormTablesChanged);
  gui::CApplication::Instance().drainPackages = [] { forms::DrainPendingPackages(); };
}

void InstallFavoriteScreens(const FavoriteScreens& screens) { gFavoriteScreens = screens; }

// Replaces all rows of a built page through the given callback and does nothing if the page has
// not been built. The list node stays, but all its children go, a sub-page header included. A page
// without widgets gets new nodes only, and ShowFormPage creates the widgets later.
void RefillFormPageRows(uint16_t formId, void (*fill)(PageNode* list, FormRowAppender append)) {
  PageNode* page = FindFormPageNodeByFormId(formId);
  PageNode* list = page != nullptr ? FindNodeByKey(page, KEY_ITEM_LIST) : nullptr;
  if (list == nullptr || fill == nullptr) return;
  const bool shown = NodeElement(page) != nullptr;
  if (shown) {
    // As on release, the focus has to leave before the row that may hold it is destroyed.
    gui::CApplication::Instance().ClearFocus();
    DestroyNodeWidgets(list);
  }
  std::vector<PageItem*>& owned = gAdvanced.ownedItems;
  for (PageNode* row = list->firstChild; row != nullptr;) {
    PageNode* next = row->nextSibling;
    RemoveChildNode(list, row);
    ForEachNode(row, [&](PageNode* node) {
      if (node->item == nullptr) return;
      owned.erase(std::remove(owned.begin(), owned.end(), node->item), owned.end());
      delete node->item;
      // Cleared so that FreeNodeTree does not meet a pointer to the deleted item.
      node->item = nullptr;
    });
    FreeNodeTree(row);
    row = next;
  }
  fill(list, AppendControlRow);
  // Styles the whole list at once, which is why the callback is given AppendControlRow and not the
  // variant that styles each row.
  ApplyAttributeTable(list, FormPageStyle());
  if (!shown) return;
  CreateNodeWidgets(page);
  // Binding covers only the list, as the rest of the page kept its nodes; the conditions are
  // refreshed after it, once the new rows have widgets.
  BindNodeWidgets(list, BIND_ATTRIBUTES);
  BindNodeWidgets(list, BIND_VALUES);
  RefreshPageConditions(page, true);
  RefreshNodeTree(page);
}

}  // namespace screens
