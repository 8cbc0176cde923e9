#include "gui/widgets/FocusedElement.h"

#include "gui/elements/Element.h"

namespace gui::widgets {

CElement* gFocusedElement = nullptr;

namespace {

void ForgetFocusedElement(const CElement* element) {
  if (gFocusedElement == element) gFocusedElement = nullptr;
}

}  // namespace

void SetFocusedElement(CElement* element) {
  static const bool observing = CElement::AddGoneObserver(ForgetFocusedElement);
  (void)observing;
  gFocusedElement = element;
}

}  // namespace gui::widgets
