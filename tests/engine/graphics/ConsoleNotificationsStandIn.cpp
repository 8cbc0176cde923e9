// The console notifications' part that the drawing code calls, for these tests only, as the
// console notifications do it: the graphics output of the first graphics handle that is a
// device, a text mode of the engine's geometry, a black screen.
#include <cstring>

#include "engine/post/ConsoleNotifications.h"
#include "engine/post/TextScreenInfo.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/uefi/Console.h"
#include "platform/uefi/DevicePath.h"

EFI_GRAPHICS_OUTPUT_PROTOCOL* gGraphicsOutput = nullptr;

void EFIAPI RefreshGraphicsOutput(EFI_EVENT, void*) {
  gGraphicsOutput = nullptr;
  UINTN count = 0;
  EFI_HANDLE* raw = nullptr;
  if (EFI_ERROR(platform::BootServices().LocateHandleBuffer(
          ByProtocol, &EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID, nullptr, &count, &raw)))
    return;
  auto handles = platform::AdoptPool(raw);
  for (UINTN i = 0; i < count; ++i) {
    if (platform::HandleProtocol<void>(raw[i], EFI_DEVICE_PATH_PROTOCOL_GUID) == nullptr) continue;
    gGraphicsOutput = platform::HandleProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(
        raw[i], EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID);
    return;
  }
}

EFI_STATUS SetConsoleTextMode() {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = platform::SystemTable().ConOut;
  for (int32_t mode = 0; mode < console->Mode->MaxMode; ++mode) {
    UINTN columns = 0, rows = 0;
    if (!EFI_ERROR(console->QueryMode(console, mode, &columns, &rows)) &&
        columns == TextColumns() && rows == TextRows())
      return console->SetMode(console, mode);
  }
  return EFI_UNSUPPORTED;
}

void ClearGraphicsScreen() {
  RefreshGraphicsOutput(nullptr, nullptr);
  if (gGraphicsOutput == nullptr) return;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL black{};
  gGraphicsOutput->Blt(gGraphicsOutput, &black, EfiBltVideoFill, 0, 0, 0, 0,
                       gGraphicsOutput->Mode->Info->HorizontalResolution,
                       gGraphicsOutput->Mode->Info->VerticalResolution, 0);
}
