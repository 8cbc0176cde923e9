// Puts a long tree list of the widget library on the machine's screen without the setup
// screens: a vertical list container of forty tree nodes, the fourth of them expanded with
// children, under the pointer controller and the focus dispatcher. It traces the focused node
// and the list's scroll position whenever they change, so that a scenario can press keys, turn
// the wheel, drag the list and check where the focus and the content went.
#include "engine/graphics/GraphicsModes.h"
#include "engine/input/KeyMap.h"
#include "engine/input/PointerDeviceProtocol.h"
#include "gui/cursor/CursorGlue.h"
#include "gui/elements/Display.h"
#include "gui/elements/Element.h"
#include "gui/elements/Label.h"
#include "gui/elements/MainWindow.h"
#include "gui/elements/PointerSprite.h"
#include "gui/images/ArtworkIds.h"
#include "gui/images/ImagePackageProtocol.h"
#include "gui/input/FocusDispatcher.h"
#include "gui/input/PointerController.h"
#include "gui/runtime/Application.h"
#include "gui/runtime/Screen.h"
#include "gui/widgets/ScrollView.h"
#include "gui/widgets/TreeNodeContainer.h"
#include "gui/widgets/ValueText.h"
#include "gui/widgets/VerticalListContainer.h"
#include "platform/Firmware.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"
#include "platform/uefi/GraphicsOutput.h"
#include "tests/machine/drivers/ProbePointer.h"

using namespace gui;
using namespace gui::widgets;

namespace {

using probes::DevicePointer;

constexpr uint32_t kPageColour = 0xFF1E2A3A;
constexpr int32_t kNodes = 40;
constexpr int32_t kExpandedNode = 3;
constexpr int32_t kChildren = 4;

// Traces the focused node's number and the content's position after every pass that changed
// either, and whether a drag holds the list. A node's number is its user data.
class Watcher final : public ITicker {
 public:
  explicit Watcher(CVerticalListContainer* list) : list_(list) {}
  void Tick() override {
    const CTreeNodeContainer* node = AsTreeNode(gFocused != nullptr ? gFocused() : nullptr);
    const int32_t focused = node != nullptr ? static_cast<int32_t>(node->GetUserData()) : -1;
    const int32_t y = list_->Content()->GetY();
    const uint32_t drag = (CApplication::Instance().leftDown != 0 ? 1u : 0u) |
                          (list_->View()->Fling().Tracker().Captured() ? 2u : 0u);
    if (drag != drag_) {
      drag_ = drag;
      platform::TraceHex("tree probe: drag ", drag);
    }
    if (focused == focused_ && y == y_) return;
    focused_ = focused;
    y_ = y;
    platform::TraceHex("tree probe: focused ", static_cast<uint64_t>(focused));
    platform::TraceHex("tree probe: content y ", static_cast<uint32_t>(-y));
    platform::Trace("tree probe: pass\n");
  }
  static inline CElement* (*gFocused)() = nullptr;

 private:
  CVerticalListContainer* list_;
  int32_t focused_ = -2;
  int32_t y_ = 1;
  uint32_t drag_ = 0;
};

CFocusDispatcher* gDispatcher = nullptr;
CElement* FocusedElement() { return gDispatcher->FocusedElement(); }

// Nodes report nothing; they only need an owner to count as active.
void NoReport(uint64_t, int32_t*, int32_t*) {}

CTreeNodeContainer* AddNode(CElement* parent, uint64_t number, const char16_t* title,
                            bool expandable) {
  auto* node = new CTreeNodeContainer(parent);
  CElement* e = node->GetElement();
  e->SetWidth(560);
  e->SetAutoHeight(true);
  node->frame.paddingX = node->frame.paddingY = 0;
  node->expandable = expandable ? 1 : 0;
  node->collapsedIconId = ART_TREE_COLLAPSED;
  node->expandedIconId = ART_TREE_EXPANDED;
  node->actionIconId = ART_TREE_ACTION;
  node->actionHoverIconId = ART_TREE_ACTION_HOVERED;
  // The font size gives the title its row height.
  static const int32_t kFontSize = 18;
  static const LAYOUT_ATTRIBUTE kAttributes = {ATTR_FONT_SIZE, sizeof(kFontSize), nullptr,
                                               reinterpret_cast<const uint8_t*>(&kFontSize)};
  node->ApplyAttributes(&kAttributes);
  node->SetFocusable(true);
  node->SetUserData(number);
  node->SetCallback(NoReport);
  node->SetValueType(VALUE_TYPE_STRING);
  node->SetText(ValueBuffer::FromText(title));
  node->SetState(WIDGET_STATE_NORMAL);
  node->OnWidthChanged();
  node->Release();
  return node;
}

bool StartScreen(uint32_t& width, uint32_t& height) {
  SetGraphicsModeNearest(1024, 768);
  auto* gop =
      platform::LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID);
  if (gop == nullptr || gop->Mode == nullptr || gop->Mode->Info == nullptr) return false;
  width = gop->Mode->Info->HorizontalResolution;
  height = gop->Mode->Info->VerticalResolution;
  CScreen& screen = CScreen::Instance();
  screen.graphicsOutput = gop;
  screen.screenWidth = width;
  screen.screenHeight = height;
  return true;
}

}  // namespace

