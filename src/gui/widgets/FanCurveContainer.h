// One fan's curve on the fan page: the curve of the profile in force, and in the Manual profile
// the committed curve under the one the user drags into shape by its three inner points.
#pragma once

#include <cstdint>

#include "gui/widgets/FanCurveSet.h"
#include "gui/widgets/FanPointLayout.h"
#include "gui/widgets/Widget.h"

namespace gui::widgets {

inline constexpr uint32_t ATTR_FAN_CURVE_SET = 361;
inline constexpr uint32_t ATTR_GRAPH_MARGIN_X = 364;
inline constexpr uint32_t ATTR_GRAPH_MARGIN_Y = 365;

class CFanCurveContainer final : public CWidget {
 public:
  explicit CFanCurveContainer(CElement* parent);

  void Paint(CCacheSurface& surface) override;
  void OnPointerUp(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  bool OnKey(uint64_t) override { return false; }
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnMessage(uint32_t code, uint64_t a, uint64_t b) override;
  void ApplyAttributes(const LAYOUT_ATTRIBUTE* list) override;
  CElement* GetClientElement() const override { return content_; }

  void SetMode(int32_t newProfile);
  void GetPoints(uint32_t (&values)[10]) const;
  // Commits the points as the manual curve ("Apply") or puts the committed ones back ("Undo").
  void SavePoints();
  void RestorePoints();

  const FanCurveSet& CurveSet() const { return set_; }
  // A new set (graph points) whose manual curve becomes the committed one; the profile, fan
  // off, control type and fan id stay the container's own.
  void SetCurveSet(const FanCurveSet& set) { set_ = set; }
  CFanPointLayout& Points() { return *layout_; }
  int32_t graphMarginX = 0;
  int32_t graphMarginY = 0;
  int32_t profile = FAN_PROFILE_MANUAL;
  uint8_t fanOff = 0;
  int32_t controlType = 0;
  int32_t fanId = 0;
  uint8_t changed = 0;

 private:
  ~CFanCurveContainer() override = default;

  CElement* content_ = nullptr;
  CFanPointLayout* layout_ = nullptr;
  FanCurveSet set_{};
};

}  // namespace gui::widgets
