#include "screens/update/NetworkScreen.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>

#include "LumoStrings.h"
#include "engine/input/KeyMap.h"
#include "engine/post/BoardSetupVariables.h"
#include "engine/support/HiiString.h"
#include "forms/cache/VariableCache.h"
#include "forms/records/FormTables.h"
#include "gui/elements/Element.h"
#include "gui/runtime/Application.h"
#include "gui/widgets/BoundData.h"
#include "gui/widgets/LayoutAttribute.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/NumberRange.h"
#include "gui/widgets/TextField.h"
#include "gui/widgets/ValueBuffer.h"
#include "gui/widgets/ValueText.h"
#include "platform/Firmware.h"
#include "platform/Trace.h"
#include "screens/events/ItemEvents.h"
#include "screens/model/NodeTree.h"
#include "screens/model/ScreenBuilder.h"
#include "screens/navigation/PageNavigation.h"
#include "screens/popups/MessageBox.h"
#include "screens/popups/ProgressBox.h"
#include "screens/update/FlashUtility.h"
#include "screens/widgets/ItemValues.h"
#include "screens/widgets/NodeWidgets.h"
#include "update/network/NetworkButtons.h"

namespace screens {
namespace {

using namespace gui::widgets;
using namespace strings;

constexpr uint32_t kBand = 0xFF2B2C2D;
constexpr uint32_t kAccent = 0xFF1CECFE;
constexpr uint32_t kText = 0xFFFFFFFF;
constexpr uint32_t kQuietText = 0xFFA9B1BA;
constexpr uint32_t kLine = 0xFF777777;
constexpr uint32_t kButton = 0xFF3A3D42;
constexpr uint32_t kField = 0xFF15181D;
constexpr uint32_t kFieldFocus = 0xFF26303A;
constexpr uint32_t kDim = 0x46000000;

// The keys of the rows that nothing outside this file finds.
enum NETWORK_ROW_KEY : uint32_t {
  K_TYPE_MARK = 702518,
  K_TYPE_TITLE,
  K_TYPE_TEXT,
  K_TYPE_LINE,
  K_PPPOE_MARK = 702528,
  K_PPPOE_TITLE,
  K_PPPOE_TEXT,
  K_ACCOUNT_LABEL,
  K_PASSWORD_LABEL = 702533,
  K_FIXED_MARK = 702538,
  K_FIXED_TITLE,
  K_FIXED_TEXT,
  K_FIXED_LINE = 702573,
  K_NOTE_MARK = 702578,
  K_NOTE_TITLE,
  K_NOTE_LATEST,
  K_NOTE_QUESTION = 702582,
  K_OVERLAY = 702590,
};

// Each address row: its label's key, then four fields with a "." between them.
constexpr uint32_t kAddressLabelKeys[] = {702541, 702549, 702557, 702565};
constexpr int32_t kAddressCaptions[] = {STR_NET_IP_ADDRESS, STR_NET_SUBNET_MASK, STR_NET_GATEWAY,
                                        STR_NET_DNS_SERVER};
constexpr size_t kAddressRows = std::size(kAddressLabelKeys);
constexpr size_t kOctetsPerAddress = 4;

// Node ids are the keys' last digits: unique in the table, and easy to find in a trace.
constexpr uint32_t kNodeIdBase = 702400;
constexpr int32_t Id(uint32_t key) { return static_cast<int32_t>(key - kNodeIdBase); }

constexpr LayoutRow Row(int32_t layout, uint32_t parent, uint32_t key, int32_t caption = 0,
                        int32_t valueType = 0) {
  return {nullptr, caption, valueType, layout, parent == 0 ? 0 : Id(parent), Id(key), key};
}
constexpr LayoutRow Panel(uint32_t parent, uint32_t key) {
  return Row(LAYOUT_TYPE_PAGE_CONTAINER, parent, key);
}
constexpr LayoutRow Box(uint32_t parent, uint32_t key) {
  return Row(LAYOUT_TYPE_IMAGE_BOX, parent, key);
}
constexpr LayoutRow Label(uint32_t parent, uint32_t key, int32_t caption = 0) {
  return Row(LAYOUT_TYPE_LABEL, parent, key, caption, VALUE_TYPE_STRING);
}
constexpr LayoutRow Button(uint32_t parent, uint32_t key, int32_t caption) {
  return Row(LAYOUT_TYPE_BUTTON, parent, key, caption, VALUE_TYPE_STRING);
}
constexpr LayoutRow Field(uint32_t parent, uint32_t key, int32_t valueType) {
  return Row(LAYOUT_TYPE_TEXT_FIELD, parent, key, 0, valueType);
}

constexpr size_t kRowCount = 74;

constexpr std::array<LayoutRow, kRowCount> NetworkRows() {
  std::array<LayoutRow, kRowCount> rows{};
  size_t n = 0;
  auto add = [&](LayoutRow row) { rows[n++] = row; };
  add(Row(LAYOUT_TYPE_ANIMATED_PAGE_CONTAINER, 0, KEY_NETWORK_ROOT));
  add(Box(KEY_NETWORK_ROOT, K_OVERLAY));

  add(Panel(KEY_NETWORK_ROOT, KEY_NETWORK_TYPE_GROUP));
  add(Box(KEY_NETWORK_TYPE_GROUP, K_TYPE_MARK));
  add(Label(KEY_NETWORK_TYPE_GROUP, K_TYPE_TITLE, STR_NET_CONNECTION_TITLE));
  add(Label(KEY_NETWORK_TYPE_GROUP, K_TYPE_TEXT, STR_NET_CONNECTION_TEXT));
  add(Box(KEY_NETWORK_TYPE_GROUP, K_TYPE_LINE));
  add(Button(KEY_NETWORK_TYPE_GROUP, KEY_NETWORK_DHCP, STR_NET_DHCP));
  add(Button(KEY_NETWORK_TYPE_GROUP, KEY_NETWORK_PPPOE, STR_NET_PPPOE));
  add(Button(KEY_NETWORK_TYPE_GROUP, KEY_NETWORK_FIXED_IP, STR_NET_FIXED_IP));
  add(Button(KEY_NETWORK_TYPE_GROUP, KEY_NETWORK_NEXT, STR_FLASH_NEXT));
  add(Button(KEY_NETWORK_TYPE_GROUP, KEY_NETWORK_TYPE_CANCEL, STR_BUTTON_CANCEL));

  add(Panel(KEY_NETWORK_ROOT, KEY_NETWORK_PPPOE_GROUP));
  add(Box(KEY_NETWORK_PPPOE_GROUP, K_PPPOE_MARK));
  add(Label(KEY_NETWORK_PPPOE_GROUP, K_PPPOE_TITLE, STR_NET_PPPOE));
  add(Label(KEY_NETWORK_PPPOE_GROUP, K_PPPOE_TEXT, STR_NET_PPPOE_TEXT));
  add(Label(KEY_NETWORK_PPPOE_GROUP, K_ACCOUNT_LABEL, STR_NET_ACCOUNT));
  add(Field(KEY_NETWORK_PPPOE_GROUP, KEY_NETWORK_ACCOUNT, VALUE_TYPE_STRING));
  add(Label(KEY_NETWORK_PPPOE_GROUP, K_PASSWORD_LABEL, STR_NET_PASSWORD));
  add(Field(KEY_NETWORK_PPPOE_GROUP, KEY_NETWORK_PASSWORD, VALUE_TYPE_PASSWORD));
  add(Button(KEY_NETWORK_PPPOE_GROUP, KEY_NETWORK_PPPOE_BACK, STR_NET_BACK));
  add(Button(KEY_NETWORK_PPPOE_GROUP, KEY_NETWORK_PPPOE_OK, STR_NET_OK));

  add(Panel(KEY_NETWORK_ROOT, KEY_NETWORK_FIXED_GROUP));
  add(Box(KEY_NETWORK_FIXED_GROUP, K_FIXED_MARK));
  add(Label(KEY_NETWORK_FIXED_GROUP, K_FIXED_TITLE, STR_NET_FIXED_IP));
  add(Label(KEY_NETWORK_FIXED_GROUP, K_FIXED_TEXT, STR_NET_FIXED_TEXT));
  for (size_t address = 0; address < kAddressRows; ++address) {
    const uint32_t label = kAddressLabelKeys[address];
    add(Label(KEY_NETWORK_FIXED_GROUP, label, kAddressCaptions[address]));
    for (uint32_t octet = 0; octet < kOctetsPerAddress; ++octet) {
      if (octet != 0) add(Label(KEY_NETWORK_FIXED_GROUP, label + 2 * octet, STR_NET_DOT));
      add(Field(KEY_NETWORK_FIXED_GROUP, label + 2 * octet + 1, VALUE_TYPE_UINT16));
    }
  }
  add(Box(KEY_NETWORK_FIXED_GROUP, K_FIXED_LINE));
  add(Button(KEY_NETWORK_FIXED_GROUP, KEY_NETWORK_FIXED_BACK, STR_NET_BACK));
  add(Button(KEY_NETWORK_FIXED_GROUP, KEY_NETWORK_FIXED_OK, STR_NET_OK));

  add(Panel(KEY_NETWORK_ROOT, KEY_NETWORK_NOTE_GROUP));
  add(Box(KEY_NETWORK_NOTE_GROUP, K_NOTE_MARK));
  add(Label(KEY_NETWORK_NOTE_GROUP, K_NOTE_TITLE, STR_NET_NOTE));
  add(Label(KEY_NETWORK_NOTE_GROUP, K_NOTE_LATEST, STR_NET_LATEST_FILE));
  add(Label(KEY_NETWORK_NOTE_GROUP, KEY_NETWORK_FILE_NAME));
  add(Label(KEY_NETWORK_NOTE_GROUP, K_NOTE_QUESTION, STR_NET_DOWNLOAD_QUESTION));
  add(Label(KEY_NETWORK_NOTE_GROUP, KEY_NETWORK_DOWNLOADING, STR_NET_DOWNLOADING));
  add(Button(KEY_NETWORK_NOTE_GROUP, KEY_NETWORK_DOWNLOAD_OK, STR_NET_OK));
  add(Button(KEY_NETWORK_NOTE_GROUP, KEY_NETWORK_NOTE_CANCEL, STR_BUTTON_CANCEL));

  add(Panel(KEY_NETWORK_ROOT, KEY_NETWORK_MESSAGE_GROUP));
  add(Label(KEY_NETWORK_MESSAGE_GROUP, KEY_NETWORK_MESSAGE_FIRST));
  add(Label(KEY_NETWORK_MESSAGE_GROUP, KEY_NETWORK_MESSAGE_SECOND));
  add(Button(KEY_NETWORK_MESSAGE_GROUP, KEY_NETWORK_MESSAGE_OK, STR_NET_OK));
  return rows;
}
constexpr std::array<LayoutRow, kRowCount> kNetworkRows = NetworkRows();

// The attribute rows, written by the same kind of builder; the array is long enough for all of
// them and ends in the table's end mark.
constexpr size_t kStyleCapacity = 640;

struct StyleWriter {
  std::array<LayoutAttributeRow, kStyleCapacity>& rows;
  size_t n = 0;

