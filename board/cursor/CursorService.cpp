// The board's firmware mouse cursor: a small window on the screen whose picture marks where the
// pointer is inside it, with a bar along its bottom while a text is edited. It draws only
// through the graphics output it is given and reads the pointer only through the source it is
// given, and only when the front end calls it, so it never draws behind the front end's back.
#include <algorithm>
#include <array>

#include "gui/widgets/CursorServiceProtocol.h"
#include "platform/Firmware.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"

namespace {

constexpr uint32_t kWidth = 120;
constexpr uint32_t kHeight = 90;
// Where the window first lies on the 1024 x 768 design: in the empty foot of the Advanced Mode's
// Hardware Monitor column, clear of the bottom bar. Other screens get the same place, scaled.
constexpr uint32_t kDesignWidth = 1024;
constexpr uint32_t kDesignHeight = 768;
constexpr uint32_t kStartX = 874;
constexpr uint32_t kStartY = 568;
// The picture in the setup screens' dark theme: a pad with a faint dot grid, the pointer's
// place marked in the accent colour, and an accent bar along the bottom while a text is edited.
constexpr uint32_t kBackground = 0xFF1A1E24;
constexpr uint32_t kGridDot = 0xFF343A42;
constexpr uint32_t kEdge = 0xFF3A3F46;
constexpr uint32_t kMarker = 0xFF1CECFE;
constexpr uint32_t kEditBar = 0xFF1CECFE;
constexpr uint32_t kGridStep = 10;
constexpr int32_t kMarkerArm = 6;
constexpr uint32_t kEditBarHeight = 4;

struct CursorService {
  CURSOR_SERVICE_PROTOCOL protocol;
  bool started = false;
  bool placed = false;  // moved by the user, or put in its place on the screen
  uint32_t x = kStartX;
  uint32_t y = kStartY;
  uint32_t inputMode = CURSOR_INPUT_OFF;
  EFI_GRAPHICS_OUTPUT_PROTOCOL* output = nullptr;
  POINTER_DEVICE_PROTOCOL* source = nullptr;
  // The pointer inside the window, relative to it; none until it was seen there.
  int32_t markerX = -1;
  int32_t markerY = -1;
  std::array<uint32_t, kWidth * kHeight> picture{};
};
CursorService gService;

CursorService& Of(CURSOR_SERVICE_PROTOCOL* self) { return *reinterpret_cast<CursorService*>(self); }

void Draw(CursorService& s) {
  for (uint32_t row = 0; row < kHeight; ++row)
    for (uint32_t column = 0; column < kWidth; ++column) {
      const bool edge = row == 0 || column == 0 || row == kHeight - 1 || column == kWidth - 1;
      const bool bar = s.inputMode != CURSOR_INPUT_OFF && row >= kHeight - 1 - kEditBarHeight;
      const bool dot = row % kGridStep == kGridStep / 2 && column % kGridStep == kGridStep / 2;
      s.picture[row * kWidth + column] = edge  ? kEdge
                                         : bar ? kEditBar
                                         : dot ? kGridDot
                                               : kBackground;
    }
  if (s.markerX < 0) return;
  for (int32_t d = -kMarkerArm; d <= kMarkerArm; ++d) {
    const int32_t cx = s.markerX + d, cy = s.markerY + d;
    if (cx > 0 && cx < static_cast<int32_t>(kWidth) - 1)
      s.picture[static_cast<uint32_t>(s.markerY) * kWidth + static_cast<uint32_t>(cx)] = kMarker;
    if (cy > 0 && cy < static_cast<int32_t>(kHeight) - 1)
      s.picture[static_cast<uint32_t>(cy) * kWidth + static_cast<uint32_t>(s.markerX)] = kMarker;
  }
}

// The whole picture to where the window lies.
void Present(CursorService& s) {
  if (s.output == nullptr || !s.protocol.Shown) return;
  Draw(s);
  s.output->Blt(s.output, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(s.picture.data()),
                EfiBltBufferToVideo, 0, 0, s.x, s.y, kWidth, kHeight, 0);
}

EFI_STATUS EFIAPI Start(CURSOR_SERVICE_PROTOCOL* self) {
  Of(self).started = true;
  Draw(Of(self));
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Show(CURSOR_SERVICE_PROTOCOL* self) {
  CursorService& s = Of(self);
  if (!s.started) return EFI_NOT_READY;
  self->Shown = true;
  Present(s);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Hide(CURSOR_SERVICE_PROTOCOL* self) {
  self->Shown = false;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Reserved(CURSOR_SERVICE_PROTOCOL*) { return EFI_UNSUPPORTED; }

EFI_STATUS EFIAPI SetInputMode(CURSOR_SERVICE_PROTOCOL* self, uint32_t mode) {
  if (mode != CURSOR_INPUT_OFF && mode != CURSOR_INPUT_LINE && mode != CURSOR_INPUT_TEXT)
    return EFI_INVALID_PARAMETER;
  Of(self).inputMode = mode;
  Present(Of(self));
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetSize(CURSOR_SERVICE_PROTOCOL*, uint32_t* width, uint32_t* height) {
  if (width == nullptr || height == nullptr) return EFI_INVALID_PARAMETER;
  *width = kWidth;
  *height = kHeight;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI MoveTo(CURSOR_SERVICE_PROTOCOL* self, uint32_t, uint32_t y, uint32_t x) {
  CursorService& s = Of(self);
  s.placed = true;
  s.x = x;
  s.y = y;
  s.markerX = s.markerY = -1;
  platform::TraceHex("board cursor: moved to x ", x);
  platform::TraceHex("board cursor: moved to y ", y);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetPosition(CURSOR_SERVICE_PROTOCOL* self, uint32_t, uint32_t* y, uint32_t* x) {
  if (x == nullptr || y == nullptr) return EFI_INVALID_PARAMETER;
  *x = Of(self).x;
  *y = Of(self).y;
  return EFI_SUCCESS;
}

// The front end hands the source over while the pointer is inside the window: the picture's
// marker follows it.
EFI_STATUS EFIAPI SetPointerSource(CURSOR_SERVICE_PROTOCOL* self, POINTER_DEVICE_PROTOCOL* source) {
  CursorService& s = Of(self);
  s.source = source;
  if (source == nullptr || !self->Shown) return EFI_SUCCESS;
  int32_t px = 0, py = 0, third = 0;
  if (EFI_ERROR(source->GetPosition(source, &px, &py, &third))) return EFI_SUCCESS;
  const int32_t mx = px - static_cast<int32_t>(s.x), my = py - static_cast<int32_t>(s.y);
  if (mx == s.markerX && my == s.markerY) return EFI_SUCCESS;
  s.markerX = std::clamp<int32_t>(mx, 0, kWidth - 1);
  s.markerY = std::clamp<int32_t>(my, 0, kHeight - 1);
  Present(s);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Stop(CURSOR_SERVICE_PROTOCOL* self) {
  Of(self).started = false;
  self->Shown = false;
  return EFI_SUCCESS;
}

// The first place scaled to the screen, so that a smaller mode still shows the whole window.
void PlaceOnScreen(CursorService& s) {
  if (s.placed || s.output == nullptr || s.output->Mode == nullptr ||
      s.output->Mode->Info == nullptr)
    return;
  const uint32_t width = s.output->Mode->Info->HorizontalResolution;
  const uint32_t height = s.output->Mode->Info->VerticalResolution;
  if (width < kWidth || height < kHeight) return;
  s.x = std::min(kStartX * width / kDesignWidth, width - kWidth);
  s.y = std::min(kStartY * height / kDesignHeight, height - kHeight);
  s.placed = true;
}

EFI_STATUS EFIAPI SetGraphicsOutput(CURSOR_SERVICE_PROTOCOL* self,
                                    EFI_GRAPHICS_OUTPUT_PROTOCOL* output, uint32_t) {
  Of(self).output = output;
  PlaceOnScreen(Of(self));
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ReadPixels(CURSOR_SERVICE_PROTOCOL* self, uint32_t** pixels) {
  if (pixels == nullptr || *pixels == nullptr) return EFI_INVALID_PARAMETER;
  Draw(Of(self));
  std::copy(Of(self).picture.begin(), Of(self).picture.end(), *pixels);
  return EFI_SUCCESS;
}

}  // namespace

static_assert(offsetof(CursorService, protocol) == 0);

EFI_STATUS ModuleEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  CURSOR_SERVICE_PROTOCOL& p = gService.protocol;
  p.Start = Start;
  for (CursorServiceCall& slot : p.Reserved1) slot = Reserved;
  p.Show = Show;
  p.Hide = Hide;
  for (CursorServiceCall& slot : p.Reserved5) slot = Reserved;
  p.SetInputMode = SetInputMode;
  p.GetSize = GetSize;
  p.MoveTo = MoveTo;
  p.GetPosition = GetPosition;
  p.SetPointerSource = SetPointerSource;
  p.Shown = false;
  p.Stop = Stop;
  p.SetGraphicsOutput = SetGraphicsOutput;
  p.Reserved15 = Reserved;
  p.ReadPixels = ReadPixels;
  EFI_HANDLE handle = nullptr;
  EFI_STATUS status = platform::BootServices().InstallProtocolInterface(
      &handle, &CURSOR_SERVICE_PROTOCOL_GUID, EFI_NATIVE_INTERFACE, &gService.protocol);
  platform::TraceHex("board: cursor service, status ", status);
  return status;
}
