// A multi-line editor with a caret for short notes of at most nine lines; Enter starts a new
// line. It reports nothing: when it loses the focus it writes its text into its value buffer,
// which the owner reads. An insertion that makes the note too long is taken back and the
// owner's warning shown.
#pragma once

#include <cstdint>

#include "gui/elements/Label.h"
#include "gui/widgets/NoteText.h"
#include "gui/widgets/Widget.h"

namespace gui::widgets {

// The confirmation the screens show when a note would pass its nine lines.
inline constexpr uint32_t CONFIRM_NOTE_LINE_LIMIT = 30;
using NoteLimitHandler = void (*)(CWidget& editor, uint16_t titleId, uint16_t textId,
                                  uint32_t action);
void SetNoteLimitHandler(NoteLimitHandler handler);

class CNoteEditor : public CWidget {
 public:
  explicit CNoteEditor(CElement* parent);

  void OnReleaseOutside(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnClick(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnPointerOver(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnPointerLeave(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  bool OnKey(uint64_t code) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void ApplyAttributes(const LAYOUT_ATTRIBUTE* list) override;
  void SetValueType(uint32_t type) override;
  void SetText(ValueBuffer value) override;
  void SetState(int32_t state) override;
  CElement* GetClientElement() const override { return label_->GetElement(); }
  void UpdateVisualState() override;

  const CNoteText& Note() const { return note_; }
  CLabel& TextObject() const { return *label_; }
  // Puts the caret on the line at y nearest to x (relative to the element).
  void PlaceCaret(int32_t x, int32_t y);

 protected:
  ~CNoteEditor() override = default;

 private:
  void MoveCaretVertically(uint64_t direction);
  // Shows the note with its caret; after an insertion, takes it back when it passes its lines.
  void CheckLines(bool inserted);
  void Show();
  void FitToText();
  void WriteValue();

  CLabel* label_ = nullptr;
  CNoteText note_;
  ValueBuffer saved_;
  uint16_t minimumLength_ = 0;
};

}  // namespace gui::widgets
