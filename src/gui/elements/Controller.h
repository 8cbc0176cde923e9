// The behaviour attached to an element: paints its cache surface and receives its events.
// A controller starts with two references, its creator's and its element's; when the element
// lets go (SetElement with none) the element's is dropped. Pointer events that a controller does
// not take climb to the parent element, so they reach the nearest ancestor that handles them.
#pragma once

#include <cstdint>

namespace gui {

class CElement;
class CCacheSurface;

class CController {
 public:
  CController() = default;
  CController(const CController&) = delete;
  CController& operator=(const CController&) = delete;

  void Retain() { ++refCount_; }
  void Release();
  int32_t RefCount() const { return refCount_; }

  // Called by the element it is attached to; none detaches it and drops its reference.
  virtual void SetElement(CElement* element);
  CElement* GetElement() const { return element_; }

  // The class is named by the address of its name string: equal addresses, same class.
  void SetClassId(const char* id) { classId_ = id; }
  const char* GetClassId() const { return classId_; }
  bool IsKindOf(const char* id) const { return classId_ != nullptr && classId_ == id; }

  virtual void Paint(CCacheSurface& surface);
  virtual bool OnKey(uint64_t code);
  virtual void OnFocusIn() {}
  virtual void OnFocusOut() {}
  // (x, y) relative to the element that received the event; `hit` is the element under the
  // pointer.
  virtual void OnPointerDown(int32_t x, int32_t y, uint32_t buttons, CElement* hit);
  virtual void OnPointerUp(int32_t x, int32_t y, uint32_t buttons, CElement* hit);
  virtual void OnClick(int32_t x, int32_t y, uint32_t buttons, CElement* hit);
  virtual void OnReleaseOutside(int32_t x, int32_t y, uint32_t buttons, CElement* hit);
  virtual void OnMiddleDown(int32_t x, int32_t y, uint32_t buttons, CElement* hit);
  virtual void OnPointerDrag(int32_t, int32_t, uint32_t, CElement*) {}
  virtual void OnPointerOver(int32_t x, int32_t y, uint32_t buttons, CElement* hit);
  virtual void OnPointerLeave(int32_t x, int32_t y, uint32_t buttons, CElement* hit);
  virtual void OnTimer(uint64_t) {}
  virtual void OnMessage(uint32_t, uint64_t, uint64_t) {}
  virtual void OnHighlightChanged() {}
  virtual void OnXChanged() {}
  virtual void OnYChanged() {}
  virtual void OnWidthChanged() {}
  virtual void OnHeightChanged() {}

 protected:
  virtual ~CController() = default;

 private:
  CElement* Parent() const;

  const char* classId_ = nullptr;
  CElement* element_ = nullptr;
  int32_t refCount_ = 2;
};

}  // namespace gui