  constexpr void Put(LayoutAttributeRow row) { rows[n++] = row; }
  constexpr void Place(uint32_t key, int32_t x, int32_t y, int32_t w, int32_t h) {
    Put(AttrInt(key, ATTR_X, x));
    Put(AttrInt(key, ATTR_Y, y));
    Put(AttrInt(key, ATTR_WIDTH, w));
    Put(AttrInt(key, ATTR_HEIGHT, h));
  }
  constexpr void Fill(uint32_t key, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    Place(key, x, y, w, h);
    Put(AttrColor(key, ATTR_BACKGROUND_COLOR, colour));
    Put(AttrEnd(key));
  }
  constexpr void Text(uint32_t key, int32_t x, int32_t y, int32_t w, int32_t h, int32_t size,
                      uint32_t colour) {
    Place(key, x, y, w, h);
    Put(AttrInt(key, ATTR_FONT_SIZE, size));
    Put(AttrColor(key, ATTR_TEXT_COLOR, colour));
    Put(AttrEnd(key));
  }
  constexpr void Button(uint32_t key, int32_t x, int32_t y, int32_t w) {
    Place(key, x, y, w, 36);
    Put(AttrInt(key, ATTR_FONT_SIZE, 16));
    Put(AttrColor(key, ATTR_TEXT_COLOR, kText));
    Put(AttrColor(key, ATTR_BACKGROUND_COLOR, kButton));
    Put(AttrColor(key, ATTR_FOCUS_TEXT_COLOR, kAccent));
    Put(AttrColor(key, ATTR_HOVER_TEXT_COLOR, kAccent));
    Put(AttrEnd(key));
  }
  constexpr void Field(uint32_t key, int32_t x, int32_t y, int32_t w) {
    Place(key, x, y, w, 32);
    Put(AttrInt(key, ATTR_FONT_SIZE, 16));
    Put(AttrColor(key, ATTR_TEXT_COLOR, kText));
    Put(AttrColor(key, ATTR_FOCUS_TEXT_COLOR, kAccent));
    Put(AttrColor(key, ATTR_BACKGROUND_COLOR, kField));
    Put(AttrColor(key, ATTR_FOCUS_BACKGROUND_COLOR, kFieldFocus));
    Put(AttrInt(key, ATTR_PADDING_X, 8));
    Put(AttrInt(key, ATTR_COMMIT_ON_LEAVE, 1));
    Put(AttrEnd(key));
  }
  // A group: the band across the screen, the accent mark and title, and (with a text) the line
  // under its heading.
  constexpr void Group(uint32_t key, uint32_t mark, uint32_t title, uint32_t text, uint32_t line) {
    Fill(key, 0, 179, 1024, 410, kBand);
    if (mark != 0) Fill(mark, 205, 23, 6, 24, kAccent);
    if (title != 0) Text(title, 225, 20, 574, 30, 18, kAccent);
    if (text != 0) Text(text, 225, 58, 574, 28, 15, kText);
    if (line != 0) Fill(line, 225, 94, 574, 1, kLine);
  }
};

// The buttons' row at the foot of a group: the step back on the left of the step forward.
constexpr int32_t kFootY = 348;
constexpr int32_t kLeftFootX = 525;
constexpr int32_t kRightFootX = 669;
constexpr int32_t kFootWidth = 130;

constexpr std::array<LayoutAttributeRow, kStyleCapacity> NetworkStyle() {
  std::array<LayoutAttributeRow, kStyleCapacity> rows{};
  StyleWriter s{rows};
  s.Place(KEY_NETWORK_ROOT, 0, 0, 1024, 768);
  s.Put(AttrEnd(KEY_NETWORK_ROOT));
  s.Fill(K_OVERLAY, 0, 0, 1024, 768, kDim);

  s.Group(KEY_NETWORK_TYPE_GROUP, K_TYPE_MARK, K_TYPE_TITLE, K_TYPE_TEXT, K_TYPE_LINE);
  s.Button(KEY_NETWORK_DHCP, 225, 116, 300);
  s.Button(KEY_NETWORK_PPPOE, 225, 164, 300);
  s.Button(KEY_NETWORK_FIXED_IP, 225, 212, 300);
  s.Button(KEY_NETWORK_NEXT, kLeftFootX, kFootY, kFootWidth);
  s.Button(KEY_NETWORK_TYPE_CANCEL, kRightFootX, kFootY, kFootWidth);

  s.Group(KEY_NETWORK_PPPOE_GROUP, K_PPPOE_MARK, K_PPPOE_TITLE, K_PPPOE_TEXT, 0);
  s.Text(K_ACCOUNT_LABEL, 225, 124, 160, 28, 16, kText);
  s.Field(KEY_NETWORK_ACCOUNT, 395, 122, 404);
  s.Text(K_PASSWORD_LABEL, 225, 172, 160, 28, 16, kText);
  s.Field(KEY_NETWORK_PASSWORD, 395, 170, 404);
  s.Button(KEY_NETWORK_PPPOE_BACK, kLeftFootX, kFootY, kFootWidth);
  s.Button(KEY_NETWORK_PPPOE_OK, kRightFootX, kFootY, kFootWidth);

  s.Group(KEY_NETWORK_FIXED_GROUP, K_FIXED_MARK, K_FIXED_TITLE, K_FIXED_TEXT, K_FIXED_LINE);
  for (size_t address = 0; address < kAddressRows; ++address) {
    const uint32_t label = kAddressLabelKeys[address];
    const int32_t y = 112 + static_cast<int32_t>(address) * 48;
    s.Text(label, 225, y + 2, 220, 28, 16, kText);
    for (uint32_t octet = 0; octet < kOctetsPerAddress; ++octet) {
      const int32_t x = 455 + static_cast<int32_t>(octet) * 88;
      if (octet != 0) s.Text(label + 2 * octet, x - 18, y + 2, 18, 28, 16, kQuietText);
      s.Field(label + 2 * octet + 1, x, y, 70);
    }
  }
  s.Button(KEY_NETWORK_FIXED_BACK, kLeftFootX, kFootY, kFootWidth);
  s.Button(KEY_NETWORK_FIXED_OK, kRightFootX, kFootY, kFootWidth);

  s.Group(KEY_NETWORK_NOTE_GROUP, K_NOTE_MARK, K_NOTE_TITLE, 0, 0);
  s.Text(K_NOTE_LATEST, 225, 66, 180, 28, 16, kText);
  s.Text(KEY_NETWORK_FILE_NAME, 405, 66, 394, 28, 16, kAccent);
  s.Text(K_NOTE_QUESTION, 225, 110, 574, 56, 16, kText);
  s.Text(KEY_NETWORK_DOWNLOADING, 225, 190, 574, 28, 16, kAccent);
  s.Button(KEY_NETWORK_DOWNLOAD_OK, kLeftFootX, kFootY, kFootWidth);
  s.Button(KEY_NETWORK_NOTE_CANCEL, kRightFootX, kFootY, kFootWidth);

  s.Fill(KEY_NETWORK_MESSAGE_GROUP, 0, 179, 1024, 410, kBand);
  s.Text(KEY_NETWORK_MESSAGE_FIRST, 225, 60, 574, 40, 24, kAccent);
  s.Text(KEY_NETWORK_MESSAGE_SECOND, 225, 120, 574, 80, 16, kText);
  s.Button(KEY_NETWORK_MESSAGE_OK, kRightFootX, kFootY, kFootWidth);
  s.Put(kAttributeTableEnd);
  return rows;
}
constexpr std::array<LayoutAttributeRow, kStyleCapacity> kNetworkStyle = NetworkStyle();

uint32_t NetworkKind(int32_t nodeId) {
  const uint32_t key = static_cast<uint32_t>(nodeId) + kNodeIdBase;
  for (size_t i = 0; i < kFixedIpFieldCount; ++i)
    if (key == FixedIpFieldKey(i)) return ITEM_NETWORK_FIRST_OCTET + static_cast<uint32_t>(i);
  switch (key) {
    case KEY_NETWORK_ACCOUNT:
      return ITEM_NETWORK_ACCOUNT;
    case KEY_NETWORK_PASSWORD:
      return ITEM_NETWORK_PASSWORD;
    case KEY_NETWORK_FILE_NAME:
      return ITEM_NETWORK_FILE_NAME;
    case KEY_NETWORK_MESSAGE_FIRST:
      return ITEM_NETWORK_MESSAGE_FIRST;
    case KEY_NETWORK_MESSAGE_SECOND:
      return ITEM_NETWORK_MESSAGE_SECOND;
    case KEY_NETWORK_DHCP:
    case KEY_NETWORK_PPPOE:
    case KEY_NETWORK_FIXED_IP:
    case KEY_NETWORK_NEXT:
    case KEY_NETWORK_TYPE_CANCEL:
    case KEY_NETWORK_PPPOE_BACK:
    case KEY_NETWORK_PPPOE_OK:
    case KEY_NETWORK_FIXED_BACK:
    case KEY_NETWORK_FIXED_OK:
    case KEY_NETWORK_DOWNLOAD_OK:
    case KEY_NETWORK_NOTE_CANCEL:
    case KEY_NETWORK_MESSAGE_OK:
      return ITEM_BUTTON;
    default:
      break;
  }
  for (const LayoutRow& row : kNetworkRows)
    if (row.nodeId == nodeId && row.caption != 0) return ITEM_CAPTION;
  return ITEM_KIND_NONE;
}

// What the page shows besides its captions, and where it is.
struct NetworkScreenState {
  PageNode* page = nullptr;
  uint32_t currentGroup = KEY_NETWORK_TYPE_GROUP;
  std::u16string fileName;
  std::u16string messageFirst;
  std::u16string messageSecond;
  std::u16string progressTitle;
  std::u16string progressText;
};
NetworkScreenState gScreen;

void TraceLine(std::string_view what, std::u16string_view text) {
  std::array<char, 160> line{};
  size_t n = 0;
  for (char c : what) line[n++] = c;
  for (char16_t c : text) {
    if (n + 2 >= line.size()) break;
    // A line break of the text shows as a blank in the trace's one line.
    line[n++] = c == u'\r' || c == u'\n' ? ' ' : c < 0x80 ? static_cast<char>(c) : '?';
  }
  line[n++] = '\n';
  platform::Trace(std::string_view(line.data(), n));
}

PageNode* NetworkNode(uint32_t key) { return FindNodeByKey(gScreen.page, key); }

gui::CElement* NetworkElement(uint32_t key) { return NodeElement(NetworkNode(key)); }

void SetNodeVisible(uint32_t key, bool visible) {
  if (gui::CElement* element = NetworkElement(key)) {
    element->SetVisible(visible);
    element->MarkDirty();
  }
}

void HideNetworkNode(uint32_t key) { SetNodeVisible(key, false); }

void FocusNode(uint32_t key) {
  PageNode* node = NetworkNode(key);
  if (node == nullptr) return;
  Navigation().currentItem = node->item;
  if (gui::CElement* element = NodeElement(node)) gui::CApplication::Instance().SetFocus(element);
}

std::string_view GroupName(uint32_t group) {
  switch (group) {
    case KEY_NETWORK_PPPOE_GROUP:
      return "pppoe";
    case KEY_NETWORK_FIXED_GROUP:
      return "fixed ip";
    case KEY_NETWORK_NOTE_GROUP:
      return "note";
    case KEY_NETWORK_MESSAGE_GROUP:
      return "message";
    default:
      return "connection type";
  }
}

void SwitchNetworkPanel(uint32_t group, uint32_t focus) {
  if (gui::CElement* shown = NetworkElement(group)) {
    shown->SetVisible(true);
    shown->BringToFront();
    shown->MarkDirty();
  }
  FocusNode(focus);
  if (gScreen.currentGroup != group) {
    if (gui::CElement* current = NetworkElement(gScreen.currentGroup)) {
      current->SetVisible(false);
      current->SendToBack();
      current->MarkDirty();
    }
  }
  gScreen.currentGroup = group;
  platform::Trace("lumo: network panel ");
  platform::Trace(GroupName(group));
  platform::Trace("\n");
}

// Refreshes the text of the node with `key` after its item's text changed.
void RefreshNode(uint32_t key) {
  if (PageNode* node = NetworkNode(key)) {
    node->RaiseRefresh(REFRESH_TEXT);
    RefreshNodeTree(gScreen.page);
  }
}

// The network page shown with only the connection-type group, the focus on "DHCP".
void ShowNetworkPage() {
  if (gScreen.page == nullptr) gScreen.page = BuildNetworkPage();
  if (gScreen.page == nullptr) return;
  NavigationState& nav = Navigation();
  nav.currentFormRoot = gScreen.page;
  PageNode* dhcp = NetworkNode(KEY_NETWORK_DHCP);
  PageItem* focus = dhcp != nullptr ? dhcp->item : nullptr;
  nav.currentItem = focus;
  const bool fresh = gScreen.page->widget == nullptr;
  // Shown already, the page only changes its groups: showing it again would play its entry
  // over the old picture.
  if (nav.shownPage != gScreen.page) ShowPage(gScreen.page, focus);
  if (fresh) {
    ForEachNode(gScreen.page, [](PageNode* node) { node->RaiseRefresh(REFRESH_VALUE); });
    RefreshNodeTree(gScreen.page);
    // The password field reports its Enter, so that its text is stored like the account's.
    if (PageNode* password = NetworkNode(KEY_NETWORK_PASSWORD); password && password->widget)
      static_cast<CTextField*>(password->widget)->reportPasswordEnter = 1;
  }
  update::CurrentNetworkConnection().pendingChoice = 0;
  for (uint32_t group : {KEY_NETWORK_PPPOE_GROUP, KEY_NETWORK_FIXED_GROUP, KEY_NETWORK_NOTE_GROUP,
                         KEY_NETWORK_MESSAGE_GROUP})
    HideNetworkNode(group);
  HideNetworkNode(KEY_NETWORK_DOWNLOADING);
  gScreen.currentGroup = KEY_NETWORK_TYPE_GROUP;
  SwitchNetworkPanel(KEY_NETWORK_TYPE_GROUP, KEY_NETWORK_DHCP);
}

uint16_t FirstLineId(update::NetworkMessage message) {
  switch (message) {
    case update::NetworkMessage::FileNotFound:
      return STR_NET_FILE_NOT_FOUND;
    case update::NetworkMessage::UpToDate:
      return STR_NET_SMILE;
    case update::NetworkMessage::ConnectionFailed:
      break;
  }
  return STR_NET_CONNECTION_FAILED;
}

uint16_t SecondLineId(update::NetworkMessage message) {
  switch (message) {
    case update::NetworkMessage::FileNotFound:
      return STR_NET_SERVER_FAILED;
    case update::NetworkMessage::UpToDate:
      return STR_NET_UP_TO_DATE;
    case update::NetworkMessage::ConnectionFailed:
      break;
  }
  return STR_NET_CHECK_CONNECTION;
}

// The connection flow's view of the page.
class ScreenNetworkPage final : public update::NetworkPage {
 public:
  void SwitchPanel(update::NetworkPanel panel) override {
    switch (panel) {
      case update::NetworkPanel::Pppoe:
        SwitchNetworkPanel(KEY_NETWORK_PPPOE_GROUP, KEY_NETWORK_ACCOUNT);
        return;
      case update::NetworkPanel::FixedIp:
        SwitchNetworkPanel(KEY_NETWORK_FIXED_GROUP, FixedIpFieldKey(0));
        return;
      case update::NetworkPanel::ConnectionType:
        break;
    }
    if (Navigation().currentFormRoot != gScreen.page || gScreen.page == nullptr)
      ShowNetworkPage();
    else
      SwitchNetworkPanel(KEY_NETWORK_TYPE_GROUP, KEY_NETWORK_DHCP);
  }

