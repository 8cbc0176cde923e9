// A node of the retained element tree: everything on the graphical screen is one. An element
// holds its links, its geometry relative to its parent and its place on the screen, a fixed set
// of properties, an optional controller that paints it and takes its events, an optional
// layout manager for its children, listeners told of its changes, and its render cache.
//
// Elements are reference counted. A child made with a parent is held by the parent alone and
// goes with it. Behaviour comes from controllers, never from deriving from the element.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "gui/canvas/Bitmap.h"
#include "gui/canvas/Canvas.h"
#include "gui/canvas/Geometry.h"
#include "gui/elements/CacheSurface.h"
#include "gui/elements/ElementListener.h"
#include "gui/elements/Layout.h"
#include "platform/uefi/Base.h"

namespace gui {

class CController;

enum ELEMENT_ALIGN : int32_t {
  ELEMENT_ALIGN_START = 0,  // left or top
  ELEMENT_ALIGN_CENTRE = 1,
  ELEMENT_ALIGN_END = 2,  // right or bottom
  ELEMENT_ALIGN_NONE = 3,
};

// Told of every element that is destroyed, so that holders of plain
// pointers to elements (focus and pointer tracking) drop them in time.
using ElementGoneFunction = void (*)(const CElement* element);
inline constexpr size_t MAX_ELEMENT_GONE_OBSERVERS = 4;

class CElement {
 public:
  explicit CElement(CElement* parent = nullptr);

  // False when every place is taken; adding one twice keeps one place.
  static bool AddGoneObserver(ElementGoneFunction observer);
  static void RemoveGoneObserver(ElementGoneFunction observer);
  CElement(const CElement&) = delete;
  CElement& operator=(const CElement&) = delete;

  void Retain() { ++refCount_; }
  // Destroys the element when the last reference goes.
  void Release();
  int32_t RefCount() const { return refCount_; }

  // Geometry queries.
  int32_t GetAbsoluteX() const { return absoluteX_; }
  int32_t GetAbsoluteY() const { return absoluteY_; }
  int32_t GetRelativeX(const CElement& other) const { return other.absoluteX_ - absoluteX_; }
  int32_t GetRelativeY(const CElement& other) const { return other.absoluteY_ - absoluteY_; }
  // Own alpha times that of every ancestor, each step divided by 255 and truncated.
  uint32_t GetEffectiveAlpha() const;

  // Tree.
  CElement* GetParent() const { return parent_; }
  void SetParent(CElement* parent);
  CController* GetController() const { return controller_; }
  // A replaced controller is let go (and so released).
  void SetController(CController* controller);
  CElement* AppendChild(CElement* child);
  void AddToLayout(CElement* child);
  void RemoveChild(CElement* child);
  void RaiseChild(CElement* child);
  void BringToFront();
  void LowerChild(CElement* child);
  void SendToBack();
  CElement* GetFirstChild() const { return firstChild_; }
  CElement* GetLastChild() const { return lastChild_; }
  CElement* GetNextSibling() const { return nextSibling_; }
  CElement* GetPreviousSibling() const { return previousSibling_; }
  CElement* FindById(int32_t id);

  // Rendering.
  void Invalidate();
  void MarkDirty();
  void SetDirty();
  bool IsDirty() const { return dirty_; }
  void InvalidateLayer() { layerValid_ = false; }
  bool LayerValid() const { return layerValid_; }
  void Render();
  // Draws the subtree onto the canvas inside the rectangles (screen coordinates, none
  // overlapping another) and the clip; (dx, dy) is the canvas origin on the screen.
  void Composite(canvas::Canvas& target, std::span<const canvas::Rect> rects,
                 const canvas::Rect& clip, int32_t dx, int32_t dy);
  void ReleaseCache();
  bool CullIfOffscreen();
  canvas::Rect GetBounds() const;
  CCacheSurface* GetCacheSurface() const { return cacheSurface_.get(); }
  // Pixels of the cache surface (made when there is none) for controllers that write them
  // directly: 32-bit premultiplied ARGB, a row of Width pixels; none without a surface.
  canvas::Pixel* GetCacheCanvas();
  bool ContainsPoint(int32_t x, int32_t y) const;
  bool IntersectsScreen() const;

