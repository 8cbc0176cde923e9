#include "screens/popups/LanguagePopup.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/hii/PlatformLanguages.h"
#include "engine/support/Language.h"
#include "forms/cache/VariableCache.h"
#include "gui/elements/Display.h"
#include "gui/elements/Element.h"
#include "gui/elements/MainWindow.h"
#include "gui/runtime/Application.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/ListBox.h"
#include "gui/widgets/ValueText.h"
#include "platform/Trace.h"
#include "screens/model/NodeTree.h"
#include "screens/model/ScreenBuilder.h"
#include "screens/navigation/PageNavigation.h"
#include "screens/popups/PopupScreen.h"
#include "screens/popups/PopupStyle.h"
#include "screens/widgets/NodeWidgets.h"

namespace screens {
namespace {

using namespace gui::widgets;

enum LANGUAGE_NODE : int32_t { NODE_ROOT = 1000, NODE_LIST = 1001 };
enum LANGUAGE_KEY : uint32_t { KEY_ROOT = 2, KEY_LIST = 3 };

constexpr LayoutRow kRows[] = {
    {nullptr, 0, 0, LAYOUT_TYPE_PAGE_CONTAINER, 0, NODE_ROOT, KEY_ROOT},
    {nullptr, 0, VALUE_TYPE_OPTION, LAYOUT_TYPE_LIST_BOX, NODE_ROOT, NODE_LIST, KEY_LIST},
};

// Until the caller places it, the popup stands under the top bar's right end.
constexpr auto kStyle = StyleTable(
    Place(KEY_ROOT, 760, 40, 250, 300), End(KEY_ROOT), Place(KEY_LIST, 0, 0, 250, 300),
    Text(KEY_LIST, 15, kPopupText), ListLook(KEY_LIST, kPopupBand),
    StyleRows<2>{AttrColor(KEY_LIST, RowColourAttribute(ROW_HOVERED_TEXT), kPopupAccent),
                 AttrColor(KEY_LIST, RowColourAttribute(ROW_HOVERED_FOCUSED_TEXT), kPopupAccent)},
    StyleRows<1>{AttrInt(KEY_LIST, ATTR_CANCEL_ON_CLICK_ELSEWHERE, 1)}, End(KEY_LIST));

PageNode* gRoot = nullptr;

uint32_t KindOf(int32_t nodeId) {
  return nodeId == NODE_ROOT ? ITEM_POPUP_ROOT : nodeId == NODE_LIST ? ITEM_LANGUAGE_LIST : 0;
}

// The cached language variable: its ASCII code, as many bytes as the cache holds.
std::string_view CachedLanguageCode() {
  const forms::VARIABLE_CACHE_ENTRY* entry =
      forms::gVariableCache->count() > 1 ? forms::gVariableCache->entry(forms::kLanguageVariable)
                                         : nullptr;
  if (entry == nullptr || entry->data == nullptr) return {};
  std::string_view code(reinterpret_cast<const char*>(entry->data), entry->size);
  return code.substr(0, code.find('\0'));
}

// The platform's position of each listed language: a language whose name is already listed
// (a code given twice, or a short code beside its long one) is not listed again.
std::vector<uint16_t> gListed;

void OnLanguageListData(PopupListData& list) {
  if (gPlatformLanguages.empty()) BuildPlatformLanguageList();
  list.texts.clear();
  list.selected = 0;
  gListed.clear();
  const std::string_view cached = CachedLanguageCode();
  bool found = false;
  for (size_t i = 0; i < gPlatformLanguages.size(); ++i) {
    const PLATFORM_LANGUAGE_ENTRY& language = gPlatformLanguages[i];
    const std::u16string& name = language.name.empty() ? language.code : language.name;
    const std::string_view code(language.asciiCode.data(), std::strlen(language.asciiCode.data()));
    auto listed = std::find(list.texts.begin(), list.texts.end(), name);
    if (listed == list.texts.end()) {
      list.texts.push_back(name);
      gListed.push_back(static_cast<uint16_t>(i));
      listed = list.texts.end() - 1;
    }
    if (!found && !cached.empty() && code == cached) {
      list.selected = static_cast<uint16_t>(listed - list.texts.begin());
      found = true;
    }
  }
}

// Every text is fetched again in the new language.
void RedrawInNewLanguage() {
  NavigationState& nav = Navigation();
  nav.fixedPagesNeedRefresh = false;
  ShowPage(nav.currentFormRoot, nav.currentItem);
  MarkNodesForRefresh(nav.currentFormRoot);
  RefreshNodeTree(nav.currentFormRoot);
}

void OnLanguageChosen(PopupListData&, uint16_t position) {
  if (position >= gListed.size()) return;
  const uint16_t index = gListed[position];
  forms::SetVariableValue(forms::kLanguageVariable, 0, sizeof index, &index);
  forms::SetVariableValueSilently(forms::kLanguageVariable, 0, sizeof index, &index);
  const std::string_view chosen = CachedLanguageCode();
  if (!chosen.empty() && chosen != CachedLanguage()) SetCachedLanguage(chosen);
  platform::Trace("lumo: setup language changed\n");
  RedrawInNewLanguage();
}

}  // namespace

void ShowLanguagePopup() {
  RebuildPopupTree(gRoot, {kRows, kStyle, KindOf});
  if (gRoot == nullptr) return;
  gRoot->wantsEvents = 1;
  PageNode* list = FindPopupNode(gRoot, NODE_LIST);
  if (PopupListData* data = MakePopupList(list, OnLanguageListData))
    data->chosen = OnLanguageChosen;
  MarkPopupForBinding(gRoot);
  ShowPage(gRoot, list != nullptr ? list->item : nullptr);
  // Smaller than the screen, the popup is painted over the page where it stands.
  if (gui::CElement* element = NodeElement(gRoot)) gui::CDisplay::Instance().Invalidate(element);
  platform::Trace("lumo: language popup shown\n");
}

void PlaceLanguagePopup(int32_t x, int32_t y) {
  if (gui::CElement* element = NodeElement(gRoot)) {
    // A button near the screen's right or lower edge gets the popup on the screen still.
    const gui::CElement* screen = gui::CMainWindow::Instance().screenRoot;
    if (screen != nullptr) {
      x = std::max(0, std::min(x, screen->GetWidth() - element->GetWidth()));
      y = std::max(0, std::min(y, screen->GetHeight() - element->GetHeight()));
    }
    element->SetX(x);
    element->SetY(y);
    gui::CDisplay::Instance().Invalidate(gui::CMainWindow::Instance().screenRoot);
  }
}

void ShowLanguagePopupUnder(PageItem* button) {
  // The gap between the button and the popup, in screen pixels.
  constexpr int32_t kGapBelowButton = 3;
  const gui::CElement* anchor = nullptr;
  if (button != nullptr)
    ForEachNodeUntil(Navigation().shownPage, [&](PageNode* node) {
      if (node->item != button) return false;
      anchor = NodeElement(node);
      return true;
    });
  // Where the button stands is read before the popup becomes the shown page.
  const int32_t x = anchor != nullptr ? anchor->GetAbsoluteX() : 0;
  const int32_t y =
      anchor != nullptr ? anchor->GetAbsoluteY() + anchor->GetHeight() + kGapBelowButton : 0;
  ShowLanguagePopup();
  if (anchor != nullptr) PlaceLanguagePopup(x, y);
}

PageNode* LanguagePopupRoot() { return gRoot; }

}  // namespace screens
