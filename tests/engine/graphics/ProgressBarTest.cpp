// The progress bar on the logo screen.
#include "engine/graphics/ProgressBar.h"

#include <gtest/gtest.h>

#include "engine/graphics/LogoScreenState.h"
#include "engine/setupdata/ProgressBarState.h"
#include "tests/firmware/FakeGraphics.h"

namespace {

TEST(ProgressBar, FillsOneStepAtATimeAndStopsWhenFull) {
  fake::FakeFirmware firmware;
  fake::FakeGraphics graphics(firmware, {{800, 600}});
  // The flag and the bar's state are globals that outlive the test, so both are put back at the
  // end.
  gLogoShown = true;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL black{}, grey{0x80, 0x80, 0x80, 0}, white{0xFF, 0xFF, 0xFF, 0};
  // 7 steps over 100 pixels: 14 a step, a bar of 98.
  engine::gProgressBarState = platform::MakePoolArray<engine::PROGRESS_BAR_STATE>(1);
  *engine::gProgressBarState = {.x = 50,
                                .y = 500,
                                .barWidth = 98,
                                .height = 10,
                                .background = &black,
                                .frame = &grey,
                                .fill = &white,
                                .stepWidth = 14,
                                .filledWidth = 0,
                                .shownOnLogo = 1,
                                .started = 1};
  for (uint64_t step = 1; step <= 7; ++step) {
    DrawProgressStep();
    // Step 1 fills up to x = 64, so 61 is white and 64 still black. After step 7 the fill ends at
    // 148, just past the bar, so the black pixel is not checked there; 147 is the frame's right
    // column.
    EXPECT_EQ(graphics.At(50 + 14 * step - 3, 505), white) << step;
    if (step < 7) EXPECT_EQ(graphics.At(50 + 14 * step, 505), black) << step;
    EXPECT_EQ(graphics.At(50, 505), grey);  // the frame
    EXPECT_EQ(graphics.At(147, 505), grey);
  }
  // The screen is wiped so that anything an eighth step drew would show.
  graphics.Fill(black);
  DrawProgressStep();
  EXPECT_EQ(graphics.DrawnBox(black), std::nullopt);
  // The width is still counted on, 8 * 14 = 112, although the bar is only 98 wide and nothing more
  // is drawn.
  EXPECT_EQ(engine::gProgressBarState->filledWidth, 112u);
  // Freed while the fake firmware still exists and before the local colours it points to go out of
  // scope.
  engine::gProgressBarState.reset();
  gLogoShown = false;
}

}  // namespace
