// Turns page nodes into widgets and keeps the widgets in step with their nodes: the class by
// the node's layout type, the item, attributes and event callback, and the value, option list,
// text, focusability and state that the node shows now.
#pragma once

#include <cstdint>

#include "gui/widgets/Widget.h"
#include "screens/model/PageNode.h"

namespace screens {

// Makes a widget of one layout type under a parent element; the parent holds its only
// reference. The widget classes register here as the screens' build carries them.
using WidgetConstructor = gui::widgets::CWidget* (*)(gui::CElement* parent);
void RegisterWidgetClass(uint32_t layoutType, WidgetConstructor construct);

// The widget of a node (null for the bare element of layout 1007 and for unknown types).
gui::widgets::CWidget* CreateWidgetForNode(PageNode* node, gui::CElement* parent);
// The element that stands for the node on screen: its widget's or its bare element.
gui::CElement* NodeElement(const PageNode* node);

// Creates the missing widgets of the subtree, parents first.
void CreateNodeWidgets(PageNode* root);
enum BIND_MODE : uint32_t { BIND_ATTRIBUTES = 1, BIND_VALUES = 2 };
void BindNodeWidgets(PageNode* root, uint32_t mode);

void BindNodeWidget(PageNode* node);
void UpdateNodeValue(PageNode* node);
void UpdateNodeText(PageNode* node);
void UpdateNodeFocusable(PageNode* node);
void UpdateNodeState(PageNode* node);

// The event callback that every widget with an item reports to; the item events install it.
void InstallItemEventCallback(gui::widgets::WidgetCallback callback);

// The condition state of an item: 0 normal, 1 grayed out, 2 hidden.
uint8_t GetItemConditionState(const PageItem* item);

}  // namespace screens
