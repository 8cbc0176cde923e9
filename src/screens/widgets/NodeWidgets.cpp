/*
 * Builds the widget tree that mirrors a page's node tree and refreshes it from the items.
 * Constructors are registered by layout type first; CreateNodeWidgets then makes the widgets from
 * the root down, and BindNodeWidgets walks the same tree once for attributes and callbacks and
 * once for values. A value refresh goes through bound record, text, focusability and state in that
 * order, taking the first two from the item values and the state from the form's conditions. View
 * nodes have a bare element instead of a widget and are skipped when binding.
 */
#include "screens/widgets/NodeWidgets.h"

#include <array>
#include <vector>

#include "forms/conditions/ConditionState.h"
#include "forms/records/SetupControlRecord.h"
#include "gui/elements/Element.h"
#include "gui/elements/MainWindow.h"
#include "gui/widgets/LayoutTypes.h"
#include "screens/model/AttributeList.h"
#include "screens/model/DesignScale.h"
#include "screens/widgets/ItemValues.h"

namespace screens {
namespace {

using gui::widgets::CWidget;
using namespace gui::widgets;
using forms::SETUP_CONTROL_KIND;

struct ClassRow {
  uint32_t layoutType = 0;
  WidgetConstructor construct = nullptr;
};
// Layout type 0 marks a free row, so 0 cannot be registered as a type of its own.
std::array<ClassRow, 40> gClasses{};
gui::widgets::WidgetCallback gItemCallback = nullptr;

WidgetConstructor ConstructorOf(uint32_t layoutType) {
  for (const ClassRow& row : gClasses)
    if (row.layoutType == layoutType) return row.construct;
  return nullptr;
}

bool IsPageContainer(uint32_t layoutType) {
  return layoutType == LAYOUT_TYPE_PAGE_CONTAINER ||
         layoutType == LAYOUT_TYPE_ANIMATED_PAGE_CONTAINER ||
         layoutType == LAYOUT_TYPE_ORVE_SETUP_PAGE_CONTAINER;
}

// A root hangs under the main window's element. Children of a widget go into its client element,
// which need not be the element that NodeElement returns. Null means the parent has no widget, and
// then a child widget is not created either.
gui::CElement* ParentElementOf(const PageNode* node) {
  const PageNode* parent = node->parent;
  if (parent == nullptr) return gui::CMainWindow::Instance().GetElement();
  if (parent->layoutType == LAYOUT_TYPE_VIEW) return parent->bareElement;
  return parent->widget != nullptr ? parent->widget->GetClientElement() : nullptr;
}

// The identity that ShowPage finds a page by among the content root's children.
int32_t PageIdentity(const PageItem* item) {
  // Keeps the low 32 bits of the item's address: 0x78A3C1018 becomes 0x8A3C1018. A lookup has to
  // shorten the address in the same way to match.
  return static_cast<int32_t>(reinterpret_cast<uintptr_t>(item));
}

// The widget base reads a chain of attribute records that point at their values; the node's
// entries hold theirs inline.
void ApplyNodeAttributes(CWidget* widget, const AttributeEntry* head) {
  std::vector<LAYOUT_ATTRIBUTE> chain;
  // The list ends at a null pointer or at an entry with attribute 0, whichever comes first.
  for (const AttributeEntry* entry = head; entry != nullptr && entry->attribute != 0;
       entry = entry->next)
    chain.push_back({entry->attribute, entry->size, nullptr, entry->value});
  // Linking waits until the vector is complete, because push_back may move the records and break
  // pointers taken earlier. The chain lives only for the ApplyAttributes call.
  for (size_t i = 0; i + 1 < chain.size(); ++i) chain[i].next = &chain[i + 1];
  widget->ApplyAttributes(chain.empty() ? nullptr : chain.data());
}

const forms::SETUP_CONTROL_RECORD* ControlOf(const PageItem* item) {
  return item != nullptr && item->source == ITEM_SOURCE_FORM
             ? item->Source<forms::SETUP_CONTROL_RECORD>()
             : nullptr;
}

// The item kind is tested first, so an excluded kind stays out of the focus order even on a button
// or another focusable layout type.
bool LayoutTakesFocus(uint32_t layoutType, uint32_t kind) {
  constexpr uint32_t kNeverFocused[] = {0x10017, 0x10026};
  for (uint32_t never : kNeverFocused)
    if (kind == never) return false;
  switch (layoutType) {
    case LAYOUT_TYPE_BUTTON:
    case LAYOUT_TYPE_TOGGLE_SWITCH:
    case LAYOUT_TYPE_LIST_BOX:
    case LAYOUT_TYPE_TEXT_FIELD:
    case LAYOUT_TYPE_COMBO_BOX:
    case LAYOUT_TYPE_LIST_ITEM:
    case LAYOUT_TYPE_CLOCK:
    case LAYOUT_TYPE_CHECK_BOX:
    case LAYOUT_TYPE_ICON_ITEM:
    case LAYOUT_TYPE_TREE_NODE_CONTAINER:
      return true;
    default:
      return false;
  }
}

// Decides for each part of a form row. A submenu or action is entered through its prompt, an
// editable question through its value, and a password through either. Read-only controls and the
// remaining parts, such as help, never take the focus.
bool FormItemTakesFocus(const PageItem& item, const forms::SETUP_CONTROL_RECORD& control) {
  const bool readOnly = (control.flags & forms::SETUP_CONTROL_READ_ONLY) != 0;
  const SETUP_CONTROL_KIND kind = forms::ControlKind(control);
  switch (item.kind) {
    case ITEM_CONTROL_PROMPT:
      return !readOnly &&
             (kind == SETUP_CONTROL_KIND::SUBMENU || kind == SETUP_CONTROL_KIND::PASSWORD ||
              kind == SETUP_CONTROL_KIND::ACTION);
    case ITEM_CONTROL_VALUE:
      return !readOnly && kind != SETUP_CONTROL_KIND::TEXT && kind != SETUP_CONTROL_KIND::DATE &&
             kind != SETUP_CONTROL_KIND::TIME && kind != SETUP_CONTROL_KIND::TUI_WRAPPED_TEXT &&
             kind != SETUP_CONTROL_KIND::ACTION;
    default:
      return false;
  }
}

}  // namespace

// A second registration of a type replaces its constructor. The table holds up to 40 different
// types.
void RegisterWidgetClass(uint32_t layoutType, WidgetConstructor construct) {
  for (ClassRow& row : gClasses) {
    if (row.layoutType == layoutType || row.layoutType == 0) {
      row = {layoutType, construct};
      return;
    }
  }
}

// The callback is read only while BindNodeWidget runs, so it has to be installed before the
// attribute pass; widgets bound earlier do not pick it up.
void InstallItemEventCallback(gui::widgets::WidgetCallback callback) { gItemCallback = callback; }

// For a view node the result is null although the element was made and stored in the node, so
// callers must look at bareElement too. Without a parent, the node keeps the creation reference of
// that element.
CWidget* CreateWidgetForNode(PageNode* node, gui::CElement* parent) {
  if (node->layoutType == LAYOUT_TYPE_VIEW) {
    auto* element = new gui::CElement(nullptr);
    element->SetWidth(static_cast<int32_t>(Geometry().width));
    element->SetHeight(static_cast<int32_t>(Geometry().height));
    if (parent != nullptr) {
      parent->AppendChild(element);
      element->Release();  // the parent holds it
    }
    node->bareElement = element;
    return nullptr;
  }
  WidgetConstructor construct = ConstructorOf(node->layoutType);
  if (construct == nullptr || parent == nullptr) return nullptr;
  CWidget* widget = construct(parent);
  if (widget != nullptr) widget->Release();  // the element holds it
  return widget;
}

gui::CElement* NodeElement(const PageNode* node) {
  if (node == nullptr) return nullptr;
  if (node->layoutType == LAYOUT_TYPE_VIEW) return node->bareElement;
  return node->widget != nullptr ? node->widget->GetElement() : nullptr;
}

// Can be called again on a partly built tree: nodes with a widget or bare element are kept, and
// their children are still visited. The parent has to come first because ParentElementOf reads its
// widget.
void CreateNodeWidgets(PageNode* root) {
  if (root == nullptr) return;
  if (root->widget == nullptr && root->bareElement == nullptr) {
    root->widget = CreateWidgetForNode(root, ParentElementOf(root));
    if (root->widget != nullptr && IsPageContainer(root->layoutType))
      root->widget->GetElement()->SetId(PageIdentity(root->item));
    if (root->widget != nullptr && root->fixedInPlace != 0)
      root->widget->GetElement()->SetExcludeFromLayout(true);
  }
  for (PageNode* child = root->firstChild; child != nullptr; child = child->nextSibling)
    CreateNodeWidgets(child);
}

// The mode is compared as a whole, not as bits: each call does one pass, and 1 | 2 would do
// neither.
void BindNodeWidgets(PageNode* root, uint32_t mode) {
  if (root == nullptr) return;
  if (root->layoutType != LAYOUT_TYPE_VIEW) {
    if (mode == BIND_ATTRIBUTES) BindNodeWidget(root);
    if (mode == BIND_VALUES) UpdateNodeValue(root);
  }
  for (PageNode* child = root->firstChild; child != nullptr; child = child->nextSibling)
    BindNodeWidgets(child, mode);
}

void BindNodeWidget(PageNode* node) {
  CWidget* widget = node->widget;
  if (widget == nullptr) return;
  // The item's address travels as user data, with a separate all-ones marker for nodes without an
  // item.
  widget->SetUserData(node->item == nullptr ? USER_DATA_NONE_ALL_ONES
                                            : reinterpret_cast<uintptr_t>(node->item));
  if (node->disabledImage != 0) {
    widget->imageSlots[VISUAL_DISABLED] = {node->disabledImage};
    widget->hasDisabledImage = 1;
  }
  if (node->attributes != nullptr) ApplyNodeAttributes(widget, node->attributes);
  if (node->item == nullptr) return;
  // Labels of form items report events even when their node does not ask for them. Other widgets
  // need wantsEvents.
  const bool formLabel =
      node->item->source == ITEM_SOURCE_FORM && node->layoutType == LAYOUT_TYPE_LABEL;
  if ((node->wantsEvents != 0 || formLabel) && gItemCallback != nullptr)
    widget->SetCallback(gItemCallback);
}

// The record goes first because a selector's text is an index into the option list bound here.
// When no record is built, the widget keeps the one it has.
void UpdateNodeValue(PageNode* node) {
  if (node->widget == nullptr) return;
  if (node->dataKind != 0) {
    BOUND_DATA* record = BuildNodeData(node);
    if (record != nullptr) {
      node->widget->SetDataKind(node->dataKind);
      node->widget->BindData(record);
    }
  }
  UpdateNodeText(node);
  UpdateNodeFocusable(node);
  UpdateNodeState(node);
}

void UpdateNodeText(PageNode* node) {
  if (node->widget == nullptr || node->valueType == 0) return;
  // For an option selector this call may also mend the cached value, so refreshing the text is not
  // a pure read.
  ValueBuffer text = GetItemValueText(node);
  node->widget->SetValueType(node->valueType);
  node->widget->SetText(std::move(text));
}

void UpdateNodeFocusable(PageNode* node) {
  if (node->widget == nullptr) return;
  bool focusable = false;
  const PageItem* item = node->item;
  if (item != nullptr && item->source == ITEM_SOURCE_LAYOUT) {
    focusable = LayoutTakesFocus(node->layoutType, item->kind);
  } else if (const forms::SETUP_CONTROL_RECORD* control = ControlOf(item)) {
    focusable = FormItemTakesFocus(*item, *control);
  }
  node->widget->SetFocusable(focusable);
}

// The state is stored in the item as well as in the widget. RefreshFocus comes last so that it
// sees the new state, and in a full value update the new focusability too.
void UpdateNodeState(PageNode* node) {
  if (node->widget == nullptr) return;
  uint8_t state = CONDITION_VIEW_NORMAL;
  if (node->item != nullptr) {
    state = GetItemConditionState(node->item);
    node->item->conditionState = state;
  }
  node->widget->SetState(state);
  node->widget->RefreshFocus();
}

// Only parts of a form row follow the control's conditions; layout items and other kinds stay
// normal.
uint8_t GetItemConditionState(const PageItem* item) {
  if (item == nullptr || item->source != ITEM_SOURCE_FORM) return CONDITION_VIEW_NORMAL;
  switch (item->kind) {
    case ITEM_KIND_NONE:  // a mark of the row, such as a submenu row's arrow, dims with it
    case ITEM_CONTROL_PROMPT:
    case ITEM_CONTROL_HELP:
    case ITEM_CONTROL_VALUE:
    case ITEM_CONTROL_ROW:
    case ITEM_CONTROL_SUBITEM:
      break;
    default:
      return CONDITION_VIEW_NORMAL;
  }
  const forms::SETUP_CONTROL_RECORD* control = ControlOf(item);
  if (control == nullptr) return CONDITION_VIEW_NORMAL;
  const forms::CONDITION_STATE condition = forms::GetControlConditionState(*control);
  if (condition == forms::CONDITION_GRAYOUT) return CONDITION_VIEW_GRAYED;
  // Relies on the order of the condition values: those between none and grayout hide the item.
  // Anything above grayout is treated like no condition, leaving the read-only flag to decide.
  if (condition != forms::CONDITION_NONE && condition < forms::CONDITION_GRAYOUT)
    return CONDITION_VIEW_HIDDEN;
  return (control->flags & forms::SETUP_CONTROL_READ_ONLY) != 0 ? CONDITION_VIEW_GRAYED
                                                                : CONDITION_VIEW_NORMAL;
}

}  // namespace screens
