// Puts the graphical runtime on the machine's screen without the setup screens: a page with
// three active boxes (the third toggles the firmware cursor's window), a passive one and a
// tooltip, the pointer sprite moved by the board's pointer device, and the pointer controller
// hit-testing the page. It traces what the boxes receive, so that a scenario can move the
// pointer and check the hover, the hand, clicks and the cursor window.
#include <array>

#include "engine/graphics/GraphicsModes.h"
#include "engine/input/KeyMap.h"
#include "engine/input/PointerDeviceProtocol.h"
#include "gui/cursor/CursorGlue.h"
#include "gui/elements/Display.h"
#include "gui/elements/Element.h"
#include "gui/elements/Label.h"
#include "gui/elements/MainWindow.h"
#include "gui/elements/PointerSprite.h"
#include "gui/elements/Tooltip.h"
#include "gui/images/ImagePackageProtocol.h"
#include "gui/input/PointerController.h"
#include "gui/runtime/Application.h"
#include "gui/runtime/Screen.h"
#include "platform/Firmware.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"
#include "platform/uefi/GraphicsOutput.h"
#include "tests/machine/drivers/ProbePointer.h"

using namespace gui;

namespace {

using probes::DevicePointer;

constexpr uint32_t kPageColour = 0xFF1E2A3A;
constexpr uint32_t kBoxColour = 0xFF3C6E9E;
constexpr uint32_t kBoxHoverColour = 0xFF5FA0DC;
constexpr uint32_t kPassiveColour = 0xFF505050;

void TraceBox(const char* what, int32_t id) {
  platform::Trace("pointer probe: ");
  platform::Trace(what);
  platform::TraceHex(" ", static_cast<uint64_t>(id));
}

// A box that takes the pointer; an active one shows the hand and the tooltip while hovered.
class Box final : public CController {
 public:
  Box(CElement* page, int32_t id, int32_t x, int32_t y, const char16_t* text, bool active)
      : id_(id), active_(active) {
    auto* element = new CElement(page);
    element->SetController(this);
    element->SetX(x);
    element->SetY(y);
    element->SetWidth(200);
    element->SetHeight(80);
    element->SetReceivesPointer(true);
    element->SetBackgroundColor(active ? kBoxColour : kPassiveColour);
    auto* label = new CLabel(element);
    label->Release();
    label->fontSize = 22;
    label->horizontalAlignment = LABEL_ALIGN_CENTRE;
    CElement* labelElement = label->GetElement();
    labelElement->SetWidth(200);
    labelElement->SetHeight(80);
    labelElement->SetForegroundColor(0xFFFFFFFF);
    label->SetText(text);
    text_ = text;
  }

  void OnPointerOver(int32_t, int32_t, uint32_t, CElement*) override {
    if (hovered_) return;
    hovered_ = true;
    TraceBox("over", id_);
    if (!active_) return;
    GetElement()->SetBackgroundColor(kBoxHoverColour);
    ShowPointerImage(POINTER_IMAGE_HAND);
    if (CTooltip* tip = gTooltip) {
      tip->SetText(text_);
      CElement* box = tip->GetElement();
      box->SetX(GetElement()->GetX());
      box->SetY(GetElement()->GetY() + 90);
      box->SetVisible(true);
    }
  }
  void OnPointerLeave(int32_t, int32_t, uint32_t, CElement*) override {
    hovered_ = false;
    TraceBox("leave", id_);
    if (!active_) return;
    GetElement()->SetBackgroundColor(kBoxColour);
    ShowPointerImage(POINTER_IMAGE_ARROW);
    if (gTooltip != nullptr) gTooltip->GetElement()->SetVisible(false);
  }
  void OnClick(int32_t, int32_t, uint32_t, CElement*) override {
    TraceBox("click", id_);
    // The third box switches the firmware cursor's window on and off.
    if (id_ == 3) platform::TraceHex("pointer probe: cursor toggle ", ToggleMouseCursor());
  }

  static inline CTooltip* gTooltip = nullptr;

 private:
  int32_t id_;
  bool active_;
  bool hovered_ = false;
  const char16_t* text_ = u"";
};

// The page's key handler: without a focus every key reaches it; the wheel comes as Up and Down.
class KeySink final : public CController {
 public:
  bool OnKey(uint64_t code) override {
    platform::TraceHex("pointer probe: key ", code);
    return true;
  }
};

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
  // The probe runs until the machine is switched off.
  platform::BootServices().SetWatchdogTimer(0, 0, 0, nullptr);
  auto* device = platform::LocateProtocol<POINTER_DEVICE_PROTOCOL>(POINTER_DEVICE_PROTOCOL_GUID);
  uint32_t width = 0, height = 0;
  if (device == nullptr || !StartScreen(width, height)) {
    platform::Trace("pointer probe: no pointer device or screen\n");
    return EFI_SUCCESS;
  }
  device->SetRange(device, 0, 0, width, height);
  device->SetReportMode(device, POINTER_MODE_ABSOLUTE);
  device->SetSpeed(device, POINTER_SPEED_NORMAL);
  auto* images = platform::LocateProtocol<IMAGE_PACKAGE_PROTOCOL>(IMAGE_PACKAGE_PROTOCOL_GUID);
  platform::TraceHex(
      "pointer probe: image package open ",
      images != nullptr ? images->OpenPackage(images, &IMAGE_PACKAGE_GUID) : EFI_NOT_FOUND);

  CApplication& app = CApplication::Instance();
  app.Reset();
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
  heading->GetElement()->SetX(100);
  heading->GetElement()->SetY(80);
  heading->GetElement()->SetWidth(800);
  heading->GetElement()->SetHeight(40);
  heading->GetElement()->SetForegroundColor(0xFFFFFFFF);
  heading->SetText(u"Pointer, hover and tooltip");

  std::array<Box*, 4> boxes = {new Box(page, 1, 100, 200, u"First box", true),
                               new Box(page, 2, 400, 200, u"Second box", true),
                               new Box(page, 3, 700, 200, u"Third box", true),
                               new Box(page, 4, 100, 450, u"Passive box", false)};
  for (Box* box : boxes) box->Release();

  auto* tooltip = new CTooltip(root);
  tooltip->Release();
  Box::gTooltip = tooltip;
  window.tooltip = tooltip;
  CController* sprite = CreatePointerSprite(root);
  sprite->Release();
  window.pointerSprite = sprite;

  CDisplay& display = CDisplay::Instance();
  if (!display.Start(root)) {
    platform::Trace("pointer probe: no display\n");
    return EFI_SUCCESS;
  }
  display.tooltip = tooltip->GetElement();
  display.pointerSprite = sprite->GetElement();
  auto* keys = new CElement(page);
  auto* sink = new KeySink();
  keys->SetController(sink);
  sink->Release();
  display.pageRoot = keys;
  app.defaultKeyMap = MapKeyByTable;
  sprite->GetElement()->SetX(static_cast<int32_t>(width / 2));
  sprite->GetElement()->SetY(static_cast<int32_t>(height / 2));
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
  display.RequestLayout(root);
  platform::TraceHex("pointer probe: arrow image ",
                     sprite->GetElement()->GetImage() != nullptr ? 1 : 0);
  platform::Trace("pointer probe: running\n");
  app.Run();
  return EFI_SUCCESS;
}
