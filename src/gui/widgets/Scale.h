// A round gauge: a dial face with ticks and numbers along an arc, one or two needle pictures
// turned to the value, and the value as text. The dial reads 0 to 900 over its arc.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "gui/widgets/Widget.h"

namespace gui {
class CLabel;
}

namespace gui::widgets {

inline constexpr uint32_t ATTR_DIAL_FACE_IMAGE = 514;
inline constexpr uint32_t ATTR_DIAL_NEEDLE_IMAGE = 515;
inline constexpr uint32_t ATTR_DIAL_NEEDLE2_IMAGE = 516;
inline constexpr uint32_t ATTR_DIAL_START_ANGLE = 517;
inline constexpr uint32_t ATTR_DIAL_END_ANGLE = 518;

// One tick of the face, at an angle from the start; a major tick may carry a number (0: none).
struct DIAL_TICK {
  float angle;
  bool major;
  uint32_t number;
};

class CScale final : public CWidget {
 public:
  static constexpr float kFullScale = 900.0f;

  explicit CScale(CElement* parent);

  void Paint(CCacheSurface& surface) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void ApplyAttributes(const LAYOUT_ATTRIBUTE* list) override;
  void SetText(ValueBuffer text) override;
  void BindData(BOUND_DATA* record) override;
  CElement* GetClientElement() const override { return GetElement(); }

  // The ticks from the start angle to the end angle, as the face draws them.
  std::vector<DIAL_TICK> Ticks() const;
  CElement* FirstNeedle() const { return needle1_; }
  CElement* SecondNeedle() const { return needle2_; }
  CLabel& ValueLabel() { return *valueText_; }

  int32_t majorTickWidth = 3;
  int32_t majorTickLength = 8;
  int32_t minorTickWidth = 2;
  int32_t minorTickLength = 5;
  uint8_t displayFormat = 0;
  int32_t numberSize = 10;
  uint32_t majorTickColor = 0xFFD06515;
  uint32_t minorTickColor = 0xFF404040;
  uint32_t numberColor = 0xFF404040;
  float startAngle = 0;
  float endAngle = 0;
  float majorStep = 30.0f;
  float minorStep = 6.0f;
  float faceRadius = 0.8f;

 private:
  ~CScale() override = default;

  CElement* needle1_ = nullptr;
  CElement* needle2_ = nullptr;
  CLabel* valueText_ = nullptr;
  ValueBuffer shown_;  // the value text the label shows
  std::optional<EFI_GUID> faceKey_;
  std::optional<EFI_GUID> needleKey_;
  std::optional<EFI_GUID> needle2Key_;
};

}  // namespace gui::widgets
