#include "gui/widgets/TextEntry.h"

namespace gui::widgets {

void CTextEntry::SetLimits(uint16_t minimum, uint16_t maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
}

void CTextEntry::Load(std::u16string_view saved) {
  saved_.assign(saved);
  hasSaved_ = true;
  hasBuffer_ = maximum_ != 0;
  RestoreSaved();
}

void CTextEntry::Unload() {
  saved_.clear();
  edit_.clear();
  mask_.clear();
  hasSaved_ = false;
  hasBuffer_ = false;
}

bool CTextEntry::Append(char16_t c) {
  if (!hasBuffer_ || Full() || c == 0) return false;
  edit_.push_back(c);
  mask_.push_back(maskCharacter_);
  return true;
}

bool CTextEntry::RemoveLast() {
  if (edit_.empty()) return false;
  edit_.pop_back();
  if (!mask_.empty()) mask_.pop_back();
  return true;
}

void CTextEntry::Clear() {
  edit_.clear();
  mask_.clear();
}

void CTextEntry::RestoreSaved() {
  if (!hasBuffer_) {
    Clear();
    return;
  }
  edit_.assign(std::u16string_view(saved_).substr(0, maximum_));
  FillMask();
}

void CTextEntry::KeepEdit() {
  saved_ = edit_;
  hasSaved_ = true;
}

bool CTextEntry::Replace(std::u16string_view text) {
  if (!hasBuffer_ || text.size() > maximum_) return false;
  saved_.assign(text);
  edit_.assign(text);
  FillMask();
  return true;
}

void CTextEntry::FillMask() { mask_.assign(edit_.size(), maskCharacter_); }

}  // namespace gui::widgets
