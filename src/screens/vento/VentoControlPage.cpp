/*
 * Runs the fan page: one button and one draggable curve graph per fan, with profile, control-type,
 * Fan off, Undo, Apply and calibration controls around them. Opening frees the last tree, loads
 * the curves, builds nodes and shows the page before touching widgets. From then on the handlers
 * work on the selected graph, whose widget holds the profile, type, Fan off and points being
 * edited. ApplyFanPage turns those into a fan setting, while the live fan table supplies values on
 * opening, on a change of type and after calibration. The page's tree, selection and way back are
 * kept in gVento.
 */
#include "screens/vento/VentoControlPage.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "LumoStrings.h"
#include "engine/support/HiiString.h"
#include "features/boardinfo/BoardInfo.h"
#include "features/fans/FanCalibrationRequest.h"
#include "features/fans/FanControl.h"
#include "gui/elements/Element.h"
#include "gui/elements/MainWindow.h"
#include "gui/runtime/Application.h"
#include "gui/widgets/CheckBox.h"
#include "gui/widgets/FanCurveContainer.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/ValueText.h"
#include "platform/PerBinding.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "screens/advanced/AdvancedMode.h"
#include "screens/advanced/ModeScreens.h"
#include "screens/glue/HotKeys.h"
#include "screens/model/AttributeList.h"
#include "screens/model/DesignScale.h"
#include "screens/model/NodeTree.h"
#include "screens/model/ScreenBuilder.h"
#include "screens/navigation/PageNavigation.h"
#include "screens/vento/VentoControlScreen.h"
#include "screens/vento/VentoCurves.h"
#include "screens/widgets/ButtonTooltip.h"
#include "screens/widgets/ItemValues.h"
#include "screens/widgets/NodeWidgets.h"

