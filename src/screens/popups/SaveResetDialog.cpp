#include "screens/popups/SaveResetDialog.h"

#include "LumoStrings.h"
#include "engine/support/HiiString.h"
#include "features/changelog/ChangeLog.h"
#include "features/changelog/ChangeReview.h"
#include "features/favourites/FavoriteList.h"
#include "forms/cache/VariableCache.h"
#include "gui/runtime/Application.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/ValueText.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "screens/frontpage/FrontPage.h"
#include "screens/glue/SaveSetup.h"
#include "screens/model/ScreenBuilder.h"
#include "screens/navigation/PageNavigation.h"
#include "screens/popups/PopupScreen.h"
#include "screens/popups/PopupStyle.h"
#include "screens/session/SetupSession.h"

namespace screens {
namespace {

using namespace gui::widgets;

enum SAVE_RESET_NODE : int32_t {
  NODE_ROOT = 40960,
  NODE_DIM,
  NODE_BAND,
  NODE_PANEL,
  NODE_TITLE,
  NODE_RULE,
  NODE_TEXT,
  NODE_LIST,
  NODE_OK,
  NODE_CANCEL,
};
enum SAVE_RESET_KEY : uint32_t {
  KEY_ROOT = 0xA00A,
  KEY_DIM,
  KEY_BAND,
  KEY_PANEL,
  KEY_TITLE,
  KEY_RULE,
  KEY_TEXT,
  KEY_LIST,
  KEY_OK,
  KEY_CANCEL,
};

void OnSaveResetOk(PageItem* item);
void OnDialogExit(PageItem*) { ReturnToPage(); }

constexpr LayoutRow kRows[] = {
    {nullptr, 0, 0, LAYOUT_TYPE_ANIMATED_PAGE_CONTAINER, 0, NODE_ROOT, KEY_ROOT},
    {nullptr, 0, 0, LAYOUT_TYPE_IMAGE_BOX, NODE_ROOT, NODE_DIM, KEY_DIM},
    {nullptr, 0, 0, LAYOUT_TYPE_IMAGE_BOX, NODE_ROOT, NODE_BAND, KEY_BAND},
    {nullptr, 0, 0, LAYOUT_TYPE_PAGE_CONTAINER, NODE_ROOT, NODE_PANEL, KEY_PANEL},
    {nullptr, strings::STR_SAVE_AND_RESET, VALUE_TYPE_STRING, LAYOUT_TYPE_LABEL, NODE_PANEL,
     NODE_TITLE, KEY_TITLE},
    {nullptr, strings::STR_SAVE_AND_RESET_PROMPT, VALUE_TYPE_STRING, LAYOUT_TYPE_LABEL, NODE_PANEL,
     NODE_TEXT, KEY_TEXT},
    {nullptr, 0, 0, LAYOUT_TYPE_LINE, NODE_PANEL, NODE_RULE, KEY_RULE},
    {nullptr, 0, VALUE_TYPE_OPTION, LAYOUT_TYPE_LIST_BOX, NODE_PANEL, NODE_LIST, KEY_LIST},
    {OnSaveResetOk, strings::STR_BUTTON_OK, VALUE_TYPE_STRING, LAYOUT_TYPE_BUTTON, NODE_ROOT,
     NODE_OK, KEY_OK},
    {OnDialogExit, strings::STR_BUTTON_CANCEL, VALUE_TYPE_STRING, LAYOUT_TYPE_BUTTON, NODE_ROOT,
     NODE_CANCEL, KEY_CANCEL},
};

// Positions inside the panel are its own; the panel sits on the band.
constexpr auto kStyle =
    StyleTable(Place(KEY_ROOT, 0, 0, kDesignWidth, kDesignHeight), End(KEY_ROOT),
               Place(KEY_DIM, 0, 0, kDesignWidth, kDesignHeight), Fill(KEY_DIM, kPopupDim),
               End(KEY_DIM), Place(KEY_BAND, 0, 229, kDesignWidth, 410), Fill(KEY_BAND, kPopupBand),
               End(KEY_BAND), Place(KEY_PANEL, 256, 239, 512, 350), End(KEY_PANEL),
               Place(KEY_TITLE, 0, 0, 512, 30), Text(KEY_TITLE, 18, kPopupAccent), End(KEY_TITLE),
               Place(KEY_TEXT, 0, 32, 512, 24), Text(KEY_TEXT, 14, kPopupText), End(KEY_TEXT),
               Place(KEY_RULE, 0, 58, 512, 10), Text(KEY_RULE, 14, kPopupRule), End(KEY_RULE),
               Place(KEY_LIST, 0, 74, 512, 240), Text(KEY_LIST, 14, kPopupText), ListLook(KEY_LIST),
               End(KEY_LIST), Place(KEY_OK, 498, 594, 130, 35), ButtonLook(KEY_OK), End(KEY_OK),
               Place(KEY_CANCEL, 638, 594, 130, 35), ButtonLook(KEY_CANCEL), End(KEY_CANCEL));

PageNode* gRoot = nullptr;

uint32_t KindOf(int32_t nodeId) {
  switch (nodeId) {
    case NODE_ROOT:
      return ITEM_POPUP_ROOT;
    case NODE_TITLE:
    case NODE_TEXT:
    case NODE_OK:
    case NODE_CANCEL:
      return ITEM_PAGE_PART;
    case NODE_LIST:
      return ITEM_POPUP_LIST;
    default:
      return ITEM_KIND_NONE;
  }
}

std::u16string OwnText(uint16_t id) {
  platform::PoolPtr<char16_t> text(HiiGetString(OwnHiiHandle(), id, nullptr));
  return text ? std::u16string(text.get()) : std::u16string();
}

// Each time the list asks for its lines the settings are reviewed again, and the review's lines
// replace whatever an earlier review left to be logged.
void OnChangeListFill(PopupListData& list) {
  std::vector<std::u16string> lines = features::CollectChangeLines(EntrySnapshot());
  EFI_TIME now{};
  platform::RuntimeServices().GetTime(&now, nullptr);
  features::PendingLog().Replace(now, lines);
  platform::TraceHex("lumo: settings changed since setup was entered: ", lines.size());
  list.selected = 0;
  list.texts = lines.empty() ? std::vector{OwnText(strings::STR_NO_CHANGES_TEXT)} : lines;
}

void OnSaveResetOk(PageItem*) {
  // A NO_SUBMIT_IF refused the save: nothing is logged, and the edits stay for the user to mend.
  if (SaveAllSetupVariables() == EFI_ABORTED) {
    features::PendingLog().Clear();
    ReturnToPage();
    return;
  }
  if (EFI_ERROR(features::PendingLog().Store()))
    platform::Trace("lumo: the change log could not be stored\n");
  SaveFrontPageLayoutOrder();
  if (EFI_ERROR(features::favourites::StoreMyFavorites()))
    platform::Trace("lumo: the favourites could not be stored\n");
  gui::CApplication::Instance().quit = 1;
  forms::gResetNeeded.Get() = true;
}

void MarkParts(PageNode* root) {
  root->wantsEvents = 1;
  for (int32_t id : {NODE_OK, NODE_CANCEL})
    if (PageNode* node = FindPopupNode(root, id)) node->wantsEvents = 1;
  MakePopupList(FindPopupNode(root, NODE_LIST), OnChangeListFill);
  MarkPopupForBinding(root);
}

}  // namespace

void OpenSaveResetDialog() {
  RebuildPopupTree(gRoot, {kRows, kStyle, KindOf});
  if (gRoot == nullptr) return;
  MarkParts(gRoot);
  PageNode* ok = FindPopupNode(gRoot, NODE_OK);
  ShowPage(gRoot, ok != nullptr ? ok->item : nullptr);
  platform::Trace("lumo: save and reset dialog shown\n");
}

PageNode* SaveResetDialogRoot() { return gRoot; }

}  // namespace screens
