// A text screen on the fake firmware: a 100 x 31 console, a font with 8-pixel glyphs (and
// 16-pixel ones where a test says so) and freshly allocated screen buffers.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/LogoScreenState.h"
#include "engine/post/PostState.h"
#include "engine/post/TextScreenInfo.h"
#include "engine/setupdata/ProgressBarState.h"
#include "engine/text/TextScreen.h"
#include "tests/firmware/FakeHii.h"
#include "tests/firmware/FakeHiiFont.h"
#include "tests/firmware/FakeTextConsole.h"

// A code unit the fake font draws two columns wide.
inline constexpr char16_t kWide = u'\x4E2D';

class TextScreenTest : public testing::Test {
 protected:
  fake::FakeFirmware firmware;
  fake::FakeHii hii{firmware};
  fake::FakeHiiFont font{firmware};
  fake::FakeTextConsole console{firmware, {{80, 25}, {100, 31}}};

  void SetUp() override {
    font.wide.insert(kWide);
    console.protocol()->SetMode(console.protocol(), 1);
    TextRows() = 31;
    TextColumns() = 100;
    // Engine globals that outlive a fake firmware.
    PostScreenState().graphicsOutput = nullptr;
    gLogoShown = false;
    engine::gProgressBarState = platform::MakePoolArray<engine::PROGRESS_BAR_STATE>(1);
    ASSERT_EQ(AllocateScreenBuffers(nullptr), EFI_SUCCESS);
  }
  void TearDown() override {
    engine::gProgressBarState.reset();
    TextRows() = kDefaultTextRows;
    TextColumns() = kDefaultTextColumns;
  }

  static char16_t CharAt(uint64_t column, uint64_t row) {
    return ScreenBuffer()->Character[row * TextColumns() + column];
  }
  static uint8_t AttributeAt(uint64_t column, uint64_t row) {
    return ScreenBuffer()->Attribute[row * TextColumns() + column];
  }
  static std::u16string RowText(uint64_t row, uint64_t from = 0, uint64_t count = 10) {
    return {&ScreenBuffer()->Character[row * TextColumns() + from], count};
  }
};
