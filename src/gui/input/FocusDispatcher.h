// The application's key listener: the list of focus targets in focus order, which of them has
// the focus, and the delivery of every key code to the focused element and then up its
// ancestors. Without a focus, keys go to the root element of the page on show.
#pragma once

#include <cstdint>

#include "gui/runtime/AppInterfaces.h"

namespace gui {

// Directions of FindFocusTarget.
enum FOCUS_DIRECTION : int32_t {
  FOCUS_PREVIOUS = 1,
  FOCUS_NEXT = 2,
  FOCUS_FIRST_NODE = 3,
  FOCUS_LAST_NODE = 4,
  FOCUS_LAST = 5,
  FOCUS_FIRST = 6,
  FOCUS_CURRENT = 7,
};

class CFocusDispatcher final : public IKeyListener {
 public:
  // One focus target; the list runs from the first node along next links to the last node.
  struct Node {
    bool enabled = false;
    CElement* element = nullptr;
    Node* next = nullptr;
    Node* previous = nullptr;
  };

  // Takes the first free key-listener slot of the application (none when all are taken).
  CFocusDispatcher();
  ~CFocusDispatcher();
  CFocusDispatcher(const CFocusDispatcher&) = delete;
  CFocusDispatcher& operator=(const CFocusDispatcher&) = delete;

  void OnKey(uint64_t keyCode) override;
  void AddFocusTarget(CElement* element, bool enabled) override;
  void FocusFirst() override;
  void UpdateFocusTargets(CElement** elements, uint32_t count) override;
  void InsertFocusTargets(CElement* element, CElement** elements, uint32_t count) override;
  void RemoveFocusTargets(CElement* element, CElement** elements, uint32_t count) override;
  void Clear() override;
  void EnsureFocus() override;
  void SetFocus(CElement* element) override;
  void KillFocus(CElement* element) override;
  bool FindFocusTarget(int32_t direction, CElement** found) override;

  // The node of an element that is being destroyed leaves the list; when it had the focus,
  // nothing has it afterwards (the element is not told: it is going).
  void Forget(const CElement* element);

  CElement* FocusedElement() const { return current_ != nullptr ? current_->element : nullptr; }
  Node* FirstNode() const { return first_; }
  Node* LastNode() const { return last_; }
  int32_t ListenerIndex() const { return listenerIndex_; }

 private:
  // The node of an element, searched from the last node backwards; none for a null element.
  Node* FindNode(const CElement* element) const;
  void LinkAfter(Node* anchor, Node* node);
  void Unlink(Node* node);
  void FreeNode(Node* node);
  void DropFocus();

  Node* last_ = nullptr;
  Node* first_ = nullptr;
  Node* current_ = nullptr;
  int32_t listenerIndex_ = -1;
  // The focused element while a key is delivered; cleared when it is destroyed meanwhile.
  CElement* delivering_ = nullptr;
};

}  // namespace gui