  void CommitEdits() override {
    auto commit = [](uint32_t key) {
      PageNode* node = NetworkNode(key);
      if (node == nullptr || node->widget == nullptr) return;
      auto* field = static_cast<CTextField*>(node->widget);
      if (field->Modified()) field->OnKey(KEYCODE_ENTER);
    };
    commit(KEY_NETWORK_ACCOUNT);
    commit(KEY_NETWORK_PASSWORD);
    for (size_t i = 0; i < kFixedIpFieldCount; ++i) commit(FixedIpFieldKey(i));
  }

  void ShowStoragePage() override { ShowFlashStoragePage(); }

  void ShowMessage(update::NetworkMessage message) override {
    gScreen.messageFirst = OwnString(FirstLineId(message));
    gScreen.messageSecond = OwnString(SecondLineId(message));
    const update::NetworkMessageLines lines = update::MessageLines(message);
    TraceLine("lumo: network message ", lines.first);
    TraceLine("lumo: network message ", lines.second);
    ShowNetworkPage();
    RefreshNode(KEY_NETWORK_MESSAGE_FIRST);
    RefreshNode(KEY_NETWORK_MESSAGE_SECOND);
    SwitchNetworkPanel(KEY_NETWORK_MESSAGE_GROUP, KEY_NETWORK_MESSAGE_OK);
  }

