#include "screens/popups/LastModifiedDialog.h"

#include "LumoStrings.h"
#include "engine/support/HiiString.h"
#include "features/changelog/ChangeLog.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/ValueText.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "screens/model/ScreenBuilder.h"
#include "screens/navigation/PageNavigation.h"
#include "screens/popups/PopupScreen.h"
#include "screens/popups/PopupStyle.h"

namespace screens {
namespace {

using namespace gui::widgets;

enum LAST_MODIFIED_NODE : int32_t {
  NODE_ROOT = 40960,
  NODE_DIM,
  NODE_BAND,
  NODE_PANEL,
  NODE_TITLE,
  NODE_RULE,
  NODE_TEXT,
  NODE_LIST,
  NODE_CANCEL,
};
enum LAST_MODIFIED_KEY : uint32_t {
  KEY_ROOT = 0xA009,
  KEY_DIM,
  KEY_BAND,
  KEY_PANEL,
  KEY_TITLE,
  KEY_RULE,
  KEY_TEXT,
  KEY_LIST,
  KEY_CANCEL,
};

void OnDialogExit(PageItem*) { ReturnToPage(); }

constexpr LayoutRow kRows[] = {
    {nullptr, 0, 0, LAYOUT_TYPE_ANIMATED_PAGE_CONTAINER, 0, NODE_ROOT, KEY_ROOT},
    {nullptr, 0, 0, LAYOUT_TYPE_IMAGE_BOX, NODE_ROOT, NODE_DIM, KEY_DIM},
    {nullptr, 0, 0, LAYOUT_TYPE_IMAGE_BOX, NODE_ROOT, NODE_BAND, KEY_BAND},
    {nullptr, 0, 0, LAYOUT_TYPE_PAGE_CONTAINER, NODE_ROOT, NODE_PANEL, KEY_PANEL},
    {nullptr, strings::STR_LAST_MODIFIED_TITLE, VALUE_TYPE_STRING, LAYOUT_TYPE_LABEL, NODE_PANEL,
     NODE_TITLE, KEY_TITLE},
    {nullptr, strings::STR_LAST_MODIFIED_TEXT, VALUE_TYPE_STRING, LAYOUT_TYPE_LABEL, NODE_PANEL,
     NODE_TEXT, KEY_TEXT},
    {nullptr, 0, 0, LAYOUT_TYPE_LINE, NODE_PANEL, NODE_RULE, KEY_RULE},
    {nullptr, 0, VALUE_TYPE_OPTION, LAYOUT_TYPE_LIST_BOX, NODE_PANEL, NODE_LIST, KEY_LIST},
    {OnDialogExit, strings::STR_BUTTON_CANCEL, VALUE_TYPE_STRING, LAYOUT_TYPE_BUTTON, NODE_ROOT,
     NODE_CANCEL, KEY_CANCEL},
};

constexpr auto kStyle = StyleTable(
    Place(KEY_ROOT, 0, 0, kDesignWidth, kDesignHeight), End(KEY_ROOT),
    Place(KEY_DIM, 0, 0, kDesignWidth, kDesignHeight), Fill(KEY_DIM, kPopupDim), End(KEY_DIM),
    Place(KEY_BAND, 0, 229, kDesignWidth, 410), Fill(KEY_BAND, kPopupBand), End(KEY_BAND),
    Place(KEY_PANEL, 256, 239, 512, 350), End(KEY_PANEL), Place(KEY_TITLE, 0, 0, 512, 30),
    Text(KEY_TITLE, 18, kPopupAccent), End(KEY_TITLE), Place(KEY_TEXT, 0, 32, 512, 24),
    Text(KEY_TEXT, 14, kPopupText), End(KEY_TEXT), Place(KEY_RULE, 0, 58, 512, 10),
    Text(KEY_RULE, 14, kPopupRule), End(KEY_RULE), Place(KEY_LIST, 0, 74, 512, 240),
    Text(KEY_LIST, 14, kPopupText), ListLook(KEY_LIST), End(KEY_LIST),
    Place(KEY_CANCEL, 638, 594, 130, 35), ButtonLook(KEY_CANCEL), End(KEY_CANCEL));

PageNode* gRoot = nullptr;

uint32_t KindOf(int32_t nodeId) {
  switch (nodeId) {
    case NODE_ROOT:
      return ITEM_POPUP_ROOT;
    case NODE_TITLE:
    case NODE_TEXT:
    case NODE_CANCEL:
      return ITEM_PAGE_PART;
    case NODE_LIST:
      return ITEM_POPUP_LIST;
    default:
      return ITEM_KIND_NONE;
  }
}

void FillLastModifiedList(PopupListData& list) {
  list.selected = 0;
  list.texts = features::ReadStoredLog();
  platform::TraceHex("lumo: last modified lines: ", list.texts.size());
  if (!list.texts.empty()) return;
  platform::PoolPtr<char16_t> none(
      HiiGetString(OwnHiiHandle(), strings::STR_NO_CHANGES_TEXT, nullptr));
  list.texts.emplace_back(none ? none.get() : u"");
}

}  // namespace

void ShowLastModifiedDialog() {
  RebuildPopupTree(gRoot, {kRows, kStyle, KindOf});
  if (gRoot == nullptr) return;
  gRoot->wantsEvents = 1;
  PageNode* cancel = FindPopupNode(gRoot, NODE_CANCEL);
  if (cancel != nullptr) cancel->wantsEvents = 1;
  MakePopupList(FindPopupNode(gRoot, NODE_LIST), FillLastModifiedList);
  MarkPopupForBinding(gRoot);
  ShowPage(gRoot, cancel != nullptr ? cancel->item : nullptr);
  platform::Trace("lumo: last modified dialog shown\n");
}

PageNode* LastModifiedDialogRoot() { return gRoot; }

}  // namespace screens
