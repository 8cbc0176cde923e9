#include "engine/graphics/GraphicsScreen.h"

#include <cstring>

#include "engine/console/ConsoleScreen.h"
#include "engine/graphics/GraphicsModes.h"
#include "engine/graphics/LogoScreenState.h"
#include "engine/graphics/TextPostScreen.h"
#include "engine/post/BootLogoTable.h"
#include "engine/text/TextScreen.h"
#include "platform/Firmware.h"
#include "platform/uefi/ConsoleControl.h"

void FillGraphicsRect(uint64_t x, uint64_t y, uint64_t width, uint64_t height,
                      EFI_GRAPHICS_OUTPUT_BLT_PIXEL pixel) {
  if (!gLogoShown) return;
  EFI_GRAPHICS_OUTPUT_PROTOCOL* gop = CurrentGraphicsOutput();
  if (gop == nullptr) return;
  gop->Blt(gop, &pixel, EfiBltVideoFill, 0, 0, x, y, width, height, 0);
}

platform::PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> SaveGraphicsScreen(uint64_t* width,
                                                                    uint64_t* height) {
  if (!gLogoShown) return nullptr;
  EFI_GRAPHICS_OUTPUT_PROTOCOL* gop = CurrentGraphicsOutput();
  if (gop == nullptr) return nullptr;
  GetGraphicsResolution(gop, width, height);
  auto screen = platform::MakePoolArray<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>(*width * *height);
  if (!screen || EFI_ERROR(gop->Blt(gop, screen.get(), EfiBltVideoToBltBuffer, 0, 0, 0, 0, *width,
                                    *height, 0)))
    return nullptr;
  return screen;
}

void RestoreGraphicsScreen(platform::PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> buffer, uint64_t width,
                           uint64_t height) {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* gop = CurrentGraphicsOutput();
  if (buffer && gop != nullptr) {
    auto* control =
        platform::LocateProtocol<CONSOLE_CONTROL_PROTOCOL>(CONSOLE_CONTROL_PROTOCOL_GUID);
    if (control != nullptr) control->SetMode(control, CONSOLE_CONTROL_SCREEN_GRAPHICS);
    uint64_t currentWidth = 0, currentHeight = 0;
    GetGraphicsResolution(gop, &currentWidth, &currentHeight);
    if (currentWidth != width || currentHeight != height) {
      SetGraphicsModeNearest(width, height);
      gop = CurrentGraphicsOutput();
    }
    if (gop != nullptr)
      gop->Blt(gop, buffer.get(), EfiBltBufferToVideo, 0, 0, 0, 0, width, height, 0);
  }
  if (platform::SystemTable().ConOut == nullptr || (gLogoShown && gop != nullptr)) return;
  // The text screen comes back whole: the console no longer shows what the flushed copy says.
  if (FlushedScreen() != nullptr) std::memset(FlushedScreen(), 0, sizeof(SCREEN_BUFFER));
  ClearGraphicsScreen();
  MarkBootLogoRemoved();
  SetUpTextPostScreen();
}
