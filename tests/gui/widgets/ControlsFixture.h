// A screen for the controls: the widget fixture's display and clock, with the firmware's
// Latin font as the labels' only typeface, owners that record what widgets report, and a
// sheet of the screen written as a PNG for a person to look at.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/support/HiiString.h"
#include "gui/canvas/Typeface.h"
#include "gui/elements/FontTable.h"
#include "gui/elements/Label.h"
#include "gui/widgets/LabelStyle.h"
#include "tests/firmware/FakeHii.h"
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

// The English texts of the string source by id, numbered as the string tool numbers them: a
// pinned line ("NAME @18 = ...") keeps its id, every other line takes the lowest free one.
inline std::vector<std::optional<std::u16string>> EnglishStrings() {
  std::ifstream in(std::string(LUMO_STRINGS_DIR) + "/en-US.strings");
  std::vector<std::pair<std::optional<size_t>, std::u16string>> lines;
  std::set<size_t> pinned;
  for (std::string line; std::getline(in, line);) {
    const size_t open = line.find("= \"");
    if (line.empty() || line[0] == '#' || open == std::string::npos) continue;
    const std::string text = line.substr(open + 3, line.rfind('"') - open - 3);
    std::optional<size_t> pin;
    const size_t at = line.find(" @");
    if (at != std::string::npos && at < open) pin = std::stoul(line.substr(at + 2));
    if (pin) pinned.insert(*pin);
    lines.emplace_back(pin, std::u16string(text.begin(), text.end()));
  }
  std::vector<std::optional<std::u16string>> texts;
  size_t nextFree = 1;
  for (const auto& [pin, text] : lines) {
    size_t id = 0;
    if (pin) {
      id = *pin;
    } else {
      while (pinned.count(nextFree) != 0) ++nextFree;
      id = nextFree;
      pinned.insert(nextFree);
    }
    if (texts.size() < id) texts.resize(id);
    texts[id - 1] = text;
  }
  return texts;
}

class ControlsFixture : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    SetEngineHiiHandle(hii_.AddStrings({{"en-US", EnglishStrings()}}));
    firmware_.SetVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE_GUID, {'e', 'n', '-', 'U', 'S', 0});
    fontBytes_ = gui::test::ReadFontFile("LumoSans.ttf");
    typeface_ = canvas::Typeface::FromMemory(fontBytes_);
    ASSERT_TRUE(typeface_);
    row_.typeface = typeface_.get();
    RegisterFontRows(std::span(&row_, 1));
  }
  void TearDown() override {
    SetEngineHiiHandle(nullptr);
    WidgetFixture::TearDown();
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

  fake::FakeHii hii_{firmware_};
  ReportLog log_;
  std::vector<uint8_t> fontBytes_;
  std::unique_ptr<canvas::Typeface> typeface_;
  FONT_ROW row_{};
};

template <typename T>
ValueBuffer ValueOf(const T& value) {
  return ValueBuffer::FromBytes(&value, sizeof(value));
}

}  // namespace gui::widgets::test