  void ShowNote(std::u16string_view fileName) override {
    gScreen.fileName = fileName;
    TraceLine("lumo: network note ", fileName);
    ShowNetworkPage();
    RefreshNode(KEY_NETWORK_FILE_NAME);
    SwitchNetworkPanel(KEY_NETWORK_NOTE_GROUP, KEY_NETWORK_DOWNLOAD_OK);
  }

  void ShowDownloading() override {
    SetNodeVisible(KEY_NETWORK_DOWNLOADING, true);
    platform::Trace("lumo: network downloading\n");
  }

  void SetInternetOnline(bool online) override { screens::SetInternetOnline(online); }

  void OpenProgress(std::u16string_view title, std::u16string_view text) override {
    gScreen.progressTitle = title;
    gScreen.progressText = text;
    lastPercent_ = ~0u;
    ShowProgressBox(PROGRESS_OPEN, gScreen.progressTitle.c_str(), gScreen.progressText.c_str(),
                    nullptr, 0, nullptr);
  }

  void PaintProgress(uint32_t percent) override {
    if (percent == lastPercent_) return;
    lastPercent_ = percent;
    ShowProgressBox(PROGRESS_UPDATE, gScreen.progressTitle.c_str(), gScreen.progressText.c_str(),
                    nullptr, percent, this);
    platform::TraceHex("lumo: network progress ", percent);
  }

