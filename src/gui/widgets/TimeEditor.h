// The time-of-day twin of the date editor: the closed text is the time ("HH:MM:SS", or
// "HH:MM" for an hour-minute value), and the panel edits hour, minute and second, each
// wrapping on its own without carrying into the next.
#pragma once

#include "gui/widgets/DateEditor.h"

namespace gui::widgets {

class CTimeEditor : public CDateEditor {
 public:
  explicit CTimeEditor(CElement* parent);

 protected:
  ~CTimeEditor() override = default;

  void ReadFields(const EFI_TIME& time) override;
  void WriteFields(EFI_TIME& time) const override;
  void FormatField(size_t field, char16_t (&text)[6]) const override;
  void StepValue(size_t field, bool up) override;
};

}  // namespace gui::widgets