namespace screens {
namespace {

namespace fans = features::fans;
using gui::widgets::CCheckBox;
using gui::widgets::CFanCurveContainer;
using gui::widgets::CWidget;
using gui::widgets::FAN_CURVE_MANUAL;
using gui::widgets::FAN_CURVE_POINTS;
using gui::widgets::FAN_PROFILE_MANUAL;
using gui::widgets::FanCurve;
using gui::widgets::FanCurveSet;

constexpr uint16_t kScanF6 = 0x10;
constexpr uint32_t kPointerEntered = 0;
constexpr uint32_t kPointerLeft = 1;
// Compared with the value given to OnFanSelected, while the two pointer values above go to
// OpenVentoControlPage, so sharing the number 1 causes no clash.
constexpr uint32_t kControlsDisabled = 1;

// A fan button's record: the fan's name (its caption), id and place in the fan table.
struct FanButtonData : LayoutItemData {
  // Copied from the fan's table row when the button is built. Selecting a fan does not read these
  // two: OnFanSelected finds the graph by the name string in the inherited value.
  uint32_t fanId = 0;
  uint16_t fanIndex = 0;
};

// State that outlives a single call of the handlers. A null root means no page is built, and a
// null selected makes the handlers that need a graph return early.
struct VentoPage {
  PageNode* root = nullptr;
  gui::CElement* rootElement = nullptr;  // compared only, to tell whether it is still on screen
  PageNode* selected = nullptr;          // the selected fan's curve graph
  // The screen the page was opened from, shown again when it is left.
  PageNode* cameFrom = nullptr;
  // May be null even when cameFrom is set; OnExitFanPage then uses the page it returns to as the
  // form root.
  PageNode* cameFromFormRoot = nullptr;
  PageItem* cameFromItem = nullptr;
  // The curve sets in graph points that the graphs take their copies from.
  std::array<FanCurveSet, fans::kFanCount> graphSets{};
};
platform::PerBinding<VentoPage> gVento;

PageNode* Node(uint32_t key) { return FindNodeByKey(gVento->root, key); }

// The cast is unchecked, so the caller must name the type that the node's widget really has. Gives
// null for a missing node and for one without a widget, which callers test before use.
template <typename T>
T* WidgetOf(const PageNode* node) {
  return node != nullptr ? static_cast<T*>(node->widget) : nullptr;
}

CFanCurveContainer* Selected() { return WidgetOf<CFanCurveContainer>(gVento->selected); }

void Repaint(const PageNode* node) {
  if (gui::CElement* element = NodeElement(node)) element->MarkDirty();
}

// The parent is marked dirty as well, because hiding an element uncovers what lies behind it, and
// that has to be drawn again.
void SetVisible(const PageNode* node, bool visible) {
  if (gui::CElement* element = NodeElement(node)) {
    element->SetVisible(visible);
    if (gui::CElement* parent = element->GetParent()) parent->MarkDirty();
  }
}

// A widget that cannot be used looks disabled and lets the pointer and the focus pass it by.
void SetUsable(const PageNode* node, bool usable) {
  CWidget* widget = node != nullptr ? node->widget : nullptr;
  if (widget == nullptr) return;
  widget->SetState(usable ? gui::widgets::WIDGET_STATE_NORMAL
                          : gui::widgets::WIDGET_STATE_DISABLED);
  // Captions are left out, so that making one usable does not turn it into a stop for the keyboard
  // focus. The state and the pointer setting still apply to them.
  if (node->item != nullptr && node->item->kind != ITEM_CAPTION) widget->SetFocusable(usable);
  widget->GetElement()->SetReceivesPointer(usable);
  widget->GetElement()->MarkDirty();
}

void Focus(const PageNode* node) {
  if (gui::CElement* element = NodeElement(node)) gui::CApplication::Instance().SetFocus(element);
}

LayoutItemData* DataOf(const PageNode* node) {
  return node != nullptr && node->item != nullptr ? node->item->Layout() : nullptr;
}

// The fan-table row of the selected graph's fan.
const fans::FanTableRow* SelectedFan() {
  // AddFanCurve stored the row's name string as the graph's value, so that string leads back to
  // the row. Null when no graph is selected or no row has the name, and ApplyFanPage then programs
  // nothing.
  const LayoutItemData* data = DataOf(gVento->selected);
  if (data == nullptr) return nullptr;
  for (const fans::FanTableRow& row : fans::FanTable())
    if (row.nameString == data->value) return &row;
  return nullptr;
}

// Writes the low byte of each number as two hex digits: fan 0x12 with value 3 gives "lumo: fan 12
// type 03" for the word "type". Higher bits are dropped.
void TraceFan(const char* what, uint32_t fanId, uint32_t value) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  char line[64] = "lumo: fan ";
  size_t n = std::strlen(line);
  line[n++] = kDigits[(fanId >> 4) & 0xF];
  line[n++] = kDigits[fanId & 0xF];
  line[n++] = ' ';
  // The bound keeps four places for the space, two digits and newline that follow. The loop ends
  // with n at 60 at the latest, so the newline lands in line[63] and the text just fits. No
  // terminator is needed, as the length is passed along.
  for (const char* c = what; *c != '\0' && n + 4 < sizeof(line); ++c) line[n++] = *c;
  line[n++] = ' ';
  line[n++] = kDigits[(value >> 4) & 0xF];
  line[n++] = kDigits[value & 0xF];
  line[n++] = '\n';
  platform::Trace(std::string_view(line, n));
}

// --- The look of the page's parts.

void SetUndoApplyDisabled(bool disabled) {
  SetUsable(Node(KEY_VENTO_UNDO), !disabled);
  SetUsable(Node(KEY_VENTO_APPLY), !disabled);
}

// The active and inactive frames are two separate nodes, switched in opposite directions so that
// one replaces the other.
void ShowGraphFrame(bool active) {
  SetVisible(Node(KEY_VENTO_FRAME), active);
  SetVisible(Node(KEY_VENTO_FRAME_INACTIVE), !active);
}

// "Fan off" and its label are there exactly when the selected fan's set offers it, and can be
// used in Manual only.
void ShowFanOffControls(bool available, uint32_t profile) {
  const vento::FanOffLook look = vento::FanOffLookOf(available, profile);
  for (uint32_t key : {KEY_VENTO_FAN_OFF, KEY_VENTO_FAN_OFF_LABEL}) {
    PageNode* node = Node(key);
    SetVisible(node, look.shown);
    if (look.shown) SetUsable(node, look.enabled);
  }
}

// Sets the item's value and the widget's tick together. OnFanOffToggled works out the next state
// from the item's value, so updating the widget alone would make the next click start from an old
// state.
void ShowFanOffTick(uint8_t fanOff) {
  PageNode* box = Node(KEY_VENTO_FAN_OFF);
  if (LayoutItemData* data = DataOf(box)) data->value = fanOff != 0 ? 1 : 0;
  if (auto* widget = WidgetOf<CCheckBox>(box)) {
    widget->ticked = fanOff != 0 ? 1 : 0;
    widget->UpdateVisualState();
  }
}

void ShowControlTypeSwitch(bool shown) {
  SetVisible(Node(KEY_VENTO_TYPE_PANEL), shown);
  SetVisible(Node(KEY_VENTO_TYPE_SWITCH), shown);
}

// The switch follows the selected graph's control type; a fan without a choice has none.
void ShowSelectedControlType() {
  const CFanCurveContainer* curve = Selected();
  if (curve == nullptr) return;
  if (curve->controlType == fans::FAN_TYPE_NONE) {
    ShowControlTypeSwitch(false);
    return;
  }
  ShowControlTypeSwitch(true);
  PageNode* toggle = Node(KEY_VENTO_TYPE_SWITCH);
  // The value has to be stored before the refresh below, because SwitchText reads it from the item
  // to produce the switch's text.
  if (LayoutItemData* data = DataOf(toggle))
    data->value = vento::SwitchValueOfType(static_cast<uint32_t>(curve->controlType));
  if (toggle != nullptr) {
    toggle->RaiseRefresh(REFRESH_VALUE);
    RefreshNodeTree(toggle);
  }
}

void FocusProfileButton(uint32_t profile) {
  // The profile is an index into the key table. The bound also catches a negative profile, since
  // -1 cast to uint32_t becomes 4294967295, and the focus then stays where it is.
  if (profile < std::size(kVentoProfileKeys)) Focus(Node(kVentoProfileKeys[profile]));
}

// The parts that follow the selected fan: its profile's button, its Fan off and its type.
void ShowSelectedFan() {
  const CFanCurveContainer* curve = Selected();
  if (curve == nullptr) return;
  TraceFan("selected, type", static_cast<uint32_t>(curve->fanId),
           static_cast<uint32_t>(curve->controlType));
  FocusProfileButton(static_cast<uint32_t>(curve->profile));
  ShowFanOffTick(curve->fanOff);
  ShowFanOffControls(curve->CurveSet().FanOffAvailable != 0, static_cast<uint32_t>(curve->profile));
  ShowSelectedControlType();
}

void SetFanPageControlsDisabled(bool disabled) {
  ShowGraphFrame(!disabled);
  CFanCurveContainer* curve = Selected();
  if (curve != nullptr && curve->profile == FAN_PROFILE_MANUAL && gVento->selected != nullptr) {
    // The first and last points are skipped: of five points, 1, 2 and 3 change. Outside Manual the
    // points are not touched at all.
    for (uint32_t point = 1; point + 1 < kVentoCurvePoints; ++point)
      SetUsable(FindNodeByKey(gVento->selected, VentoPointKey(point)), !disabled);
  }
  for (uint32_t key : {KEY_VENTO_TYPE_SWITCH, KEY_VENTO_UNDO, KEY_VENTO_APPLY})
    SetUsable(Node(key), !disabled);
  for (uint32_t key : kVentoProfileKeys) SetUsable(Node(key), !disabled);
  if (curve != nullptr && curve->CurveSet().FanOffAvailable != 0) {
    SetUsable(Node(KEY_VENTO_FAN_OFF), !disabled);
    SetUsable(Node(KEY_VENTO_FAN_OFF_LABEL), !disabled);
  }
}

// All graphs share KEY_VENTO_CURVE, so a lookup by key cannot tell them apart; the fan's name
// string in the item's value does. Searches the direct children of the curve area and returns null
// if the fan has no graph.
PageNode* FindFanCurveNode(uint16_t fanName) {
  PageNode* area = Node(KEY_VENTO_CURVE_AREA);
  for (PageNode* node = area != nullptr ? area->firstChild : nullptr; node != nullptr;
       node = node->nextSibling) {
    const LayoutItemData* data = DataOf(node);
    if (node->itemKey == KEY_VENTO_CURVE && data != nullptr && data->value == fanName) return node;
  }
  return nullptr;
}

void HideAllFanCurves() {
  PageNode* area = Node(KEY_VENTO_CURVE_AREA);
  for (PageNode* node = area != nullptr ? area->firstChild : nullptr; node != nullptr;
       node = node->nextSibling)
    SetVisible(node, false);
}

// Does not hide the graph selected before, so callers run HideAllFanCurves first. A null curve is
// accepted and leaves nothing selected.
void SelectCurve(PageNode* curve) {
  gVento->selected = curve;
  SetVisible(curve, true);
  if (gui::CElement* element = NodeElement(curve)) element->BringToFront();
}

// A set for a graph on this screen, and the graph's points read back in the design's pixels.
FanCurveSet OnScreen(const FanCurveSet& set) {
  return vento::OnScreen(set, Geometry().horizontal, Geometry().vertical);
}

// Fills the array with the T values first and the D values from index FAN_CURVE_POINTS on, the
// layout that ManualCurveChanged and ApplyFanPage split up again.
void PointsOf(const CFanCurveContainer& curve, uint32_t (&points)[10]) {
  curve.GetPoints(points);
  vento::OffScreen(points, Geometry().horizontal, Geometry().vertical);
}

// Compares the points as they stand with the manual curve in the graph's own set. That set is in
// screen pixels, so it goes through the same OffScreen step as the points; both sides then meet
// the same rounding, and an untouched curve is not reported as changed for that reason. False when
// no graph is selected.
bool ManualCurveChanged() {
  const CFanCurveContainer* curve = Selected();
  if (curve == nullptr) return false;
  uint32_t points[10] = {};
  PointsOf(*curve, points);
  const FanCurve& manual = curve->CurveSet().Curves[FAN_CURVE_MANUAL];
  uint32_t committed[10] = {};
  std::copy(std::begin(manual.T), std::end(manual.T), committed);
  std::copy(std::begin(manual.D), std::end(manual.D), committed + FAN_CURVE_POINTS);
  vento::OffScreen(committed, Geometry().horizontal, Geometry().vertical);
  FanCurve design{};
  std::copy(committed, committed + FAN_CURVE_POINTS, design.T);
  std::copy(committed + FAN_CURVE_POINTS, committed + 10, design.D);
  return vento::ManualCurveDiffers(design, points);
}

// Programs the selected fan from its graph: the profile in force, with the points as its manual
// curve.
void ApplyFanPage() {
  // Reads the points from the graph as they stand, saved or not, and passes them as the manual
  // curve under every profile. The graph must already have its new mode, type and Fan off when
  // this is called.
  CFanCurveContainer* curve = Selected();
  const fans::FanTableRow* fan = SelectedFan();
  if (curve == nullptr || fan == nullptr) return;
  uint32_t values[10] = {};
  PointsOf(*curve, values);
  Repaint(gVento->selected);
  // Converts in place, from the design's pixels that PointsOf gives to the units of a fan curve,
  // so it has to come before the split into T and D.
  fans::GraphPointsToCurve(values);
  FanCurve manual{};
  std::copy(values, values + FAN_CURVE_POINTS, manual.T);
  std::copy(values + FAN_CURVE_POINTS, values + 10, manual.D);
  fans::ApplyFanSetting(fan->fanId, static_cast<uint32_t>(curve->profile), &manual,
                        static_cast<uint32_t>(curve->controlType), curve->fanOff);
  TraceFan("profile applied", fan->fanId, static_cast<uint32_t>(curve->profile));
  if (auto lumoFanCurve = InstalledModeScreens().lumoFanCurve) lumoFanCurve();
}

// The set a graph takes after its type changed or the fans were recalibrated: the fan's live
// set, its manual curve kept within the set's floor.
void StoreLiveSet(CFanCurveContainer& curve, size_t fanIndex) {
  // The new set must be in the graph before RestorePoints, which puts the points back from it. The
  // live table itself is not changed here.
  curve.SetCurveSet(OnScreen(vento::FlooredInGraphPoints(fans::LiveTable()[fanIndex])));
  curve.RestorePoints();
}

// Tells two rows apart: the chassis fan is row 1, and any other id counts as row 0.
size_t FanIndexOf(uint32_t fanId) { return fanId == fans::kChassisFanId ? 1 : 0; }

// --- Building.

void OnLeave(PageItem* item) { OnExitFanPage(item); }
// The null value tells OnFanSelected to select the fan; a non-null one would switch the page's
// controls on or off instead.
void OnFanButton(PageItem* item) { OnFanSelected(item, nullptr); }

// The switch's position as text: "1" for a non-zero value, empty for zero or when the item has no
// layout data.
gui::widgets::ValueBuffer SwitchText(PageItem& item) {
  const LayoutItemData* data = item.Layout();
  return gui::widgets::ValueBuffer::FromText(data != nullptr && data->value != 0 ? u"1" : u"");
}

// Gives a node that belongs to no tree until the caller appends it. The key need not be unique:
// every fan button gets one shared key and every graph another.
PageNode* NewNode(uint32_t layoutType, uint32_t kind, uint32_t key, uint32_t valueType) {
  auto* node = new PageNode{};
  node->item = new PageItem{};
  node->item->source = ITEM_SOURCE_LAYOUT;
  node->item->kind = kind;
  node->layoutType = layoutType;
  node->valueType = valueType;
  node->itemKey = key;
  node->refreshLevel = REFRESH_VALUE;
  return node;
}

void AddFanButtons(PageNode* list) {
  // The board may report more fans than the table has rows, so the count is capped at kFanCount to
  // keep the row index in range.
  const size_t count =
      std::min<size_t>(features::boardinfo::gBoardInfoServices.fanCount, fans::kFanCount);
  for (size_t fan = 0; fan < count; ++fan) {
    const fans::FanTableRow& row = fans::FanTable()[fan];
    PageNode* node = NewNode(gui::widgets::LAYOUT_TYPE_BUTTON, ITEM_VENTO_FAN, KEY_VENTO_FAN_BUTTON,
                             gui::widgets::VALUE_TYPE_STRING);
    node->wantsEvents = 1;
    auto* data = GiveLayoutData<FanButtonData>(*node->item);
    data->value = row.nameString;
    data->fanId = row.fanId;
    data->fanIndex = row.index;
    data->activate = OnFanButton;
    // Set here because BuildVentoControlScreen gives out the Esc handler before these buttons
    // exist. The graphs get theirs in AddFanCurve for the same reason.
    data->cancel = OnLeave;
    AppendChildNode(list, node);
  }
  ApplyAttributeTable(list, VentoFanButtonStyle());
}

// The fan's graph with its five points, placed where its manual curve starts.
void AddFanCurve(PageNode* area, size_t fan) {
  VentoPage& page = gVento.Get();
  const fans::FanTableRow& row = fans::FanTable()[fan];
  const FanCurveSet& live = fans::LiveTable()[fan];
  // The set is kept in the page state, not in a local, because its address goes into the style row
  // below and has to stay valid after this function returns.
  page.graphSets[fan] = OnScreen(vento::InGraphPoints(live));
  const vento::GraphPoints start = vento::StartingPoints(live.Curves[FAN_CURVE_MANUAL]);
  // Each fan works on its own copy of the style table, since the set's address and the points'
  // positions written into it differ from fan to fan.
  std::vector<LayoutAttributeRow> style(VentoCurveStyle().begin(), VentoCurveStyle().end());
  for (LayoutAttributeRow& attribute : style) {
    if (attribute.itemKey == KEY_VENTO_CURVE &&
        attribute.attribute == gui::widgets::ATTR_FAN_CURVE_SET)
      attribute = AttrInt(KEY_VENTO_CURVE, gui::widgets::ATTR_FAN_CURVE_SET,
                          static_cast<int64_t>(reinterpret_cast<uintptr_t>(&page.graphSets[fan])));
    // A row that matches a point's key has its X or Y replaced by that point's start; the point's
    // other attributes keep the values of the shared style.
    for (uint32_t point = 0; point < kVentoCurvePoints; ++point) {
      if (attribute.itemKey != VentoPointKey(point)) continue;
      if (attribute.attribute == gui::widgets::ATTR_X)
        attribute = AttrInt(attribute.itemKey, gui::widgets::ATTR_X, start[point].x);
      if (attribute.attribute == gui::widgets::ATTR_Y)
        attribute = AttrInt(attribute.itemKey, gui::widgets::ATTR_Y, start[point].y);
    }
  }
  PageNode* curve =
      NewNode(gui::widgets::LAYOUT_TYPE_FAN_CURVE_CONTAINER, ITEM_VENTO_CURVE, KEY_VENTO_CURVE, 0);
  curve->wantsEvents = 1;
  LayoutItemData* data = GiveLayoutData<LayoutItemData>(*curve->item);
  data->value = row.nameString;
  data->activate = OnCurvePointsMoved;
  data->cancel = OnLeave;
  for (uint32_t point = 0; point < kVentoCurvePoints; ++point) {
    PageNode* node =
        NewNode(gui::widgets::LAYOUT_TYPE_BUTTON, ITEM_VENTO_POINT, VentoPointKey(point), 0);
    GiveLayoutData<LayoutItemData>(*node->item);
    AppendChildNode(curve, node);
  }
  ApplyAttributeTable(curve, style);
  AppendChildNode(area, curve);
}

// The page's tree goes; its widgets only when they are still on the screen.
void ReleaseVentoPage() {
  VentoPage& page = gVento.Get();
  if (page.root == nullptr) return;
  gui::CApplication& app = gui::CApplication::Instance();
  // Focus and hover are dropped first, as either may refer to a widget of this page that is
  // destroyed further down.
  app.ClearFocus();
  app.ClearPointerHover();
  NavigationState& nav = Navigation();
  if (nav.shownPage == page.root) nav.shownPage = nullptr;
  bool onScreen = false;
  // Looks for the stored root element among the window's children by address alone. If another
  // page has taken its place the element may be gone, so the pointer must not be followed.
  if (gui::CElement* content = gui::CMainWindow::Instance().GetElement())
    for (gui::CElement* child = content->GetFirstChild(); child != nullptr;
         child = child->GetNextSibling())
      onScreen = onScreen || child == page.rootElement;
  if (onScreen) DestroyNodeWidgets(page.root);
  // The widgets are reached through the nodes, so the tree is freed after them. The pointers are
  // then cleared, which makes a second call return at once.
  FreePageTree(page.root);
  page.root = nullptr;
  page.rootElement = nullptr;
  page.selected = nullptr;
}

void ShowVentoPage() {
  VentoPage& page = gVento.Get();
  NavigationState& nav = Navigation();
  // Remembers the way back only when another page is shown, so that the page never records itself
  // as the place to return to.
  if (nav.shownPage != page.root) {
    page.cameFrom = nav.shownPage;
    page.cameFromFormRoot = nav.currentFormRoot;
    page.cameFromItem = nav.currentItem;
  }
  nav.currentFormRoot = page.root;
  ShowPage(page.root, nullptr);
  // Read after ShowPage, when the page has its element; ReleaseVentoPage later looks for this
  // address.
  page.rootElement = NodeElement(page.root);
}

}  // namespace

