#include "gui/widgets/ScrollView.h"

#include "gui/canvas/Paint.h"
#include "gui/elements/CacheSurface.h"
#include "gui/elements/ChangeListener.h"
#include "gui/elements/Display.h"
#include "gui/elements/Element.h"
#include "gui/elements/Messages.h"

namespace gui {

namespace {

// The thumb: 3 pixels wide, its left edge 10 pixels inside the viewport's right edge.
constexpr int32_t kThumbInset = 10;
constexpr int32_t kThumbWidth = 3;
constexpr int32_t kShortestThumb = 10;
constexpr canvas::Color kThumbColour = canvas::kWhite;

bool PassesUp(uint32_t code) {
  switch (code) {
    case MSG_RELINK_FOCUS_CHAIN:
    case MSG_NAV_LEFT:
    case MSG_NAV_RIGHT:
    case MSG_NAV_UP:
    case MSG_NAV_DOWN:
    case MSG_SCROLL_TO_FOCUS:
    case MSG_NAV_TAB:
    case MSG_NAV_PAGE_UP:
    case MSG_NAV_PAGE_DOWN:
    case MSG_NAV_HOME:
    case MSG_NAV_END:
    case NOTIFY_FOCUS_IN:
    case NOTIFY_FOCUS_OUT:
      return true;
    default:
      return false;
  }
}

}  // namespace

CScrollView::CScrollView(CElement* parent, int32_t orientation)
    : orientation_(orientation),
      fling_(orientation == SCROLL_VERTICAL ? widgets::AXIS_Y : widgets::AXIS_X) {
  auto* viewport = new CElement(parent);
  viewport->SetController(this);
  if (parent != nullptr) parent->AddToLayout(viewport);
  viewport->SetClipChildren(true);
  viewport->SetReceivesPointer(true);
  viewport->SetNeedsSurface(true);
  // A moved content relays the viewport out, which redraws the thumb.
  CChangeListener::Attach(*viewport, ELEMENT_EVENT_Y_CHANGED,
                          [viewport] { CDisplay::Instance().RequestLayout(viewport); });
}

CScrollView::~CScrollView() { fling_.Animation().Stop(); }

void CScrollView::SetContent(CElement* content) {
  content_ = content;
  fling_.SetTarget(content);
  if (content == nullptr) return;
  UpdateScrollRange();
  CChangeListener::Attach(*content, ELEMENT_EVENT_WIDTH_CHANGED | ELEMENT_EVENT_HEIGHT_CHANGED,
                          [this] { UpdateScrollRange(); });
}

void CScrollView::UpdateScrollRange() {
  UpdateHorizontalRange();
  UpdateVerticalRange();
}

// The fling and its drag tracking keep the same bounds.
void CScrollView::ApplyBounds() {
  fling_.minimumX = fling_.Tracker().minimumX = bounds_.minX;
  fling_.maximumX = fling_.Tracker().maximumX = bounds_.maxX;
  fling_.minimumY = fling_.Tracker().minimumY = bounds_.minY;
  fling_.maximumY = fling_.Tracker().maximumY = bounds_.maxY;
}

void CScrollView::UpdateHorizontalRange() {
  if (content_ == nullptr || Viewport() == nullptr) return;
  bounds_.minX = Viewport()->GetWidth() - content_->GetWidth();
  bounds_.maxX = 0;
  ApplyBounds();
}

void CScrollView::UpdateVerticalRange() {
  if (content_ == nullptr || Viewport() == nullptr) return;
  bounds_.minY = Viewport()->GetHeight() - content_->GetHeight();
  bounds_.maxY = 0;
  ApplyBounds();
}

void CScrollView::OnWidthChanged() { UpdateHorizontalRange(); }

void CScrollView::OnHeightChanged() { UpdateVerticalRange(); }

bool CScrollView::OverflowsVertically() const {
  return orientation_ == SCROLL_VERTICAL && content_ != nullptr && Viewport() != nullptr &&
         Viewport()->GetHeight() < content_->GetHeight();
}

ThumbSpan CScrollView::Thumb() const {
  if (!OverflowsVertically()) return {};
  const int64_t vh = Viewport()->GetHeight();
  const int64_t ch = content_->GetHeight();
  const int64_t cy = content_->GetY();
  int64_t length = vh - ((ch - vh) * vh) / ch;
  if (length == 0) length = kShortestThumb;
  int64_t top = -((cy * vh) / ch);
  if (top + length > vh) top = vh - length;
  return {static_cast<int32_t>(top), static_cast<int32_t>(length)};
}

void CScrollView::Paint(CCacheSurface& surface) {
  const ThumbSpan thumb = Thumb();
  if (thumb.length == 0) return;
  const float left = static_cast<float>(Viewport()->GetWidth() - kThumbInset);
  canvas::Paint paint;
  paint.color = kThumbColour;
  surface.Canvas().DrawRect({left, static_cast<float>(thumb.top), left + kThumbWidth,
                             static_cast<float>(thumb.top + thumb.length)},
                            paint);
}

// A press on the thumb drags the content in proportion to the pointer; anywhere else the
// content follows the pointer. The press stays here.
void CScrollView::OnPointerDown(int32_t x, int32_t y, uint32_t, CElement*) {
  const ThumbSpan thumb = Thumb();
  const int32_t width = Viewport()->GetWidth();
  thumbMode_ = thumb.length != 0 && width - kThumbInset < x &&
               x <= width - kThumbInset + kThumbWidth && thumb.top < y &&
               y <= thumb.top + thumb.length;
  fling_.Tracker().scaledVertical = thumbMode_ ? 1 : 0;
  fling_.OnPress();
}

void CScrollView::OnPointerUp(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  fling_.Fling();
  if (CElement* parent = Viewport()->GetParent()) parent->OnPointerUp(x, y, buttons, hit);
}

void CScrollView::OnMessage(uint32_t code, uint64_t, uint64_t) {
  if (PassesUp(code)) Viewport()->SendToAncestor(code);
}

}  // namespace gui
