// The base of every widget and container a screen table can place. On top of the framed
// controller it keeps what the screen model needs of each: a state (normal, disabled,
// hidden); text, background, border and fill colours per visual state; ten image slots; the
// owner's user data and callback; the value type, data kind, value and bound data; the
// application of a screen table's attribute list; navigation keys turned into messages for
// the containers above; hover and focus notices to the ancestors; the hand pointer over active
// widgets; and an animated scroll that brings a child into view.
//
// Derived classes handle their own attributes, keys and pointer gestures and call the base for
// the rest. The widget owns its text, image keys, font key and bound data.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/input/KeyRecord.h"
#include "gui/widgets/Animation.h"
#include "gui/widgets/BoundData.h"
#include "gui/widgets/FramedController.h"
#include "gui/widgets/LayoutAttribute.h"
#include "gui/widgets/ValueBuffer.h"
#include "gui/widgets/WidgetImage.h"
#include "gui/widgets/WidgetMessages.h"

namespace gui::widgets {

enum WIDGET_STATE : int32_t {
  WIDGET_STATE_NORMAL = 0,
  WIDGET_STATE_DISABLED = 1,
  WIDGET_STATE_HIDDEN = 2,
};

// The look a widget takes, in the order of the per-state colour and image tables.
enum VISUAL_STATE : uint32_t {
  VISUAL_NORMAL = 0,
  VISUAL_FOCUSED = 1,
  VISUAL_DISABLED = 2,
  VISUAL_HOVERED = 3,
  VISUAL_HOVERED_FOCUSED = 4,
  VISUAL_STATE_COUNT = 5,
};

inline constexpr size_t WIDGET_IMAGE_SLOTS = 10;
inline constexpr size_t WIDGET_PARAMETERS = 8;

// User data that means "no owner": such a widget reports no events.
inline constexpr uint64_t USER_DATA_NONE = 0;
inline constexpr uint64_t USER_DATA_NONE_ALL_ONES = ~0ull;

// callback(user data, event code, arguments): the widget's report to its owner.
using WidgetCallback = void (*)(uint64_t userData, int32_t* eventCode, int32_t* arguments);

struct IMAGE_SLOT {
  uint16_t id = 0;
  EFI_GUID package = IMAGE_PACKAGE_GUID;
};

// Which end of the viewport a child is scrolled to.
enum SCROLL_ALIGN : int32_t {
  SCROLL_ALIGN_START = 1,  // the child's top (left) a margin below the viewport's
  SCROLL_ALIGN_END = 2,    // the child's bottom (right) a margin above the viewport's
};

enum SCROLL_AXIS : int32_t {
  SCROLL_AXIS_VERTICAL = 0,
  SCROLL_AXIS_HORIZONTAL = 1,
};

class CWidget : public CFramedController, public CAnimationTarget {
 public:
  static constexpr uint32_t kMoveDuration = 100;  // ms

  explicit CWidget(CElement* parent);

