// A page container whose moves always wrap among its own children and never reach the
// containers above. It answers as a page container.
#pragma once

#include "gui/widgets/PageContainer.h"

namespace gui::widgets {

class CAnimatedPageContainer final : public CPageContainer {
 public:
  explicit CAnimatedPageContainer(CElement* parent) : CPageContainer(parent) {}

  void OnMessage(uint32_t code, uint64_t a, uint64_t b) override;

 private:
  ~CAnimatedPageContainer() override = default;
};

}  // namespace gui::widgets
