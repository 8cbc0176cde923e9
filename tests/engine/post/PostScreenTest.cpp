// The POST screen services as other drivers call them: what each answers, and the override
// taking the work when it is installed.
#include "engine/post/PostScreen.h"

#include "engine/post/PostScreenOverride.h"
#include "engine/post/PostState.h"
#include "tests/engine/text/TextScreenFixture.h"

namespace {

class PostScreenTest : public TextScreenTest {
 protected:
  POST_SCREEN_PROTOCOL& post = EnginePostScreen();
};

TEST_F(PostScreenTest, LinesAndTextGoToTheMessageArea) {
  PostArea() = {.right = 80, .bottom = 24, .shown = true};
  ASSERT_EQ(post.SetTextColour(0x1E), EFI_SUCCESS);
  uint8_t colour = 0;
  EXPECT_EQ(post.GetTextColour(&colour), EFI_SUCCESS);
  EXPECT_EQ(colour, 0x1E);
  EXPECT_EQ(post.GetTextColour(nullptr), EFI_INVALID_PARAMETER);

  EXPECT_EQ(post.PrintPostLine(u"Line"), EFI_SUCCESS);
  EXPECT_EQ(post.PrintPostText(u"Te", 1), EFI_SUCCESS);
  EXPECT_EQ(post.PrintPostText(u"xt", 1), EFI_SUCCESS);
  EXPECT_EQ(console.RowText(0).substr(0, 4), u"Line");
  EXPECT_EQ(console.RowText(1).substr(0, 4), u"Text");
  EXPECT_EQ(console.AttributeAt(0, 1), 0x1E);

  EXPECT_EQ(post.PrintPostText(u"no", 0), EFI_UNSUPPORTED);
  EXPECT_EQ(console.RowText(1).substr(0, 6), u"Text  ");
  PostScreenState().postOutput = false;
  EXPECT_EQ(post.PrintPostLine(u"off"), EFI_UNSUPPORTED);
}

TEST_F(PostScreenTest, WithoutAConsoleTheScreenServicesAreNotReady) {
  firmware.system()->ConOut = nullptr;
  EXPECT_EQ(post.PrintPostLine(u"x"), EFI_NOT_READY);
  EXPECT_EQ(post.PrintPostText(u"x", 1), EFI_NOT_READY);
  EXPECT_EQ(post.DrawTextAsImage(u"x", 0, 0, 5, 0, 0), EFI_NOT_READY);
  EXPECT_EQ(post.ShowMessageDialog(u"t", u"x", 0, nullptr), EFI_NOT_READY);
  EXPECT_EQ(post.ShowInfoDialog(u"t", u"x", 1, nullptr), EFI_NOT_READY);
  EXPECT_EQ(
      post.ShowMessageDialogEx(u"t", u"x", nullptr, 0, 0, nullptr, 0, nullptr, 0, nullptr, nullptr),
      EFI_NOT_READY);
  EXPECT_EQ(post.ShowProgressDialog(1, u"t", u"x", nullptr, 0, nullptr, nullptr), EFI_NOT_READY);
  EXPECT_EQ(post.ShowInputDialog(nullptr, 1, nullptr, 0, nullptr), EFI_NOT_READY);
  firmware.system()->ConOut = console.protocol();
}

TEST_F(PostScreenTest, TheCursorStaysOnTheScreen) {
  EXPECT_EQ(post.MoveCursor(100, 0), EFI_UNSUPPORTED);
  EXPECT_EQ(post.MoveCursor(0, 31), EFI_UNSUPPORTED);
  EXPECT_EQ(post.MoveCursor(99, 30), EFI_SUCCESS);
  TextRows() = 24;
  TextColumns() = 80;
  uint64_t column = 0, row = 0;
  EXPECT_EQ(post.ReadCursor(&column, &row), EFI_SUCCESS);
  EXPECT_EQ(column, 79u);
  EXPECT_EQ(row, 23u);
  EXPECT_EQ(post.ReadCursor(nullptr, &row), EFI_INVALID_PARAMETER);
}

TEST_F(PostScreenTest, AProgressBarHasWholeStepsAndNeedsSome) {
  EXPECT_EQ(post.StepProgressBar(), EFI_UNSUPPORTED);  // none started
  EXPECT_EQ(post.StartProgressBar(10, 20, 100, 8, 0), EFI_INVALID_PARAMETER);
  EXPECT_EQ(engine::gProgressBarState->started, 0);
  ASSERT_EQ(post.StartProgressBar(10, 20, 100, 8, 7), EFI_SUCCESS);
  const engine::PROGRESS_BAR_STATE& bar = *engine::gProgressBarState;
  EXPECT_EQ(bar.stepWidth, 14u);
  EXPECT_EQ(bar.barWidth, 98u);
  EXPECT_EQ(bar.filledWidth, 0u);
  EXPECT_EQ(bar.started, 1);
  EXPECT_EQ(bar.shownOnLogo, 0);
  // Steps are counted even while the bar is not on the logo screen.
  EXPECT_EQ(post.StepProgressBar(), EFI_SUCCESS);
  EXPECT_EQ(bar.filledWidth, 14u);
}

TEST_F(PostScreenTest, DialogsWaitForTheirPhaseAndDrawingTextNeedsTheLogo) {
  gPostPhase = POST_PHASE_LOGO_SHOWN;
  uint16_t selection = 0;
  EXPECT_EQ(post.ShowSelectionDialog(nullptr, 1, 2, nullptr, 0, &selection), EFI_NOT_READY);
  EXPECT_EQ(post.GetPostPhase(), POST_PHASE_LOGO_SHOWN);
  EXPECT_EQ(post.DrawTextAsImage(u"x", 0, 60, 5, 0, 0), EFI_UNSUPPORTED);  // no graphics
  EXPECT_EQ(post.LeaveLogoScreen(), EFI_UNSUPPORTED);                      // the logo is not shown
  gPostPhase = POST_PHASE_NOT_STARTED;
}

// An override that records what reached it.
struct RecordingOverride {
  static inline int messages = 0;
  static inline uint64_t steps = 0;
  static inline std::vector<uint64_t> dataIds;
  static inline uint32_t phase = 0;
  POST_SCREEN_OVERRIDE_PROTOCOL protocol{};

