// One full 1024×768 frame as the setup screens draw it, for counting instructions:
//   valgrind --tool=callgrind build/bench/tests/bench/frame_bench [frames [picture.png]]
// With a file name it also writes the last frame as a PNG, to look at.
// A background picture, a panel of translucent anti-aliased frames with borders and a soft
// glow, forty lines of labels, a round gauge with a radial gradient and turned caption.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <png.h>

#include "gui/canvas/Canvas.h"
#include "tests/firmware/FakeFirmware.h"

namespace {

std::vector<uint8_t> ReadFile(const char* name) {
  std::ifstream in(std::filesystem::path(LUMO_FONT_DIR) / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The screen's pixels as straight RGBA, written with the host's libpng.
bool WritePng(const canvas::Bitmap& bitmap, const char* path) {
  std::vector<uint8_t> rgba;
  for (int32_t y = 0; y < bitmap.Height(); ++y)
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
      const canvas::Color c = canvas::Unpremultiply(bitmap.At(x, y));
      rgba.insert(
          rgba.end(),
          {static_cast<uint8_t>(canvas::RedOf(c)), static_cast<uint8_t>(canvas::GreenOf(c)),
           static_cast<uint8_t>(canvas::BlueOf(c)), static_cast<uint8_t>(canvas::AlphaOf(c))});
    }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<uint32_t>(bitmap.Width());
  image.height = static_cast<uint32_t>(bitmap.Height());
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, path, 0, rgba.data(), 0, nullptr) != 0;
}

void DrawFrame(canvas::Canvas& c, const canvas::Bitmap& background, const canvas::Font& font) {
  c.DrawBitmap(background, 0, 0);
  canvas::Paint frame;
  frame.antiAlias = true;
  canvas::Paint border = frame;
  border.style = canvas::Paint::Style::kStroke;
  border.color = 0xFF404040;
  canvas::Paint glow = frame;
  glow.color = 0x80000000;
  glow.blur = canvas::BlurMaskFilter{canvas::BlurStyle::kOuter, 3};
  for (int i = 0; i < 12; ++i) {
    const float x = 40.0f + static_cast<float>(i % 3) * 320;
    const float y = 120.0f + static_cast<float>(i / 3) * 150;
    const canvas::Rect r{x, y, x + 300, y + 130};
    if (i < 3) c.DrawRoundRect(r, 5, 5, glow);
    frame.color = 0x80FFFFFF;
    c.DrawRoundRect(r, 5, 5, frame);
    c.DrawRoundRect(r, 5, 5, border);
  }
  canvas::Paint text;
  text.antiAlias = true;
  for (int line = 0; line < 40; ++line)
    c.DrawText(font, u"Memory Frequency    DDR4-3200 MHz",
               60.0f + static_cast<float>(line % 3) * 320,
               140.0f + static_cast<float>(line / 3) * 50, text);
  canvas::Paint gauge;
  gauge.antiAlias = true;
  gauge.gradient = canvas::RadialGradient{{900, 60}, 50, 0xFFFFFFFF, 0xFF2060A0};
  c.DrawOval({850, 10, 950, 110}, gauge);
  c.Save();
  c.Rotate(-90, 20, 700);
  c.DrawText(font, u"CPU Temperature", 20, 700, text);
  c.Restore();
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 2;
  fake::FakeFirmware firmware;
  auto fontBytes = ReadFile("LumoSans.ttf");
  auto typeface = canvas::Typeface::FromMemory(fontBytes);
  if (!typeface) return 1;
  const canvas::Font font(typeface.get(), 14);
  canvas::Bitmap screen;
  canvas::Bitmap background;
  if (!screen.Allocate(1024, 768) || !background.Allocate(1024, 768)) return 1;
  for (int32_t y = 0; y < 768; ++y)
    for (int32_t x = 0; x < 1024; ++x)
      background.Row(y)[x] = canvas::PackArgb(255, x / 4, y / 3, 128);
  canvas::Canvas canvas(&screen);
  // The first frame also fills the glyph cache; the difference of two runs with different
  // frame counts is the cost of a frame with a warm cache.
  for (int i = 0; i < frames; ++i) DrawFrame(canvas, background, font);
  if (argc > 2) {
    // The languages' own names, through the fallback faces.
    auto cjkBytes = ReadFile("LumoCjk.ttf");
    auto hangulBytes = ReadFile("LumoHangul.ttf");
    auto cjk = canvas::Typeface::FromMemory(cjkBytes);
    auto hangul = canvas::Typeface::FromMemory(hangulBytes);
    if (cjk && hangul) {
      typeface->SetFallback(cjk.get());
      cjk->SetFallback(hangul.get());
    }
    canvas::Paint white;
    white.color = canvas::kWhite;
    white.antiAlias = true;
    canvas.DrawText(canvas::Font(typeface.get(), 20),
                    u"English  Fran\u00e7ais  Deutsch  Espa\u00f1ol  Italiano  \u65e5\u672c\u8a9e  "
                    u"\u7b80\u4f53\u4e2d\u6587  \u7e41\u9ad4\u4e2d\u6587  \ud55c\uad6d\uc5b4",
                    40, 60, white);
    if (!WritePng(screen, argv[2])) return 1;
  }
  std::printf("frame drawn: %08x\n", screen.At(512, 384));
  return 0;
}
