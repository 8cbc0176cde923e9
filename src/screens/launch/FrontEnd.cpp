#include "screens/launch/FrontEnd.h"

#include <memory>

#include "LumoStrings.h"
#include "engine/console/ConsoleScreen.h"
#include "engine/graphics/GraphicsModes.h"
#include "engine/hii/EngineStrings.h"
#include "engine/hooks/HookDispatch.h"
#include "engine/hooks/HookIds.h"
#include "engine/post/PostScreen.h"
#include "engine/post/PostScreenProtocol.h"
#include "engine/support/FormatText.h"
#include "engine/support/HiiString.h"
#include "forms/cache/VariableCache.h"
#include "gui/canvas/GlyphCache.h"
#include "gui/cursor/CursorGlue.h"
#include "gui/elements/Display.h"
#include "gui/elements/Element.h"
#include "gui/elements/MainWindow.h"
#include "gui/images/ImagePackageProtocol.h"
#include "gui/input/PointerController.h"
#include "gui/runtime/Application.h"
#include "gui/runtime/Screen.h"
#include "platform/Firmware.h"
#include "platform/Hardware.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "screens/launch/FontTable.h"
#include "screens/launch/FrontEndMain.h"
#include "screens/launch/PointerInput.h"
#include "screens/model/DesignScale.h"
#include "screens/session/SetupSession.h"

namespace screens {

uint8_t gSetupFrontEndRunning = 0;

namespace {

POINTER_DEVICE_PROTOCOL* gPointerDevice = nullptr;
std::unique_ptr<CPointerInput> gPointerInput;

// The package of the pointer images and the front end's artwork.
constexpr EFI_GUID kPointerImagePackage = {
    0xCC5840D2, 0xD8EA, 0x459E, {0xBA, 0xF4, 0x34, 0x9A, 0xC7, 0x10, 0xEB, 0xBE}};

// The version line's numbers: major 2, minor 0x17, build 0x1246, and the build year as BCD.
constexpr uint32_t kVersionMajor = 2;
constexpr uint32_t kVersionMinor = 0x17;
constexpr uint32_t kVersionBuild = 0x1246;
constexpr char kBuildYear[] = "2018";

constexpr uint16_t kResetControlPort = 0xCF9;
constexpr uint8_t kResetControlFullReset = 0x08;
constexpr uint8_t kResetControlWarmResetNow = 0x0E;

uint32_t BuildYearBcd() {
  uint32_t bcd = 0;
  for (size_t i = 0; i < 4; ++i) bcd = bcd << 4 | static_cast<uint32_t>(kBuildYear[i] - '0');
  return bcd;
}

// Fills the version line's numbers into string 4 in every language of the program's package.
void FillVersionLine() {
  auto* hii = platform::LocateProtocol<EFI_HII_STRING_PROTOCOL>(EFI_HII_STRING_PROTOCOL_GUID);
  EFI_HII_HANDLE own = EngineHiiHandle();
  if (hii == nullptr || own == nullptr) return;
  platform::PoolPtr<char> languages = platform::AdoptPool(ReadHiiLanguages(own));
  if (!languages) return;
  constexpr UINTN kCharacters = 256;
  auto line = platform::MakePoolArray<char16_t>(kCharacters);
  auto format = platform::MakePoolArray<char16_t>(kCharacters);
  if (!line || !format) return;
  for (char* language = languages.get(); *language != '\0';) {
    char* end = language;
    while (*end != '\0' && *end != ';') ++end;
    const bool last = *end == '\0';
    *end = '\0';
    UINTN size = kCharacters * sizeof(char16_t);
    // A language whose template is missing ends the loop.
    if (EFI_ERROR(hii->GetString(hii, language, own, strings::STR_VERSION_LINE, format.get(), &size,
                                 nullptr)))
      break;
    format.get()[kCharacters - 1] = u'\0';
    FormatText(line.get(), format.get(), kVersionMajor, kVersionMinor, kVersionBuild,
               BuildYearBcd());
    hii->SetString(hii, own, strings::STR_VERSION_LINE, language, line.get(), nullptr);
    if (last) break;
    language = end + 1;
  }
}

void ResetAfterFrontEnd() {
  RunHook(HOOK_SETUP_SCREEN_OPENED, nullptr);
  if ((platform::IoRead8(kResetControlPort) & kResetControlFullReset) != 0) {
    platform::IoWrite8(kResetControlPort, kResetControlWarmResetNow);
    return;
  }
  platform::RuntimeServices().ResetSystem(EfiResetWarm, EFI_SUCCESS, 0, nullptr);
}

// Asks the pointer device for absolute reports over the whole screen.
void StartPointerDevice(POINTER_DEVICE_PROTOCOL* device, uint32_t width, uint32_t height) {
  device->SetRange(device, 0, 0, width, height);
  device->SetReportMode(device, POINTER_MODE_ABSOLUTE);
  device->SetSpeed(device, POINTER_SPEED_NORMAL);
}

// Clicks inside the firmware cursor's window are the service's: the reader then reports the
// position alone.
bool InsideCursorWindow(int32_t x, int32_t y) {
  if (x < 0 || y < 0) return false;
  return gui::CursorWindowContains(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
}

void ShutdownFrontEnd() {
  if (gPointerDevice != nullptr) gPointerDevice->Stop(gPointerDevice);
  gui::ShutdownCursorService();
  CPointerInput::SetCursorHitTest(nullptr);
  gui::CApplication::Instance().pointerDevice = nullptr;
  gPointerInput.reset();
  gPointerDevice = nullptr;
  FreeFontResources();
}

}  // namespace

POINTER_DEVICE_PROTOCOL* FrontEndPointerDevice() { return gPointerDevice; }

void SuspendPointerForBoot() {
  if (gPointerInput == nullptr || gPointerDevice == nullptr) return;
  gPointerDevice->Suspend(gPointerDevice);
  gPointerDevice->Stop(gPointerDevice);
}

void ResumePointerAfterBoot() {
  if (gPointerInput == nullptr || gPointerDevice == nullptr) return;
  gPointerDevice->SetReportMode(gPointerDevice, POINTER_MODE_ABSOLUTE);
  gPointerDevice->Resume(gPointerDevice);
}

EFI_STATUS SetGopMode1024(EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics) {
  return SetFirstModeOfSetupWidth(graphics);
}

EFI_STATUS RunFrontEnd() {
  auto* graphics =
      platform::LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID);
  if (graphics == nullptr || graphics->Mode == nullptr || graphics->Mode->Info == nullptr)
    return EFI_NOT_FOUND;
  SetGopMode1024(graphics);
  const uint32_t width = graphics->Mode->Info->HorizontalResolution;
  const uint32_t height = graphics->Mode->Info->VerticalResolution;
  SetScreenGeometry(width, height);
  platform::TraceHex("lumo: front end screen width ", width);
  gui::CScreen& screen = gui::CScreen::Instance();
  screen.graphicsOutput = graphics;
  screen.screenWidth = width;
  screen.screenHeight = height;

