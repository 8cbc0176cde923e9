// What a one-line text field holds while it is edited: the saved text (last shown or
// committed, put back when an edit is refused or abandoned), the edit buffer that typing
// appends to and Backspace takes from, and for passwords the row of mask characters that
// stands for it on the screen. The edit buffer never holds more than the maximum length; a
// maximum of 0 means there is no edit buffer and the field takes no characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gui::widgets {

class CTextEntry {
 public:
  void SetLimits(uint16_t minimum, uint16_t maximum);
  uint16_t MinimumLength() const { return minimum_; }
  uint16_t MaximumLength() const { return maximum_; }
  // The character shown for each character of a password.
  void SetMaskCharacter(char16_t mask) { maskCharacter_ = mask; }

  // Replaces the saved text and starts the edit buffer from it, cut to the maximum length.
  void Load(std::u16string_view saved);
  // Drops the saved text and the edit buffer (a field without a value).
  void Unload();
  bool HasSaved() const { return hasSaved_; }
  bool HasBuffer() const { return hasBuffer_; }

  uint16_t Length() const { return static_cast<uint16_t>(edit_.size()); }
  bool Full() const { return edit_.size() >= maximum_; }
  // Appends when there is a buffer with room; false otherwise.
  bool Append(char16_t c);
  // Takes the last character away; false when the buffer is empty.
  bool RemoveLast();
  void Clear();

  // The edit buffer from the saved text again, cut to the maximum length.
  void RestoreSaved();
  // The edit buffer becomes the saved text.
  void KeepEdit();
  // A new text for both (a stepped or aligned number), when it fits the maximum length.
  bool Replace(std::u16string_view text);

  std::u16string_view Edit() const { return edit_; }
  std::u16string_view Saved() const { return saved_; }
  // Stable storage for a label that keeps a pointer: terminated and alive until the next change.
  const char16_t* EditText() const { return edit_.c_str(); }
  const char16_t* SavedText() const { return saved_.c_str(); }
  const char16_t* MaskText() const { return mask_.c_str(); }

 private:
  void FillMask();

  uint16_t minimum_ = 0;
  uint16_t maximum_ = 0;
  char16_t maskCharacter_ = u'*';
  bool hasSaved_ = false;
  bool hasBuffer_ = false;
  std::u16string saved_;
  std::u16string edit_;
  std::u16string mask_;
};

}  // namespace gui::widgets
