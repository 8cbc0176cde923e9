// A two-position switch drawn as an image chosen by look and position, with a text on each
// half: "On"/"Off" for checkbox questions or "PWM"/"DC" for a fan's mode. It never changes its
// own position: Enter or a click on the other half reports the position asked for, and the
// owner stores it and gives the switch its new value.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "gui/elements/Label.h"
#include "gui/widgets/DeferredCall.h"
#include "gui/widgets/Widget.h"

namespace gui::widgets {

inline constexpr uint32_t ATTR_SWITCH_LABELS = 398;
// The image-package ids of the ten pictures.
inline constexpr uint32_t ATTR_SWITCH_NORMAL_ON_ID = 549;
inline constexpr uint32_t ATTR_SWITCH_NORMAL_OFF_ID = 550;
inline constexpr uint32_t ATTR_SWITCH_DISABLED_ON_ID = 551;
inline constexpr uint32_t ATTR_SWITCH_DISABLED_OFF_ID = 552;
inline constexpr uint32_t ATTR_SWITCH_HOVERED_FOCUSED_ON_ID = 553;
inline constexpr uint32_t ATTR_SWITCH_HOVERED_FOCUSED_OFF_ID = 554;
inline constexpr uint32_t ATTR_SWITCH_HOVERED_ON_ID = 555;
inline constexpr uint32_t ATTR_SWITCH_HOVERED_OFF_ID = 556;
inline constexpr uint32_t ATTR_SWITCH_FOCUSED_ON_ID = 557;
inline constexpr uint32_t ATTR_SWITCH_FOCUSED_OFF_ID = 558;

enum SWITCH_LABELS : int32_t {
  SWITCH_LABELS_NONE = 0,
  SWITCH_LABELS_ON_OFF = 1,  // any other value: "PWM" and "DC"
};

// The ten pictures: an on and an off picture for each look.
enum SWITCH_PICTURE : size_t {
  SWITCH_NORMAL_ON,
  SWITCH_NORMAL_OFF,
  SWITCH_FOCUSED_ON,
  SWITCH_FOCUSED_OFF,
  SWITCH_DISABLED_ON,
  SWITCH_DISABLED_OFF,
  SWITCH_HOVERED_ON,
  SWITCH_HOVERED_OFF,
  SWITCH_HOVERED_FOCUSED_ON,
  SWITCH_HOVERED_FOCUSED_OFF,
  SWITCH_PICTURES,
};

class CToggleSwitch : public CWidget {
 public:
  explicit CToggleSwitch(CElement* parent);

  void OnClick(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnPointerOver(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnPointerLeave(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  bool OnKey(uint64_t code) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnXChanged() override;
  void OnYChanged() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void Activate() override;
  void ApplyAttributes(const LAYOUT_ATTRIBUTE* list) override;
  void SetText(ValueBuffer value) override;
  void SetState(int32_t state) override;
  CElement* GetClientElement() const override { return switch_; }
  void UpdateVisualState() override;

  bool On() const { return on_ != 0; }
  CLabel& LeftLabel() const { return *left_; }
  CLabel& RightLabel() const { return *right_; }
  CElement* SwitchElement() const { return switch_; }

  int32_t labelMode = SWITCH_LABELS_ON_OFF;
  std::array<std::optional<EFI_GUID>, SWITCH_PICTURES> imageNames{};
  std::array<uint16_t, SWITCH_PICTURES> imageIds{};
  std::array<EFI_GUID, SWITCH_PICTURES> imagePackages{};

 protected:
  ~CToggleSwitch() override;

 private:
  static void RunClick(CWidget& target, uint64_t requested);
  bool ApplyPictureAttribute(const LAYOUT_ATTRIBUTE& a);
  void UpdateImageFlags();
  // The texts come once, from whichever of ApplyAttributes and SetText is first.
  void MakeTexts(bool fromValue);
  void ShowTexts();
  // Shows the look's picture for the position: by name when both names are given, else by
  // package and id; false when the look has neither.
  bool ShowPicture(size_t onPicture, bool needIds);
  void SetLabelColour(uint32_t colour);
  void ReportPointer(int32_t code, int32_t argument);

  CLabel* left_ = nullptr;
  CLabel* right_ = nullptr;
  ValueBuffer leftText_;
  ValueBuffer rightText_;
  CElement* switch_ = nullptr;
  uint8_t on_ = 0;
  CDeferredCall* clickAction_ = nullptr;
};

}  // namespace gui::widgets