  static EFI_STATUS EFIAPI Message(const char16_t*, const char16_t*, uint8_t, uint8_t* pressed) {
    ++messages;
    if (pressed != nullptr) *pressed = 2;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Start(uint64_t, uint64_t, uint64_t, uint64_t, uint64_t count) {
    steps = count;
    return EFI_SUCCESS;
  }
  static uint32_t EFIAPI Phase() { return phase; }
  static EFI_STATUS EFIAPI Data(uint64_t id, uint64_t, void*, void*) {
    dataIds.push_back(id);
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Image(EFI_HANDLE, EFI_SYSTEM_TABLE*) { return EFI_SUCCESS; }

  RecordingOverride() {
    messages = 0;
    steps = 0;
    dataIds.clear();
    protocol.ShowMessageDialog = Message;
    protocol.StartProgressBar = Start;
    protocol.GetPostPhase = Phase;
    protocol.ReceiveEngineData = Data;
    protocol.ReceiveImage = Image;
  }
};

TEST_F(PostScreenTest, AnInstalledOverrideTakesTheDialogsAndIsToldTheEnginesData) {
  RecordingOverride override;
  EFI_HANDLE handle = nullptr;
  firmware.Install(&handle, POST_SCREEN_OVERRIDE_PROTOCOL_GUID, &override.protocol);

  uint8_t pressed = 0;
  EXPECT_EQ(post.ShowMessageDialog(u"Title", u"Text", 0, &pressed), EFI_SUCCESS);
  EXPECT_EQ(pressed, 2);
  EXPECT_EQ(RecordingOverride::messages, 1);
  // Zero steps are the override's business.
  EXPECT_EQ(post.StartProgressBar(0, 0, 100, 8, 0), EFI_SUCCESS);
  EXPECT_EQ(RecordingOverride::steps, 0u);
  const std::vector<uint64_t> handed = {OVERRIDE_DATA_HII_HANDLE,   OVERRIDE_DATA_GRAPHICS_OUTPUT,
                                        OVERRIDE_DATA_POST_PHASE,   OVERRIDE_DATA_LOGO_SHOWN,
                                        OVERRIDE_DATA_POST_STATE,   OVERRIDE_DATA_BOOT_LOGO_TABLE,
                                        OVERRIDE_DATA_BOOT_LOGO_KEY};
  EXPECT_EQ(
      std::vector<uint64_t>(RecordingOverride::dataIds.end() - 7, RecordingOverride::dataIds.end()),
      handed);

  // The phase is the override's while byte 3 of the state word is 1.
  gPostPhase = POST_PHASE_HOT_KEY_WAIT;
  RecordingOverride::phase = 6;
  EXPECT_EQ(post.GetPostPhase(), POST_PHASE_HOT_KEY_WAIT);
  PostStateWord() = 1u << 24;
  EXPECT_EQ(post.GetPostPhase(), 6u);
  gPostPhase = POST_PHASE_NOT_STARTED;
}

TEST_F(PostScreenTest, WithoutAnOverrideTheEnginesOwnDialogsAreNotInThisBuild) {
  EXPECT_EQ(post.ShowMessageDialog(u"t", u"x", 0, nullptr), EFI_UNSUPPORTED);
  EXPECT_EQ(post.ShowInfoDialog(u"t", u"x", 1, nullptr), EFI_UNSUPPORTED);
}

}  // namespace