void BuildVentoControlScreen() {
  VentoPage& page = gVento.Get();
  page.root = BuildScreen({VentoControlRows(), VentoControlStyle(), VentoRowKind});
  if (page.root == nullptr) return;
  page.root->wantsEvents = 1;
  // Esc anywhere on the page leaves it, as "Exit (ESC)" does.
  ForEachNode(page.root, [](PageNode* node) {
    LayoutItemData* data = DataOf(node);
    if (data == nullptr) return;
    // Nodes without an action keep whatever cancel handler they have. The root is included
    // although it may have no action, so that Esc also works there.
    if (data->activate != nullptr || node == gVento->root) {
      node->wantsEvents = 1;
      data->cancel = OnLeave;
    }
  });
}

// Adds the parts that depend on the board's fans to the fixed page. With a fan count of zero the
// page is left without fan buttons and graphs, and nothing can be selected.
void BuildVentoPage() {
  BuildVentoControlScreen();
  VentoPage& page = gVento.Get();
  if (page.root == nullptr || features::boardinfo::gBoardInfoServices.fanCount == 0) return;
  if (PageNode* list = Node(KEY_VENTO_FAN_LIST)) AddFanButtons(list);
  PageNode* area = Node(KEY_VENTO_CURVE_AREA);
  if (area == nullptr) return;
  const size_t count =
      std::min<size_t>(features::boardinfo::gBoardInfoServices.fanCount, fans::kFanCount);
  for (size_t fan = 0; fan < count; ++fan) AddFanCurve(area, fan);
}

