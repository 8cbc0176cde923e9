// The top-level page of the setup screens, which holds the tab row: left and right go to the
// tab row whatever has the focus, and when the focus enters one of its pages the owner learns
// which item inside it now has it.
#pragma once

#include "gui/widgets/PageContainer.h"

namespace gui::widgets {

class COrveSetupPageContainer final : public CPageContainer {
 public:
  explicit COrveSetupPageContainer(CElement* parent);

  bool OnKey(uint64_t) override { return false; }
  void OnMessage(uint32_t code, uint64_t a, uint64_t b) override;

  // Its first child whose controller is a horizontal list, or none.
  CElement* TabList() const;

 private:
  ~COrveSetupPageContainer() override = default;
  void ReportFocusedItem();
};

}  // namespace gui::widgets
