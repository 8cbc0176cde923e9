// The consoles arriving one by one, the sign-on screen they bring up, the console's text mode,
// and what the engine does with the operating system's request to open setup.
#include "engine/console/ConsoleScreen.h"

#include <cstring>

#include "engine/entry/EngineStarted.h"
#include "engine/graphics/LogoScreenState.h"
#include "engine/graphics/QuietBootSetting.h"
#include "engine/post/PostScreen.h"
#include "engine/post/PostState.h"
#include "platform/uefi/DevicePath.h"
#include "platform/uefi/Guids.h"
#include "tests/engine/text/TextScreenFixture.h"

namespace {

// A graphics output that records its fills.
struct FakeGraphics {
  static inline int fills = 0;
  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION info{};
  EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE mode{};
  EFI_GRAPHICS_OUTPUT_PROTOCOL protocol{};
  static EFI_STATUS EFIAPI Blt(EFI_GRAPHICS_OUTPUT_PROTOCOL*, EFI_GRAPHICS_OUTPUT_BLT_PIXEL*,
                               EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, UINTN, UINTN, UINTN,
                               UINTN, UINTN, UINTN, UINTN) {
    if (operation == EfiBltVideoFill) ++fills;
    return EFI_SUCCESS;
  }
  FakeGraphics() {
    fills = 0;
    info.HorizontalResolution = 1024;
    info.VerticalResolution = 768;
    mode.MaxMode = 1;
    mode.Info = &info;
    protocol.Mode = &mode;
    protocol.Blt = Blt;
  }
};

struct FakeControl {
  static inline int lastMode = -1;
  CONSOLE_CONTROL_PROTOCOL protocol{};
  static EFI_STATUS EFIAPI SetMode(CONSOLE_CONTROL_PROTOCOL*, CONSOLE_CONTROL_SCREEN_MODE mode) {
    lastMode = static_cast<int>(mode);
    return EFI_SUCCESS;
  }
  FakeControl() {
    lastMode = -1;
    protocol.SetMode = SetMode;
  }
};

class ConsoleScreenTest : public TextScreenTest {
 protected:
  FakeGraphics graphics;
  FakeControl control;
  EFI_DEVICE_PATH_PROTOCOL path{0x7F, 0xFF, {4, 0}};
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL input{};
  EFI_HANDLE consoleOut = nullptr;

