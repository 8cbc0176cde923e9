// A one-line entry for strings, passwords and numbers. Text is only appended at the end and
// taken from the end: no caret, no selection; Left, Right, Up, Down and Tab navigate. Nothing
// is written into the bound data: a commit leaves through the owner's callback, and the field
// keeps the saved text (the last shown or committed) to put back when an entry is refused or
// abandoned. A number is judged by its value alone, compared in its own signedness before it
// is narrowed; a password only ever shows mask characters.
#pragma once

#include <cstdint>

#include "LumoStrings.h"
#include "gui/elements/Label.h"
#include "gui/widgets/NumberRange.h"
#include "gui/widgets/TextEntry.h"
#include "gui/widgets/Widget.h"

namespace gui::widgets {

inline constexpr uint32_t ATTR_TEXT_FIELD_OFFSET_X = 333;
inline constexpr uint32_t ATTR_COMMIT_ON_LEAVE = 355;

// The strings of the refusal of a number out of range: "ERROR", "Invalid Input Range".
inline constexpr uint16_t STRING_ENTRY_ERROR_TITLE = strings::STR_ENTRY_ERROR_TITLE;
inline constexpr uint16_t STRING_INVALID_INPUT_RANGE = strings::STR_ENTRY_INVALID_RANGE;

// Which of '+' (bit 0) and '-' (bit 1) is committing a field that commits on leaving; other
// modules read the word, through the setup services, while the Enter that the key sends runs.
enum TEXT_ENTRY_COMMIT_FLAG : uint8_t {
  TEXT_ENTRY_COMMIT_PLUS = 1,
  TEXT_ENTRY_COMMIT_MINUS = 2,
};
const uint64_t* TextEntryCommitFlagsWord();

// What the owner puts in place of a typed password character to refuse it (0 refuses too).
inline constexpr char16_t PASSWORD_CHARACTER_REFUSED = 0x2000;

// The screens tell the user of a refused number (a message box, then the page again with the
// field focused); the field then puts its saved text back.
using EntryRefusedHandler = void (*)(CWidget& field, uint16_t titleId, uint16_t textId);
void SetEntryRefusedHandler(EntryRefusedHandler handler);

class CTextField : public CWidget {
 public:
  explicit CTextField(CElement* parent);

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

  CLabel& TextObject() const { return *label_; }
  const CTextEntry& Entry() const { return entry_; }
  // What the label shows: the edit buffer, or for a password its mask.
  std::u16string_view Shown() const { return label_->Text(); }
  bool Modified() const { return modified_ != 0; }
  uint8_t DisplayFormat() const { return range_.format; }

  char16_t maskCharacter = u'*';
  uint8_t commitOnLeave = 0;
  // Set by the owner for a password whose Enter it wants to hear (the network page's).
  uint8_t reportPasswordEnter = 0;

 protected:
  ~CTextField() override = default;

 private:
  bool IsNumber() const;
  bool IsPassword() const;
  bool IsString() const;
  bool TypeCharacter(uint64_t code);
  bool RemoveLast();
  void Step(bool up);
  bool Commit();
  bool CommitNumber();
  void ShowEdit();
  void ShowSaved();
  void FitToText();
  std::optional<uint64_t> ParseEdit(std::u16string_view text) const;
  bool ReplaceWithNumber(uint64_t value);
  void SendEnter();

  CLabel* label_ = nullptr;
  CTextEntry entry_;
  NumberRange range_{};
  uint8_t modified_ = 0;
};

}  // namespace gui::widgets
