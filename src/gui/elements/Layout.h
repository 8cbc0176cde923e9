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

 protected:
  ~CLayout() = default;
};

}  // namespace gui
