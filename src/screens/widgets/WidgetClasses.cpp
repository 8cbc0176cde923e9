/*
 * Connects layout types with the widget classes that draw them. A constant table pairs each type
 * with a small construction function, and one call copies the table into the registry that
 * CreateWidgetForNode searches. That call has to come before the first page is built, since a node
 * whose type is not registered gets no widget, and neither do its children. The same call also
 * links the fan curve's drag to the shared tooltip.
 */
#include "screens/widgets/WidgetClasses.h"

#include "gui/elements/Element.h"
#include "gui/elements/Tooltip.h"
#include "gui/widgets/AnimatedImage.h"
#include "gui/widgets/AnimatedPageContainer.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/CaptionedImageBox.h"
#include "gui/widgets/CheckBox.h"
#include "gui/widgets/Clock.h"
#include "gui/widgets/ComboBox.h"
#include "gui/widgets/DateEditor.h"
#include "gui/widgets/FadeImage.h"
#include "gui/widgets/FanCurveContainer.h"
#include "gui/widgets/FanTooltip.h"
#include "gui/widgets/HorizontalDragContainer.h"
#include "gui/widgets/HorizontalListContainer.h"
#include "gui/widgets/IconItem.h"
#include "gui/widgets/ImageBox.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/LineWidget.h"
#include "gui/widgets/ListBox.h"
#include "gui/widgets/ListItem.h"
#include "gui/widgets/NoteEditor.h"
#include "gui/widgets/OrveSetupPageContainer.h"
#include "gui/widgets/PageContainer.h"
#include "gui/widgets/PanelContainer.h"
#include "gui/widgets/Scale.h"
#include "gui/widgets/SensorGraph.h"
#include "gui/widgets/SlidePanelContainer.h"
#include "gui/widgets/TextField.h"
#include "gui/widgets/TextLabel.h"
#include "gui/widgets/TimeEditor.h"
#include "gui/widgets/ToggleSwitch.h"
#include "gui/widgets/TreeNodeContainer.h"
#include "gui/widgets/ValueBar.h"
#include "gui/widgets/VerticalDragListContainer.h"
#include "gui/widgets/VerticalListContainer.h"
#include "screens/widgets/NodeWidgets.h"

namespace screens {
namespace {

using namespace gui::widgets;

// Gives each class a plain function with the WidgetConstructor signature, because C++ has no
// pointers to constructors. T has to derive from CWidget and be constructible from a parent
// element. The new widget is returned with its creation reference, which CreateWidgetForNode
// releases.
template <typename T>
CWidget* Make(gui::CElement* parent) {
  return new T(parent);
}

struct ClassEntry {
  uint32_t layoutType;
  WidgetConstructor construct;
};

// LAYOUT_TYPE_VIEW has no row because CreateWidgetForNode makes its bare element before it looks
// for a constructor. The 32 rows here fit the registry's 40; types that are added later share the
// remaining 8.
constexpr ClassEntry kClasses[] = {
    {LAYOUT_TYPE_LABEL, Make<CTextLabel>},
    {LAYOUT_TYPE_BUTTON, Make<CButton>},
    {LAYOUT_TYPE_TOGGLE_SWITCH, Make<CToggleSwitch>},
    {LAYOUT_TYPE_LIST_BOX, Make<CListBox>},
    {LAYOUT_TYPE_IMAGE_BOX, Make<CImageBox>},
    {LAYOUT_TYPE_TEXT_FIELD, Make<CTextField>},
    {LAYOUT_TYPE_COMBO_BOX, Make<CComboBox>},
    {LAYOUT_TYPE_SCALE, Make<CScale>},
    {LAYOUT_TYPE_DATE_EDITOR, Make<CDateEditor>},
    {LAYOUT_TYPE_TIME_EDITOR, Make<CTimeEditor>},
    {LAYOUT_TYPE_VALUE_BAR, Make<CValueBar>},
    {LAYOUT_TYPE_LIST_ITEM, Make<CListItem>},
    {LAYOUT_TYPE_NOTE_EDITOR, Make<CNoteEditor>},
    {LAYOUT_TYPE_CLOCK, Make<CClock>},
    {LAYOUT_TYPE_CAPTIONED_IMAGE_BOX, Make<CCaptionedImageBox>},
    {LAYOUT_TYPE_ANIMATED_IMAGE, Make<CAnimatedImage>},
    {LAYOUT_TYPE_FADE_IMAGE, Make<CFadeImage>},
    {LAYOUT_TYPE_CHECK_BOX, Make<CCheckBox>},
    {LAYOUT_TYPE_PAGE_CONTAINER, Make<CPageContainer>},
    {LAYOUT_TYPE_VERTICAL_LIST_CONTAINER, Make<CVerticalListContainer>},
    {LAYOUT_TYPE_HORIZONTAL_LIST_CONTAINER, Make<CHorizontalListContainer>},
    {LAYOUT_TYPE_PANEL_CONTAINER, Make<CPanelContainer>},
    {LAYOUT_TYPE_SLIDE_PANEL_CONTAINER, Make<CSlidePanelContainer>},
    {LAYOUT_TYPE_HORIZONTAL_DRAG_CONTAINER, Make<CHorizontalDragContainer>},
    {LAYOUT_TYPE_VERTICAL_DRAG_LIST_CONTAINER, Make<CVerticalDragListContainer>},
    {LAYOUT_TYPE_FAN_CURVE_CONTAINER, Make<CFanCurveContainer>},
    {LAYOUT_TYPE_ANIMATED_PAGE_CONTAINER, Make<CAnimatedPageContainer>},
    {LAYOUT_TYPE_ORVE_SETUP_PAGE_CONTAINER, Make<COrveSetupPageContainer>},
    {LAYOUT_TYPE_TREE_NODE_CONTAINER, Make<CTreeNodeContainer>},
    {LAYOUT_TYPE_SENSOR_GRAPH, Make<CSensorGraph>},
    {LAYOUT_TYPE_LINE, Make<CLine>},
    {LAYOUT_TYPE_ICON_ITEM, Make<CIconItem>},
};

}  // namespace

// Repeating the call is harmless to the registry, as each type finds its own row again and
// overwrites it with the same function.
void RegisterBuiltWidgetClasses() {
  for (const ClassEntry& entry : kClasses) RegisterWidgetClass(entry.layoutType, entry.construct);
  // The fan curve's drag shows its point's values in the display's tooltip, whose element the
  // front end gives a tooltip controller.
  SetTooltipTextSetter([](gui::CElement& element, std::u16string_view text) {
    // An element without a controller is left as it is. The cast is unchecked, so the element
    // passed in must be one whose controller is a CTooltip.
    if (auto* tooltip = static_cast<gui::CTooltip*>(element.GetController()))
      tooltip->SetText(text);
  });
}

}  // namespace screens
