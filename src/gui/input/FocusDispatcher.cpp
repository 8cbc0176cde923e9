#include "gui/input/FocusDispatcher.h"

#include "gui/elements/Display.h"
#include "gui/elements/Element.h"
#include "gui/runtime/Application.h"

namespace gui {

CFocusDispatcher::CFocusDispatcher() {
  auto& listeners = CApplication::Instance().keyListeners;
  for (size_t i = 0; i < listeners.size(); ++i) {
    if (listeners[i] != nullptr) continue;
    listeners[i] = this;
    listenerIndex_ = static_cast<int32_t>(i);
    return;
  }
}

CFocusDispatcher::~CFocusDispatcher() {
  for (Node* node = first_; node != nullptr;) {
    Node* next = node->next;
    delete node;
    node = next;
  }
  auto& listeners = CApplication::Instance().keyListeners;
  if (listenerIndex_ >= 0 && listeners[static_cast<size_t>(listenerIndex_)] == this)
    listeners[static_cast<size_t>(listenerIndex_)] = nullptr;
}

CFocusDispatcher::Node* CFocusDispatcher::FindNode(const CElement* element) const {
  if (element == nullptr) return nullptr;
  for (Node* node = last_; node != nullptr; node = node->previous)
    if (node->element == element) return node;
  return nullptr;
}

// Puts a node that is in no list after the anchor, or at the front without one.
void CFocusDispatcher::LinkAfter(Node* anchor, Node* node) {
  node->previous = anchor;
  node->next = anchor != nullptr ? anchor->next : first_;
  if (node->next != nullptr) {
    node->next->previous = node;
  } else {
    last_ = node;
  }
  if (anchor != nullptr) {
    anchor->next = node;
  } else {
    first_ = node;
  }
}

void CFocusDispatcher::Unlink(Node* node) {
  if (node->previous != nullptr) {
    node->previous->next = node->next;
  } else {
    first_ = node->next;
  }
  if (node->next != nullptr) {
    node->next->previous = node->previous;
  } else {
    last_ = node->previous;
  }
  node->next = node->previous = nullptr;
}

void CFocusDispatcher::FreeNode(Node* node) {
  if (node == current_) DropFocus();
  Unlink(node);
  delete node;
}

// The focused element loses the focus and nothing has it.
void CFocusDispatcher::DropFocus() {
  Node* node = current_;
  current_ = nullptr;
  if (node != nullptr && node->element != nullptr) node->element->OnFocusOut();
}

void CFocusDispatcher::OnKey(uint64_t keyCode) {
  if (current_ == nullptr) {
    if (CElement* root = CDisplay::Instance().pageRoot) root->OnKey(keyCode);
    return;
  }
  CElement* focused = current_->element;
  if (focused == nullptr) return;
  CElement* target = focused;
  // The last node has nothing to forward to: the focused element takes its own keys.
  if (focused->GetForwardKeys() && current_->next != nullptr && current_->next->element != nullptr)
    target = current_->next->element;
  delivering_ = focused;
  if (target->OnKey(keyCode)) return;
  // A handler may have destroyed the focused element; its ancestors are then out of reach.
  for (CElement* e = delivering_ != nullptr ? focused->GetParent() : nullptr; e != nullptr;
       e = e->GetParent()) {
    if (e->OnKey(keyCode) || delivering_ == nullptr) return;
  }
}

void CFocusDispatcher::AddFocusTarget(CElement* element, bool enabled) {
  if (Node* node = FindNode(element)) {
    node->enabled = enabled;
    return;
  }
  auto* node = new Node{enabled, element};
  LinkAfter(last_, node);
}

void CFocusDispatcher::FocusFirst() {
  for (Node* node = first_; node != nullptr; node = node->next) {
    if (!node->enabled) continue;
    SetFocus(node->element);
    return;
  }
}

// Puts the nodes of the elements, one run of the list, into the order of the array where the
// run stood. Elements without a node are skipped, so a wrong call never loses a node.
void CFocusDispatcher::UpdateFocusTargets(CElement** elements, uint32_t count) {
  if (first_ == nullptr || elements == nullptr || count == 0) return;
  auto isMember = [&](const Node* node) {
    for (uint32_t i = 0; i < count; ++i)
      if (node->element == elements[i] && FindNode(elements[i]) == node) return true;
    return false;
  };
  Node* anchor = nullptr;
  bool found = false;
  for (Node* node = first_; node != nullptr; node = node->next) {
    if (!isMember(node)) continue;
    anchor = node->previous;
    found = true;
    break;
  }
  if (!found) return;
  for (uint32_t i = 0; i < count; ++i) {
    Node* node = FindNode(elements[i]);
    if (node == nullptr) continue;
    bool repeated = false;
    for (uint32_t j = 0; j < i; ++j) repeated = repeated || elements[j] == elements[i];
    if (repeated) continue;
    Unlink(node);
    LinkAfter(anchor, node);
    anchor = node;
  }
}

void CFocusDispatcher::InsertFocusTargets(CElement* element, CElement** elements, uint32_t count) {
  Node* anchor = FindNode(element);
  if (anchor == nullptr || elements == nullptr || count == 0) return;
  for (uint32_t i = 0; i < count; ++i) {
    auto* node = new Node{true, elements[i]};
    LinkAfter(anchor, node);
    anchor = node;
  }
}

// Frees the nodes of a chain put after the element. Each node is unlinked on its own, so the
// list stays whole also for a chain that does not follow the element; when the focused node goes,
// its element loses the focus.
void CFocusDispatcher::RemoveFocusTargets(CElement* element, CElement** elements, uint32_t count) {
  if (elements == nullptr || count == 0 || FindNode(element) == nullptr ||
      FindNode(elements[count - 1]) == nullptr)
    return;
  for (uint32_t i = 0; i < count; ++i) {
    if (elements[i] == element) continue;
    if (Node* node = FindNode(elements[i])) FreeNode(node);
  }
}

void CFocusDispatcher::Clear() {
  if (CApplication::Instance().quit == 0) {
    DropFocus();
  }
  current_ = nullptr;
  for (Node* node = first_; node != nullptr;) {
    Node* next = node->next;
    delete node;
    node = next;
  }
  first_ = last_ = nullptr;
}

void CFocusDispatcher::EnsureFocus() {
  if (current_ != nullptr && current_->enabled) return;
  FocusFirst();
}

void CFocusDispatcher::SetFocus(CElement* element) {
  Node* node = FindNode(element);
  if (node == nullptr || !node->enabled) return;
  DropFocus();
  // The old element's focus-out may have changed the list; the node is looked up again.
  node = FindNode(element);
  if (node == nullptr || !node->enabled) return;
  current_ = node;
  element->OnFocusIn();
}

void CFocusDispatcher::KillFocus(CElement* element) {
  if (element == nullptr || current_ == nullptr || FindNode(element) != current_) return;
  DropFocus();
}

bool CFocusDispatcher::FindFocusTarget(int32_t direction, CElement** found) {
  Node* result = nullptr;
  switch (direction) {
    case FOCUS_PREVIOUS:
      for (Node* n = current_ != nullptr ? current_->previous : nullptr; n != nullptr && !result;
           n = n->previous)
        if (n->enabled) result = n;
      break;
    case FOCUS_NEXT:
      for (Node* n = current_ != nullptr ? current_->next : nullptr; n != nullptr && !result;
           n = n->next)
        if (n->enabled) result = n;
      break;
    case FOCUS_FIRST_NODE:
      result = first_;
      break;
    case FOCUS_LAST_NODE:
      result = last_;
      break;
    case FOCUS_LAST:
      for (Node* n = last_; n != nullptr && !result; n = n->previous)
        if (n->enabled) result = n;
      break;
    case FOCUS_FIRST:
      for (Node* n = first_; n != nullptr && !result; n = n->next)
        if (n->enabled) result = n;
      break;
    case FOCUS_CURRENT:
      result = current_;
      break;
    default:
      break;
  }
  if (result == nullptr || found == nullptr) return false;
  *found = result->element;
  return true;
}

void CFocusDispatcher::Forget(const CElement* element) {
  if (delivering_ == element) delivering_ = nullptr;
  while (Node* node = FindNode(element)) {
    if (node == current_) current_ = nullptr;
    Unlink(node);
    delete node;
  }
}

}  // namespace gui
