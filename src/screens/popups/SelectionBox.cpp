#include "screens/popups/SelectionBox.h"

#include "LumoStrings.h"
#include "engine/hii/PlatformLanguages.h"
#include "engine/support/HiiString.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/PopupPick.h"
#include "gui/widgets/ValueText.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "screens/advanced/ConfirmDialog.h"
#include "screens/model/ScreenBuilder.h"
#include "screens/navigation/PageNavigation.h"
#include "screens/popups/PopupScreen.h"
#include "screens/popups/PopupStyle.h"

namespace screens {
namespace {

using namespace gui::widgets;

enum PICKER_NODE : int32_t {
  NODE_ROOT = 17,
  NODE_DIM = 18,
  NODE_LIST = 21,
  NODE_OK = 22,
  NODE_CANCEL = 23,
  NODE_BAND = 24,
  NODE_BODY = 25,
  NODE_RULE = 26,
  NODE_TEXT = 27,
  NODE_BUTTONS = 28,
  NODE_TITLE = 20,
};
enum PICKER_KEY : uint32_t {
  KEY_LIST = 0x4000,
  KEY_ROOT = 0x4001,
  KEY_DIM = 0x4002,
  KEY_TITLE = 0x4004,
  KEY_OK = 0x4005,
  KEY_CANCEL = 0x4006,
  KEY_BODY = 0x4008,
  KEY_RULE = 0x4009,
  KEY_TEXT = 0x400A,
  KEY_BUTTONS = 0x400B,
  KEY_BAND = 0x400C,
};

constexpr uint16_t kNoString = 0xFFFF;
constexpr uint8_t kUnchoosableKind = POST_SELECTION_HOT_KEY_CHOICE;

void OnPickerOk(PageItem*);
void OnPickerCancel(PageItem*);

constexpr LayoutRow kRows[] = {
    {nullptr, 0, 0, LAYOUT_TYPE_ANIMATED_PAGE_CONTAINER, 0, NODE_ROOT, KEY_ROOT},
    {nullptr, 0, 0, LAYOUT_TYPE_IMAGE_BOX, NODE_ROOT, NODE_DIM, KEY_DIM},
    {nullptr, 0, 0, LAYOUT_TYPE_PAGE_CONTAINER, NODE_ROOT, NODE_BAND, KEY_BAND},
    {nullptr, strings::STR_PICKER_TITLE, VALUE_TYPE_STRING, LAYOUT_TYPE_LABEL, NODE_BAND,
     NODE_TITLE, KEY_TITLE},
    {nullptr, 0, VALUE_TYPE_STRING, LAYOUT_TYPE_LABEL, NODE_BAND, NODE_TEXT, KEY_TEXT},
    {nullptr, 0, 0, LAYOUT_TYPE_LINE, NODE_BAND, NODE_RULE, KEY_RULE},
    {nullptr, 0, 0, LAYOUT_TYPE_PAGE_CONTAINER, NODE_BAND, NODE_BODY, KEY_BODY},
    {nullptr, 0, VALUE_TYPE_OPTION, LAYOUT_TYPE_LIST_BOX, NODE_BODY, NODE_LIST, KEY_LIST},
    {nullptr, 0, 0, LAYOUT_TYPE_PAGE_CONTAINER, NODE_BODY, NODE_BUTTONS, KEY_BUTTONS},
    {OnPickerOk, strings::STR_BUTTON_OK, VALUE_TYPE_STRING, LAYOUT_TYPE_BUTTON, NODE_BUTTONS,
     NODE_OK, KEY_OK},
    {OnPickerCancel, strings::STR_BUTTON_CANCEL, VALUE_TYPE_STRING, LAYOUT_TYPE_BUTTON,
     NODE_BUTTONS, NODE_CANCEL, KEY_CANCEL},
};

// The band holds the title, the text, a rule and the body: the list over its buttons.
constexpr auto kStyle =
    StyleTable(Place(KEY_ROOT, 0, 0, kDesignWidth, kDesignHeight), End(KEY_ROOT),
               Place(KEY_DIM, 0, 0, kDesignWidth, kDesignHeight), Fill(KEY_DIM, kPopupDim),
               End(KEY_DIM), Place(KEY_BAND, 0, 179, kDesignWidth, 460), Fill(KEY_BAND, kPopupBand),
               End(KEY_BAND), Place(KEY_TITLE, 256, 10, 512, 28), Text(KEY_TITLE, 18, kPopupAccent),
               End(KEY_TITLE), Place(KEY_TEXT, 256, 40, 512, 22), Text(KEY_TEXT, 14, kPopupText),
               End(KEY_TEXT), Place(KEY_RULE, 256, 62, 512, 10), Text(KEY_RULE, 14, kPopupRule),
               End(KEY_RULE), Place(KEY_BODY, 256, 76, 512, 360), End(KEY_BODY),
               Place(KEY_LIST, 0, 0, 512, 300), Text(KEY_LIST, 15, kPopupText), ListLook(KEY_LIST),
               End(KEY_LIST), Place(KEY_BUTTONS, 0, 310, 512, 50), End(KEY_BUTTONS),
               Place(KEY_OK, 240, 10, 130, 35), ButtonLook(KEY_OK), End(KEY_OK),
               Place(KEY_CANCEL, 380, 10, 130, 35), ButtonLook(KEY_CANCEL), End(KEY_CANCEL));

struct PickerState {
  PageNode* root = nullptr;
  EFI_HII_HANDLE handle = nullptr;
  std::vector<uint16_t> captions;  // of the shown entries
  uint16_t titleId = 0;            // strings of the program's package, reused by every run
  uint16_t textId = 0;
};
PickerState gPicker;

uint32_t KindOf(int32_t nodeId) {
  switch (nodeId) {
    case NODE_ROOT:
      return ITEM_PICKER_ROOT;
    case NODE_LIST:
      return ITEM_POPUP_LIST;
    case NODE_TITLE:
    case NODE_TEXT:
    case NODE_OK:
    case NODE_CANCEL:
      return ITEM_PAGE_PART;
    default:
      return ITEM_KIND_NONE;
  }
}

std::u16string TextOf(EFI_HII_HANDLE handle, uint16_t id) {
  if (id == kNoString || id == 0) return {};
  platform::PoolPtr<char16_t> text(HiiGetString(handle, id, nullptr));
  return text ? std::u16string(text.get()) : std::u16string();
}

void FillPicker(PopupListData& list) {
  list.texts.clear();
  list.selected = 0;
  for (uint16_t caption : gPicker.captions) list.texts.push_back(TextOf(gPicker.handle, caption));
}

// Ok and Cancel close the box without a pick.
void ClosePicker() {
  POPUP_PICK& pick = PopupPick();
  pick.picked = 0;
  pick.index = -1;
  EndPopupModal();
}
void OnPickerOk(PageItem*) { ClosePicker(); }
void OnPickerCancel(PageItem*) { ClosePicker(); }

uint16_t Keep(uint16_t& id, const std::u16string& text) {
  const uint16_t kept = SetStringAllLanguagesText(OwnHiiHandle(), id, text.c_str());
  if (kept != kNoString) id = kept;
  return kept == kNoString ? 0 : kept;
}

void SetCaption(int32_t nodeId, uint16_t id) {
  PageNode* node = FindPopupNode(gPicker.root, nodeId);
  if (node == nullptr || node->item == nullptr || node->item->Layout() == nullptr) return;
  node->item->Layout()->value = id;
  node->RaiseRefresh(REFRESH_TEXT);
}

bool BuildPicker(EFI_HII_HANDLE handle, uint16_t titleId, uint16_t textId) {
  RebuildPopupTree(gPicker.root, {kRows, kStyle, KindOf});
  if (gPicker.root == nullptr) return false;
  gPicker.root->wantsEvents = 1;
  MakePopupList(FindPopupNode(gPicker.root, NODE_LIST), FillPicker);
  for (int32_t id : {NODE_OK, NODE_CANCEL})
    if (PageNode* node = FindPopupNode(gPicker.root, id)) node->wantsEvents = 1;
  MarkPopupForBinding(gPicker.root);
  SetCaption(NODE_TITLE, Keep(gPicker.titleId, TextOf(handle, titleId)));
  SetCaption(NODE_TEXT, Keep(gPicker.textId, TextOf(handle, textId)));
  return true;
}

}  // namespace

std::vector<uint16_t> OrderSelection(std::span<POST_SELECTION_ITEM> items) {
  std::vector<uint16_t> shown;
  for (size_t i = 0; i < items.size(); ++i) {
    POST_SELECTION_ITEM& item = items[i];
    const bool hidden =
        item.kind == POST_SELECTION_HOT_KEY_CHOICE || item.kind == POST_SELECTION_HOT_KEY_CLOSES;
    if (!hidden && item.labelId == kUnchoosableCaption) item.kind = kUnchoosableKind;
    if (item.kind == POST_SELECTION_HOT_KEY_CHOICE || item.kind == POST_SELECTION_HOT_KEY_CLOSES)
      continue;
    shown.push_back(static_cast<uint16_t>(i));
  }
  return shown;
}

EFI_STATUS ShowSelectionBox(EFI_HII_HANDLE handle, uint16_t titleId, uint16_t textId,
                            POST_SELECTION_ITEM* items, uint32_t count, uint16_t* index) {
  if (items == nullptr || index == nullptr) return EFI_INVALID_PARAMETER;
  const std::vector<uint16_t> shown = OrderSelection(std::span(items, count));
  if (shown.empty()) {
    OpenConfirmDialog(strings::STR_ENTRY_ERROR_TITLE, strings::STR_PICKER_NO_VALID_FILE,
                      CONFIRM_CLOSE);
    return EFI_UNSUPPORTED;
  }
  gPicker.handle = handle != nullptr ? handle : OwnHiiHandle();
  gPicker.captions.clear();
  for (uint16_t at : shown) gPicker.captions.push_back(items[at].labelId);
  if (!BuildPicker(gPicker.handle, titleId, textId)) return EFI_OUT_OF_RESOURCES;
  POPUP_PICK& pick = PopupPick();
  pick.picked = 0;
  pick.index = -1;
  PageNode* list = FindPopupNode(gPicker.root, NODE_LIST);
  ShowPage(gPicker.root, list != nullptr ? list->item : nullptr);
  platform::Trace("lumo: selection box shown\n");
  RunPopupModal();
  const bool picked =
      pick.picked != 0 && pick.index >= 0 && static_cast<size_t>(pick.index) < shown.size();
  if (picked) *index = shown[static_cast<size_t>(pick.index)];
  pick.picked = 0;
  ReturnToPage();
  return picked ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

}  // namespace screens