  // Listeners: the listener is retained while it is in the table.
  IElementListener* AddListener(IElementListener* listener, uint64_t mask);
  void RemoveListener(IElementListener* listener);
  void NotifyListeners(uint32_t code);
  int32_t ListenerCapacity() const { return listenerCapacity_; }

  // Focus, hit test and layout.
  void OnFocusIn();
  void OnFocusOut();
  void EnsureVisible();
  CElement* HitTest(int32_t x, int32_t y, uint8_t flags);
  CElement* GetClippingAncestor() const;
  void AutoSize();
  void UpdateSize(bool relayout);
  void Relayout();
  CLayout* GetLayout() const { return layout_; }
  CLayout* SetLayout(CLayout* layout);

  // Messages and focus order.
  void Broadcast(uint32_t code);
  void SendMessage(uint32_t code, uint64_t a, uint64_t b);
  void SendToAncestor(uint32_t code);
  static CElement* NextFocusable(CElement* start);
  static CElement* PreviousFocusable(CElement* start);
  CElement* GetActiveChild() const { return activeChild_; }
  void SetActiveChild(CElement* child) { activeChild_ = child; }
  void UpdateHighlight();

  // Image: shown stretched over the element when ImageVisible is set. The caller keeps the
  // bitmap alive while it is set; none (a missing image) has size 0 and draws nothing.
  void SetImage(const canvas::Bitmap* image);
  // The image from the caches (the placeholder, or none, when it cannot be loaded).
  void SetImageFromFile(std::u16string_view path);
  void SetImageFromResource(const EFI_GUID& package, uint16_t id);
  // A picture of the element's own width and height, cached under the key.
  void SetImageFromPixels(const void* pixels, uint64_t byteCount, const EFI_GUID& key);
  const canvas::Bitmap* GetImage() const { return image_; }
  int32_t ImageWidth() const { return imageWidth_; }
  int32_t ImageHeight() const { return imageHeight_; }
  void SetColorMatrix(const float (&matrix)[20]);

  // Input forwarded to the controller; pointer events without one go to the parent.
  bool OnKey(uint64_t code);
  void OnPointerDown(int32_t x, int32_t y, uint32_t buttons, CElement* hit);
  void OnPointerUp(int32_t x, int32_t y, uint32_t buttons, CElement* hit);
  void OnClick(int32_t x, int32_t y, uint32_t buttons, CElement* hit);
  void OnReleaseOutside(int32_t x, int32_t y, uint32_t buttons, CElement* hit);
  void OnRightDown(int32_t, int32_t, uint32_t, CElement*) {}
  void OnRightUp(int32_t, int32_t, uint32_t, CElement*) {}
  void OnMiddleDown(int32_t x, int32_t y, uint32_t buttons, CElement* hit);
  void OnExtraButton1(int32_t, int32_t, uint32_t, CElement*) {}
  void OnExtraButton2(int32_t, int32_t, uint32_t, CElement*) {}
  void OnExtraButton3(int32_t, int32_t, uint32_t, CElement*) {}
  void OnPointerDrag(int32_t x, int32_t y, uint32_t buttons, CElement* hit);
  void OnPointerOver(int32_t x, int32_t y, uint32_t buttons, CElement* hit);
  void OnPointerLeave(int32_t x, int32_t y, uint32_t buttons, CElement* hit);
  void OnTimer(uint64_t argument);

