// A screen root (200×150 unless a test asks for more) on the display, a clock that runs with the
// fake firmware's, a fake image loader that counts its loads, a focus dispatcher, and a container
// controller above the widgets that records the messages it hears.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "gui/elements/Display.h"
#include "gui/elements/Element.h"
#include "gui/elements/FontTable.h"
#include "gui/elements/TimerList.h"
#include "gui/images/ImageCache.h"
#include "gui/input/FocusDispatcher.h"
#include "gui/runtime/AnimationManager.h"
#include "gui/runtime/Application.h"
#include "gui/runtime/TimeBase.h"
#include "gui/runtime/UpdateQueue.h"
#include "gui/widgets/LayoutAttribute.h"
#include "gui/widgets/Widget.h"
#include "gui/widgets/WidgetImage.h"
#include "tests/firmware/FakeFirmware.h"

namespace gui::widgets::test {

struct ImageLoad {
  EFI_GUID key;
  uint16_t id;
};

// Every load is recorded; each answers one 4×4 bitmap per id so that a test can tell which
// picture an element shows.
class FakeImages {
 public:
  static FakeImages& Instance() {
    static FakeImages images;
    return images;
  }
  static const canvas::Bitmap* Load(const EFI_GUID& key, uint16_t id) {
    FakeImages& self = Instance();
    self.loads.push_back({key, id});
    canvas::Bitmap& b = self.bitmaps[id % kBitmaps];
    if (b.IsEmpty()) b.Allocate(4, 4);
    return &b;
  }
  const canvas::Bitmap* BitmapFor(uint16_t id) { return &bitmaps[id % kBitmaps]; }
  static constexpr size_t kBitmaps = 64;
  std::vector<ImageLoad> loads;
  canvas::Bitmap bitmaps[kBitmaps];
};

// Hears what widgets send their nearest ancestor.
class Listening final : public CController {
 public:
  void OnMessage(uint32_t code, uint64_t, uint64_t) override { messages.push_back(code); }
  void OnPointerDown(int32_t, int32_t, uint32_t, CElement*) override { ++downs; }
  void OnPointerUp(int32_t, int32_t, uint32_t, CElement*) override { ++ups; }
  std::vector<uint32_t> messages;
  int downs = 0;
  int ups = 0;
};

// Attribute lists built in a test: entries stay where they are while the list lives.
class AttributeList {
 public:
  AttributeList& Int(uint32_t id, int32_t v) { return Add(id, &v, sizeof(v)); }
  AttributeList& U16(uint32_t id, uint16_t v) { return Add(id, &v, sizeof(v)); }
  AttributeList& Byte(uint32_t id, uint8_t v) { return Add(id, &v, sizeof(v)); }
  AttributeList& Guid(uint32_t id, const EFI_GUID& g) { return Add(id, &g, sizeof(g)); }
  AttributeList& Add(uint32_t id, const void* bytes, size_t size) {
    auto& row = rows_.emplace_back();
    row.bytes.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + size);
    row.attribute.id = id;
    row.attribute.length = static_cast<uint16_t>(size);
    return *this;
  }
  const LAYOUT_ATTRIBUTE* Head() {
    for (size_t i = 0; i < rows_.size(); ++i) {
      rows_[i].attribute.value = rows_[i].bytes.data();
      rows_[i].attribute.next = i + 1 < rows_.size() ? &rows_[i + 1].attribute : nullptr;
    }
    return rows_.empty() ? nullptr : &rows_[0].attribute;
  }

 private:
  struct Row {
    LAYOUT_ATTRIBUTE attribute;
    std::vector<uint8_t> bytes;
  };
  std::vector<Row> rows_;
};

class WidgetFixture : public ::testing::Test {
 protected:
  // The counter's rate is measured once per test program, by whichever test comes first; the
  // fake counter follows the fake clock at that rate.
  WidgetFixture() {
    const uint64_t frequency = GetTscFrequency();
    firmware_.onHardwareRead = [this, frequency](HARDWARE_ACCESS_KIND kind, uint64_t,
                                                 uint32_t width, void* value) {
      if (kind != HardwareTimeStampCounter || width != 8) return false;
      const auto tsc = static_cast<uint64_t>(static_cast<unsigned __int128>(firmware_.Now()) *
                                             frequency / kClockUnitsPerSecond);
      std::memcpy(value, &tsc, sizeof(tsc));
      return true;
    };
  }
  void SetUp() override {
    CApplication::Instance().Reset();
    CTimerList::Instance().Reset();
    focus_.emplace();
    FakeImages::Instance().loads.clear();
    SetImageLoader(&FakeImages::Load);
    root_ = new CElement;
    root_->SetWidth(screenWidth_);
    root_->SetHeight(screenHeight_);
    ASSERT_TRUE(CDisplay::Instance().Start(root_));
    container_ = new CElement(root_);
    container_->SetWidth(screenWidth_);
    container_->SetHeight(screenHeight_);
    listening_ = new Listening;
    container_->SetController(listening_);
    listening_->Release();
  }
  void TearDown() override {
    root_->Release();
    focus_.reset();
    CDisplay::Instance().Reset();
    SetImageLoader(nullptr);
    ResetFontTable();
    ResetImageCaches();
    for (canvas::Bitmap& b : FakeImages::Instance().bitmaps) b.Reset();  // pool memory
  }
  static constexpr uint64_t kClockUnitsPerSecond = 10000000;  // the fake clock counts 100 ns
  void AdvanceMs(uint64_t ms) { firmware_.AdvanceTime(ms * (kClockUnitsPerSecond / 1000)); }
  // One loop pass: listeners, animations, then the caches and the changed rectangles.
  void Pass() {
    CUpdateQueue::Instance().Flush();
    CAnimationManager::Instance().OnAppEvent(APP_EVENT_ANIMATE, 0);
    CDisplay::Instance().OnAppEvent(APP_EVENT_LAYOUT, 0);
    CDisplay::Instance().OnAppEvent(APP_EVENT_PAINT, 1);
  }
  canvas::Pixel ScreenAt(int32_t x, int32_t y) {
    return CDisplay::Instance().ScreenBitmap().At(x, y);
  }
  // A widget under the container, held by its element alone.
  template <typename T = CWidget>
  T* Make(int32_t x, int32_t y, int32_t w, int32_t h, CElement* parent = nullptr) {
    auto* widget = new T(parent != nullptr ? parent : container_);
    CElement* e = widget->GetElement();
    e->SetX(x);
    e->SetY(y);
    e->SetWidth(w);
    e->SetHeight(h);
    widget->Release();
    return widget;
  }
  void MovePointer(int32_t x, int32_t y) {
    CApplication::Instance().pointerX = static_cast<uint32_t>(x);
    CApplication::Instance().pointerY = static_cast<uint32_t>(y);
  }

  // The focus target that has the focus now.
  CElement* Focused() const { return focus_->FocusedElement(); }

  int32_t screenWidth_ = 200;  // a derived fixture may set a larger screen before SetUp
  int32_t screenHeight_ = 150;
  fake::FakeFirmware firmware_;
  std::optional<CFocusDispatcher> focus_;
  CElement* root_ = nullptr;
  CElement* container_ = nullptr;
  Listening* listening_ = nullptr;
};

}  // namespace gui::widgets::test