// Serves two kinds of call: a non-null value is a pointer event and touches just the tooltip,
// while null builds and opens the page.
void OpenVentoControlPage(PageItem* opener, const uint32_t* value) {
  if (value != nullptr) {
    // Near the right or the bottom edge the tooltip keeps its last place and text.
    if (*value == kPointerEntered) ShowButtonTooltip(opener, strings::STR_VENTO_TIP, true);
    if (*value == kPointerLeft) HideButtonTooltip();
    return;
  }
  // Must come before the build, which overwrites page.root; the old tree could no longer be freed
  // after that.
  ReleaseVentoPage();
  // The graphs copy their sets and starting points from the live table, so it is loaded before
  // they are built.
  fans::LoadFanCurves();
  BuildVentoPage();
  VentoPage& page = gVento.Get();
  if (page.root == nullptr) return;
  ShowVentoPage();
  Focus(Node(KEY_VENTO_FAN_BUTTON));
  HideAllFanCurves();
  const fans::FanTableRow& first = fans::FanTable()[0];
  SelectCurve(FindFanCurveNode(first.nameString));
  // Runs after the page is shown because it needs the graphs' widgets, and before ShowSelectedFan,
  // which reads the profile and Fan off set here. Rows without a graph are passed over.
  for (const fans::FanTableRow& row : fans::FanTable()) {
    auto* curve = WidgetOf<CFanCurveContainer>(FindFanCurveNode(row.nameString));
    if (curve == nullptr) continue;
    const FanCurveSet& live = fans::LiveTable()[row.index];
    curve->SetMode(static_cast<int32_t>(live.Profile));
    curve->fanOff = live.FanOff;
  }
  ShowSelectedFan();
  SetUndoApplyDisabled(true);
  ShowGraphFrame(true);
  platform::Trace("lumo: Vento Control shown\n");
}