  // Properties.
  int32_t GetId() const { return id_; }
  void SetId(int32_t id) { id_ = id; }
  int32_t GetX() const { return x_; }
  void SetX(int32_t x);
  int32_t GetY() const { return y_; }
  void SetY(int32_t y);
  int32_t GetWidth() const { return width_; }
  void SetWidth(int32_t width);
  int32_t GetHeight() const { return height_; }
  void SetHeight(int32_t height);
  int32_t GetRotation() const { return rotation_; }
  void SetRotation(int32_t degrees);
  int32_t GetRotationPivotX() const { return pivotX_; }
  void SetRotationPivotX(int32_t x);
  int32_t GetRotationPivotY() const { return pivotY_; }
  void SetRotationPivotY(int32_t y);
  uint8_t GetAlpha() const { return alpha_; }
  void SetAlpha(uint8_t alpha);
  uint32_t GetBackgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(uint32_t argb);
  uint32_t GetForegroundColor() const { return foregroundColor_; }
  void SetForegroundColor(uint32_t argb);
  bool GetLayered() const { return layered_; }
  void SetLayered(bool on);
  bool GetFocusable() const { return focusable_; }
  void SetFocusable(bool on) { focusable_ = on; }
  bool GetForwardKeys() const { return forwardKeys_; }
  void SetForwardKeys(bool on) { forwardKeys_ = on; }
  bool GetClipChildren() const { return clipChildren_; }
  void SetClipChildren(bool on);
  bool GetEnabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }
  bool GetDrawGlow() const { return drawGlow_; }
  void SetDrawGlow(bool on) { SetFramePart(drawGlow_, on); }
  bool GetDrawBorder() const { return drawBorder_; }
  void SetDrawBorder(bool on) { SetFramePart(drawBorder_, on); }
  bool GetDrawFill() const { return drawFill_; }
  void SetDrawFill(bool on) { SetFramePart(drawFill_, on); }
  int32_t GetHorizontalAlignment() const { return horizontalAlignment_; }
  void SetHorizontalAlignment(int32_t alignment);
  int32_t GetVerticalAlignment() const { return verticalAlignment_; }
  void SetVerticalAlignment(int32_t alignment);
  bool GetVisible() const { return visible_; }
  void SetVisible(bool on);
  bool GetIgnoreChildOrigin() const { return ignoreChildOrigin_; }
  void SetIgnoreChildOrigin(bool on) { ignoreChildOrigin_ = on; }
  CElement* GetChildOrigin() const { return childOrigin_; }
  void SetChildOrigin(CElement* origin) { childOrigin_ = origin; }
  CElement* GetPositionOrigin() const { return positionOrigin_; }
  void SetPositionOrigin(CElement* origin);
  bool GetShadow() const { return shadow_; }
  void SetShadow(bool on);
  int32_t GetShadowBlurStyle() const { return shadowBlurStyle_; }
  void SetShadowBlurStyle(int32_t style) { shadowBlurStyle_ = style; }
  int32_t GetShadowSize() const { return shadowSize_; }
  void SetShadowSize(int32_t size);
  int32_t GetAlignMarginX() const { return alignMarginX_; }
  void SetAlignMarginX(int32_t margin) { alignMarginX_ = margin; }
  int32_t GetAlignMarginY() const { return alignMarginY_; }
  void SetAlignMarginY(int32_t margin) { alignMarginY_ = margin; }
  bool GetReceivesPointer() const { return receivesPointer_; }
  void SetReceivesPointer(bool on) { receivesPointer_ = on; }
  bool GetBlurBackground() const { return blurBackground_; }
  void SetBlurBackground(bool on) { blurBackground_ = on; }
  bool GetImageVisible() const { return imageVisible_; }
  void SetImageVisible(bool on);
  bool GetNeedsSurface() const { return needsSurface_; }
  void SetNeedsSurface(bool on) { needsSurface_ = on; }
  bool GetOpaque() const { return opaque_; }
  void SetOpaque(bool on) { opaque_ = on; }
  bool GetExcludeFromLayout() const { return excludeFromLayout_; }
  void SetExcludeFromLayout(bool on) { excludeFromLayout_ = on; }
  int32_t GetPaddingLeft() const { return paddingLeft_; }
  void SetPaddingLeft(int32_t padding) { paddingLeft_ = padding; }
  int32_t GetPaddingRight() const { return paddingRight_; }
  void SetPaddingRight(int32_t padding) { paddingRight_ = padding; }
  bool GetAutoSize() const { return autoSize_; }
  void SetAutoSize(bool on) { autoSize_ = on; }
  bool GetAutoWidth() const { return autoWidth_; }
  void SetAutoWidth(bool on) { autoWidth_ = on; }
  bool GetAutoHeight() const { return autoHeight_; }
  void SetAutoHeight(bool on) { autoHeight_ = on; }
  bool GetAutoEnsureVisible() const { return autoEnsureVisible_; }
  void SetAutoEnsureVisible(bool on) { autoEnsureVisible_ = on; }
  bool GetForceBlend() const { return forceBlend_; }
  void SetForceBlend(bool on) { forceBlend_ = on; }
  float GetScale() const { return scale_; }
  void SetScale(float scale);
  bool GetPreserveCache() const { return preserveCache_; }
  void SetPreserveCache(bool on) { preserveCache_ = on; }
  CElement* GetHighlightedElement() const { return highlightedElement_; }
  void SetHighlightedElement(CElement* element) { highlightedElement_ = element; }
  bool GetTracksHighlight() const { return tracksHighlight_; }
  void SetTracksHighlight(bool on) { tracksHighlight_ = on; }
  bool GetHighlighted() const { return highlighted_; }
  void SetHighlighted(bool on) { highlighted_ = on; }

