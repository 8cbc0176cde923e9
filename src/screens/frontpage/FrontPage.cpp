#include "screens/frontpage/FrontPage.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "LumoStrings.h"
#include "engine/boot/BootLaunch.h"
#include "engine/support/Variables.h"
#include "gui/elements/Element.h"
#include "gui/runtime/Application.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/ValueText.h"
#include "gui/widgets/VerticalDragListContainer.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "screens/advanced/ConfirmDialog.h"
#include "screens/frontpage/BbsMenu.h"
#include "screens/frontpage/BootOrderPage.h"
#include "screens/frontpage/FrontPageLook.h"
#include "screens/launch/FrontEnd.h"
#include "screens/launch/SavedScreen.h"
#include "screens/model/ItemKinds.h"
#include "screens/model/NodeTree.h"
#include "screens/model/ScreenBuilder.h"
#include "screens/model/ScreenRows.h"
#include "screens/navigation/PageNavigation.h"
#include "screens/session/SetupSession.h"
#include "screens/widgets/NodeWidgets.h"

namespace screens {
namespace {

using namespace gui::widgets;
namespace s = strings;

enum FRONT_PAGE_NODE : int32_t {
  NODE_ROOT = 40,
  NODE_BACKGROUND = 41,
  NODE_BUTTONS = 42,
  NODE_NOTICE = 43,
  NODE_TITLE = 44,
  NODE_ENTER_SETUP = 45,
  NODE_CONTINUE = 46,
  NODE_SHELL = 47,
  NODE_BOOT_PAGE = 48,
  NODE_BBS_MENU = 49,
  NODE_HINT = 50,
};
enum FRONT_PAGE_KEY : uint32_t {
  KEY_ROOT = 0x100,
  KEY_BACKGROUND = 0x101,
  KEY_BUTTONS = 0x102,
  KEY_NOTICE = 0x103,
  KEY_TITLE = 0x104,
  KEY_ENTER_SETUP = 0x105,
  KEY_CONTINUE = 0x106,
  KEY_SHELL = 0x107,
  KEY_BOOT_PAGE = 0x108,
  KEY_BBS_MENU = 0x109,
  KEY_HINT = 0x10A,
};
// The shell the board ships in its firmware volume; a file of that name on a drive stands in.
constexpr EFI_GUID kShellFile = {
    0xC57AD6B7, 0x0515, 0x40A8, {0x9D, 0x21, 0x55, 0x16, 0x52, 0x85, 0x4E, 0x37}};
constexpr char16_t kShellPath[] = u"shell.efi";
constexpr uint32_t kOrderAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

void OnEnterSetup(PageItem*) {
  const EFI_STATUS status = StartSetupSession();
  platform::TraceHex("lumo: front page enters setup, status ", status);
}

// The main loop ends; the launch hands the machine back to the boot flow.
void OnContinueBooting(PageItem*) {
  platform::Trace("lumo: front page continues booting\n");
  gui::CApplication::Instance().quit = 1;
}

void OnRunShell(PageItem*) {
  {
    SavedScreen saved;
    SuspendPointerForBoot();
    EFI_STATUS status = BootFirmwareFile(kShellFile);
    if (EFI_ERROR(status)) status = BootFilePath(kShellPath);
    platform::TraceHex("lumo: shell returned, status ", status);
    ResumePointerAfterBoot();
  }
  NavigationState& nav = Navigation();
  ShowPage(nav.currentFormRoot, nav.currentItem);
}

void OnOpenBootPage(PageItem*) { OpenBootOrderPage(); }
void OnOpenBbsMenu(PageItem*) { OpenBbsMenu(); }

constexpr LayoutRow Button(int32_t id, uint32_t key, int32_t caption, ItemCallback activate) {
  return {activate, caption, VALUE_TYPE_STRING, LAYOUT_TYPE_BUTTON, NODE_BUTTONS, id, key};
}

// Rows 5 to 9 are the buttons, in the order the page shows them when nothing else was stored.
constexpr LayoutRow kRows[] = {
    Row(LAYOUT_TYPE_PAGE_CONTAINER, 0, NODE_ROOT, KEY_ROOT),
    Box(NODE_ROOT, NODE_BACKGROUND, KEY_BACKGROUND),
    Row(LAYOUT_TYPE_VERTICAL_DRAG_LIST_CONTAINER, NODE_ROOT, NODE_BUTTONS, KEY_BUTTONS),
    Label(NODE_ROOT, NODE_NOTICE, KEY_NOTICE, s::STR_FRONT_PAGE_NOTICE),
    Label(NODE_ROOT, NODE_TITLE, KEY_TITLE, s::STR_FRONT_PAGE_TITLE),
    Button(NODE_ENTER_SETUP, KEY_ENTER_SETUP, s::STR_BOOT_MENU_ENTER_SETUP, OnEnterSetup),
    Button(NODE_CONTINUE, KEY_CONTINUE, s::STR_FRONT_PAGE_CONTINUE, OnContinueBooting),
    Button(NODE_SHELL, KEY_SHELL, s::STR_FRONT_PAGE_SHELL, OnRunShell),
    Button(NODE_BOOT_PAGE, KEY_BOOT_PAGE, s::STR_BOOT_PAGE_TITLE, OnOpenBootPage),
    Button(NODE_BBS_MENU, KEY_BBS_MENU, s::STR_BBS_MENU_TITLE, OnOpenBbsMenu),
    Label(NODE_ROOT, NODE_HINT, KEY_HINT, s::STR_FRONT_PAGE_HINT),
};
static_assert(kRows[kFrontPageFirstButtonRow].nodeId == NODE_ENTER_SETUP);
static_assert(kRows[kFrontPageFirstButtonRow + kFrontPageButtons - 1].nodeId == NODE_BBS_MENU);

// The column of buttons in the middle of the screen, the title above it, the notice below.
constexpr int32_t kColumnX = 302;
constexpr int32_t kColumnWidth = 420;
constexpr int32_t kButtonHeight = 92;
constexpr int32_t kButtonSpacing = 12;

constexpr auto ButtonStyle(uint32_t key, int32_t icon) {
  return StartButtonLook(key, icon, 48, 22);
}

constexpr auto kStyle = StyleTable(
    Place(KEY_ROOT, 0, 0, kDesignWidth, kDesignHeight), End(KEY_ROOT),
    Place(KEY_BACKGROUND, 0, 0, kDesignWidth, kDesignHeight), Fill(KEY_BACKGROUND, kStartGround),
    End(KEY_BACKGROUND), Place(KEY_TITLE, kColumnX, 34, kColumnWidth, 64),
    Text(KEY_TITLE, 50, kStartText), End(KEY_TITLE),
    Place(KEY_HINT, kColumnX, 100, kColumnWidth, 24), Text(KEY_HINT, 14, kStartQuiet),
    End(KEY_HINT),
    Place(KEY_BUTTONS, kColumnX, 136, kColumnWidth, 5 * kButtonHeight + 4 * kButtonSpacing),
    StyleRows<2>{AttrInt(KEY_BUTTONS, ATTR_WIDGET_PARAM_FIRST, DRAG_LIST_COLUMN),
                 AttrInt(KEY_BUTTONS, ATTR_WIDGET_PARAM_FIRST + 7, kButtonSpacing)},
    End(KEY_BUTTONS), Place(KEY_NOTICE, kColumnX, 705, 620, 20), Text(KEY_NOTICE, 14, kStartNotice),
    End(KEY_NOTICE), Place(KEY_ENTER_SETUP, 0, 0, kColumnWidth, kButtonHeight),
    ButtonStyle(KEY_ENTER_SETUP, IMAGE_START_SETUP), End(KEY_ENTER_SETUP),
    Place(KEY_CONTINUE, 0, 0, kColumnWidth, kButtonHeight),
    ButtonStyle(KEY_CONTINUE, IMAGE_START_CONTINUE), End(KEY_CONTINUE),
    Place(KEY_SHELL, 0, 0, kColumnWidth, kButtonHeight), ButtonStyle(KEY_SHELL, IMAGE_START_SHELL),
    End(KEY_SHELL), Place(KEY_BOOT_PAGE, 0, 0, kColumnWidth, kButtonHeight),
    ButtonStyle(KEY_BOOT_PAGE, IMAGE_START_BOOT_PAGE), End(KEY_BOOT_PAGE),
    Place(KEY_BBS_MENU, 0, 0, kColumnWidth, kButtonHeight),
    ButtonStyle(KEY_BBS_MENU, IMAGE_START_BBS_MENU), End(KEY_BBS_MENU));

uint32_t KindOf(int32_t nodeId) {
  switch (nodeId) {
    case NODE_ROOT:
      return ITEM_FRONT_PAGE_ROOT;
    case NODE_BUTTONS:
      return ITEM_FRONT_PAGE_LIST;
    case NODE_NOTICE:
    case NODE_TITLE:
    case NODE_HINT:
      return ITEM_PAGE_PART;
    case NODE_ENTER_SETUP:
      return ITEM_FRONT_ENTER_SETUP;
    case NODE_CONTINUE:
      return ITEM_FRONT_CONTINUE;
    case NODE_SHELL:
      return ITEM_FRONT_SHELL;
    case NODE_BOOT_PAGE:
      return ITEM_FRONT_BOOT_PAGE;
    case NODE_BBS_MENU:
      return ITEM_FRONT_BBS_MENU;
    default:
      return ITEM_KIND_NONE;
  }
}

struct FrontPageState {
  PageNode* root = nullptr;
  PageNode* buttons = nullptr;
  FrontPageOrder shown{};                 // the row of each button, in the order built
  std::optional<FrontPageOrder> dragged;  // a new order, until it is saved
};
FrontPageState gFront;

FrontPageOrder StoredOrder() {
  UINTN size = 0;
  platform::PoolPtr<uint16_t> stored(static_cast<uint16_t*>(
      ReadVariableAlloc(FP_LAYOUT_ORDER_NAME, &FP_LAYOUT_ORDER_GUID, nullptr, &size)));
  if (!stored) return ArrangeFrontPageButtons({});
  return ArrangeFrontPageButtons({stored.get(), size / sizeof(uint16_t)});
}

void OnButtonsDropped(PageItem*, void* argument) {
  const auto* drop = static_cast<const DRAG_ORDER*>(argument);
  if (drop == nullptr || drop->ids == nullptr) return;
  const bool taken = TakeFrontPageDrop({drop->ids, drop->count});
  platform::TraceHex(taken ? "lumo: front page order taken, first row "
                           : "lumo: front page order refused, first row ",
                     drop->count != 0 ? drop->ids[0] : 0);
}

// Each button's element carries its table row, which the list reports after a drop.
void NumberButtons() {
  PageNode* button = gFront.buttons != nullptr ? gFront.buttons->firstChild : nullptr;
  for (uint16_t row : gFront.shown) {
    if (button == nullptr) break;
    if (gui::CElement* element = NodeElement(button)) element->SetId(row);
    button = button->nextSibling;
  }
  if (gFront.buttons != nullptr && gFront.buttons->widget != nullptr) {
    auto* list = static_cast<CVerticalDragListContainer*>(gFront.buttons->widget);
    list->ResetLayout();
    list->OnHeightChanged();
    list->ResetLayout();
  }
}

}  // namespace

FrontPageOrder ArrangeFrontPageButtons(std::span<const uint16_t> stored) {
  FrontPageOrder order{};
  size_t count = 0;
  const auto taken = [&](uint16_t row) {
    return std::find(order.begin(), order.begin() + count, row) != order.begin() + count;
  };
  for (uint16_t row : stored.first(std::min(stored.size(), kFrontPageButtons))) {
    const bool button =
        row >= kFrontPageFirstButtonRow && row < kFrontPageFirstButtonRow + kFrontPageButtons;
    if (button && !taken(row)) order[count++] = row;
  }
  for (uint16_t row = kFrontPageFirstButtonRow; count < kFrontPageButtons; ++row)
    if (!taken(row)) order[count++] = row;
  return order;
}

bool BuildFrontPage() {
  if (gFront.root != nullptr) return true;
  gFront.shown = StoredOrder();
  platform::TraceHex("lumo: front page order, first row ", gFront.shown[0]);
  // The buttons join the list in the shown order; every other row keeps its place.
  std::vector<LayoutRow> rows(std::begin(kRows), std::end(kRows));
  for (size_t i = 0; i < kFrontPageButtons; ++i)
    rows[kFrontPageFirstButtonRow + i] = kRows[gFront.shown[i]];
  gFront.root = BuildScreen({rows, kStyle, KindOf});
  if (gFront.root == nullptr) return false;
  gFront.root->wantsEvents = 1;
  gFront.buttons = FindNodeByKey(gFront.root, KEY_BUTTONS);
  if (gFront.buttons != nullptr) {
    gFront.buttons->wantsEvents = 1;
    if (LayoutItemData* data = gFront.buttons->item->Layout()) data->onValue = OnButtonsDropped;
    for (PageNode* button = gFront.buttons->firstChild; button != nullptr;
         button = button->nextSibling)
      button->wantsEvents = 1;
  }
  MarkOverlayPage(gFront.root);
  return true;
}

void BuildStartScreens() {
  if (!BuildFrontPage()) platform::Trace("lumo: front page not built\n");
  BuildBootOrderScreen();
  BuildBbsMenuScreen();
  FrontPageScreens screens;
  if (gFront.root != nullptr) screens.showFrontPage = ShowFrontPage;
  screens.showBootPage = ShowBootOrderPageAgain;
  screens.showBbsMenu = ShowBbsMenuAgain;
  screens.takeNewBootOrder = TakeBootPageOrder;
  screens.saveLayoutOrder = SaveFrontPageLayoutOrder;
  InstallFrontPageScreens(screens);
}

void ShowStartScreen(PageNode* page) {
  if (page == nullptr) return;
  NavigationState& nav = Navigation();
  if (nav.currentFormRoot == page) {
    ShowPage(page, nav.currentItem);
    return;
  }
  nav.currentFormRoot = page;
  nav.currentFormPage = nullptr;
  nav.currentItem = page->item;
  ShowPage(page, nullptr);
}

void ShowFrontPage() {
  if (gFront.root == nullptr) return;
  NavigationState& nav = Navigation();
  nav.currentFormRoot = gFront.root;
  nav.currentFormPage = nullptr;
  nav.currentItem = gFront.root->item;
  // The texts follow the language, which may have changed since the page was last shown.
  MarkNodesForRefresh(gFront.root);
  ShowPage(gFront.root, nullptr);
  NumberButtons();
  platform::Trace("lumo: front page shown\n");
}

bool TakeFrontPageDrop(std::span<const uint16_t> dropped) {
  if (dropped.size() != kFrontPageButtons) return false;
  const FrontPageOrder arranged = ArrangeFrontPageButtons(dropped);
  if (!std::equal(arranged.begin(), arranged.end(), dropped.begin())) return false;
  gFront.dragged = arranged;
  return true;
}

void SaveFrontPageLayoutOrder() {
  if (!gFront.dragged) return;
  const FrontPageOrder order = *gFront.dragged;
  gFront.dragged.reset();
  const EFI_STATUS status = platform::RuntimeServices().SetVariable(
      const_cast<char16_t*>(FP_LAYOUT_ORDER_NAME), const_cast<EFI_GUID*>(&FP_LAYOUT_ORDER_GUID),
      kOrderAttributes, sizeof(order), const_cast<uint16_t*>(order.data()));
  platform::TraceHex("lumo: front page order saved, status ", status);
}

}  // namespace screens
