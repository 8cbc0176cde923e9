#include "screens/widgets/WidgetClasses.h"

#include "gui/widgets/AnimatedPageContainer.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/HorizontalListContainer.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/ListItem.h"
#include "gui/widgets/OrveSetupPageContainer.h"
#include "gui/widgets/PageContainer.h"
#include "gui/widgets/PanelContainer.h"
#include "gui/widgets/TextField.h"
#include "gui/widgets/TextLabel.h"
#include "gui/widgets/ValueBar.h"
#include "screens/widgets/NodeWidgets.h"

namespace screens {
namespace {

using namespace gui::widgets;

template <typename T>
CWidget* Make(gui::CElement* parent) {
  return new T(parent);
}

}  // namespace

void RegisterBuiltWidgetClasses() {
  RegisterWidgetClass(LAYOUT_TYPE_LABEL, Make<CTextLabel>);
  RegisterWidgetClass(LAYOUT_TYPE_BUTTON, Make<CButton>);
  RegisterWidgetClass(LAYOUT_TYPE_TEXT_FIELD, Make<CTextField>);
  RegisterWidgetClass(LAYOUT_TYPE_VALUE_BAR, Make<CValueBar>);
  RegisterWidgetClass(LAYOUT_TYPE_LIST_ITEM, Make<CListItem>);
  RegisterWidgetClass(LAYOUT_TYPE_PAGE_CONTAINER, Make<CPageContainer>);
  RegisterWidgetClass(LAYOUT_TYPE_HORIZONTAL_LIST_CONTAINER, Make<CHorizontalListContainer>);
  RegisterWidgetClass(LAYOUT_TYPE_PANEL_CONTAINER, Make<CPanelContainer>);
  RegisterWidgetClass(LAYOUT_TYPE_ANIMATED_PAGE_CONTAINER, Make<CAnimatedPageContainer>);
  RegisterWidgetClass(LAYOUT_TYPE_ORVE_SETUP_PAGE_CONTAINER, Make<COrveSetupPageContainer>);
}

}  // namespace screens