  gPointerDevice = platform::LocateProtocol<POINTER_DEVICE_PROTOCOL>(POINTER_DEVICE_PROTOCOL_GUID);
  if (gPointerDevice == nullptr) return EFI_NOT_FOUND;
  StartPointerDevice(gPointerDevice, width, height);
  gPointerInput = std::make_unique<CPointerInput>(gPointerDevice, width, height);
  CPointerInput::SetCursorHitTest(InsideCursorWindow);
  gui::ConnectCursorGlue();
  gui::CApplication::Instance().pointerDevice = gPointerInput.get();

  auto* images = platform::LocateProtocol<IMAGE_PACKAGE_PROTOCOL>(IMAGE_PACKAGE_PROTOCOL_GUID);
  if (images != nullptr) images->OpenPackage(images, &kPointerImagePackage);

  EFI_STATUS session = RunFrontEndMain();

  if (images != nullptr) images->ClosePackage(images, &kPointerImagePackage);
  ShutdownFrontEnd();
  canvas::GlyphCache::Instance().Clear();
  ReleaseSessionTablesIfMarked();
  if (forms::gResetNeeded.Get() && !EFI_ERROR(session)) ResetAfterFrontEnd();
  return session;
}

EFI_STATUS RunGraphicalSetup() {
  EFI_EVENT& keyTimer = PostKeyTimer();
  if (keyTimer != nullptr) {
    platform::BootServices().SetTimer(keyTimer, TimerCancel, 0);
    platform::BootServices().CloseEvent(keyTimer);
    keyTimer = nullptr;
  }
  gSetupFrontEndRunning = 1;
  FillVersionLine();
  EFI_STATUS status = RunFrontEnd();
  gSetupFrontEndRunning = 0;
  return status;
}

}  // namespace screens
