#include "gui/widgets/TimeEditor.h"

#include "gui/elements/Element.h"
#include "gui/widgets/EditedFields.h"

namespace gui::widgets {

CTimeEditor::CTimeEditor(CElement* parent) : CDateEditor(parent) {
  TextObject().GetElement()->SetForegroundColor(0xFF404040);
}

void CTimeEditor::ReadFields(const EFI_TIME& time) {
  fields_ = {time.Hour, time.Minute, time.Second};
}

void CTimeEditor::WriteFields(EFI_TIME& time) const {
  time.Hour = static_cast<uint8_t>(fields_[0]);
  time.Minute = static_cast<uint8_t>(fields_[1]);
  time.Second = static_cast<uint8_t>(fields_[2]);
}

// Hour and minute " %02d ", second "%02d".
void CTimeEditor::FormatField(size_t field, char16_t (&text)[6]) const {
  const int32_t v = fields_[field];
  const auto digit = [](int32_t d) { return static_cast<char16_t>(u'0' + d % 10); };
  size_t at = 0;
  if (field != 2) text[at++] = u' ';
  text[at++] = digit(v / 10);
  text[at++] = digit(v);
  if (field != 2) text[at++] = u' ';
  text[at] = 0;
}

void CTimeEditor::StepValue(size_t field, bool up) {
  EditedTime time{fields_[0], fields_[1], fields_[2]};
  StepTimeField(time, static_cast<int32_t>(field), up ? FieldStep::kUp : FieldStep::kDown);
  fields_ = {time.hour, time.minute, time.second};
}

}  // namespace gui::widgets
