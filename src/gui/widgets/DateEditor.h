// A date shown as one line of text that Enter opens into an editing panel: three fields (day,
// month, year) with an increment and a decrement button each, and "Set" and "Cancel". The
// arrow keys or the buttons change the fields; Set hands the new date to the owner, Cancel,
// Escape or a click outside close the panel unchanged. A day never passes the end of its
// month: changing the month or the year cuts it. The time editor is built the same way.
#pragma once

#include <array>
#include <cstdint>

#include "gui/elements/Label.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/FlowLayout.h"
#include "gui/widgets/Widget.h"
#include "platform/uefi/Base.h"

namespace gui::widgets {

class CPanelHeightListener;

enum EDITOR_BUTTON_GROUP : size_t {
  EDITOR_INCREMENTS = 0,
  EDITOR_DECREMENTS = 1,
  EDITOR_SET = 2,
  EDITOR_CANCEL = 3,
  EDITOR_BUTTON_GROUPS = 4,
};

class CDateEditor : public CWidget {
 public:
  explicit CDateEditor(CElement* parent);

  void OnReleaseOutside(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  bool OnKey(uint64_t code) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void ApplyAttributes(const LAYOUT_ATTRIBUTE* list) override;
  void SetText(ValueBuffer value) override;
  void SetState(int32_t state) override;
  // The bound data is borrowed: the editor never frees it.
  void BindData(BOUND_DATA* record) override { borrowed_ = record; }
  CElement* GetClientElement() const override { return label_->GetElement(); }
  void UpdateVisualState() override;

  // Set (or Enter): the edited fields go into the value record and to the owner; the panel
  // then closes. Cancel: the owner hears the press and the record stays as it is.
  void OnSet(int32_t code);
  void OnCancel(int32_t code);
  void StepField(size_t field, bool up);

  bool IsOpen() const { return open_ != 0; }
  int32_t Field(size_t field) const { return fields_[field]; }
  size_t MarkedField() const { return marked_; }
  CLabel& TextObject() const { return *label_; }
  CLabel& FieldLabel(size_t field) const { return *fieldLabels_[field]; }
  CButton& Increment(size_t field) const { return *increments_[field]; }
  CButton& Decrement(size_t field) const { return *decrements_[field]; }
  CButton& SetButton() const { return *set_; }
  CButton& CancelButton() const { return *cancel_; }
  CElement* Panel() const { return panel_; }

 protected:
  ~CDateEditor() override;

  // What distinguishes the time editor: its value's fields, their texts and their steps.
  virtual void ReadFields(const EFI_TIME& time);
  virtual void WriteFields(EFI_TIME& time) const;
  virtual void FormatField(size_t field, char16_t (&text)[6]) const;
  virtual void StepValue(size_t field, bool up);

  std::array<int32_t, 3> fields_{};

 private:
  friend class CPanelHeightListener;

  void Open();
  void Close();
  void OpenPanel();
  void ClosePanel();
  void ShowField(size_t field);
  void Mark(size_t field);
  // The field whose label has the focus, or 3 for none of them.
  size_t FocusedField(CElement* focused) const;
  bool IsOwnElement(const CElement* element) const;
  bool ReadValue(EFI_TIME* time) const;
  void ApplyImage(size_t group, size_t look);
  CButton* MakeButton(void (*callback)(uint64_t, int32_t*, int32_t*));

  CLabel* label_ = nullptr;
  ValueBuffer dateText_;
  uint8_t open_ = 0;
  CElement* panel_ = nullptr;
  CFlowLayout* layout_ = nullptr;
  int32_t lastPanelHeight_ = -1;
  std::array<CButton*, 3> increments_{};
  std::array<CLabel*, 3> fieldLabels_{};
  std::array<ValueBuffer, 3> fieldTexts_;
  std::array<CButton*, 3> decrements_{};
  CButton* set_ = nullptr;
  CButton* cancel_ = nullptr;
  size_t marked_ = 0;
  ValueBuffer setText_;
  ValueBuffer cancelText_;
  // Per button group, its normal, hovered and focused picture.
  std::array<uint16_t, EDITOR_BUTTON_GROUPS * 3> imageIds_{};
  std::array<EFI_GUID, EDITOR_BUTTON_GROUPS * 3> imagePackages_{};
  BOUND_DATA* borrowed_ = nullptr;
  CPanelHeightListener* listener_ = nullptr;
};

}  // namespace gui::widgets
