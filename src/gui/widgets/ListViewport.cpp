#include "gui/widgets/ListViewport.h"

#include "gui/elements/Element.h"
#include "gui/widgets/FramedController.h"
#include "gui/widgets/ScrollView.h"

namespace gui::widgets {

void FitListWidth(CFramedController& list, CElement& content, CScrollView& view) {
  const CElement* element = list.GetElement();
  if (element == nullptr) return;
  const int32_t width = element->GetWidth() - 2 * list.frame.paddingX;
  list.Client()->SetWidth(width);
  if (!content.GetAutoWidth()) content.SetWidth(width);
  view.Viewport()->SetWidth(width);
}

void FitListHeight(CFramedController& list, CElement& content, CScrollView& view) {
  const CElement* element = list.GetElement();
  if (element == nullptr) return;
  const int32_t height = element->GetHeight() - 2 * list.frame.paddingY;
  list.Client()->SetHeight(height);
  if (!content.GetAutoHeight()) content.SetHeight(height);
  view.Viewport()->SetHeight(height);
}

}  // namespace gui::widgets