  void SetUp() override {
    TextScreenTest::SetUp();
    gPostPhase = POST_PHASE_NOT_STARTED;
    ASSERT_EQ(RegisterConsoleNotifications(), EFI_SUCCESS);
  }
  void TearDown() override {
    gPostPhase = POST_PHASE_NOT_STARTED;
    TextScreenTest::TearDown();
  }
  void ArriveGraphics() {
    EFI_HANDLE handle = nullptr;
    firmware.Install(&handle, EFI_DEVICE_PATH_PROTOCOL_GUID, &path);
    firmware.Install(&handle, EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID, &graphics.protocol);
  }
  void ArriveControl() {
    EFI_HANDLE handle = nullptr;
    firmware.Install(&handle, CONSOLE_CONTROL_PROTOCOL_GUID, &control.protocol);
  }
  void ArriveTextOutput() {
    firmware.Install(&consoleOut, EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL_GUID, console.protocol());
  }
  void ArriveTextInput() {
    EFI_HANDLE handle = nullptr;
    firmware.system()->ConIn = &input;
    firmware.system()->ConsoleInHandle = handle;
    firmware.Install(&handle, EFI_SIMPLE_TEXT_INPUT_PROTOCOL_GUID, &input);
  }
};

TEST_F(ConsoleScreenTest, TheSignOnWaitsForGraphicsControlAndTextOutput) {
  ArriveGraphics();
  ArriveControl();
  EXPECT_FALSE(SignOnDone());
  EXPECT_EQ(ConsoleBits(), CONSOLE_BIT_GRAPHICS | CONSOLE_BIT_CONTROL);
  EXPECT_EQ(PostScreenState().graphicsOutput, &graphics.protocol);

  PrintPostMessage(u"Early line", POST_MESSAGE_LINE);
  ArriveTextOutput();
  EXPECT_TRUE(SignOnDone());
  // Not quiet boot: the graphics screen is cleared and the text POST screen shows the lines.
  EXPECT_FALSE(gLogoShown);
  EXPECT_GE(FakeGraphics::fills, 1);
  EXPECT_EQ(FakeControl::lastMode, CONSOLE_CONTROL_SCREEN_TEXT);
  EXPECT_EQ(gPostPhase, POST_PHASE_TEXT_SETUP);
  EXPECT_TRUE(PostArea().shown);
  EXPECT_EQ(console.RowText(0).substr(0, 10), u"Early line");
  // Without a console input there is no key timer yet.
  EXPECT_FALSE(PostLogoScreenDone());
  EXPECT_EQ(PostKeyTimer(), nullptr);
}

TEST_F(ConsoleScreenTest, TheConsoleInputStartsTheKeyTimerAndLeavesTheSystemTableAlone) {
  ArriveGraphics();
  ArriveControl();
  ArriveTextOutput();
  EFI_HANDLE platformInput = firmware.system()->ConsoleInHandle;
  ArriveTextInput();
  EXPECT_TRUE(PostLogoScreenDone());
  EXPECT_NE(PostKeyTimer(), nullptr);
  EXPECT_EQ(firmware.system()->ConsoleInHandle, platformInput);
  EXPECT_EQ(ConsoleBits() & CONSOLE_BIT_TEXT_INPUT, CONSOLE_BIT_TEXT_INPUT);
}

TEST_F(ConsoleScreenTest, QuietBootShowsTheLogoScreenInGraphicsMode) {
  std::vector<uint8_t> vedada(kVedaSetupSize, 0);
  vedada[kQuietBootOffset] = 1;
  firmware.SetVariable(kVedaSetupName, VEDA_SETUP_GUID, vedada);
  ArriveGraphics();
  ArriveControl();
  ArriveTextOutput();
  EXPECT_TRUE(gLogoShown);
  EXPECT_EQ(gPostPhase, POST_PHASE_LOGO_SHOWN);
  EXPECT_EQ(FakeControl::lastMode, CONSOLE_CONTROL_SCREEN_GRAPHICS);
  EXPECT_EQ(engine::gProgressBarState->shownOnLogo, 1);
  EXPECT_FALSE(PostArea().shown);

  // Leaving the logo brings up the text POST screen with the lines printed meanwhile, although
  // the flush before the console was cleared had written them once already.
  PrintPostMessage(u"While the logo showed", POST_MESSAGE_LINE);
  EXPECT_EQ(EnginePostScreen().LeaveLogoScreen(), EFI_SUCCESS);
  EXPECT_FALSE(gLogoShown);
  EXPECT_TRUE(PostArea().shown);
  EXPECT_EQ(console.RowText(0).substr(0, 21), u"While the logo showed");
  EXPECT_EQ(EnginePostScreen().LeaveLogoScreen(), EFI_UNSUPPORTED);
}

TEST_F(ConsoleScreenTest, AShortVedadaSetupMeansNoQuietBoot) {
  firmware.SetVariable(kVedaSetupName, VEDA_SETUP_GUID, std::vector<uint8_t>(80, 1));
  ShowSignOnScreen();
  EXPECT_FALSE(gLogoShown);
}

TEST_F(ConsoleScreenTest, ASmallerConsoleModeIsKeptAndTheGeometryFollowsIt) {
  console.protocol()->SetMode(console.protocol(), 0);  // 80 x 25
  ShowSignOnScreen();
  EXPECT_EQ(TextColumns(), 80u);
  EXPECT_EQ(TextRows(), 25u);
}

TEST_F(ConsoleScreenTest, AConsoleThatCannotReportItsModeFallsBackTo80By24) {
  console.failQueryMode = true;
  ShowSignOnScreen();
  EXPECT_EQ(TextColumns(), 80u);
  EXPECT_EQ(TextRows(), 24u);
}

TEST_F(ConsoleScreenTest, WithoutAModeOfTheGeometryTheConsoleFallsBackToModeZero) {
  TextColumns() = 132;
  TextRows() = 43;
  EXPECT_EQ(SetConsoleTextMode(), EFI_SUCCESS);
  EXPECT_EQ(TextColumns(), 80u);
  EXPECT_EQ(TextRows(), 24u);
  EXPECT_EQ(console.protocol()->Mode->Mode, 0);
}

uint64_t ReadU64(fake::FakeFirmware& firmware, const char16_t* name) {
  const fake::Variable* variable = firmware.GetVariable(name, EFI_GLOBAL_VARIABLE_GUID);
  uint64_t value = 0;
  if (variable != nullptr) std::memcpy(&value, variable->data.data(), sizeof(value));
  return value;
}

std::vector<uint8_t> U64(uint64_t value) {
  std::vector<uint8_t> bytes(8);
  std::memcpy(bytes.data(), &value, 8);
  return bytes;
}

constexpr EFI_GUID kBootFlowGuid = {
    0xEF152FB4, 0x7B2F, 0x427D, {0xBD, 0xB4, 0x7E, 0x0A, 0x05, 0x82, 0x6E, 0x64}};

TEST_F(ConsoleScreenTest, BootToSetupBecomesABootFlowRequestAndOnlyItsBitIsCleared) {
  firmware.SetVariable(u"OsIndicationsSupported", EFI_GLOBAL_VARIABLE_GUID, U64(0x40));
  firmware.SetVariable(u"OsIndications", EFI_GLOBAL_VARIABLE_GUID, U64(0x41));
  OnEngineStarted();
  EXPECT_EQ(ReadU64(firmware, u"OsIndicationsSupported"), 0x41u);
  EXPECT_EQ(ReadU64(firmware, u"OsIndications"), 0x40u);
  const fake::Variable* bootFlow = firmware.GetVariable(u"BootFlow", kBootFlowGuid);
  ASSERT_NE(bootFlow, nullptr);
  EXPECT_EQ(bootFlow->data, (std::vector<uint8_t>{4, 0, 0, 0}));
  EXPECT_EQ(PostArea().bottom, 24u);
  EXPECT_EQ(PostArea().right, 80u);
}

TEST_F(ConsoleScreenTest, WithoutARequestNothingButTheSupportIsWritten) {
  EXPECT_EQ(ApplyOsIndications(), EFI_SUCCESS);
  EXPECT_EQ(ReadU64(firmware, u"OsIndicationsSupported"), 1u);
  ASSERT_NE(firmware.GetVariable(u"OsIndications", EFI_GLOBAL_VARIABLE_GUID), nullptr);
  EXPECT_EQ(ReadU64(firmware, u"OsIndications"), 0u);
  EXPECT_EQ(firmware.GetVariable(u"BootFlow", kBootFlowGuid), nullptr);
}

}  // namespace
