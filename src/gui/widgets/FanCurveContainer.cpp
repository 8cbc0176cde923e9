/*
 * Keeps two versions of the manual curve: the committed one in set_, and the edited one, which
 * exists only as the positions of the point elements under content_. ApplyAttributes copies the
 * set in, SetMode chooses the profile and reveals the points that can be dragged, and layout_
 * keeps those in order during a drag. Paint reads both versions; SavePoints copies positions into
 * set_, and RestorePoints copies them back. The values are pixels throughout, with no conversion
 * here.
 */
#include "gui/widgets/FanCurveContainer.h"

#include <array>
#include <cstring>

#include "gui/canvas/Canvas.h"
#include "gui/elements/CacheSurface.h"
#include "gui/elements/Display.h"
#include "gui/elements/Element.h"
#include "gui/widgets/FanTooltip.h"

namespace gui::widgets {
namespace {

constexpr uint32_t kCurveColour = 0xFF1CECFE;
constexpr uint32_t kCommittedColour = 0xFFCCCCCC;
constexpr uint32_t kEditedColour = 0xFFFF0000;
constexpr size_t kVertices = 8;

}  // namespace

CFanCurveContainer::CFanCurveContainer(CElement* parent) : CWidget(parent) {
  content_ = new CElement(Client());
  layout_ = new CFanPointLayout;
  content_->SetLayout(layout_);
  // layout_ stays usable after this only through the content's reference; giving content_ another
  // layout would leave the pointer dangling.
  layout_->Release();  // the content holds it
  OnWidthChanged();
  OnHeightChanged();
}

// The set arrives as the address of a record the screens built in this driver.
void CFanCurveContainer::ApplyAttributes(const LAYOUT_ATTRIBUTE* list) {
  CWidget::ApplyAttributes(list);
  for (const LAYOUT_ATTRIBUTE* a = list; a != nullptr; a = a->next) {
    if (a->id == ATTR_FAN_CURVE_SET) {
      const auto address = platform::ByteReader(a->Bytes()).Read<uint64_t>(0);
      if (!address || *address == 0) continue;
      // The whole record is copied, so it has to stay valid only during this call. An attribute
      // without a readable address, or with address 0, leaves the present set in place.
      std::memcpy(&set_, reinterpret_cast<const void*>(static_cast<uintptr_t>(*address)),
                  sizeof(set_));
      fanOff = set_.FanOff != 0 ? 1 : 0;
      controlType = static_cast<int32_t>(set_.ControlType);
      fanId = static_cast<int32_t>(set_.FanId);
    } else if (a->id == ATTR_GRAPH_MARGIN_X) {
      if (auto v = a->Int()) graphMarginX = *v;
    } else if (a->id == ATTR_GRAPH_MARGIN_Y) {
      if (auto v = a->Int()) graphMarginY = *v;
    }
  }
}

void CFanCurveContainer::SetMode(int32_t newProfile) {
  profile = newProfile;
  const auto& points = layout_->Points();
  // Hiding the end points matters beyond looks: WatchY treats a hidden first or last point as a
  // fixed limit for the dragged one.
  for (CElement* p : points) p->SetVisible(false);
  if (profile == FAN_PROFILE_MANUAL)
    for (size_t i = 1; i + 1 < points.size(); ++i) points[i]->SetVisible(true);
  layout_->editable = profile == FAN_PROFILE_MANUAL ? 1 : 0;
}

// Fills values 0 to 4 with x and 5 to 9 with y. Entries without a point are left untouched, so the
// caller should initialise the array.
void CFanCurveContainer::GetPoints(uint32_t (&values)[10]) const {
  const auto& points = layout_->Points();
  for (size_t i = 0; i < FAN_CURVE_POINTS && i < points.size(); ++i) {
    values[i] = static_cast<uint32_t>(points[i]->GetX());
    values[FAN_CURVE_POINTS + i] = static_cast<uint32_t>(points[i]->GetY());
  }
}

void CFanCurveContainer::SavePoints() {
  const auto& points = layout_->Points();
  FanCurve& manual = set_.Curves[FAN_CURVE_MANUAL];
  for (size_t i = 0; i < FAN_CURVE_POINTS && i < points.size(); ++i) {
    manual.T[i] = static_cast<uint32_t>(points[i]->GetX());
    manual.D[i] = static_cast<uint32_t>(points[i]->GetY());
  }
  set_.FanOff = fanOff;
  set_.ControlType = static_cast<uint32_t>(controlType);
  // The positions are stored under any profile, but the changed mark is cleared only in Manual.
  if (profile == FAN_PROFILE_MANUAL) changed = 0;
}

void CFanCurveContainer::RestorePoints() {
  if (profile != FAN_PROFILE_MANUAL) return;
  const auto& points = layout_->Points();
  const FanCurve& manual = set_.Curves[FAN_CURVE_MANUAL];
  for (size_t i = 0; i < FAN_CURVE_POINTS && i < points.size(); ++i) {
    points[i]->SetX(static_cast<int32_t>(manual.T[i]));
    points[i]->SetY(static_cast<int32_t>(manual.D[i]));
  }
  // The positions now equal the committed curve; this call also writes fanOff and controlType into
  // set_ as they stand now.
  SavePoints();
  changed = 0;
}

void CFanCurveContainer::OnPointerUp(int32_t, int32_t, uint32_t, CElement*) {
  // Looks for the nearest ancestor that has a controller, the same walk as in
  // CFanPointLayout::AfterWatch.
  for (CElement* e = content_->GetParent(); e != nullptr; e = e->GetParent()) {
    if (e->GetController() == nullptr) continue;
    CDisplay::Instance().RequestLayout(e);
    break;
  }
  HideFanTooltip();
  changed = 1;
  if (Callback() != nullptr && GetUserData() != USER_DATA_NONE) {
    int32_t code = ITEM_EVENT_ACTIVATE;
    int32_t none = 0;
    // Both arguments point at locals, so the callback must not keep the addresses.
    Callback()(GetUserData(), &code, &none);
  }
}

// Passes only the code upward; the two payload values are dropped.
void CFanCurveContainer::OnMessage(uint32_t code, uint64_t, uint64_t) {
  if (CElement* element = GetElement()) element->SendToAncestor(code);
}

void CFanCurveContainer::OnWidthChanged() {
  CWidget::OnWidthChanged();
  if (content_ != nullptr) content_->SetWidth(Client()->GetWidth());
}

void CFanCurveContainer::OnHeightChanged() {
  CWidget::OnHeightChanged();
  if (content_ != nullptr) content_->SetHeight(Client()->GetHeight());
}

void CFanCurveContainer::Paint(CCacheSurface& surface) {
  CWidget::Paint(surface);
  const auto& points = layout_->Points();
  const CElement* element = GetElement();
  if (points.empty() || element == nullptr) return;
  const auto mx = static_cast<float>(graphMarginX);
  const auto my = static_cast<float>(graphMarginY);
  const auto H = static_cast<float>(Client()->GetHeight());
  const auto W = static_cast<float>(element->GetWidth());
  canvas::Canvas& canvas = surface.Canvas();
  canvas::Paint paint;
  paint.antiAlias = true;
  paint.style = canvas::Paint::Style::kStroke;
  paint.strokeWidth = 2.0f;
  auto f = [](uint32_t v) { return static_cast<float>(v); };
  if (profile != FAN_PROFILE_MANUAL) {
    const FanCurve& c = set_.Curves[CurveOfProfile(profile)];
    std::array<canvas::Point, kVertices> v{};
    // Eight vertices: the bottom left corner, the left edge at the first duty, the five points,
    // and the right edge at the last duty. D is a y that grows downward, so a higher duty has a
    // smaller D.
    v[0] = {mx, H - my};
    v[1] = {mx, my + f(c.D[0])};
    for (size_t i = 0; i < FAN_CURVE_POINTS; ++i) v[2 + i] = {mx + f(c.T[i]), my + f(c.D[i])};
    v[7] = {W - mx, my + f(c.D[4])};
    paint.color = canvas::Color(kCurveColour);
    canvas.DrawPolyline(v, paint);
    return;
  }
  // The manual shape from five points; point 0 itself is not drawn.
  auto shape = [&](const std::array<uint32_t, FAN_CURVE_POINTS>& t,
                   const std::array<uint32_t, FAN_CURVE_POINTS>& d, uint32_t colour) {
    std::array<canvas::Point, kVertices> v{};
    v[0] = {mx, H - my};
    // With fan off the line runs along the bottom and rises straight up at point 1; otherwise it
    // is level from the left edge. For margins 10, H 266, T[1] 100 and D[1] 150, v[1] is (110,
    // 256) or (10, 160), and v[2] is (110, 160).
    v[1] = fanOff != 0 ? canvas::Point{mx + f(t[1]), H - my} : canvas::Point{mx, my + f(d[1])};
    // Point 1 is entered twice to fill the place of point 0 and keep the vertex count.
    v[2] = v[3] = {mx + f(t[1]), my + f(d[1])};
    for (size_t i = 2; i < FAN_CURVE_POINTS; ++i) v[2 + i] = {mx + f(t[i]), my + f(d[i])};
    v[7] = {W - mx, my + f(d[4])};
    paint.color = canvas::Color(colour);
    canvas.DrawPolyline(v, paint);
  };
  const FanCurve& manual = set_.Curves[FAN_CURVE_MANUAL];
  std::array<uint32_t, FAN_CURVE_POINTS> t{};
  std::array<uint32_t, FAN_CURVE_POINTS> d{};
  std::copy(std::begin(manual.T), std::end(manual.T), t.begin());
  std::copy(std::begin(manual.D), std::end(manual.D), d.begin());
  shape(t, d, kCommittedColour);
  // The arrays still hold the committed values, so a missing point falls back to them. The edited
  // shape is drawn second and lies on top.
  for (size_t i = 0; i < FAN_CURVE_POINTS && i < points.size(); ++i) {
    t[i] = static_cast<uint32_t>(points[i]->GetX());
    d[i] = static_cast<uint32_t>(points[i]->GetY());
  }
  shape(t, d, kEditedColour);
}

}  // namespace gui::widgets
