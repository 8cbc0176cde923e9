// Elements under the fixture's screen root with controllers that log what they receive, and a
// fresh pointer controller (with its focus dispatcher) whose hit-test root is the screen root.
#pragma once

#include <string>
#include <vector>

#include "gui/input/PointerController.h"
#include "tests/gui/elements/ElementFixture.h"

namespace gui::test {

class LoggingController final : public CController {
 public:
  LoggingController(std::vector<std::string>& log, std::string name, bool takesKeys = false)
      : log_(log), name_(std::move(name)), takesKeys_(takesKeys) {}
  bool OnKey(uint64_t code) override {
    Log("key " + std::to_string(code));
    return takesKeys_;
  }
  void OnFocusIn() override { Log("focus-in"); }
  void OnFocusOut() override { Log("focus-out"); }
  void OnPointerDown(int32_t x, int32_t y, uint32_t, CElement*) override { Log("down", x, y); }
  void OnPointerUp(int32_t x, int32_t y, uint32_t, CElement*) override { Log("up", x, y); }
  void OnClick(int32_t x, int32_t y, uint32_t, CElement*) override { Log("click", x, y); }
  void OnReleaseOutside(int32_t x, int32_t y, uint32_t, CElement*) override {
    Log("outside", x, y);
  }
  void OnPointerDrag(int32_t x, int32_t y, uint32_t, CElement*) override { Log("drag", x, y); }
  void OnPointerOver(int32_t x, int32_t y, uint32_t, CElement*) override { Log("over", x, y); }
  void OnPointerLeave(int32_t x, int32_t y, uint32_t, CElement*) override { Log("leave", x, y); }

 private:
  void Log(const std::string& what) { log_.push_back(name_ + " " + what); }
  void Log(const std::string& what, int32_t x, int32_t y) {
    Log(what + " " + std::to_string(x) + "," + std::to_string(y));
  }
  std::vector<std::string>& log_;
  std::string name_;
  bool takesKeys_;
};

class InputFixture : public ElementFixture {
 protected:
  void SetUp() override {
    ElementFixture::SetUp();
    CPointerController::Reset();
    pointer().SetRoot(root_);
  }
  static CPointerController& pointer() { return CPointerController::Instance(); }
  static CFocusDispatcher& focus() { return CPointerController::Instance().Focus(); }
  // A logging element that takes the pointer.
  CElement* Logged(CElement* parent, const std::string& name, int32_t x, int32_t y, int32_t w,
                   int32_t h, bool takesKeys = false) {
    CElement* e = Box(parent, x, y, w, h, 0);
    e->SetReceivesPointer(true);
    Attach(e, new LoggingController(log_, name, takesKeys));
    return e;
  }
  std::vector<std::string> TakeLog() { return std::exchange(log_, {}); }

  std::vector<std::string> log_;
};

}  // namespace gui::test
