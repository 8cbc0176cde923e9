// The current choice of an option question as one line of text with a drop button; Enter, a
// click on the box or on the button opens a drop-down list below the box (above it when the
// panel has no room below), and a row chosen there becomes the new value. '+' and '-' step the
// options without opening the list. A three-option list whose third option is a status marker
// turns the box into a coloured status text without button.
//
// The list owns the option list and the value; the box only borrows them.
#pragma once

#include <array>
#include <cstdint>

#include "gui/elements/Label.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/ListBox.h"
#include "gui/widgets/Widget.h"

namespace gui::widgets {

enum COMBO_ATTRIBUTE : uint32_t {
  ATTR_COMBO_TEXT_OFFSET_X = 333,
  ATTR_COMBO_TEXT_RIGHT_INSET = 334,
  ATTR_POPUP_FLIP = 391,
  ATTR_BUTTON_HEIGHT = 512,
  ATTR_BUTTON_WIDTH = 513,
};

class CComboBox : public CWidget {
 public:
  explicit CComboBox(CElement* parent);

  void OnReleaseOutside(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnClick(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnPointerOver(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnPointerLeave(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  bool OnKey(uint64_t code) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnMessage(uint32_t, uint64_t, uint64_t) override {}
  void ApplyAttributes(const LAYOUT_ATTRIBUTE* list) override;
  void SetValueType(uint32_t type) override;
  void SetDataKind(uint32_t kind) override;
  void SetText(ValueBuffer value) override;
  void SetState(int32_t state) override;
  void BindData(BOUND_DATA* record) override;
  CElement* GetClientElement() const override { return value_->GetElement(); }
  void UpdateVisualState() override;

  void OpenPopup();
  void ClosePopup();

  bool IsOpen() const { return popupOpen_ != 0; }
  bool InStatusMode() const { return statusMode_ != 0; }
  CLabel& ValueText() const { return *value_; }
  CButton& DropButton() const { return *button_; }
  CListBox& List() const { return *list_; }

  uint8_t flipUp = 1;

 protected:
  ~CComboBox() override = default;

 private:
  static void OnButton(uint64_t userData, int32_t* code, int32_t* arguments);
  static void OnList(uint64_t userData, int32_t* code, int32_t* arguments);
  void ShowStatus(std::u16string_view text, uint32_t colour);
  void EndStatus();
  void Display(ValueBuffer text);
  void LayOut();

  CLabel* value_ = nullptr;
  CButton* button_ = nullptr;
  CListBox* list_ = nullptr;
  ValueBuffer display_;
  uint8_t popupOpen_ = 0;
  uint8_t statusMode_ = 0;
  // Normal, focused, disabled and hovered text colours, kept while a status is shown.
  std::array<uint32_t, 4> savedTextColors_{};
};

}  // namespace gui::widgets
