// The part that the list layouts share: a reference count and the items in the order they were
// added, which is the order of focus that LinkFocusChain restores in the element's child list.
// An item leaves the list with its element, so the list never names a removed child.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gui/elements/Layout.h"

namespace gui {

class CItemLayout : public CLayout {
 public:
  CItemLayout(const CItemLayout&) = delete;
  CItemLayout& operator=(const CItemLayout&) = delete;

  void Retain() override { ++refCount_; }
  void Release() override;
  void AddItem(CElement* item) override;
  void LinkFocusChain(CElement* element) override;

  size_t ItemCount() const { return items_.size(); }
  CElement* Item(size_t index) const { return index < items_.size() ? items_[index] : nullptr; }
  // The index of the item, or −1 when it is not one.
  int32_t IndexOf(const CElement* item) const;

 protected:
  CItemLayout();
  virtual ~CItemLayout() = default;
  void RemoveItem(const CElement* item);

  // Placing a child relays its parent out again; the pass in progress already places them all,
  // so a nested one for the same element is skipped.
  class Pass {
   public:
    Pass(CItemLayout& layout, CElement* element)
        : layout_(layout), nested_(element == nullptr || layout.layingOut_ == element) {
      if (!nested_) layout_.layingOut_ = element;
    }
    ~Pass() {
      if (!nested_) layout_.layingOut_ = nullptr;
    }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;
    bool Skipped() const { return nested_; }

   private:
    CItemLayout& layout_;
    bool nested_;
  };

 private:
  CElement* layingOut_ = nullptr;
  std::vector<CElement*> items_;
  int32_t refCount_ = 1;
};

}  // namespace gui
