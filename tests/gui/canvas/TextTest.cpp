// Glyphs of the firmware's own fonts: every language's texts, drawn straight and turned.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CanvasFixture.h"

namespace canvas::test {
namespace {

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The characters of a UTF-8 file, decoded without a library.
std::u32string DecodeUtf8(const std::vector<uint8_t>& bytes) {
  std::u32string out;
  for (size_t i = 0; i < bytes.size();) {
    const uint8_t b = bytes[i];
    const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? b : b & (0x7F >> length);
    for (int k = 1; k < length && i + k < bytes.size(); ++k) c = (c << 6) | (bytes[i + k] & 0x3F);
    out.push_back(c);
    i += length;
  }
  return out;
}

class Text : public CanvasFixture {
 protected:
  void SetUp() override {
    CanvasFixture::SetUp();
    latinBytes_ = ReadFile(std::filesystem::path(LUMO_FONT_DIR) / "LumoSans.ttf");
    cjkBytes_ = ReadFile(std::filesystem::path(LUMO_FONT_DIR) / "LumoCjk.ttf");
    hangulBytes_ = ReadFile(std::filesystem::path(LUMO_FONT_DIR) / "LumoHangul.ttf");
    latin_ = Typeface::FromMemory(latinBytes_);
    cjk_ = Typeface::FromMemory(cjkBytes_);
    hangul_ = Typeface::FromMemory(hangulBytes_);
    ASSERT_TRUE(latin_ && cjk_ && hangul_);
    latin_->SetFallback(cjk_.get());
    cjk_->SetFallback(hangul_.get());
  }

  std::vector<uint8_t> latinBytes_;
  std::vector<uint8_t> cjkBytes_;
  std::vector<uint8_t> hangulBytes_;
  std::unique_ptr<Typeface> latin_;
  std::unique_ptr<Typeface> cjk_;
  std::unique_ptr<Typeface> hangul_;
};

TEST_F(Text, EveryCharacterOfTheNineLanguagesHasAGlyph) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(LUMO_STRINGS_DIR)) {
    ++files;
    const Font font(latin_.get(), 16);
    for (char32_t c : DecodeUtf8(ReadFile(entry.path()))) {
      if (c < 0x20) continue;
      EXPECT_NE(font.Resolve(c).index, 0u)
          << entry.path().filename() << " U+" << std::hex << static_cast<uint32_t>(c);
    }
  }
  EXPECT_EQ(files, 9);
}

TEST_F(Text, GlyphSitsOnTheBaselineAndIsCachedOnce) {
  const Font font(latin_.get(), 20);
  const FontMetrics metrics = font.Metrics();
  EXPECT_LT(metrics.ascent, -12);
  EXPECT_GT(metrics.descent, 2);
  const int32_t advance = canvas_.DrawGlyph(font, U'H', 4, 24, Solid(kBlack, true));
  EXPECT_GT(advance, 8 << 16);
  const IRect ink = InkBounds();
  EXPECT_EQ(ink.bottom, 24);  // nothing of an H below the baseline
  EXPECT_GE(ink.top, 24 - 16);
  EXPECT_GE(ink.left, 4);
  const size_t cached = GlyphCache::Instance().Size();
  canvas_.DrawGlyph(font, U'H', 10, 10, Solid(kBlack, true));
  EXPECT_EQ(GlyphCache::Instance().Size(), cached);
}

TEST_F(Text, CjkCharactersComeFromTheFallbackFace) {
  const Font font(latin_.get(), 16);
  EXPECT_EQ(font.Resolve(U'日').typeface, cjk_.get());
  EXPECT_EQ(font.Resolve(U'한').typeface, hangul_.get());
  EXPECT_EQ(font.Resolve(U'é').typeface, latin_.get());
  canvas_.DrawText(font, u"日本한", 2, 20, Solid(kBlack, true));
  EXPECT_GT(InkBounds().Width(), 20);
}

TEST_F(Text, TurnedTextRunsDownTheScreen) {
  const Font font(latin_.get(), 12);
  canvas_.Translate(16, 2);
  canvas_.Rotate(90);
  canvas_.DrawText(font, u"HHH", 0, 0, Solid(kBlack, true));
  const IRect ink = InkBounds();
  EXPECT_GT(ink.Height(), 2 * ink.Width());
  EXPECT_GE(ink.left, 15);  // the glyphs stand right of the turned baseline
}

TEST_F(Text, BlurredTextHasAHalo) {
  const Font font(latin_.get(), 16);
  Paint glow = Solid(kBlack, true);
  glow.blur = BlurMaskFilter{BlurStyle::kOuter, 2};
  canvas_.DrawGlyph(font, U'I', 12, 24, glow);
  const IRect ink = InkBounds();
  Reset(32, 32);
  canvas_.DrawGlyph(font, U'I', 12, 24, Solid(kBlack, true));
  const IRect sharp = InkBounds();
  EXPECT_LT(ink.left, sharp.left);
  EXPECT_GT(ink.bottom, sharp.bottom);
}

TEST_F(Text, WithoutATypefaceOrWithADamagedFontNothingIsDrawn) {
  const Font none(nullptr, 16);
  EXPECT_EQ(canvas_.DrawGlyph(none, U'A', 4, 20, Solid(kBlack)), 0);
  EXPECT_EQ(none.Metrics().ascent, 0);
  std::vector<uint8_t> damaged(latinBytes_.begin(), latinBytes_.begin() + 64);
  EXPECT_FALSE(Typeface::FromMemory(damaged));
  EXPECT_FALSE(Typeface::FromMemory({}));
  EXPECT_EQ(InkBounds(), (IRect{32, 32, 0, 0}));
}

}  // namespace
}  // namespace canvas::test