  // Controller operations.
  void SetElement(CElement* element) override;
  bool OnKey(uint64_t code) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnPointerOver(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnPointerLeave(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnMessage(uint32_t code, uint64_t a, uint64_t b) override;
  void OnHighlightChanged() override;

  // The widget's press action; nothing in the base.
  virtual void Activate() {}
  virtual void ApplyAttributes(const LAYOUT_ATTRIBUTE* list);
  virtual void SetUserData(uint64_t data) { userData_ = data; }
  virtual uint64_t GetUserData() const { return userData_; }
  virtual void SetValueType(uint32_t type) { valueType_ = type; }
  virtual void SetDataKind(uint32_t kind) { dataKind_ = kind; }
  virtual void SetCallback(WidgetCallback callback) { callback_ = callback; }
  // Takes the buffer over; value widgets format and show the value.
  virtual void SetText(ValueBuffer text);
  virtual void SetState(int32_t state);
  virtual int32_t GetState() const { return state_; }
  // Takes the record over, freeing the one held.
  virtual void BindData(BOUND_DATA* record);
  virtual void SetFocusable(bool on);
  virtual void RefreshFocus();
  // Where child widgets go: none for a plain widget, a container's content element.
  virtual CElement* GetClientElement() const { return nullptr; }
  virtual char16_t GetLastKeyChar() const;
  virtual uint16_t GetLastKeyScanCode() const;
  virtual bool FindFocusTarget(int32_t direction, CElement** found);
  virtual void UpdateFocusTargets(CElement** elements, uint32_t count);
  virtual void InsertFocusTargets(CElement* after, CElement** elements, uint32_t count);
  virtual void RemoveFocusTargets(CElement* element, CElement** elements, uint32_t count);
  // The application's key record, or none when `needKeyCode` is set and the platform has no
  // key-code interface.
  virtual const KEY_CODE_RECORD* GetKeyRecord(bool needKeyCode) const;
  virtual void UpdateVisualState();

  // Scrolling containers bring a child of their content into the viewport.
  void ScrollChildIntoView(CElement* content, CElement* child, CElement* viewport, int32_t margin,
                           int32_t axis, int32_t alignment);
  void ScrollChildIntoViewNow(CElement* content, CElement* child, CElement* viewport,
                              int32_t margin, int32_t alignment);
  void OnStep(uint32_t targetId, double eased) override;

  // With a non-zero id the package GUID goes into image slot 0, 1 or 3; with id 0 the value
  // becomes the image file key of the normal, focused or hovered state. Nothing is shown.
  void SetNormalImage(uint16_t length, const uint8_t* value, uint16_t id);
  void SetFocusImage(uint16_t length, const uint8_t* value, uint16_t id);
  void SetHoverImage(uint16_t length, const uint8_t* value, uint16_t id);
  void SetFontName(uint16_t length, const uint8_t* text);

  // The visual state the widget's flags give now.
  VISUAL_STATE CurrentVisualState() const;
  // Reports an event to the owner, when the widget has one.
  void Report(int32_t eventCode, int32_t* arguments = nullptr);
  bool HasOwner() const {
    return callback_ != nullptr && userData_ != USER_DATA_NONE &&
           userData_ != USER_DATA_NONE_ALL_ONES;
  }

  // Fields that derived classes and screens read and set.
  int32_t hovered = 0;
  uint8_t hasFocusedImage = 0;
  uint8_t hasDisabledImage = 0;
  uint8_t hasHoveredImage = 0;
  uint8_t hasHoveredFocusedImage = 0;
  uint8_t focused = 0;
  uint8_t highlighted = 0;
  uint8_t dimmed = 0;  // screens dim a widget; widgets that switch looks draw it as disabled
  std::array<uint32_t, VISUAL_STATE_COUNT> textColors{0xFF404040, 0, 0, 0, 0};
  std::array<uint32_t, VISUAL_STATE_COUNT> backgroundColors{};
  std::array<uint32_t, VISUAL_STATE_COUNT> borderColors{0xFFFFFFFF, 0xFF1CECFE, 0, 0xFF1CECFE, 0};
  std::array<uint32_t, VISUAL_STATE_COUNT> fillColors{0x33FFFFFF, 0x33FFFFFF, 0x0CFFFFFF,
                                                      0x33FFFFFF, 0};
  uint32_t extraColor = 0;
  std::array<std::optional<EFI_GUID>, VISUAL_STATE_COUNT> imageFileKeys{};
  std::array<IMAGE_SLOT, WIDGET_IMAGE_SLOTS> imageSlots{};
  int32_t fontSize = 0;  // 0: the text object's own
  uint8_t textOption = 0;
  std::array<int32_t, WIDGET_PARAMETERS> parameters{-1, 0, 0, 0, 0, 0, 0, 0};

  uint32_t ValueType() const { return valueType_; }
  uint32_t DataKind() const { return dataKind_; }
  WidgetCallback Callback() const { return callback_; }
  const ValueBuffer& Text() const { return text_; }
  ValueBuffer& Text() { return text_; }
  const BOUND_DATA* Bound() const { return bound_; }
  const LAYOUT_ATTRIBUTE* Attributes() const { return attributes_; }
  const ValueBuffer& FontKey() const { return fontKey_; }
  CAnimation& MoveAnimation() { return moveAnimation_; }
  CElement* AnimatedElement() const { return animatedElement_; }
  int32_t MoveTargetY() const { return moveToY_; }

 protected:
  ~CWidget() override;
  // One attribute of the base's table; false for an id the base does not know.
  bool ApplyAttribute(const LAYOUT_ATTRIBUTE& attribute);

 private:
  void ApplyImageAttribute(const LAYOUT_ATTRIBUTE& attribute);
  void ShowSlot(size_t slot);
  void SetImageForState(size_t state, size_t slot, uint16_t length, const uint8_t* value,
                        uint16_t id);
  void NotifyAncestor(uint32_t code);

  int32_t state_ = WIDGET_STATE_NORMAL;
  uint64_t userData_ = USER_DATA_NONE;
  uint32_t valueType_ = 0;
  uint32_t dataKind_ = 0;
  WidgetCallback callback_ = nullptr;
  ValueBuffer text_;
  BOUND_DATA* bound_ = nullptr;
  const LAYOUT_ATTRIBUTE* attributes_ = nullptr;
  ValueBuffer fontKey_;
  CAnimation moveAnimation_{kMoveDuration, EaseInCubic, nullptr, 0};
  int32_t moveFromX_ = 0;
  int32_t moveFromY_ = 0;
  int32_t moveToX_ = 0;
  int32_t moveToY_ = 0;
  CElement* animatedElement_ = nullptr;
};

}  // namespace gui::widgets