void OnVentoHotKey() {
  const PageNode* shown = Navigation().shownPage;
  // The null test matters: with no Advanced Mode page and no page shown, both pointers would be
  // null and compare equal, and the key would open the page.
  const bool onAdvancedMode = AdvancedModeRoot() != nullptr && shown == AdvancedModeRoot();
  auto lumoShown = InstalledModeScreens().lumoModeShown;
  if (onAdvancedMode || (lumoShown != nullptr && lumoShown()))
    OpenVentoControlPage(nullptr, nullptr);
}

void OnVentoControlButton(PageItem* item) { OpenVentoControlPage(item, nullptr); }

void OnVentoControlButtonHover(PageItem* item, void* argument) {
  // A null argument is dropped here, since passing it on would open the page on a mere hover.
  if (argument != nullptr) OpenVentoControlPage(item, static_cast<const uint32_t*>(argument));
}

void OnFanSelected(PageItem* item, const uint32_t* value) {
  if (value != nullptr) {
    if (*value != kControlsDisabled) SetUsable(Node(KEY_VENTO_APPLY), true);
    SetFanPageControlsDisabled(*value == kControlsDisabled);
    return;
  }
  const LayoutItemData* data = item != nullptr ? item->Layout() : nullptr;
  PageNode* curve =
      data != nullptr ? FindFanCurveNode(static_cast<uint16_t>(data->value)) : nullptr;
  // Returns before anything is hidden, so an unknown fan leaves the present graph selected and
  // visible.
  if (curve == nullptr) return;
  HideAllFanCurves();
  SelectCurve(curve);
  ShowSelectedFan();
}

