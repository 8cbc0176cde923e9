#include "screens/popups/EditBox.h"

#include <algorithm>
#include <string>

#include "LumoStrings.h"
#include "engine/hii/PlatformLanguages.h"
#include "engine/input/KeyMap.h"
#include "engine/support/HiiString.h"
#include "gui/widgets/BoundData.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/TextField.h"
#include "gui/widgets/ValueBuffer.h"
#include "gui/widgets/ValueText.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "screens/model/ScreenBuilder.h"
#include "screens/navigation/PageNavigation.h"
#include "screens/popups/PopupScreen.h"
#include "screens/popups/PopupStyle.h"
#include "screens/widgets/ItemValues.h"

namespace screens {
namespace {

using namespace gui::widgets;

enum EDIT_BOX_NODE : int32_t {
  NODE_ROOT = 0x9000,
  NODE_DIM = 0x9001,
  NODE_BAND = 0x9002,
  NODE_TITLE = 0x9004,
  NODE_PROMPT = 0x9005,
  NODE_FIELD = 0x9006,
  NODE_OK = 0x9007,
  NODE_CANCEL = 0x9008,
};
enum EDIT_BOX_KEY : uint32_t {
  KEY_ROOT = 0xA000,
  KEY_DIM = 0xA001,
  KEY_BAND = 0xA002,
  KEY_TITLE = 0xA004,
  KEY_PROMPT = 0xA005,
  KEY_FIELD = 0xA006,
  KEY_OK = 0xA007,
  KEY_CANCEL = 0xA008,
};

constexpr uint16_t kNoString = 0xFFFF;

void OnEditBoxOk(PageItem*);
void OnEditBoxClose(PageItem*) { EndPopupModal(); }

constexpr LayoutRow kRows[] = {
    {nullptr, 0, 0, LAYOUT_TYPE_ANIMATED_PAGE_CONTAINER, 0, NODE_ROOT, KEY_ROOT},
    {nullptr, 0, 0, LAYOUT_TYPE_IMAGE_BOX, NODE_ROOT, NODE_DIM, KEY_DIM},
    {nullptr, 0, 0, LAYOUT_TYPE_IMAGE_BOX, NODE_ROOT, NODE_BAND, KEY_BAND},
    {nullptr, strings::STR_EDIT_BOX_TITLE, VALUE_TYPE_STRING, LAYOUT_TYPE_LABEL, NODE_ROOT,
     NODE_TITLE, KEY_TITLE},
    {nullptr, strings::STR_EDIT_BOX_PROMPT, VALUE_TYPE_STRING, LAYOUT_TYPE_LABEL, NODE_ROOT,
     NODE_PROMPT, KEY_PROMPT},
    {nullptr, 0, VALUE_TYPE_STRING, LAYOUT_TYPE_TEXT_FIELD, NODE_ROOT, NODE_FIELD, KEY_FIELD},
    {OnEditBoxOk, strings::STR_BUTTON_OK, VALUE_TYPE_STRING, LAYOUT_TYPE_BUTTON, NODE_ROOT, NODE_OK,
     KEY_OK},
    {OnEditBoxClose, strings::STR_BUTTON_CANCEL, VALUE_TYPE_STRING, LAYOUT_TYPE_BUTTON, NODE_ROOT,
     NODE_CANCEL, KEY_CANCEL},
};

constexpr auto kStyle = StyleTable(
    Place(KEY_ROOT, 0, 0, kDesignWidth, kDesignHeight), End(KEY_ROOT),
    Place(KEY_DIM, 0, 0, kDesignWidth, kDesignHeight), Fill(KEY_DIM, kPopupDim), End(KEY_DIM),
    Place(KEY_BAND, 0, 229, kDesignWidth, 350), Fill(KEY_BAND, kPopupBand), End(KEY_BAND),
    Place(KEY_TITLE, 222, 239, 580, 30), Text(KEY_TITLE, 18, kPopupAccent), End(KEY_TITLE),
    Place(KEY_PROMPT, 222, 275, 580, 150), Text(KEY_PROMPT, 14, kPopupText), End(KEY_PROMPT),
    Place(KEY_FIELD, 222, 475, 522, 30), Text(KEY_FIELD, 16, kPopupText),
    StyleRows<6>{AttrInt(KEY_FIELD, ATTR_PADDING_X, 10), AttrInt(KEY_FIELD, ATTR_PADDING_Y, 2),
                 AttrColor(KEY_FIELD, ATTR_FILL_COLOR + 0, kPopupField),
                 AttrColor(KEY_FIELD, ATTR_FILL_COLOR + 1, kPopupField),
                 AttrColor(KEY_FIELD, ATTR_BORDER_COLOR + 0, kPopupRule),
                 AttrColor(KEY_FIELD, ATTR_BORDER_COLOR + 1, kPopupAccent)},
    End(KEY_FIELD), Place(KEY_OK, 470, 526, 130, 35), ButtonLook(KEY_OK), End(KEY_OK),
    Place(KEY_CANCEL, 610, 526, 130, 35), ButtonLook(KEY_CANCEL), End(KEY_CANCEL));

struct EditState {
  PageNode* root = nullptr;
  char16_t* text = nullptr;  // the caller's buffer
  uint64_t maximumLength = 0;
  uint16_t titleId = 0;  // the caller's texts, in strings of their own that each call reuses
  uint16_t promptId = 0;
};
EditState gEdit;

uint32_t KindOf(int32_t nodeId) {
  switch (nodeId) {
    case NODE_ROOT:
      return ITEM_POPUP_ROOT;
    case NODE_FIELD:
      return ITEM_EDIT_BOX_FIELD;
    case NODE_TITLE:
    case NODE_PROMPT:
    case NODE_OK:
    case NODE_CANCEL:
      return ITEM_PAGE_PART;
    default:
      return ITEM_KIND_NONE;
  }
}

BOUND_DATA* FieldLimits(PageItem&) {
  const uint64_t maximum = std::min<uint64_t>(gEdit.maximumLength, UINT16_MAX);
  return MakeTextLimits(0, static_cast<uint16_t>(maximum));
}

ValueBuffer FieldText(PageItem&) {
  if (gEdit.text == nullptr) return ValueBuffer::FromText(u"");
  std::u16string_view text(gEdit.text);
  if (text.size() > gEdit.maximumLength) text = text.substr(0, gEdit.maximumLength);
  return ValueBuffer::FromText(text);
}

// Enter in the field, or Ok: the entry goes to the caller's buffer, never past its length.
void OnEditBoxCommit(PageItem*, void* argument) {
  if (argument != nullptr && gEdit.text != nullptr) {
    const std::u16string_view entry(static_cast<const char16_t*>(argument));
    const size_t length = std::min<uint64_t>(entry.size(), gEdit.maximumLength);
    std::copy_n(entry.begin(), length, gEdit.text);
    gEdit.text[length] = u'\0';
  }
  EndPopupModal();
}

void OnEditBoxOk(PageItem*) {
  PageNode* field = FindPopupNode(gEdit.root, NODE_FIELD);
  if (field != nullptr && field->widget != nullptr) field->widget->OnKey(KEYCODE_ENTER);
}

uint16_t Keep(uint16_t& id, const char16_t* text) {
  const uint16_t kept = SetStringAllLanguagesText(OwnHiiHandle(), id, text);
  if (kept != kNoString) id = kept;
  return kept == kNoString ? 0 : kept;
}

void SetCaption(int32_t nodeId, uint16_t id) {
  PageNode* node = FindPopupNode(gEdit.root, nodeId);
  if (node != nullptr && node->item != nullptr && node->item->Layout() != nullptr)
    node->item->Layout()->value = id;
}

void Run(const char16_t* title, const char16_t* prompt, char16_t* text, uint64_t maximumLength) {
  gEdit.text = text;
  gEdit.maximumLength = maximumLength;
  RebuildPopupTree(gEdit.root, {kRows, kStyle, KindOf});
  if (gEdit.root == nullptr) return;
  gEdit.root->wantsEvents = 1;
  // The program's own texts stay as they are; a caller's go into strings of their own.
  if (title != nullptr) SetCaption(NODE_TITLE, Keep(gEdit.titleId, title));
  if (prompt != nullptr) SetCaption(NODE_PROMPT, Keep(gEdit.promptId, prompt));
  PageNode* field = FindPopupNode(gEdit.root, NODE_FIELD);
  if (field != nullptr) {
    field->wantsEvents = 1;
    field->dataKind = DATA_KIND_TEXT;
    if (LayoutItemData* data = field->item->Layout()) data->onValue = OnEditBoxCommit;
  }
  for (int32_t id : {NODE_OK, NODE_CANCEL})
    if (PageNode* node = FindPopupNode(gEdit.root, id)) node->wantsEvents = 1;
  MarkPopupForBinding(gEdit.root);
  ShowPage(gEdit.root, field != nullptr ? field->item : nullptr);
  platform::Trace("lumo: edit box shown\n");
  RunPopupModal();
  gEdit.text = nullptr;
  ReturnToPage();
}

std::u16string TextOf(EFI_HII_HANDLE handle, uint16_t id) {
  platform::PoolPtr<char16_t> text(HiiGetString(handle, id, nullptr));
  return text ? std::u16string(text.get()) : std::u16string();
}

}  // namespace

void InstallEditBox() {
  RegisterItemData(ITEM_EDIT_BOX_FIELD, FieldLimits);
  RegisterItemText(ITEM_EDIT_BOX_FIELD, FieldText);
}

void RunEditBox(EFI_HII_HANDLE handle, uint16_t titleId, uint16_t promptId, char16_t* text,
                uint64_t maximumLength) {
  if (handle == nullptr) {
    Run(nullptr, nullptr, text, maximumLength);
    return;
  }
  const std::u16string title = TextOf(handle, titleId);
  const std::u16string prompt = TextOf(handle, promptId);
  Run(title.c_str(), prompt.c_str(), text, maximumLength);
}

void RunEditBoxWithTexts(const char16_t* title, const char16_t* prompt, char16_t* text,
                         uint64_t maximumLength) {
  Run(title, prompt, text, maximumLength);
}

}  // namespace screens
