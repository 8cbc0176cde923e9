#include "engine/graphics/ProgressBar.h"

#include "engine/graphics/GraphicsScreen.h"
#include "engine/setupdata/ProgressBarState.h"

namespace {

inline constexpr uint64_t kFrameThickness = 2;

void Fill(uint64_t x, uint64_t y, uint64_t width, uint64_t height,
          const EFI_GRAPHICS_OUTPUT_BLT_PIXEL* pixel) {
  if (pixel != nullptr && width != 0 && height != 0) FillGraphicsRect(x, y, width, height, *pixel);
}

}  // namespace

void DrawProgressStep() {
  engine::PROGRESS_BAR_STATE* bar = engine::gProgressBarState.get();
  if (bar == nullptr) return;
  bar->filledWidth += bar->stepWidth;
  if (bar->shownOnLogo == 0 || bar->filledWidth > bar->barWidth) return;
  Fill(bar->x, bar->y, bar->barWidth, bar->height, bar->background);
  Fill(bar->x, bar->y, bar->filledWidth, bar->height, bar->fill);
  uint64_t thickness = bar->height < kFrameThickness ? bar->height : kFrameThickness;
  uint64_t right = bar->barWidth < kFrameThickness ? 0 : bar->barWidth - kFrameThickness;
  Fill(bar->x, bar->y, bar->barWidth, thickness, bar->frame);
  Fill(bar->x, bar->y + bar->height - thickness, bar->barWidth, thickness, bar->frame);
  Fill(bar->x, bar->y, kFrameThickness, bar->height, bar->frame);
  Fill(bar->x + right, bar->y, kFrameThickness, bar->height, bar->frame);
}