  void CloseProgress() override {
    ShowProgressBox(PROGRESS_CLOSE, nullptr, nullptr, nullptr, 0, nullptr);
  }

 private:
  uint32_t lastPercent_ = ~0u;
};

update::NetworkPageContext& Context() {
  static ScreenNetworkPage page;
  static update::NetworkPageContext context{update::CurrentNetworkConnection(), page,
                                            platform::ImageHandle()};
  return context;
}

update::InternetSwitchUi SwitchUi() {
  return {
      .confirm =
          [] {
            uint8_t answer = kMessageBoxRefused;
            platform::Trace("lumo: network switch question\n");
            MessageBoxById(STR_FLASH_METHOD_TITLE, OwnString(STR_NET_SWITCH_QUESTION).c_str(),
                           MESSAGE_BOX_YES_NO, &answer);
            return answer == kMessageBoxAccepted;
          },
      .failed =
          [](EFI_STATUS) {
            MessageBoxById(STR_FLASH_METHOD_TITLE, OwnString(STR_NET_SWITCH_FAILED).c_str(),
                           MESSAGE_BOX_OK, nullptr);
          },
  };
}

// The buttons; each press goes to the trace, which the machine tests wait on.
void Pressed(std::string_view button) {
  platform::Trace("lumo: network button ");
  platform::Trace(button);
  platform::Trace("\n");
}
void OnDhcp(PageItem*) {
  Pressed("dhcp");
  update::OnConnectDhcp(Context());
}
void OnPppoe(PageItem*) {
  Pressed("pppoe");
  update::OnConnectPppoe(Context());
}
void OnFixedIp(PageItem*) {
  Pressed("fixed ip");
  update::OnConnectFixedIp(Context());
}
void OnNext(PageItem*) {
  Pressed("next");
  update::OnNetworkNext(Context());
}
void OnApply(PageItem*) {
  Pressed("ok");
  update::OnNetworkApply(Context());
}
void OnPanelBack(PageItem*) {
  Pressed("back");
  update::OnNetworkPanelBack(Context());
}
void OnPageBack(PageItem*) {
  Pressed("message ok");
  update::OnNetworkPageBack(Context());
}
void OnStorage(PageItem*) {
  Pressed("cancel");
  ShowFlashStoragePage();
}
void OnDownload(PageItem*) {
  Pressed("download");
  update::NetworkPageContext& context = Context();
  update::DownloadAndFlash(context.connection, context.page, update::CurrentUpdateOffer(),
                           [](std::span<const uint8_t> image) {
                             platform::TraceHex("lumo: network image bytes ", image.size());
                             FlashDownloadedImage(image);
                           });
}

// What the fields show and store: the connection's buffers and octets.
std::array<char16_t, update::kNetworkTextFieldLength>* TextBuffer(const PageItem& item) {
  update::NetworkConnection& c = update::CurrentNetworkConnection();
  if (item.kind == ITEM_NETWORK_ACCOUNT) return &c.account;
  if (item.kind == ITEM_NETWORK_PASSWORD) return &c.password;
  return nullptr;
}

std::optional<size_t> OctetIndex(const PageItem& item) {
  if (item.kind < ITEM_NETWORK_FIRST_OCTET ||
      item.kind >= ITEM_NETWORK_FIRST_OCTET + kFixedIpFieldCount)
    return std::nullopt;
  return item.kind - ITEM_NETWORK_FIRST_OCTET;
}

ValueBuffer FieldText(PageItem& item) {
  if (auto* buffer = TextBuffer(item)) return ValueBuffer::FromText(buffer->data());
  if (auto index = OctetIndex(item)) {
    const auto value = static_cast<uint16_t>(update::CurrentNetworkConnection().octets[*index]);
    return ValueBuffer::FromBytes(&value, sizeof(value));
  }
  return {};
}

BOUND_DATA* FieldData(PageItem& item) {
  // The PPPoE client carries 40 characters of each; the field takes no more.
  if (TextBuffer(item) != nullptr) return MakeTextLimits(0, update::kPppoeLoginLength);
  // Three digits: what is over an octet's limit is stored as the limit.
  if (OctetIndex(item)) return MakeNumberRange<uint16_t>(0, 999, 1, NUMBER_FORMAT_UNSIGNED);
  return nullptr;
}

void StoreField(PageItem* item, void* argument) {
  if (item == nullptr || argument == nullptr) return;
  if (auto* buffer = TextBuffer(*item)) {
    const auto* text = static_cast<const char16_t*>(argument);
    size_t length = 0;
    while (length + 1 < buffer->size() && text[length] != u'\0') ++length;
    std::fill(buffer->begin(), buffer->end(), u'\0');
    std::copy(text, text + length, buffer->begin());
    // The password reaches the trace neither as text nor as a length.
    if (item->kind == ITEM_NETWORK_ACCOUNT)
      platform::TraceHex("lumo: network account stored, characters ", length);
    else
      platform::Trace("lumo: network password stored\n");
    return;
  }
  if (auto index = OctetIndex(*item)) {
    const uint64_t entered = *static_cast<const uint64_t*>(argument);
    const int value = static_cast<int>(std::min<uint64_t>(entered, 0xFFFF));
    const int16_t stored = update::ClampFixedIpOctet(*index, value);
    update::CurrentNetworkConnection().octets[*index] = stored;
    platform::TraceHex("lumo: network octet stored ",
                       (*index << 16) | static_cast<uint16_t>(stored));
    RefreshNode(FixedIpFieldKey(*index));
  }
}

ValueBuffer FileNameText(PageItem&) { return ValueBuffer::FromText(gScreen.fileName); }
ValueBuffer MessageFirstText(PageItem&) { return ValueBuffer::FromText(gScreen.messageFirst); }
ValueBuffer MessageSecondText(PageItem&) { return ValueBuffer::FromText(gScreen.messageSecond); }

void Wire(PageNode* root, uint32_t key, ItemCallback activate, ItemCallback cancel) {
  PageNode* node = FindNodeByKey(root, key);
  if (node == nullptr || node->item == nullptr || node->item->Layout() == nullptr) return;
  node->wantsEvents = 1;
  LayoutItemData* data = node->item->Layout();
  data->activate = activate;
  data->cancel = cancel;
}

void WireField(PageNode* root, uint32_t key, uint32_t dataKind, ItemCallback cancel) {
  PageNode* node = FindNodeByKey(root, key);
  if (node == nullptr || node->item == nullptr || node->item->Layout() == nullptr) return;
  node->wantsEvents = 1;
  node->dataKind = dataKind;
  LayoutItemData* data = node->item->Layout();
  data->onValue = StoreField;
  data->cancel = cancel;
}

// A fresh store holds no `Setup` until the first save: the forms run on its standard defaults,
// which cover the bytes that questions use, and every other reader of `Setup` sees zeros. The
// switch is stored into a `Setup` of just that, never into one made of zeros alone.
void StoreSetupDefaultsWhenMissing() {
  UINTN size = 0;
  EFI_GUID guid = SETUP_VARIABLE_GUID;
  if (platform::RuntimeServices().GetVariable(u"Setup", &guid, nullptr, &size, nullptr) !=
      EFI_NOT_FOUND)
    return;
  forms::VariableCacheArray& defaults = forms::gStdDefaultsCache.Get();
  static constexpr char16_t kName[] = u"Setup";
  for (uint32_t index = 0; index < forms::VariableCount(); ++index) {
    const forms::SETUP_VARIABLE_RECORD* record = forms::GetVariable(index);
    if (record == nullptr || std::memcmp(record->name, kName, sizeof(kName)) != 0 ||
        std::memcmp(&record->vendorGuid, &guid, sizeof(guid)) != 0)
      continue;
    const forms::VARIABLE_CACHE_ENTRY* entry = defaults.exists() ? defaults.entry(index) : nullptr;
    if (entry == nullptr || entry->data == nullptr || entry->size > kSetupVariableSize) return;
    std::array<uint8_t, kSetupVariableSize> setup{};
    std::memcpy(setup.data(), entry->data, entry->size);
    const EFI_STATUS status = platform::RuntimeServices().SetVariable(
        u"Setup", &guid,
        EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS,
        setup.size(), setup.data());
    platform::TraceHex("lumo: setup defaults stored for the network switch, status ", status);
    return;
  }
  platform::Trace("lumo: no setup variable among the forms\n");
}

bool EnableInternetUpdateFromUtility() {
  StoreSetupDefaultsWhenMissing();
  return update::EnableInternetUpdate(SwitchUi());
}
void OpenNetworkPageFromUtility() { update::OpenNetworkPage(Context(), SwitchUi()); }

}  // namespace

PageNode* BuildNetworkPage() {
  PageNode* root = BuildScreen({kNetworkRows, kNetworkStyle, NetworkKind});
  if (root == nullptr) return nullptr;
  Wire(root, KEY_NETWORK_DHCP, OnDhcp, OnStorage);
  Wire(root, KEY_NETWORK_PPPOE, OnPppoe, OnStorage);
  Wire(root, KEY_NETWORK_FIXED_IP, OnFixedIp, OnStorage);
  Wire(root, KEY_NETWORK_NEXT, OnNext, OnStorage);
  Wire(root, KEY_NETWORK_TYPE_CANCEL, OnStorage, OnStorage);
  WireField(root, KEY_NETWORK_ACCOUNT, DATA_KIND_TEXT, OnPanelBack);
  WireField(root, KEY_NETWORK_PASSWORD, DATA_KIND_TEXT, OnPanelBack);
  Wire(root, KEY_NETWORK_PPPOE_BACK, OnPanelBack, OnPanelBack);
  Wire(root, KEY_NETWORK_PPPOE_OK, OnApply, OnPanelBack);
  for (size_t i = 0; i < kFixedIpFieldCount; ++i)
    WireField(root, FixedIpFieldKey(i), RangeKind<uint16_t>(), OnPanelBack);
  Wire(root, KEY_NETWORK_FIXED_BACK, OnPanelBack, OnPanelBack);
  Wire(root, KEY_NETWORK_FIXED_OK, OnApply, OnPanelBack);
  Wire(root, KEY_NETWORK_DOWNLOAD_OK, OnDownload, OnStorage);
  Wire(root, KEY_NETWORK_NOTE_CANCEL, OnStorage, OnStorage);
  Wire(root, KEY_NETWORK_MESSAGE_OK, OnPageBack, OnPageBack);
  return root;
}

void InstallNetworkScreen() {
  for (uint32_t kind = ITEM_NETWORK_ACCOUNT; kind < ITEM_NETWORK_FIRST_OCTET + kFixedIpFieldCount;
       ++kind) {
    RegisterItemText(kind, FieldText);
    RegisterItemData(kind, FieldData);
  }
  RegisterItemText(ITEM_NETWORK_FILE_NAME, FileNameText);
  RegisterItemText(ITEM_NETWORK_MESSAGE_FIRST, MessageFirstText);
  RegisterItemText(ITEM_NETWORK_MESSAGE_SECOND, MessageSecondText);
  InstallInternetPath({OpenNetworkPageFromUtility, EnableInternetUpdateFromUtility});
}

}  // namespace screens
