#include "screens/frontpage/BootOrderPage.h"

#include <algorithm>
#include <optional>

#include "LumoStrings.h"
#include "engine/support/Variables.h"
#include "forms/cache/VariableCache.h"
#include "gui/elements/Element.h"
#include "gui/runtime/Application.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/ValueText.h"
#include "gui/widgets/VerticalDragListContainer.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "platform/uefi/Guids.h"
#include "screens/advanced/ConfirmDialog.h"
#include "screens/frontpage/FrontPage.h"
#include "screens/frontpage/FrontPageLook.h"
#include "screens/lumo/BootDeviceClass.h"
#include "screens/model/AttributeList.h"
#include "screens/model/ItemKinds.h"
#include "screens/model/NodeTree.h"
#include "screens/model/ScreenBuilder.h"
#include "screens/model/ScreenRows.h"
#include "screens/navigation/PageNavigation.h"
#include "screens/widgets/ItemValues.h"
#include "screens/widgets/NodeWidgets.h"

namespace screens {
namespace {

using namespace gui::widgets;
namespace s = strings;

enum BOOT_PAGE_NODE : int32_t {
  NODE_ROOT = 50,
  NODE_BACKGROUND = 51,
  NODE_BACK = 52,
  NODE_TITLE = 53,
  NODE_MENU = 54,
  NODE_MENU_ORDER = 55,
  NODE_ENTRIES = 56,
  NODE_HINT = 57,
};
enum BOOT_PAGE_KEY : uint32_t {
  KEY_ROOT = 0x10000,
  KEY_BACKGROUND = 0x10001,
  KEY_BACK = 0x10002,
  KEY_TITLE = 0x10003,
  KEY_MENU = 0x10004,
  KEY_MENU_ORDER = 0x10005,
  KEY_ENTRIES = 0x10006,
  KEY_HINT = 0x1000C,
  // Entries, by the class of their device.
  KEY_ENTRY_DISK = 0x10007,
  KEY_ENTRY_USB = 0x10008,
  KEY_ENTRY_OPTICAL = 0x1000A,
  KEY_ENTRY_FLOPPY = 0x1000B,
};
// The pictures of the boot lists, by device class.
constexpr int32_t kFloppyIcon = 1806;
constexpr int32_t kDiskIcon = 1807;
constexpr int32_t kOpticalIcon = 1808;
constexpr int32_t kUsbIcon = 1809;

constexpr char16_t kBootOrderName[] = u"BootOrder";

void OnBootPageBack(PageItem*) { OpenConfirmSaveBootOrder(); }

constexpr LayoutRow kRows[] = {
    Row(LAYOUT_TYPE_PAGE_CONTAINER, 0, NODE_ROOT, KEY_ROOT),
    Box(NODE_ROOT, NODE_BACKGROUND, KEY_BACKGROUND),
    {OnBootPageBack, 0, 0, LAYOUT_TYPE_BUTTON, NODE_ROOT, NODE_BACK, KEY_BACK},
    Label(NODE_ROOT, NODE_TITLE, KEY_TITLE, s::STR_BOOT_PAGE_TITLE),
    Row(LAYOUT_TYPE_VERTICAL_LIST_CONTAINER, NODE_ROOT, NODE_MENU, KEY_MENU),
    {nullptr, s::STR_BOOT_PAGE_ORDER, VALUE_TYPE_STRING, LAYOUT_TYPE_BUTTON, NODE_MENU,
     NODE_MENU_ORDER, KEY_MENU_ORDER},
    Row(LAYOUT_TYPE_VERTICAL_DRAG_LIST_CONTAINER, NODE_ROOT, NODE_ENTRIES, KEY_ENTRIES),
    Label(NODE_ROOT, NODE_HINT, KEY_HINT, s::STR_BOOT_PAGE_HINT),
};

constexpr int32_t kEntryWidth = 530;
constexpr int32_t kEntryHeight = 50;
constexpr int32_t kEntrySpacing = 10;

constexpr auto EntryStyle(uint32_t key, int32_t icon) { return StartButtonLook(key, icon, 32, 17); }

constexpr auto kStyle = StyleTable(
    Place(KEY_ROOT, 0, 0, kDesignWidth, kDesignHeight), End(KEY_ROOT),
    Place(KEY_BACKGROUND, 0, 0, kDesignWidth, kDesignHeight), Fill(KEY_BACKGROUND, kStartGround),
    End(KEY_BACKGROUND), Place(KEY_BACK, 40, 80, 48, 48), BackButtonLook(KEY_BACK), End(KEY_BACK),
    Place(KEY_TITLE, 100, 78, 400, 52), Text(KEY_TITLE, 40, kStartTitle), End(KEY_TITLE),
    Place(KEY_MENU, 0, 140, 320, 568), End(KEY_MENU), Place(KEY_MENU_ORDER, 0, 0, 320, 40),
    Text(KEY_MENU_ORDER, 18, kStartAccent),
    StyleRows<4>{AttrColor(KEY_MENU_ORDER, ATTR_BACKGROUND_COLOR, kStartButton),
                 AttrColor(KEY_MENU_ORDER, ATTR_FOCUS_TEXT_COLOR, kStartAccent),
                 AttrInt(KEY_MENU_ORDER, ATTR_TEXT_OPTION, 0),
                 AttrInt(KEY_MENU_ORDER, ATTR_PADDING_X, 40)},
    End(KEY_MENU_ORDER), Place(KEY_HINT, 340, 100, 580, 24), Text(KEY_HINT, 14, kStartQuiet),
    End(KEY_HINT), Place(KEY_ENTRIES, 340, 130, 580, 568),
    StyleRows<2>{AttrInt(KEY_ENTRIES, ATTR_WIDGET_PARAM_FIRST, DRAG_LIST_COLUMN),
                 AttrInt(KEY_ENTRIES, ATTR_WIDGET_PARAM_FIRST + 7, kEntrySpacing)},
    End(KEY_ENTRIES));

// The entries are made by code and placed by their list.
constexpr auto kEntryStyle = StyleTable(
    Place(KEY_ENTRY_FLOPPY, 0, 0, kEntryWidth, kEntryHeight),
    EntryStyle(KEY_ENTRY_FLOPPY, kFloppyIcon), End(KEY_ENTRY_FLOPPY),
    Place(KEY_ENTRY_DISK, 0, 0, kEntryWidth, kEntryHeight), EntryStyle(KEY_ENTRY_DISK, kDiskIcon),
    End(KEY_ENTRY_DISK), Place(KEY_ENTRY_OPTICAL, 0, 0, kEntryWidth, kEntryHeight),
    EntryStyle(KEY_ENTRY_OPTICAL, kOpticalIcon), End(KEY_ENTRY_OPTICAL),
    Place(KEY_ENTRY_USB, 0, 0, kEntryWidth, kEntryHeight), EntryStyle(KEY_ENTRY_USB, kUsbIcon),
    End(KEY_ENTRY_USB));

uint32_t EntryKey(uint16_t deviceClass) {
  switch (deviceClass) {
    case BOOT_CLASS_FLOPPY:
      return KEY_ENTRY_FLOPPY;
    case BOOT_CLASS_OPTICAL:
      return KEY_ENTRY_OPTICAL;
    case BOOT_CLASS_USB:
      return KEY_ENTRY_USB;
    default:
      return KEY_ENTRY_DISK;
  }
}

uint32_t KindOf(int32_t nodeId) {
  switch (nodeId) {
    case NODE_ROOT:
      return ITEM_BOOT_PAGE_ROOT;
    case NODE_BACK:
      return ITEM_BOOT_PAGE_BACK;
    case NODE_TITLE:
    case NODE_MENU_ORDER:
    case NODE_HINT:
      return ITEM_PAGE_PART;
    case NODE_MENU:
      return ITEM_BOOT_PAGE_MENU;
    case NODE_ENTRIES:
      return ITEM_DRAG_LIST;
    default:
      return ITEM_KIND_NONE;
  }
}

struct BootPageState {
  PageNode* root = nullptr;
  PageNode* entries = nullptr;
  std::vector<uint16_t> listed;   // BootOrder as it was read for the list
  std::vector<uint16_t> dragged;  // the order after the last drop; empty until one
};
BootPageState gBoot;

void FreeEntries() {
  if (gBoot.entries == nullptr) return;
  DestroyNodeWidgets(gBoot.entries);
  while (PageNode* entry = gBoot.entries->firstChild) {
    RemoveChildNode(gBoot.entries, entry);
    FreePageTree(entry);
  }
}

void OnEntriesDropped(PageItem*, void* argument) {
  const auto* drop = static_cast<const DRAG_ORDER*>(argument);
  if (drop == nullptr || drop->ids == nullptr) return;
  std::vector<uint16_t> order = TakeBootOrderDrop(gBoot.listed, {drop->ids, drop->count});
  if (order.empty()) {
    platform::TraceHex("lumo: boot page drop refused, entries ", drop->count);
    return;
  }
  gBoot.dragged = std::move(order);
  platform::TraceHex("lumo: boot page order, first option ", gBoot.dragged.front());
}

// Each entry's element carries its option number, which the list reports after a drop.
void NumberEntries() {
  for (PageNode* entry = gBoot.entries != nullptr ? gBoot.entries->firstChild : nullptr;
       entry != nullptr; entry = entry->nextSibling) {
    const auto* data = static_cast<const BootEntryData*>(entry->item->Layout());
    if (gui::CElement* element = NodeElement(entry); element != nullptr && data != nullptr)
      element->SetId(data->optionNumber);
  }
  if (gBoot.entries != nullptr && gBoot.entries->widget != nullptr) {
    auto* list = static_cast<CVerticalDragListContainer*>(gBoot.entries->widget);
    list->ResetLayout();
    list->OnHeightChanged();
    list->ResetLayout();
  }
}

}  // namespace

bool BuildBootOrderScreen() {
  if (gBoot.root != nullptr) return true;
  gBoot.root = BuildScreen({kRows, kStyle, KindOf});
  if (gBoot.root == nullptr) return false;
  gBoot.root->wantsEvents = 1;
  if (LayoutItemData* data = gBoot.root->item->Layout()) data->cancel = OnBootPageBack;
  if (PageNode* back = FindNodeByKey(gBoot.root, KEY_BACK)) back->wantsEvents = 1;
  gBoot.entries = FindNodeByKey(gBoot.root, KEY_ENTRIES);
  if (gBoot.entries != nullptr) {
    gBoot.entries->wantsEvents = 1;
    if (LayoutItemData* data = gBoot.entries->item->Layout()) data->onValue = OnEntriesDropped;
  }
  RegisterItemText(ITEM_BOOT_ENTRY, BootEntryText);
  BuildBootOrderEntries();
  return true;
}

PageNode* BootOrderPageRoot() { return gBoot.root; }

EFI_STATUS BuildBootOrderEntries() {
  if (gBoot.entries == nullptr) return EFI_NOT_READY;
  FreeEntries();
  gBoot.listed.clear();
  gBoot.dragged.clear();
  UINTN size = 0;
  platform::PoolPtr<uint16_t> order(static_cast<uint16_t*>(
      ReadVariableAlloc(kBootOrderName, &EFI_GLOBAL_VARIABLE_GUID, nullptr, &size)));
  if (!order) return EFI_NOT_FOUND;
  gBoot.listed.assign(order.get(), order.get() + size / sizeof(uint16_t));
  for (uint16_t number : gBoot.listed) {
    auto* node = new PageNode{};
    auto* item = new PageItem{};
    item->kind = ITEM_BOOT_ENTRY;
    GiveLayoutData<BootEntryData>(*item)->optionNumber = number;
    node->item = item;
    node->layoutType = LAYOUT_TYPE_BUTTON;
    node->valueType = VALUE_TYPE_STRING;
    node->itemKey = EntryKey(GetBootDeviceClass(number));
    node->wantsEvents = 1;
    node->refreshLevel = REFRESH_VALUE;
    AppendChildNode(gBoot.entries, node);
  }
  ApplyAttributeTable(gBoot.entries, kEntryStyle);
  gBoot.entries->RaiseRefresh(REFRESH_REBUILD);
  platform::TraceHex("lumo: boot page entries ", gBoot.listed.size());
  return EFI_SUCCESS;
}

void OpenBootOrderPage() {
  if (gBoot.root == nullptr) return;
  BuildBootOrderEntries();
  NavigationState& nav = Navigation();
  nav.currentFormRoot = gBoot.root;
  nav.currentFormPage = nullptr;
  nav.currentItem = gBoot.root->item;
  // The texts follow the language, which may have changed since the page was last shown.
  MarkNodesForRefresh(gBoot.root);
  ShowPage(gBoot.root, nullptr);
  NumberEntries();
  if (PageNode* first = gBoot.entries != nullptr ? gBoot.entries->firstChild : nullptr)
    if (gui::CElement* element = NodeElement(first))
      gui::CApplication::Instance().SetFocus(element);
  platform::Trace("lumo: boot page shown\n");
}

std::vector<uint16_t> TakeBootOrderDrop(std::span<const uint16_t> listed,
                                        std::span<const uint16_t> dropped) {
  if (dropped.size() != listed.size()) return {};
  std::vector<uint16_t> a(listed.begin(), listed.end());
  std::vector<uint16_t> b(dropped.begin(), dropped.end());
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  if (a != b) return {};
  return {dropped.begin(), dropped.end()};
}

std::vector<uint16_t> TakeBootPageOrder() {
  std::vector<uint16_t> order = std::move(gBoot.dragged);
  gBoot.dragged.clear();
  return order;
}

void ShowBootOrderPageAgain() { ShowStartScreen(gBoot.root); }

}  // namespace screens
