#include "screens/navigation/PageNavigation.h"

#include <array>
#include <cstring>
#include <vector>

#include "gui/cursor/CursorGlue.h"
#include "gui/elements/Display.h"
#include "gui/elements/Element.h"
#include "gui/elements/MainWindow.h"
#include "gui/elements/TimerList.h"
#include "gui/runtime/Application.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/Widget.h"
#include "platform/PerBinding.h"
#include "screens/forms/ControlRows.h"
#include "screens/model/NodeTree.h"
#include "screens/widgets/ItemValues.h"
#include "screens/widgets/NodeWidgets.h"

namespace screens {
namespace {

using namespace gui::widgets;

platform::PerBinding<NavigationState> gNavigation;

// The dialogs and the front page; a few are enough.
constexpr size_t kMaxOverlayPages = 8;
struct OverlayPages {
  std::array<const PageNode*, kMaxOverlayPages> pages{};
};
platform::PerBinding<OverlayPages> gOverlayPages;

bool IsOverlayPage(const PageNode* page) {
  for (const PageNode* overlay : gOverlayPages.Get().pages)
    if (overlay != nullptr && overlay == page) return true;
  return false;
}

// The firmware cursor's window is put away while an overlay page is up and comes back when a
// page under it is shown again; on other pages a shown window stays above the page.
void PresentCursorWindow(const PageNode* page) {
  NavigationState& state = gNavigation.Get();
  const bool overlay = IsOverlayPage(page);
  if (state.cursorPutAway) {
    if (overlay) return;
    gui::ToggleMouseCursor();
    state.cursorPutAway = false;
    return;
  }
  if (!gui::CursorWindowShowing()) return;
  if (overlay) {
    state.cursorPutAway = !EFI_ERROR(gui::ToggleMouseCursor());
  } else {
    gui::RaiseCursorWindow();
  }
}

// A write into part of the firmware cursor's window onto a picture of another size starts from a
// blank picture; the first image box down the shown page's first children is redrawn with it.
void RefreshCursorImageBox() {
  PageNode* page = gNavigation.Get().shownPage;
  if (page == nullptr) return;
  for (PageNode* node = page; node != nullptr; node = node->firstChild) {
    if (node->layoutType != LAYOUT_TYPE_IMAGE_BOX) continue;
    node->RaiseRefresh(REFRESH_STATE);
    break;
  }
  RefreshNodeTree(page);
}

void RunDeferredPageSwitch() {
  NavigationState& state = gNavigation.Get();
  PageNode* page = state.deferredPage;
  PageItem* focus = state.deferredFocus;
  state.deferredPage = nullptr;
  state.deferredFocus = nullptr;
  ShowPage(page, focus);
}

// The page timer ticks the shown page once a second (every ten 100 ms ticks).
constexpr int32_t kPageTimerPeriod = 10;

gui::CElement* FindShownBefore(const PageNode* page) {
  gui::CElement* content = gui::CMainWindow::Instance().GetElement();
  if (content == nullptr) return nullptr;
  const auto identity = static_cast<int32_t>(reinterpret_cast<uintptr_t>(page->item));
  for (gui::CElement* child = content->GetFirstChild(); child != nullptr;
       child = child->GetNextSibling())
    if (child->GetId() == identity) return child;
  return nullptr;
}

void StartPageTimer(gui::CElement* element) {
  NavigationState& state = gNavigation.Get();
  auto& timers = gui::CTimerList::Instance().elementTimers;
  if (!state.pageTimerTaken) {
    state.pageTimerTaken = true;
    for (size_t i = 0; i < timers.size(); ++i) {
      if (timers[i].used != 0) continue;
      timers[i] = {1, element, kPageTimerPeriod, kPageTimerPeriod, 0};
      state.pageTimer = static_cast<int32_t>(i);
      return;
    }
    return;
  }
  if (state.pageTimer >= 0) {
    auto& timer = timers[static_cast<size_t>(state.pageTimer)];
    timer.used = 1;
    timer.element = element;
  }
}

bool SameText(const PageItem& item, const ValueBuffer& text) {
  return item.text && item.textLength == text.size() &&
         std::memcmp(item.text.get(), text.data(), text.size()) == 0;
}

void KeepText(PageItem& item, ValueBuffer& text) {
  auto copy = platform::MakePoolArray<char16_t>((text.size() + 1) / 2 + 1);
  if (!copy) return;
  std::memcpy(copy.get(), text.data(), text.size());
  item.text = std::move(copy);
  item.textLength = static_cast<uint32_t>(text.size());
}

PageNode* FirstVisibleItemList(PageNode* page) {
  PageNode* found = nullptr;
  ForEachNodeUntil(page, [&](PageNode* node) {
    if (node->item == nullptr || node->item->kind != ITEM_FORM_ITEM_LIST) return false;
    gui::CElement* element = NodeElement(node);
    if (element != nullptr && !element->GetVisible()) return false;
    found = node;
    return true;
  });
  return found;
}

// Whether the element and every element above it are visible: a row of a form page that another
// tab has put away keeps its element, but must not take the focus.
bool IsShown(const gui::CElement* element) {
  for (; element != nullptr; element = element->GetParent())
    if (!element->GetVisible()) return false;
  return true;
}

}  // namespace

NavigationState& Navigation() { return gNavigation.Get(); }

void ShowPage(PageNode* page, PageItem* focus) {
  if (page == nullptr) return;
  NavigationState& state = gNavigation.Get();
  gui::CApplication& app = gui::CApplication::Instance();
  gui::CDisplay& display = gui::CDisplay::Instance();
  if (display.tooltip != nullptr) {
    display.tooltip->SendToBack();
    display.tooltip->MarkDirty();
  }
  state.pageChanged = false;
  gui::CElement* before = FindShownBefore(page);
  if (before != nullptr) {
    before->BringToFront();
    if (page->item != state.shownItem) state.pageChanged = true;
  } else {
    CreateNodeWidgets(page);
    BindNodeWidgets(page, BIND_ATTRIBUTES);
    state.pageChanged = true;
  }
  if (state.pageChanged) {
    app.CancelPointerCapture();
    app.ClearFocus();
  }
  RefreshNodeTree(page);
  if (gui::CElement* element = NodeElement(page)) {
    if (!state.pageTimerTaken || page != state.shownPage) StartPageTimer(element);
  }
  if (focus != nullptr) {
    PageNode* target = FindNodeByItem(focus, page);
    if (gui::CElement* element = NodeElement(target); element != nullptr && IsShown(element))
      app.SetFocus(element);
  }
  for (gui::IKeyListener* listener : app.keyListeners)
    if (listener != nullptr) listener->EnsureFocus();
  if (before != nullptr && state.pageChanged) before->Invalidate();
  PresentCursorWindow(page);
  gui::SetCursorPageRefresh(RefreshCursorImageBox);
  state.shownPage = page;
  state.shownItem = page->item;
  state.pageChanged = false;
  display.pageRoot = NodeElement(page);
}

void RequestPageSwitch(PageNode* page, PageItem* focus) {
  if (page == nullptr) return;
  gui::CApplication& app = gui::CApplication::Instance();
  // A modal loop switches no pages: the dialog's own page must change now.
  if (app.modalDepth != 0) {
    ShowPage(page, focus);
    return;
  }
  NavigationState& state = gNavigation.Get();
  state.deferredPage = page;
  state.deferredFocus = focus;
  app.showDeferredPage = RunDeferredPageSwitch;
  gui::gPageSwitchPending = 1;
}

void MarkOverlayPage(PageNode* page) {
  auto& pages = gOverlayPages.Get().pages;
  if (page == nullptr || IsOverlayPage(page)) return;
  for (const PageNode*& slot : pages) {
    if (slot != nullptr) continue;
    slot = page;
    return;
  }
}

void RefreshNodeTree(PageNode* node) {
  if (node == nullptr) return;
  NavigationState& state = gNavigation.Get();
  const uint8_t level = node->refreshLevel;
  node->refreshLevel = REFRESH_NONE;
  switch (level) {
    case REFRESH_STATE:
      UpdateNodeState(node);
      break;
    case REFRESH_TEXT:
      UpdateNodeText(node);
      UpdateNodeState(node);
      break;
    case REFRESH_VALUE:
      UpdateNodeValue(node);
      break;
    case REFRESH_REBUILD:
      if (!state.pageChanged) {
        gui::CApplication::Instance().ClearFocus();
        gui::CApplication::Instance().ClearPointerHover();
      }
      DestroyNodeWidgets(node);
      CreateNodeWidgets(node);
      BindNodeWidgets(node, BIND_ATTRIBUTES);
      BindNodeWidgets(node, BIND_VALUES);
      return;  // the children were rebuilt with it
    default:
      if (level == REFRESH_NONE && state.pageChanged && node->widget != nullptr)
        node->widget->RefreshFocus();
      break;
  }
  for (PageNode* child = node->firstChild; child != nullptr; child = child->nextSibling)
    RefreshNodeTree(child);
}

void MarkNodesForRefresh(PageNode* node) {
  ForEachNode(node, [](PageNode* n) {
    if (n->dataKind != 0 || n->layoutType == LAYOUT_TYPE_PANEL_CONTAINER)
      n->RaiseRefresh(REFRESH_VALUE);
    if (n->layoutType == LAYOUT_TYPE_ORVE_SETUP_PAGE_CONTAINER && n->refreshLevel == REFRESH_NONE)
      n->RaiseRefresh(REFRESH_STATE);
    if (n->valueType == 0 || n->item == nullptr) return;
    ValueBuffer text = GetItemValueText(n);
    if (!text || text.size() == 0) return;
    KeepText(*n->item, text);
    n->RaiseRefresh(REFRESH_TEXT);
  });
}

void DestroyNodeWidgets(PageNode* node) {
  gui::CElement* element = NodeElement(node);
  if (element != nullptr && element->GetParent() != nullptr)
    element->GetParent()->RemoveChild(element);
  ForEachNode(node, [](PageNode* n) {
    n->widget = nullptr;
    n->bareElement = nullptr;
  });
}

void RefreshRowConditions(PageNode* row, bool withPrompts) {
  if (row == nullptr || row->item == nullptr || row->item->kind != ITEM_CONTROL_ROW) return;
  const uint8_t rowState = GetItemConditionState(row->item);
  if (rowState != row->item->conditionState) {
    row->item->conditionState = rowState;
    row->RaiseRefresh(REFRESH_STATE);
  }
  for (PageNode* child = row->firstChild; child != nullptr; child = child->nextSibling) {
    PageItem* item = child->item;
    if (item == nullptr) continue;
    const uint8_t state = GetItemConditionState(item);
    if (state != item->conditionState) {
      item->conditionState = state;
      child->RaiseRefresh(REFRESH_STATE);
    }
    const bool value = item->kind == ITEM_CONTROL_VALUE;
    if (!value && !(withPrompts && item->kind == ITEM_CONTROL_PROMPT)) continue;
    ValueBuffer text = GetItemValueText(child);
    if (!text) continue;
    if (!SameText(*item, text)) {
      KeepText(*item, text);
      child->RaiseRefresh(REFRESH_TEXT);
    } else if (child->itemKey == KEY_ONE_OF_VALUE) {
      child->RaiseRefresh(REFRESH_VALUE);  // its option list is bound anew
    }
  }
}

void RefreshPageConditions(PageNode* node, bool withPrompts) {
  if (node == nullptr) return;
  PageNode* list = node;
  if (node->item != nullptr && node->item->kind == ITEM_FORM_PAGE)
    list = FirstVisibleItemList(node);
  if (list == nullptr) return;
  for (PageNode* row = list->firstChild; row != nullptr; row = row->nextSibling)
    RefreshRowConditions(row, withPrompts);
}

void RefreshAfterValueChange() {
  NavigationState& state = gNavigation.Get();
  if (state.fixedPagesNeedRefresh) {
    state.fixedPagesNeedRefresh = false;
    MarkNodesForRefresh(state.currentFormRoot);
  } else if (state.currentFormPage != nullptr)
    RefreshPageConditions(state.currentFormPage, true);
  else if (state.currentFormRoot != nullptr)
    RefreshPageConditions(state.currentFormRoot->firstChild, true);
  RefreshNodeTree(state.currentFormRoot);
}

std::u16string FormPathText(uint16_t pageId, PageTitleSource titleOf) {
  constexpr uint16_t kTabsLinkPage = 1;
  std::vector<const forms::SETUP_PAGE_RECORD*> chain;
  // A page's parent is always another page, but a broken table must not loop: no path is longer
  // than the page list.
  for (uint32_t id = pageId; id != forms::kRootPageId && chain.size() < forms::PageCount();) {
    const forms::SETUP_PAGE_RECORD* page = forms::GetPage(id);
    if (page == nullptr) break;
    chain.push_back(page);
    if (page->parentPageId == kTabsLinkPage) break;
    id = page->parentPageId;
  }
  std::u16string path;
  for (auto page = chain.rbegin(); page != chain.rend(); ++page) {
    if (!path.empty()) path += u'\\';
    path += titleOf(**page);
  }
  return path;
}

}  // namespace screens
