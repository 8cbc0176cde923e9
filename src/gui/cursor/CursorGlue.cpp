/*
 * Ties the firmware's mouse cursor service to a window in the element tree. EnsureCursorService
 * comes first: it locates the service, hands it a graphics output and a pointer source, starts it
 * and makes the window. After that the service's drawing arrives through CursorBlt and ends in the
 * window's picture, while its pointer reads pass two filters that report only what happens inside
 * the shown window. Two flags record whether the toggle or an editor put the window up, so that an
 * editor closing does not take down a window the toggle opened.
 */
#include "gui/cursor/CursorGlue.h"

#include <algorithm>

#include "gui/elements/Element.h"
#include "gui/elements/MainWindow.h"
#include "gui/runtime/Screen.h"
#include "gui/widgets/CursorWindow.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"

namespace gui {

using widgets::CCursorWindow;

namespace {

CURSOR_SERVICE_PROTOCOL* gCursorService = nullptr;
// Both window pointers are borrowed: the element tree owns the window, and ElementGone clears the
// pair when the element goes.
CCursorWindow* gCursorWindow = nullptr;
CElement* gCursorWindowElement = nullptr;
bool gCursorShownByToggle = false;
// Set only while the toggle's flag is clear; HideCursorWindow hides the window only when this is
// set.
bool gCursorShownForEditor = false;
EFI_GRAPHICS_OUTPUT_PROTOCOL gCursorGraphicsOutput{};
POINTER_DEVICE_PROTOCOL gCursorPointer{};
// The platform's own interface, which the filtered reads ask.
POINTER_DEVICE_PROTOCOL* gPlatformPointer = nullptr;
CursorPageRefresh gPageRefresh = nullptr;
// Stays set through ResetCursorGlue, so the observer is not added a second time.
bool gWatching = false;

struct WindowRect {
  int64_t x = 0, y = 0, w = 0, h = 0;
};

// Reads the window's place afresh from the service, which takes y before x. Without a service the
// rectangle is all zero, and no point lies strictly inside it.
WindowRect ServiceRect() {
  WindowRect r;
  if (gCursorService == nullptr) return r;
  uint32_t x = 0, y = 0, w = 0, h = 0;
  gCursorService->GetPosition(gCursorService, 0, &y, &x);
  gCursorService->GetSize(gCursorService, &w, &h);
  return {x, y, w, h};
}

// Strictly inside on all four sides.
bool Inside(const WindowRect& r, int64_t x, int64_t y) {
  return r.x < x && x < r.x + r.w && r.y < y && y < r.y + r.h;
}

bool Dragged() { return gCursorWindow != nullptr && gCursorWindow->DragEnabled(); }

// A rectangle of the caller's, in screen pixels, cut to the window and to a picture of the
// window's place; empty when nothing is left.
struct Span {
  int64_t left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
};
// Works in 64 bits so that x + w cannot wrap. With a window at x 100 that is 200 wide, a picture
// 150 wide and a request for 100 pixels from x 50, left is 100 and right is the least of 150, 300
// and 250, so columns 100 to 149 remain.
Span Clip(const WindowRect& window, int64_t pictureWidth, int64_t pictureHeight, uint32_t x,
          uint32_t y, uint32_t w, uint32_t h) {
  Span s;
  s.left = std::max<int64_t>(x, window.x);
  s.top = std::max<int64_t>(y, window.y);
  s.right = std::min<int64_t>({int64_t{x} + w, window.x + window.w, window.x + pictureWidth});
  s.bottom = std::min<int64_t>({int64_t{y} + h, window.y + window.h, window.y + pictureHeight});
  return s;
}

// Runs for every element that goes, so it must ignore the others. Clearing both pointers makes the
// next EnsureCursorService build a new window.
void ElementGone(const CElement* element) {
  if (element != gCursorWindowElement || element == nullptr) return;
  gCursorWindowElement = nullptr;
  gCursorWindow = nullptr;
}

// These stand in for the platform's entries when it has no pointer interface, so that a call
// through the table gets a refusal instead of going through a null pointer.
EFI_STATUS EFIAPI NoPointer(POINTER_DEVICE_PROTOCOL*) { return EFI_UNSUPPORTED; }
EFI_STATUS EFIAPI NoRange(POINTER_DEVICE_PROTOCOL*, uint32_t, uint32_t, uint32_t, uint32_t) {
  return EFI_UNSUPPORTED;
}
EFI_STATUS EFIAPI NoSetting(POINTER_DEVICE_PROTOCOL*, uint32_t) { return EFI_UNSUPPORTED; }
BOOLEAN EFIAPI NotPressed(POINTER_DEVICE_PROTOCOL*) { return false; }

// The service's pointer source: the platform's interface with the position and state reads
// filtered; without a platform interface every other entry refuses.
void MakePointerSource() {
  gPlatformPointer =
      platform::LocateProtocol<POINTER_DEVICE_PROTOCOL>(POINTER_DEVICE_PROTOCOL_GUID);
  if (gPlatformPointer != nullptr) {
    // A copy of the table, so replacing the two reads below leaves the platform's own interface
    // untouched.
    gCursorPointer = *gPlatformPointer;
  } else {
    POINTER_DEVICE_PROTOCOL& p = gCursorPointer;
    p = {};
    p.Stop = p.Poll = p.Resume = p.Suspend = p.Reserved5 = p.Reserved7 = NoPointer;
    p.SetRange = NoRange;
    p.SetReportMode = p.SetSpeed = NoSetting;
    for (PointerReserved& slot : p.Reserved10) slot = NoPointer;
    for (PointerReserved& slot : p.Reserved17) slot = NoPointer;
    p.IsPressed = NotPressed;
  }
  // Set after both branches, since each of them overwrites the whole table.
  gCursorPointer.GetPosition = CursorPointerReadPosition;
  gCursorPointer.GetButtonState = CursorPointerReadState;
}

// Quiets the service before its graphics output is taken back, then makes the window drop its
// pointer too. The window itself stays in the tree, ready for a later EnsureCursorService. A
// second call does nothing.
void ForgetService() {
  if (gCursorService == nullptr) return;
  gCursorService->Hide(gCursorService);
  gCursorService->Stop(gCursorService);
  gCursorService->SetGraphicsOutput(gCursorService, nullptr, 0);
  gCursorService = nullptr;
  if (gCursorWindow != nullptr) gCursorWindow->SetService(nullptr);
}

}  // namespace

CURSOR_SERVICE_PROTOCOL* CursorService() { return gCursorService; }
CCursorWindow* CursorWindow() { return gCursorWindow; }
void SetCursorPageRefresh(CursorPageRefresh refresh) { gPageRefresh = refresh; }

// Can be called again at any time. Service and window are checked apart, so a window that has gone
// is made anew while the running service is kept, and after a shutdown the old window gets the
// service again.
EFI_STATUS EnsureCursorService() {
  // A failed registration leaves the flag false and is tried again at the next call.
  if (!gWatching) gWatching = CElement::AddGoneObserver(&ElementGone);
  if (gCursorService == nullptr) {
    auto* service = platform::LocateProtocol<CURSOR_SERVICE_PROTOCOL>(CURSOR_SERVICE_PROTOCOL_GUID);
    if (service == nullptr) return EFI_NOT_FOUND;
    gCursorService = service;
    EFI_GRAPHICS_OUTPUT_PROTOCOL* screen = CScreen::Instance().graphicsOutput;
    gCursorGraphicsOutput.QueryMode = CursorQueryMode;
    gCursorGraphicsOutput.SetMode = CursorSetMode;
    gCursorGraphicsOutput.Blt = CursorBlt;
    // The mode data is shared with the real screen, not copied, so the service sees the screen's
    // own resolution.
    gCursorGraphicsOutput.Mode = screen != nullptr ? screen->Mode : nullptr;
    MakePointerSource();
    // The pointer source and the output go in before Start, so the service has both from its first
    // moment.
    service->SetPointerSource(service, &gCursorPointer);
    service->SetGraphicsOutput(service, &gCursorGraphicsOutput, 1);
    service->Start(service);
  }
  if (gCursorWindow == nullptr) {
    CMainWindow& main = CMainWindow::Instance();
    auto* window = new CCursorWindow(main.GetElement());
    CElement* element = window->GetElement();
    window->Release();  // the element tree keeps the window
    // The new window was just added to the tree; raising the sprite keeps the mouse pointer drawn
    // above it.
    if (main.pointerSprite != nullptr && main.pointerSprite->GetElement() != nullptr)
      main.pointerSprite->GetElement()->BringToFront();
    // Without an element there is nothing to draw into, so the service just started is stopped
    // again and the caller gets an error.
    if (element == nullptr) {
      ForgetService();
      return EFI_NOT_FOUND;
    }
    gCursorWindow = window;
    gCursorWindowElement = element;
  }
  gCursorWindow->SetService(gCursorService);
  return EFI_SUCCESS;
}

void ConnectCursorGlue() {
  widgets::ConnectEditorCursor({ShowCursorWindow, HideCursorWindow, CursorWindowPressed});
}

bool CursorWindowShowing() {
  return gCursorService != nullptr && gCursorWindowElement != nullptr && gCursorService->Shown;
}

void RaiseCursorWindow() {
  if (CursorWindowShowing()) gCursorWindowElement->BringToFront();
}

namespace {

// Puts the service's window up and its picture in step with the cursor.
void RevealCursorWindow() {
  // Update below calls back into the service for its pixels, so all three must exist.
  if (gCursorWindow == nullptr || gCursorWindowElement == nullptr || gCursorService == nullptr)
    return;
  gCursorService->Show(gCursorService);
  gCursorWindowElement->SetVisible(true);
  gCursorWindow->Update(true, nullptr, 0);
}

}  // namespace

// Goes by the service's own Shown state, not by the flags, so a window an editor opened is hidden
// by the first toggle.
EFI_STATUS ToggleMouseCursor() {
  EFI_STATUS status = EnsureCursorService();
  if (EFI_ERROR(status)) return status;
  if (!gCursorService->Shown) {
    RevealCursorWindow();
    if (gCursorWindowElement != nullptr) {
      gCursorWindowElement->BringToFront();
      gCursorShownByToggle = true;
    }
  } else {
    gCursorService->Hide(gCursorService);
    // The window stays visible in the tree, behind the pages.
    if (gCursorWindowElement != nullptr) {
      gCursorWindowElement->SendToBack();
      gCursorShownByToggle = false;
    }
  }
  return EFI_SUCCESS;
}

EFI_STATUS ShowCursorWindow(uint8_t mode) {
  EFI_STATUS status = EnsureCursorService();
  if (EFI_ERROR(status)) return status;
  // Modes other than 1, 2 and 3 leave the input mode as it was.
  if (mode == 1) gCursorService->SetInputMode(gCursorService, CURSOR_INPUT_LINE);
  if (mode == 2 || mode == 3) gCursorService->SetInputMode(gCursorService, CURSOR_INPUT_TEXT);
  if (!gCursorShownByToggle) {
    if (!gCursorService->Shown) {
      RevealCursorWindow();
      if (gCursorWindowElement != nullptr) gCursorWindowElement->BringToFront();
    }
    gCursorShownForEditor = true;
  } else {
    // The toggle already holds the window up: it is only raised, and the cleared flag makes
    // HideCursorWindow leave it showing.
    if (gCursorWindowElement != nullptr) gCursorWindowElement->BringToFront();
    gCursorShownForEditor = false;
  }
  return EFI_SUCCESS;
}

EFI_STATUS HideCursorWindow() {
  if (gCursorShownForEditor) {
    if (gCursorService != nullptr) gCursorService->Hide(gCursorService);
    gCursorShownForEditor = false;
    if (gCursorWindowElement != nullptr) gCursorWindowElement->SendToBack();
  }
  // Input is switched off even when the window stays up for the toggle.
  if (gCursorService != nullptr) gCursorService->SetInputMode(gCursorService, CURSOR_INPUT_OFF);
  return EFI_SUCCESS;
}

bool CursorWindowPressed() { return gCursorWindow != nullptr && gCursorWindow->Pressed(); }

// Besides answering, switches the service's pointer source: the filtered one while the pointer is
// over the window, none otherwise. The edges count as outside, so a window at x 100 with width 50
// takes x from 101 to 149. During a drag the answer is false, which leaves the buttons to the
// front end so that it can move the window.
bool CursorWindowContains(uint32_t x, uint32_t y) {
  if (gCursorService == nullptr) return false;
  if (gCursorService->Shown && Inside(ServiceRect(), x, y) && !Dragged()) {
    gCursorService->SetPointerSource(gCursorService, &gCursorPointer);
    return true;
  }
  gCursorService->SetPointerSource(gCursorService, nullptr);
  return false;
}

void ShutdownCursorService() {
  ForgetService();
  gCursorShownByToggle = gCursorShownForEditor = false;
}

EFI_STATUS EFIAPI CursorQueryMode(EFI_GRAPHICS_OUTPUT_PROTOCOL*, uint32_t mode, UINTN* infoSize,
                                  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* screen = CScreen::Instance().graphicsOutput;
  // The screen is passed as its own interface; the adapter the service called with is not the one
  // the firmware knows.
  return screen != nullptr ? screen->QueryMode(screen, mode, infoSize, info) : EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI CursorSetMode(EFI_GRAPHICS_OUTPUT_PROTOCOL*, uint32_t mode) {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* screen = CScreen::Instance().graphicsOutput;
  return screen != nullptr ? screen->SetMode(screen, mode) : EFI_NOT_FOUND;
}

// Whole buffers only: the delta is not used, and rows of the caller's buffer are width pixels
// apart; in a read the destination position, in a write the source position does not count.
EFI_STATUS EFIAPI CursorBlt(EFI_GRAPHICS_OUTPUT_PROTOCOL*, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                            EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, UINTN sourceX,
                            UINTN sourceY, UINTN destinationX, UINTN destinationY, UINTN width,
                            UINTN height, UINTN) {
  if (gCursorWindow == nullptr || gCursorWindowElement == nullptr ||
      gCursorWindow->GetClientElement() == nullptr)
    return EFI_NOT_FOUND;
  // Caps instead of cutting off high bits: 0x100000005 becomes UINT32_MAX, which is clipped away,
  // and not 5, which would land on the screen.
  const auto u32 = [](UINTN v) { return static_cast<uint32_t>(std::min<UINTN>(v, UINT32_MAX)); };
  auto* pixels = reinterpret_cast<uint32_t*>(buffer);
  // Only these two operations move pixels; the others fall through to success without drawing.
  if (operation == EfiBltVideoToBltBuffer) {
    ReadCursorWindowPixels(pixels, u32(sourceX), u32(sourceY), u32(width), u32(height));
  } else if (operation == EfiBltBufferToVideo) {
    // A write without a buffer is the request to hide the window; the next write with one shows it
    // again.
    if (buffer == nullptr) {
      gCursorWindowElement->SetVisible(false);
    } else {
      if (!gCursorWindowElement->GetVisible()) gCursorWindowElement->SetVisible(true);
      WriteCursorWindowPixels(pixels, u32(destinationX), u32(destinationY), u32(width),
                              u32(height));
    }
  }
  return EFI_SUCCESS;
}

void ReadCursorWindowPixels(uint32_t* buffer, uint32_t x, uint32_t y, uint32_t width,
                            uint32_t height) {
  if (buffer == nullptr || gCursorWindow == nullptr) return;
  const canvas::Bitmap* picture = gCursorWindow->GetClientElement()->GetImage();
  if (picture == nullptr || picture->Pixels() == nullptr) return;
  const WindowRect window = ServiceRect();
  const Span s = Clip(window, picture->Width(), picture->Height(), x, y, width, height);
  // Pixels of the caller's buffer outside the clipped part keep what they held.
  if (s.Empty()) return;
  for (int64_t row = s.top; row < s.bottom; ++row) {
    // The picture is addressed from the window's corner and the buffer from the request's. With
    // the window at x 100 and a request from x 90, left is 100: picture column 0 goes to buffer
    // column 10.
    const canvas::Pixel* from =
        picture->Row(static_cast<int32_t>(row - window.y)) + (s.left - window.x);
    uint32_t* to = buffer + (row - y) * width + (s.left - x);
    std::copy(from, from + (s.right - s.left), to);
  }
}

void WriteCursorWindowPixels(const uint32_t* buffer, uint32_t x, uint32_t y, uint32_t width,
                             uint32_t height) {
  if (buffer == nullptr || gCursorWindow == nullptr) return;
  const WindowRect window = ServiceRect();
  // A buffer of exactly the window's size is taken as the whole picture, whatever x and y say, and
  // needs no merging.
  if (width == window.w && height == window.h) {
    gCursorWindow->Update(false, buffer, uint64_t{width} * height * 4);
    return;
  }
  const canvas::Bitmap* picture = gCursorWindow->GetClientElement()->GetImage();
  if (picture == nullptr) return;
  const size_t count = static_cast<size_t>(window.w) * static_cast<size_t>(window.h);
  platform::PoolPtr<uint32_t> work;
  if (picture->Pixels() != nullptr && picture->Width() == window.w &&
      picture->Height() == window.h) {
    // A partial write is merged into a copy of the present picture, and the result replaces it as
    // a whole through Update.
    work = platform::MakePoolArray<uint32_t>(count);
    if (work) std::copy(picture->Pixels(), picture->Pixels() + count, work.get());
  } else {
    // The picture is of another size: the write starts from a blank one, and the page's
    // image box is refreshed to match.
    if (count != 0) work = platform::MakePoolArray<uint32_t>(count);
    if (gPageRefresh != nullptr) gPageRefresh();
  }
  // Reached empty when the window has no area or memory ran out; the picture then stays as it is.
  if (!work) return;
  // The work buffer has the window's size, so the window's measures serve as the picture's.
  const Span s = Clip(window, window.w, window.h, x, y, width, height);
  if (s.Empty()) return;
  for (int64_t row = s.top; row < s.bottom; ++row) {
    const uint32_t* from = buffer + (row - y) * width + (s.left - x);
    uint32_t* to = work.get() + (row - window.y) * window.w + (s.left - window.x);
    std::copy(from, from + (s.right - s.left), to);
  }
  gCursorWindow->Update(false, work.get(), uint64_t{count} * 4);
}

// Lets the service see the pointer only over its own window. A hidden window gives
// EFI_UNSUPPORTED; a pointer outside, a drag or a missing platform interface gives zeros and
// EFI_NOT_READY.
EFI_STATUS EFIAPI CursorPointerReadPosition(POINTER_DEVICE_PROTOCOL*, int32_t* x, int32_t* y,
                                            int32_t* third) {
  if (gCursorService == nullptr) return EFI_SUCCESS;
  if (!gCursorService->Shown) return EFI_UNSUPPORTED;
  if (x == nullptr || y == nullptr || third == nullptr) return EFI_INVALID_PARAMETER;
  const WindowRect window = ServiceRect();
  int32_t px = 0, py = 0, pt = 0;
  if (gPlatformPointer != nullptr) gPlatformPointer->GetPosition(gPlatformPointer, &px, &py, &pt);
  // A negative coordinate turns into a huge one, -1 into 4294967295, and so falls outside a window
  // on the screen.
  if (gPlatformPointer != nullptr &&
      Inside(window, static_cast<uint32_t>(px), static_cast<uint32_t>(py)) && !Dragged()) {
    *x = px;
    *y = py;
    *third = pt;
    return EFI_SUCCESS;
  }
  *x = *y = *third = 0;
  return EFI_NOT_READY;
}

EFI_STATUS EFIAPI CursorPointerReadState(POINTER_DEVICE_PROTOCOL*, uint32_t* state) {
  if (gCursorService == nullptr) return EFI_SUCCESS;
  if (!gCursorService->Shown) return EFI_UNSUPPORTED;
  if (state == nullptr) return EFI_INVALID_PARAMETER;
  // Buttons pass the same place and drag test as the position, so a press elsewhere on the page is
  // not reported to the service.
  const WindowRect window = ServiceRect();
  int32_t px = 0, py = 0, pt = 0;
  if (gPlatformPointer != nullptr) gPlatformPointer->GetPosition(gPlatformPointer, &px, &py, &pt);
  if (gPlatformPointer != nullptr &&
      Inside(window, static_cast<uint32_t>(px), static_cast<uint32_t>(py)) && !Dragged()) {
    gPlatformPointer->GetButtonState(gPlatformPointer, state);
    return EFI_SUCCESS;
  }
  *state = 0;
  return EFI_NOT_READY;
}

// Only drops the pointers and flags; unlike ShutdownCursorService it makes no call to the service.
void ResetCursorGlue() {
  gCursorService = nullptr;
  gCursorWindow = nullptr;
  gCursorWindowElement = nullptr;
  gCursorShownByToggle = gCursorShownForEditor = false;
  gCursorGraphicsOutput = {};
  gCursorPointer = {};
  gPlatformPointer = nullptr;
  gPageRefresh = nullptr;
}

}  // namespace gui