void OnProfileButton(PageItem* item) {
  CFanCurveContainer* curve = Selected();
  PageNode* button = FindNodeByItem(item, gVento->root);
  if (curve == nullptr || button == nullptr) return;
  const auto* key =
      std::find(std::begin(kVentoProfileKeys), std::end(kVentoProfileKeys), button->itemKey);
  if (key == std::end(kVentoProfileKeys)) return;
  // The button's place in the key table is the profile number: the third key gives profile 2.
  const auto profile = static_cast<uint32_t>(key - std::begin(kVentoProfileKeys));
  if (profile == FAN_PROFILE_MANUAL) {
    // The stored manual curve of the graph's type, shown before it can be dragged.
    const auto fanId = static_cast<uint32_t>(curve->fanId);
    // Brings the set for this control type into the live table, which the next line reads. The
    // point widgets are then moved directly; the graph's own set stays as it was, so
    // ManualCurveChanged still compares with the committed curve.
    fans::SelectFanCurveSet(fanId, static_cast<uint32_t>(curve->controlType));
    const FanCurveSet points = OnScreen(vento::InGraphPoints(fans::LiveTable()[FanIndexOf(fanId)]));
    const FanCurve& manual = points.Curves[FAN_CURVE_MANUAL];
    const auto& widgets = curve->Points().Points();
    for (size_t i = 0; i < FAN_CURVE_POINTS && i < widgets.size(); ++i) {
      widgets[i]->SetX(static_cast<int32_t>(manual.T[i]));
      widgets[i]->SetY(static_cast<int32_t>(manual.D[i]));
    }
  }
  curve->SetMode(static_cast<int32_t>(profile));
  Repaint(gVento->selected);
  ShowFanOffTick(curve->fanOff);
  ShowFanOffControls(curve->CurveSet().FanOffAvailable != 0, profile);
  if (profile == FAN_PROFILE_MANUAL && curve->changed != 0)
    SetUndoApplyDisabled(!ManualCurveChanged());
  else
    SetUndoApplyDisabled(true);
  // A profile takes effect at once, without Apply. This has to follow SetMode, because the profile
  // to program is read from the graph.
  ApplyFanPage();
}

