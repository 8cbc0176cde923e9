#include "screens/popups/BootMenuPopup.h"

#include <vector>

#include "LumoStrings.h"
#include "engine/boot/BootLaunch.h"
#include "engine/boot/BootNowEntries.h"
#include "engine/input/PointerDeviceProtocol.h"
#include "engine/support/HiiString.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/ValueText.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "screens/launch/FrontEnd.h"
#include "screens/launch/SavedScreen.h"
#include "screens/model/ScreenBuilder.h"
#include "screens/navigation/PageNavigation.h"
#include "screens/popups/MessageBox.h"
#include "screens/popups/PopupScreen.h"
#include "screens/popups/PopupStyle.h"

namespace screens {
namespace {

using namespace gui::widgets;

enum BOOT_MENU_NODE : int32_t {
  NODE_ROOT = 0xA000,
  NODE_DIM = 0xA001,
  NODE_BAND = 0xA002,
  NODE_PANEL = 0xA003,
  NODE_TITLE = 0xA004,
  NODE_RULE = 0xA005,
  NODE_LIST = 0xA007,
  NODE_CANCEL = 0xA008,
};
enum BOOT_MENU_KEY : uint32_t {
  KEY_ROOT = 0xA009,
  KEY_DIM = 0xA00A,
  KEY_BAND = 0xA00B,
  KEY_PANEL = 0xA00C,
  KEY_TITLE = 0xA00D,
  KEY_RULE = 0xA00E,
  KEY_LIST = 0xA010,
  KEY_CANCEL = 0xA011,
};

// Pointer device: report mode 3 takes the pointer back after a boot.
constexpr uint32_t kPointerReportAll = 3;

void OnBootMenuCancel(PageItem*) {
  NavigationState& nav = Navigation();
  ShowPage(nav.currentFormRoot, nullptr);
}

constexpr LayoutRow kRows[] = {
    {nullptr, 0, 0, LAYOUT_TYPE_ANIMATED_PAGE_CONTAINER, 0, NODE_ROOT, KEY_ROOT},
    {nullptr, 0, 0, LAYOUT_TYPE_IMAGE_BOX, NODE_ROOT, NODE_DIM, KEY_DIM},
    {nullptr, 0, 0, LAYOUT_TYPE_IMAGE_BOX, NODE_ROOT, NODE_BAND, KEY_BAND},
    {nullptr, 0, 0, LAYOUT_TYPE_PAGE_CONTAINER, NODE_ROOT, NODE_PANEL, KEY_PANEL},
    {nullptr, strings::STR_BOOT_MENU_POPUP_TITLE, VALUE_TYPE_STRING, LAYOUT_TYPE_LABEL, NODE_PANEL,
     NODE_TITLE, KEY_TITLE},
    {nullptr, 0, 0, LAYOUT_TYPE_LINE, NODE_PANEL, NODE_RULE, KEY_RULE},
    {nullptr, 0, VALUE_TYPE_OPTION, LAYOUT_TYPE_LIST_BOX, NODE_PANEL, NODE_LIST, KEY_LIST},
    {OnBootMenuCancel, strings::STR_BUTTON_CANCEL, VALUE_TYPE_STRING, LAYOUT_TYPE_BUTTON, NODE_ROOT,
     NODE_CANCEL, KEY_CANCEL},
};

constexpr auto kStyle = StyleTable(
    Place(KEY_ROOT, 0, 0, kDesignWidth, kDesignHeight), End(KEY_ROOT),
    Place(KEY_DIM, 0, 0, kDesignWidth, kDesignHeight), Fill(KEY_DIM, kPopupDim), End(KEY_DIM),
    Place(KEY_BAND, 0, 229, kDesignWidth, 410), Fill(KEY_BAND, kPopupBand), End(KEY_BAND),
    Place(KEY_PANEL, 256, 239, 512, 340), End(KEY_PANEL), Place(KEY_TITLE, 0, 0, 512, 30),
    Text(KEY_TITLE, 18, kPopupAccent), End(KEY_TITLE), Place(KEY_RULE, 0, 30, 512, 10),
    Text(KEY_RULE, 14, kPopupRule), End(KEY_RULE), Place(KEY_LIST, 0, 44, 512, 290),
    Text(KEY_LIST, 15, kPopupText), ListLook(KEY_LIST), End(KEY_LIST),
    Place(KEY_CANCEL, 638, 594, 130, 35), ButtonLook(KEY_CANCEL), End(KEY_CANCEL));

struct MenuState {
  PageNode* root = nullptr;
  uint16_t count = 0;
  std::vector<uint8_t> disabled;  // per entry, in boot order, marked when the list was filled
};
MenuState gMenu;

uint32_t KindOf(int32_t nodeId) {
  switch (nodeId) {
    case NODE_ROOT:
      return ITEM_POPUP_ROOT;
    case NODE_LIST:
      return ITEM_POPUP_LIST;
    case NODE_TITLE:
    case NODE_CANCEL:
      return ITEM_PAGE_PART;
    default:
      return ITEM_KIND_NONE;
  }
}

void OnBootMenuListData(PopupListData& list) {
  list.texts.clear();
  list.selected = 0;
  gMenu.disabled.assign(gMenu.count, 0);
  // Names, marks and the launch all count the entries in list order, so that the line chosen is
  // the device booted. A hidden option has no name and is not offered.
  for (uint16_t i = 0; i < gMenu.count; ++i) {
    const char16_t* name = GetBootNowEntryName(i, 0, BOOT_NOW_LIST_ORDER);
    gMenu.disabled[i] =
        name == nullptr || IsBootNowEntryDisabled(i, 0, BOOT_NOW_LIST_ORDER, 0) ? 1 : 0;
    if (gMenu.disabled[i]) continue;
    list.texts.emplace_back(name);
  }
}

void OnBootMenuChosen(PopupListData&, uint16_t position) {
  const uint16_t entry = BootEntryAtPosition(gMenu.disabled, position);
  if (entry >= gMenu.disabled.size()) return;
  POINTER_DEVICE_PROTOCOL* pointer = FrontEndPointerDevice();
  {
    SavedScreen saved;
    if (pointer != nullptr) {
      pointer->Suspend(pointer);
      pointer->Stop(pointer);
    }
    platform::TraceHex("lumo: boot menu boots entry ", entry);
    const EFI_STATUS status = BootNowEntry(entry, 0);
    platform::TraceHex("lumo: boot menu entry returned, status ", status);
    if (pointer != nullptr) {
      pointer->SetReportMode(pointer, kPointerReportAll);
      pointer->Resume(pointer);
    }
  }
  ReturnToPage();
}

}  // namespace

uint16_t BootEntryAtPosition(std::span<const uint8_t> disabled, uint16_t position) {
  uint16_t shown = 0;
  for (size_t entry = 0; entry < disabled.size(); ++entry) {
    if (disabled[entry]) continue;
    if (shown == position) return static_cast<uint16_t>(entry);
    ++shown;
  }
  return static_cast<uint16_t>(disabled.size());
}

void OpenBootMenuPopup() {
  gMenu.count = CountBootNowEntries();
  if (gMenu.count == 0) {
    platform::PoolPtr<char16_t> title(
        HiiGetString(OwnHiiHandle(), strings::STR_BOOT_MENU_POPUP_TITLE, nullptr));
    platform::PoolPtr<char16_t> text(
        HiiGetString(OwnHiiHandle(), strings::STR_BOOT_MENU_NONE, nullptr));
    ShowGuiMessageBox(title.get(), text.get(), MESSAGE_BOX_OK, nullptr);
    return;
  }
  RebuildPopupTree(gMenu.root, {kRows, kStyle, KindOf});
  if (gMenu.root == nullptr) return;
  gMenu.root->wantsEvents = 1;
  if (PopupListData* list = MakePopupList(FindPopupNode(gMenu.root, NODE_LIST), OnBootMenuListData))
    list->chosen = OnBootMenuChosen;
  if (PageNode* cancel = FindPopupNode(gMenu.root, NODE_CANCEL)) cancel->wantsEvents = 1;
  MarkPopupForBinding(gMenu.root);
  ShowPage(gMenu.root, nullptr);
  platform::Trace("lumo: boot menu shown\n");
}

}  // namespace screens