EFI_STATUS ModuleEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  platform::BootServices().SetWatchdogTimer(0, 0, 0, nullptr);
  auto* device = platform::LocateProtocol<POINTER_DEVICE_PROTOCOL>(POINTER_DEVICE_PROTOCOL_GUID);
  uint32_t width = 0, height = 0;
  if (device == nullptr || !StartScreen(width, height)) {
    platform::Trace("tree probe: no pointer device or screen\n");
    return EFI_SUCCESS;
  }
  device->SetRange(device, 0, 0, width, height);
  device->SetReportMode(device, POINTER_MODE_ABSOLUTE);
  device->SetSpeed(device, POINTER_SPEED_NORMAL);
  if (auto* images = platform::LocateProtocol<IMAGE_PACKAGE_PROTOCOL>(IMAGE_PACKAGE_PROTOCOL_GUID))
    images->OpenPackage(images, &IMAGE_PACKAGE_GUID);

  CApplication& app = CApplication::Instance();
  app.Reset();
  CFocusDispatcher dispatcher;
  gDispatcher = &dispatcher;
  CMainWindow& window = CMainWindow::Instance();
  window.screenWidth = width;
  window.screenHeight = height;
  auto* root = new CElement();
  root->SetWidth(static_cast<int32_t>(width));
  root->SetHeight(static_cast<int32_t>(height));
  window.screenRoot = root;
  auto* page = new CElement(root);
  page->SetWidth(static_cast<int32_t>(width));
  page->SetHeight(static_cast<int32_t>(height));
  page->SetBackgroundColor(kPageColour);
  page->SetController(&window);

  auto* heading = new CLabel(page);
  heading->Release();
  heading->fontSize = 26;
  heading->GetElement()->SetX(200);
  heading->GetElement()->SetY(60);
  heading->GetElement()->SetWidth(700);
  heading->GetElement()->SetHeight(40);
  heading->GetElement()->SetForegroundColor(0xFFFFFFFF);
  heading->SetText(u"A long tree list");

  auto* list = new CVerticalListContainer(page);
  CElement* frame = list->GetElement();
  frame->SetX(200);
  frame->SetY(120);
  frame->SetWidth(600);
  frame->SetHeight(500);
  list->frame.paddingX = list->frame.paddingY = 10;
  list->OnWidthChanged();
  list->OnHeightChanged();
  list->Release();
  static char16_t titles[kNodes + kChildren][24];
  CTreeNodeContainer* first = nullptr;
  for (int32_t i = 0; i < kNodes; ++i) {
    char16_t* title = titles[i];
    const char16_t digits[] = {static_cast<char16_t>(u'0' + (i + 1) / 10),
                               static_cast<char16_t>(u'0' + (i + 1) % 10)};
    const char16_t prefix[] = u"Setting ";
    size_t n = 0;
    for (const char16_t* c = prefix; *c != 0; ++c) title[n++] = *c;
    title[n++] = digits[0];
    title[n++] = digits[1];
    title[n] = 0;
    CTreeNodeContainer* node =
        AddNode(list->GetClientElement(), static_cast<uint64_t>(i) + 1, title, i == kExpandedNode);
    if (first == nullptr) first = node;
    if (i != kExpandedNode) continue;
    for (int32_t c = 0; c < kChildren; ++c) {
      char16_t* child = titles[kNodes + c];
      const char16_t text[] = u"Option  ";
      for (size_t k = 0; k < 8; ++k) child[k] = text[k];
      child[7] = static_cast<char16_t>(u'A' + c);
      AddNode(node->GetClientElement(), static_cast<uint64_t>(c) + 100, child, false);
    }
    node->Expand();
  }
  if (CController* sprite = CreatePointerSprite(root)) {
    sprite->Release();
    window.pointerSprite = sprite;
  }

  CDisplay& display = CDisplay::Instance();
  if (!display.Start(root)) {
    platform::Trace("tree probe: no display\n");
    return EFI_SUCCESS;
  }
  CController* sprite = window.pointerSprite;
  display.pointerSprite = sprite != nullptr ? sprite->GetElement() : nullptr;
  display.pageRoot = page;
  app.defaultKeyMap = MapKeyByTable;
  app.movePointerSprite = [&display](uint32_t x, uint32_t y) {
    if (CElement* arrow = display.pointerSprite) {
      arrow->SetX(static_cast<int32_t>(x));
      arrow->SetY(static_cast<int32_t>(y));
    }
  };
  CPointerController& pointer = CPointerController::Instance();
  pointer.PushRoot(page);
  DevicePointer reader(device);
  app.pointerDevice = &reader;
  Watcher watcher(list);
  Watcher::gFocused = FocusedElement;
  for (CApplication::TickerRow& row : app.tickers) {
    if (row.ticker != nullptr) continue;
    row.ticker = &watcher;
    row.interval = 50;
    break;
  }
  app.SetFocus(first->GetElement());
  display.RequestLayout(root);
  platform::Trace("tree probe: running\n");
  app.Run();
  return EFI_SUCCESS;
}