void OnControlTypeToggled(PageItem* item) {
  CFanCurveContainer* curve = Selected();
  LayoutItemData* data = item != nullptr ? item->Layout() : nullptr;
  if (curve == nullptr || data == nullptr) return;
  // The switch asks for its other position; the page keeps the value.
  data->value = data->value != 0 ? 0 : 1;
  if (PageNode* toggle = Node(KEY_VENTO_TYPE_SWITCH)) {
    toggle->RaiseRefresh(REFRESH_VALUE);
    RefreshNodeTree(toggle);
  }
  const uint32_t type = vento::TypeOfSwitchValue(data->value);
  if (type == fans::FAN_TYPE_A) curve->fanOff = 0;
  const auto fanId = static_cast<uint32_t>(curve->fanId);
  // Selects the new type's set in the live table before StoreLiveSet copies it into the graph; the
  // other way round, the graph would get the old type's curve.
  fans::SelectFanCurveSet(fanId, type);
  curve->controlType = static_cast<int32_t>(type);
  StoreLiveSet(*curve, FanIndexOf(fanId));
  Repaint(gVento->selected);
  ShowFanOffTick(curve->fanOff);
  ShowFanOffControls(curve->CurveSet().FanOffAvailable != 0, static_cast<uint32_t>(curve->profile));
  TraceFan("type", fanId, type);
  // The new type is programmed right away. In Manual, OnApply also saves the points just taken
  // from the new set, and it leaves Undo and Apply disabled.
  OnApply(item);
}

void OnFanOffToggled(PageItem* item) {
  CFanCurveContainer* curve = Selected();
  LayoutItemData* data = item != nullptr ? item->Layout() : nullptr;
  if (curve == nullptr || data == nullptr) return;
  // Worked out before ShowFanOffTick overwrites the value. The toggle is held in the graph and
  // does not reach the fan until something calls ApplyFanPage, such as Apply.
  const uint8_t fanOff = data->value != 0 ? 0 : 1;
  ShowFanOffTick(fanOff);
  curve->fanOff = fanOff;
  curve->changed = 1;
  SetUndoApplyDisabled(false);
  Repaint(gVento->selected);
  TraceFan("off", static_cast<uint32_t>(curve->fanId), fanOff);
}

