// A layout manager: places the children of the element it is attached to. Reference counted,
// so one manager may serve several elements.
#pragma once

namespace gui {

class CElement;

class CLayout {
 public:
  virtual void Layout(CElement* element) = 0;
  virtual void OnChildAdded(CElement* element, CElement* child) = 0;
  virtual void OnChildRemoved(CElement* element, CElement* child) = 0;
  virtual void Retain() = 0;
  virtual void Release() = 0;
  // Layouts that keep their own order of items (the focus order of a list) remember one more;
  // the others have no order of their own and ignore it.
  virtual void AddItem(CElement*) {}
  // Relinks the element's children in the layout's order of items, then lays them out.
  virtual void LinkFocusChain(CElement* element) { Layout(element); }

 protected:
  ~CLayout() = default;
};

}  // namespace gui
