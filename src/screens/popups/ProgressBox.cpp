#include "screens/popups/ProgressBox.h"

#include <array>
#include <string>

#include "engine/hii/PlatformLanguages.h"
#include "engine/support/FormatText.h"
#include "engine/support/HiiString.h"
#include "gui/elements/Display.h"
#include "gui/elements/Element.h"
#include "gui/runtime/Application.h"
#include "gui/widgets/LayoutAttribute.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/ValueBar.h"
#include "gui/widgets/ValueBuffer.h"
#include "gui/widgets/ValueText.h"
#include "platform/Firmware.h"
#include "screens/events/ItemEvents.h"
#include "screens/model/NodeTree.h"
#include "screens/model/ScreenBuilder.h"
#include "screens/navigation/PageNavigation.h"
#include "screens/widgets/NodeWidgets.h"

namespace screens {
namespace {

using namespace gui::widgets;

constexpr uint16_t kTitleString = 118;
constexpr uint16_t kMessageString = 119;
constexpr uint16_t kNoString = 0xFFFF;

enum PROGRESS_NODE : int32_t {
  NODE_ROOT = 69,
  NODE_OVERLAY,
  NODE_BAND,
  NODE_TITLE,
  NODE_MESSAGE,
  NODE_PERCENT,
  NODE_BAR,
};
enum PROGRESS_KEY : uint32_t {
  KEY_ROOT = 0x1000,
  KEY_OVERLAY,
  KEY_BAND,
  KEY_TITLE,
  KEY_MESSAGE,
  KEY_PERCENT,
  KEY_BAR,
};

constexpr LayoutRow kRows[] = {
    {nullptr, 0, 0, LAYOUT_TYPE_PAGE_CONTAINER, 0, NODE_ROOT, KEY_ROOT},
    {nullptr, 0, 0, LAYOUT_TYPE_IMAGE_BOX, NODE_ROOT, NODE_OVERLAY, KEY_OVERLAY},
    {nullptr, 0, 0, LAYOUT_TYPE_IMAGE_BOX, NODE_ROOT, NODE_BAND, KEY_BAND},
    {nullptr, kTitleString, VALUE_TYPE_STRING, LAYOUT_TYPE_LABEL, NODE_ROOT, NODE_TITLE, KEY_TITLE},
    {nullptr, kMessageString, VALUE_TYPE_STRING, LAYOUT_TYPE_LABEL, NODE_ROOT, NODE_MESSAGE,
     KEY_MESSAGE},
    {nullptr, 0, VALUE_TYPE_STRING, LAYOUT_TYPE_LABEL, NODE_ROOT, NODE_PERCENT, KEY_PERCENT},
    {nullptr, 0, 0, LAYOUT_TYPE_VALUE_BAR, NODE_ROOT, NODE_BAR, KEY_BAR},
};

#define PLACE(key, x, y, w, h)                                                   \
  AttrInt(key, ATTR_X, x), AttrInt(key, ATTR_Y, y), AttrInt(key, ATTR_WIDTH, w), \
      AttrInt(key, ATTR_HEIGHT, h)
constexpr LayoutAttributeRow kStyle[] = {
    PLACE(KEY_ROOT, 0, 0, 1024, 768),
    AttrEnd(KEY_ROOT),
    PLACE(KEY_OVERLAY, 0, 0, 1024, 768),
    AttrColor(KEY_OVERLAY, ATTR_BACKGROUND_COLOR, 0x46000000),
    AttrEnd(KEY_OVERLAY),
    PLACE(KEY_BAND, 0, 229, 1024, 350),
    AttrColor(KEY_BAND, ATTR_BACKGROUND_COLOR, 0xFF2B2C2D),
    AttrEnd(KEY_BAND),
    PLACE(KEY_TITLE, 225, 254, 600, 30),
    AttrInt(KEY_TITLE, ATTR_FONT_SIZE, 18),
    AttrColor(KEY_TITLE, ATTR_TEXT_COLOR, 0xFF1CECFE),
    AttrEnd(KEY_TITLE),
    PLACE(KEY_MESSAGE, 225, 304, 600, 80),
    AttrInt(KEY_MESSAGE, ATTR_FONT_SIZE, 14),
    AttrColor(KEY_MESSAGE, ATTR_TEXT_COLOR, 0xFFFFFFFF),
    AttrEnd(KEY_MESSAGE),
    PLACE(KEY_PERCENT, 300, 404, 400, 30),
    AttrInt(KEY_PERCENT, ATTR_FONT_SIZE, 14),
    AttrColor(KEY_PERCENT, ATTR_TEXT_COLOR, 0xFFFFFFFF),
    AttrEnd(KEY_PERCENT),
    PLACE(KEY_BAR, 300, 450, 400, 30),
    AttrEnd(KEY_BAR),
    kAttributeTableEnd,
};
#undef PLACE

PageNode* gRoot = nullptr;
uint16_t gPercentString = 0;

uint32_t KindOf(int32_t nodeId) {
  if (nodeId >= NODE_TITLE && nodeId <= NODE_PERCENT) return ITEM_PAGE_PART;
  return ITEM_KIND_NONE;
}

PageNode* Node(uint32_t key) { return FindNodeByKey(gRoot, key); }

void SetCaption(uint32_t key, uint16_t id) {
  PageNode* node = Node(key);
  if (node == nullptr || node->item == nullptr || node->item->Layout() == nullptr) return;
  node->item->Layout()->value = id;
  node->RaiseRefresh(REFRESH_TEXT);
}

void SetTexts(const char16_t* title, const char16_t* message) {
  SetStringAllLanguagesText(OwnHiiHandle(), kTitleString, title != nullptr ? title : u"");
  SetStringAllLanguagesText(OwnHiiHandle(), kMessageString, message != nullptr ? message : u"");
  SetCaption(KEY_TITLE, kTitleString);
  SetCaption(KEY_MESSAGE, kMessageString);
}

void SetBar(uint32_t percent) {
  PageNode* node = Node(KEY_BAR);
  if (node == nullptr || node->widget == nullptr) return;
  static_cast<CValueBar*>(node->widget)
      ->SetText(ValueBuffer::FromBytes(&percent, sizeof(percent)), 100);
}

void SetPointerShown(bool shown) {
  if (gui::CElement* sprite = gui::CDisplay::Instance().pointerSprite) sprite->SetVisible(shown);
}

void ShowOnePass() {
  ShowPage(gRoot, nullptr);
  RefreshNodeTree(gRoot);
  gui::gModalSinglePass = 1;
  gui::CApplication::Instance().RunModal();
  gui::gModalSinglePass = 0;
}

}  // namespace

EFI_STATUS ShowProgressBox(uint8_t action, const char16_t* title, const char16_t* message,
                           const void*, uint32_t percent, const void* context) {
  if (platform::SystemTable().ConOut == nullptr) return EFI_NOT_READY;
  if (gRoot == nullptr) gRoot = BuildScreen({kRows, kStyle, KindOf});
  if (gRoot == nullptr) return EFI_OUT_OF_RESOURCES;
  switch (action) {
    case PROGRESS_OPEN:
      SetTexts(title, message);
      SetCaption(KEY_PERCENT, 0);
      ShowPage(gRoot, nullptr);
      SetBar(percent);
      SetPointerShown(false);
      break;
    case PROGRESS_UPDATE: {
      if (context == nullptr) return EFI_UNSUPPORTED;
      SetTexts(title, message);
      ShowPage(gRoot, nullptr);
      SetBar(percent);
      std::array<char16_t, 32> text{};
      FormatText(text.data(), u"Progress: %d%%", static_cast<int32_t>(percent & 0xFF));
      // One string serves every update, so that a long download does not grow the package.
      const uint16_t id = SetStringAllLanguagesText(OwnHiiHandle(), gPercentString, text.data());
      if (id != kNoString) gPercentString = id;
      SetCaption(KEY_PERCENT, gPercentString);
      break;
    }
    case PROGRESS_CLOSE: {
      SetPointerShown(true);
      NavigationState& nav = Navigation();
      ShowPage(nav.currentFormRoot, nav.currentItem);
      return EFI_SUCCESS;
    }
    default:
      return EFI_SUCCESS;
  }
  ShowOnePass();
  return EFI_SUCCESS;
}

}  // namespace screens
