// A screen for the controls: the widget fixture's display and clock, with the firmware's
// Latin font as the labels' only typeface, owners that record what widgets report, and a
// sheet of the screen written as a PNG for a person to look at.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gui/canvas/Typeface.h"
#include "gui/elements/Label.h"
#include "gui/elements/MainWindow.h"
#include "gui/widgets/LabelStyle.h"
#include "tests/gui/FontFiles.h"
#include "tests/gui/widgets/SheetPng.h"
#include "tests/gui/widgets/WidgetFixture.h"

namespace gui::widgets::test {

struct Reported {
  int32_t code;
  int32_t argument;
};

// Every report of every widget whose user data is this log's address.
class ReportLog {
 public:
  static void Callback(uint64_t userData, int32_t* code, int32_t* arguments) {
    auto* log = reinterpret_cast<ReportLog*>(userData);
    log->reports.push_back({*code, arguments != nullptr ? *arguments : 0});
    // A number field reports its whole 64-bit value.
    if (log->wideActivate && *code == 9 && arguments != nullptr)
      std::memcpy(&log->activated, arguments, sizeof(log->activated));
  }
  uint64_t UserData() { return reinterpret_cast<uint64_t>(this); }
  std::vector<int32_t> Codes() const {
    std::vector<int32_t> codes;
    for (const Reported& r : reports) codes.push_back(r.code);
    return codes;
  }
  std::vector<Reported> reports;
  bool wideActivate = false;
  uint64_t activated = 0;
};

class ControlsFixture : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    fontBytes_ = gui::test::ReadFontFile("LumoSans.ttf");
    typeface_ = canvas::Typeface::FromMemory(fontBytes_);
    ASSERT_TRUE(typeface_);
    row_.typeface = typeface_.get();
    SetLabelTypefaces(std::span(&row_, 1));
    CMainWindow::Instance().screenWidth = 1024;  // the design's own mode
    CMainWindow::Instance().screenHeight = 768;
  }
  void TearDown() override {
    WidgetFixture::TearDown();
    SetLabelTypefaces({});
  }
  template <typename T>
  T* Owned(T* widget) {
    widget->SetUserData(log_.UserData());
    widget->SetCallback(&ReportLog::Callback);
    return widget;
  }
  // The screen as it stands, written next to the test program.
  void WriteSheet(const std::string& name) {
    Pass();
    const std::string path = std::string(LUMO_SHEET_DIR) + "/" + name + ".png";
    EXPECT_TRUE(gui::test::WriteSheetPng(CDisplay::Instance().ScreenBitmap(), path)) << path;
  }
  // Whether any pixel of the rectangle on the screen has the colour.
  bool ScreenHas(int32_t x, int32_t y, int32_t w, int32_t h, canvas::Pixel colour) {
    for (int32_t j = y; j < y + h; ++j)
      for (int32_t i = x; i < x + w; ++i)
        if (ScreenAt(i, j) == colour) return true;
    return false;
  }

  ReportLog log_;
  std::vector<uint8_t> fontBytes_;
  std::unique_ptr<canvas::Typeface> typeface_;
  LabelTypeface row_;
};

template <typename T>
ValueBuffer ValueOf(const T& value) {
  return ValueBuffer::FromBytes(&value, sizeof(value));
}

}  // namespace gui::widgets::test
