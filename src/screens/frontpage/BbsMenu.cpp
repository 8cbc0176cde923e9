#include "screens/frontpage/BbsMenu.h"

#include <vector>

#include "LumoStrings.h"
#include "engine/boot/BootLaunch.h"
#include "engine/boot/BootNowEntries.h"
#include "engine/hii/PlatformLanguages.h"
#include "engine/support/HiiString.h"
#include "gui/elements/Element.h"
#include "gui/runtime/Application.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/ValueText.h"
#include "platform/Trace.h"
#include "screens/advanced/ConfirmDialog.h"
#include "screens/frontpage/FrontPage.h"
#include "screens/frontpage/FrontPageLook.h"
#include "screens/launch/FrontEnd.h"
#include "screens/launch/SavedScreen.h"
#include "screens/model/AttributeList.h"
#include "screens/model/ItemKinds.h"
#include "screens/model/NodeTree.h"
#include "screens/model/ScreenBuilder.h"
#include "screens/model/ScreenRows.h"
#include "screens/navigation/PageNavigation.h"
#include "screens/widgets/NodeWidgets.h"

namespace screens {
namespace {

using namespace gui::widgets;
namespace s = strings;

enum BBS_MENU_NODE : int32_t {
  NODE_ROOT = 57,
  NODE_BACKGROUND = 58,
  NODE_BACK = 59,
  NODE_TITLE = 60,
  NODE_ENTRIES = 61,
  NODE_HINT = 62,
};
enum BBS_MENU_KEY : uint32_t {
  KEY_ROOT = 0x10,
  KEY_BACKGROUND = 0x11,
  KEY_BACK = 0x12,
  KEY_TITLE = 0x13,
  KEY_HINT = 0x14,
  KEY_ENTRIES = 0x16,
  KEY_ENTRY = 0x17,
};
constexpr int32_t kEntryIcon = IMAGE_START_BBS_MENU;

// An entry: its name (a string of the program's package, kept with it) and its boot-now index.
struct BbsEntryData : LayoutItemData {
  uint16_t index = 0;
};

void OnBbsMenuBack(PageItem*) { OpenConfirmShowFrontPage(); }

constexpr LayoutRow kRows[] = {
    Row(LAYOUT_TYPE_PAGE_CONTAINER, 0, NODE_ROOT, KEY_ROOT),
    Box(NODE_ROOT, NODE_BACKGROUND, KEY_BACKGROUND),
    {OnBbsMenuBack, 0, 0, LAYOUT_TYPE_BUTTON, NODE_ROOT, NODE_BACK, KEY_BACK},
    Label(NODE_ROOT, NODE_TITLE, KEY_TITLE, s::STR_BBS_MENU_TITLE),
    Row(LAYOUT_TYPE_VERTICAL_LIST_CONTAINER, NODE_ROOT, NODE_ENTRIES, KEY_ENTRIES),
    Label(NODE_ROOT, NODE_HINT, KEY_HINT, s::STR_BBS_MENU_HINT),
};

constexpr auto kStyle = StyleTable(
    Place(KEY_ROOT, 0, 0, kDesignWidth, kDesignHeight), End(KEY_ROOT),
    Place(KEY_BACKGROUND, 0, 0, kDesignWidth, kDesignHeight), Fill(KEY_BACKGROUND, kStartGround),
    End(KEY_BACKGROUND), Place(KEY_BACK, 40, 80, 48, 48), BackButtonLook(KEY_BACK), End(KEY_BACK),
    Place(KEY_TITLE, 100, 78, 400, 52), Text(KEY_TITLE, 40, kStartTitle), End(KEY_TITLE),
    Place(KEY_HINT, 340, 100, 580, 24), Text(KEY_HINT, 14, kStartQuiet), End(KEY_HINT),
    Place(KEY_ENTRIES, 340, 130, 580, 568),
    StyleRows<1>{AttrInt(KEY_ENTRIES, ATTR_WIDGET_PARAM_FIRST + 7, 10)}, End(KEY_ENTRIES));

constexpr auto kEntryStyle =
    StyleTable(Place(KEY_ENTRY, 0, 0, 530, 50), StartButtonLook(KEY_ENTRY, kEntryIcon, 32, 17),
               End(KEY_ENTRY));

uint32_t KindOf(int32_t nodeId) {
  switch (nodeId) {
    case NODE_ROOT:
      return ITEM_BBS_ROOT;
    case NODE_BACK:
      return ITEM_BBS_BACK;
    case NODE_TITLE:
    case NODE_HINT:
      return ITEM_PAGE_PART;
    case NODE_ENTRIES:
      return ITEM_BBS_LIST;
    default:
      return ITEM_KIND_NONE;
  }
}

struct BbsMenuState {
  PageNode* root = nullptr;
  PageNode* entries = nullptr;
  PageNode* hint = nullptr;
  // The strings that hold the entries' names, reused by the next listing.
  std::vector<uint16_t> nameIds;
};
BbsMenuState gBbs;

// Boots the entry; when the program returns, the screen and the pointer come back.
void OnBbsEntry(PageItem* item) {
  const auto* data = item != nullptr ? static_cast<const BbsEntryData*>(item->Layout()) : nullptr;
  if (data == nullptr) return;
  {
    SavedScreen saved;
    SuspendPointerForBoot();
    platform::TraceHex("lumo: BBS menu boots entry ", data->index);
    const EFI_STATUS status = BootNowEntry(data->index, 0);
    platform::TraceHex("lumo: BBS menu entry returned, status ", status);
    ResumePointerAfterBoot();
  }
  NavigationState& nav = Navigation();
  ShowPage(nav.currentFormRoot, nav.currentItem);
}

void FreeEntries() {
  if (gBbs.entries == nullptr) return;
  DestroyNodeWidgets(gBbs.entries);
  while (PageNode* entry = gBbs.entries->firstChild) {
    RemoveChildNode(gBbs.entries, entry);
    FreePageTree(entry);
  }
}

uint16_t NameString(size_t at, const char16_t* name) {
  if (at < gBbs.nameIds.size())
    return SetStringAllLanguagesText(OwnHiiHandle(), gBbs.nameIds[at], name);
  const uint16_t id = AddStringInAllLanguages(OwnHiiHandle(), name);
  if (id != 0xFFFF) gBbs.nameIds.push_back(id);
  return id;
}

// One entry per boot-now entry that has a name (a hidden option has none), in list order: the
// order the launch counts them in.
void BuildEntries() {
  FreeEntries();
  BuildBootNowList();
  const uint16_t count = CountBootNowEntries();
  size_t made = 0;
  for (uint16_t index = 0; index < count; ++index) {
    const char16_t* name = GetBootNowEntryName(index, 0, BOOT_NOW_LIST_ORDER);
    if (name == nullptr) continue;
    const uint16_t id = NameString(made, name);
    if (id == 0xFFFF) continue;
    auto* node = new PageNode{};
    auto* item = new PageItem{};
    item->kind = ITEM_BBS_ENTRY;
    auto* data = GiveLayoutData<BbsEntryData>(*item);
    data->value = id;
    data->index = index;
    data->activate = OnBbsEntry;
    node->item = item;
    node->layoutType = LAYOUT_TYPE_BUTTON;
    node->valueType = VALUE_TYPE_STRING;
    node->itemKey = KEY_ENTRY;
    node->wantsEvents = 1;
    node->refreshLevel = REFRESH_VALUE;
    AppendChildNode(gBbs.entries, node);
    ++made;
  }
  ApplyAttributeTable(gBbs.entries, kEntryStyle);
  gBbs.entries->RaiseRefresh(REFRESH_REBUILD);
  // Without a device the hint says so.
  if (gBbs.hint != nullptr && gBbs.hint->item != nullptr && gBbs.hint->item->Layout() != nullptr) {
    gBbs.hint->item->Layout()->value = made != 0 ? s::STR_BBS_MENU_HINT : s::STR_BOOT_MENU_NONE;
    gBbs.hint->RaiseRefresh(REFRESH_VALUE);
  }
  platform::TraceHex("lumo: BBS menu entries ", made);
}

}  // namespace

void ShowBbsMenuAgain() { ShowStartScreen(gBbs.root); }

bool BuildBbsMenuScreen() {
  if (gBbs.root != nullptr) return true;
  gBbs.root = BuildScreen({kRows, kStyle, KindOf});
  if (gBbs.root == nullptr) return false;
  gBbs.root->wantsEvents = 1;
  if (LayoutItemData* data = gBbs.root->item->Layout()) data->cancel = OnBbsMenuBack;
  if (PageNode* back = FindNodeByKey(gBbs.root, KEY_BACK)) back->wantsEvents = 1;
  gBbs.entries = FindNodeByKey(gBbs.root, KEY_ENTRIES);
  gBbs.hint = FindNodeByKey(gBbs.root, KEY_HINT);
  if (gBbs.entries == nullptr) return false;
  BuildEntries();
  return true;
}

void OpenBbsMenu() {
  if (gBbs.root == nullptr) return;
  BuildEntries();
  NavigationState& nav = Navigation();
  nav.currentFormRoot = gBbs.root;
  nav.currentFormPage = nullptr;
  nav.currentItem = gBbs.root->item;
  // The texts follow the language, which may have changed since the page was last shown.
  MarkNodesForRefresh(gBbs.root);
  ShowPage(gBbs.root, nullptr);
  if (PageNode* first = gBbs.entries != nullptr ? gBbs.entries->firstChild : nullptr)
    if (gui::CElement* element = NodeElement(first))
      gui::CApplication::Instance().SetFocus(element);
  platform::Trace("lumo: BBS menu shown\n");
}

}  // namespace screens