// Dragging a point away enables Undo and Apply; dragging it back to its committed place disables
// them again.
void OnCurvePointsMoved(PageItem*) {
  const bool changed = ManualCurveChanged();
  SetUndoApplyDisabled(!changed);
  platform::Trace(changed ? "lumo: fan curve edited\n" : "lumo: fan curve as committed\n");
}

// Puts the graph back without programming the fan. Outside Manual there are no edits to restore,
// so the page is just repainted and its buttons set.
void OnUndo(PageItem*) {
  CFanCurveContainer* curve = Selected();
  if (curve == nullptr) return;
  if (curve->profile == FAN_PROFILE_MANUAL) {
    // Fan off goes back with the points: a tick left behind would look in force while the fan
    // runs by the committed curve, with nothing left to apply it.
    curve->fanOff = curve->CurveSet().FanOff;
    ShowFanOffTick(curve->fanOff);
    curve->RestorePoints();
  }
  Repaint(gVento->selected);
  FocusProfileButton(static_cast<uint32_t>(curve->profile));
  SetUndoApplyDisabled(true);
  platform::Trace("lumo: fan curve put back\n");
}

void OnApply(PageItem*) {
  CFanCurveContainer* curve = Selected();
  if (curve == nullptr) return;
  // In Manual the points are saved first, so that they become the curve that later edits are
  // compared with and that Undo returns to.
  if (curve->profile == FAN_PROFILE_MANUAL) curve->SavePoints();
  ApplyFanPage();
  FocusProfileButton(static_cast<uint32_t>(curve->profile));
  SetUndoApplyDisabled(true);
}

void OnOptimizeAll(PageItem*) {
  VentoPage& page = gVento.Get();
  if (page.root == nullptr) return;
  // The returned status is traced and nothing more: the curves are reloaded and the graphs
  // refilled whatever it says.
  platform::TraceHex("lumo: fan calibration asked, status ", fans::RequestFanCalibration());
  fans::LoadFanCurves();
  if (auto lumoFanCurve = InstalledModeScreens().lumoFanCurve) lumoFanCurve();
  ShowPage(page.root, nullptr);
  for (const fans::FanTableRow& row : fans::FanTable()) {
    PageNode* node = FindFanCurveNode(row.nameString);
    auto* curve = WidgetOf<CFanCurveContainer>(node);
    if (curve == nullptr) continue;
    const FanCurveSet& live = fans::LiveTable()[row.index];
    curve->SetMode(static_cast<int32_t>(live.Profile));
    curve->fanOff = live.FanOff != 0 ? 1 : 0;
    // Every graph is refilled, not just the selected one, because calibration concerns all fans.
    // The selection stays, and ShowSelectedFan brings the controls around it up to date.
    curve->controlType = static_cast<int32_t>(live.ControlType);
    StoreLiveSet(*curve, row.index);
    Repaint(node);
  }
  ShowSelectedFan();
}

// Goes back without freeing the page; its tree stays until the next opening calls
// ReleaseVentoPage. If there is neither a remembered page nor an Advanced Mode page, the call does
// nothing and this page remains.
void OnExitFanPage(PageItem*) {
  VentoPage& page = gVento.Get();
  PageNode* back = page.cameFrom;
  if (back == nullptr) back = AdvancedModeRoot();
  if (back == nullptr) return;
  HideButtonTooltip();
  NavigationState& nav = Navigation();
  nav.currentFormRoot = page.cameFromFormRoot != nullptr ? page.cameFromFormRoot : back;
  nav.currentItem = page.cameFromItem;
  // The fan settings may stand on the page below as well. On the Advanced Mode only its form
  // page is refreshed: the hardware monitor's cells would fall back to their captions until
  // its next round of readings.
  const bool advanced = back == AdvancedModeRoot() && nav.currentFormPage != nullptr;
  // Nodes are marked before ShowPage so that the page returned to takes up settings changed here.
  MarkNodesForRefresh(advanced ? nav.currentFormPage : back);
  if (advanced) RefreshPageConditions(nav.currentFormPage, true);
  ShowPage(back, page.cameFromItem);
  platform::Trace("lumo: Vento Control left\n");
}

// Makes the page reachable through the openVento hook and F6, and registers the text function that
// the type switch needs to show its position.
void InstallVentoControl() {
  ModeScreens screens;
  screens.openVento = OpenVentoControlPage;
  InstallModeScreens(screens);
  RegisterItemText(ITEM_VENTO_TYPE_SWITCH, SwitchText);
  SetHotKeyHandler(kScanF6, OnVentoHotKey);
}

}  // namespace screens