 private:
  struct ListenerRow {
    IElementListener* listener = nullptr;
    uint64_t mask = 0;
  };

  ~CElement();

  // Puts a child that is in no sibling chain at the end or the start of this one.

  void LinkLast(CElement* child);

  void LinkFirst(CElement* child);

  void Unlink(CElement* child);
  void RequestRender();
  void SetFramePart(bool& field, bool on);
  void InvalidateLayeredAncestors(CElement* from);
  void RefreshAbsoluteX();
  void RefreshAbsoluteY();
  void ApplyAlignment();
  void FreeCacheSurface() { cacheSurface_.reset(); }
  void RenderOwn();
  void DrawCached(canvas::Canvas& target, const canvas::Bitmap& source,
                  std::span<const canvas::Rect> rects, const canvas::Rect& bounds, int32_t dx,
                  int32_t dy, bool useMatrix) const;
  void RebuildLayer();
  // Clears the links of the ancestors that name this element as it leaves them.
  void ForgetInAncestors();
  // Clears every other plain pointer to this element as it is destroyed.
  void ForgetEverywhere();

  CElement* parent_ = nullptr;
  CElement* firstChild_ = nullptr;
  CElement* lastChild_ = nullptr;
  CElement* nextSibling_ = nullptr;
  CElement* previousSibling_ = nullptr;
  bool dirty_ = false;
  CController* controller_ = nullptr;
  std::unique_ptr<CCacheSurface> cacheSurface_;
  bool layerValid_ = false;
  canvas::Bitmap layerBitmap_;
  int32_t absoluteX_ = 0;
  int32_t absoluteY_ = 0;
  CLayout* layout_ = nullptr;
  CElement* activeChild_ = nullptr;

  int32_t id_ = 0;
  int32_t x_ = 0;
  int32_t y_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t rotation_ = 0;
  int32_t pivotX_ = 0;
  int32_t pivotY_ = 0;
  uint8_t alpha_ = 255;
  uint32_t backgroundColor_ = 0;
  uint32_t foregroundColor_ = 0;
  bool layered_ = false;
  bool focusable_ = false;
  bool forwardKeys_ = false;
  bool clipChildren_ = false;
  bool enabled_ = false;
  bool drawGlow_ = false;
  bool drawBorder_ = true;
  bool drawFill_ = true;
  int32_t horizontalAlignment_ = ELEMENT_ALIGN_NONE;
  int32_t verticalAlignment_ = ELEMENT_ALIGN_NONE;
  bool visible_ = true;
  bool ignoreChildOrigin_ = false;
  CElement* childOrigin_ = nullptr;
  CElement* positionOrigin_ = nullptr;
  bool shadow_ = false;
  int32_t shadowBlurStyle_ = 0;
  int32_t shadowSize_ = 0;
  int32_t alignMarginX_ = 0;
  int32_t alignMarginY_ = 0;
  bool receivesPointer_ = false;
  bool blurBackground_ = false;
  bool imageVisible_ = false;
  bool needsSurface_ = false;
  bool opaque_ = false;
  bool excludeFromLayout_ = false;
  int32_t paddingLeft_ = 0;
  int32_t paddingRight_ = 0;
  bool autoSize_ = false;
  bool autoWidth_ = false;
  bool autoHeight_ = false;
  bool autoEnsureVisible_ = false;
  bool forceBlend_ = false;
  float scale_ = 1.0f;
  bool preserveCache_ = false;
  CElement* highlightedElement_ = nullptr;
  bool tracksHighlight_ = false;
  bool highlighted_ = false;

  int32_t listenerCapacity_ = 0;
  int32_t listenerCount_ = 0;
  platform::PoolPtr<ListenerRow> listeners_;
  const canvas::Bitmap* image_ = nullptr;
  int32_t imageWidth_ = 0;
  int32_t imageHeight_ = 0;
  std::array<float, 20> colorMatrix_{};
  int32_t refCount_ = 1;
};

}  // namespace gui
