#include "gui/widgets/AnimatedImage.h"

#include "gui/canvas/Canvas.h"
#include "gui/elements/CacheSurface.h"
#include "gui/elements/Element.h"
#include "gui/widgets/WidgetImage.h"

namespace gui::widgets {

CAnimatedImage::CAnimatedImage(CElement* parent) : CWidget(parent) { frames_.SetAutoReverse(true); }

void CAnimatedImage::SetSpeedMode(uint8_t mode) {
  switch (mode) {
    case 0:
      frames_.SetDuration(33);
      tenFrames = 0;
      break;
    case 1:
      frames_.SetDuration(33);
      tenFrames = 1;
      break;
    case 2:
    case 3:
      frames_.SetDuration(33);
      break;
    case 4:
      frames_.SetDuration(500);
      break;
    case 5:
      frames_.SetDuration(62);
      break;
    default:
      break;
  }
}

void CAnimatedImage::SetRunning(bool on) {
  tickCount = 0;
  if (on) {
    frames_.Start();
    running = 1;
  } else {
    angle = 0;
    running = 0;
    frames_.Stop();
  }
  if (CElement* element = GetElement()) element->MarkDirty();
}

// Each end of a cycle is one tick; the animation turns round and goes on by itself.
void CAnimatedImage::OnFinish(uint32_t) {
  ++tickCount;
  if (frameCallback != nullptr) frameCallback(tickCount);
  angle = static_cast<uint16_t>((angle + kTurn) % 360);
  frame = (frame + 1) % (tenFrames != 0 ? 10 : 6);
  if (CElement* element = GetElement()) element->MarkDirty();
}

uint16_t CAnimatedImage::PictureId() const {
  if (fixedImageId != 0) return fixedImageId;
  if (secondImageId != 0) return secondImageId;
  const uint16_t first = tenFrames != 0 ? TEN_FRAMES_FIRST : SIX_FRAMES_FIRST;
  return static_cast<uint16_t>(first - frame);
}

void CAnimatedImage::Paint(CCacheSurface& surface) {
  CWidget::Paint(surface);
  const CElement* element = GetElement();
  const canvas::Bitmap* picture = LoadPicture(imageSlots[0].package, PictureId());
  if (element == nullptr || picture == nullptr || picture->IsEmpty()) return;
  const auto w = static_cast<float>(element->GetWidth());
  const auto h = static_cast<float>(element->GetHeight());
  canvas::Canvas& canvas = surface.Canvas();
  const int saved = canvas.Save();
  if (fixedImageId != 0 && rotate != 0) canvas.Rotate(angle, w / 2, h / 2);
  canvas::Paint paint;
  paint.antiAlias = true;
  paint.smoothScaling = true;
  canvas.DrawBitmapRect(
      *picture, {0, 0, static_cast<float>(picture->Width()), static_cast<float>(picture->Height())},
      {0, 0, w, h}, &paint);
  canvas.RestoreToCount(saved);
}

}  // namespace gui::widgets
