/*
 * Turns entropy-coded data into 8 x 8 pixel blocks and hands them to a sink. DecodeJpegScan walks
 * the MCUs left to right and top to bottom; in each, the blocks are decoded in stream order, Y
 * then Cb then Cr, before they are converted to RGB. The bit position and the three DC predictors
 * run on from block to block, so no block can be skipped or decoded out of turn.
 */
#include "engine/image/JpegScan.h"

#include "engine/image/JpegTransforms.h"

namespace {

// T.81 Figure A.6: the natural position of each coefficient in zig-zag order.
inline constexpr uint8_t kZigZagToNatural[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

inline constexpr uint8_t kEndOfBlock = 0x00;
inline constexpr int32_t kLevelShift = 128;

// The values also index `predictors`; the blocks have places of their own, 0 to 3 for Y and 4 and
// 5 for chroma.
enum JPEG_COMPONENT : uint8_t { kY, kCb, kCr };
inline constexpr size_t kCbBlock = 4;
inline constexpr size_t kCrBlock = 5;

// Holds references only, so the JpegTables given to TablesFor must outlive it.
struct BlockTables {
  const JpegHuffmanTable& dc;
  const JpegHuffmanTable& ac;
  const std::array<uint8_t, 64>& quant;
};

BlockTables TablesFor(const JpegTables& tables, JPEG_COMPONENT component) {
  if (component == kY)
    return {tables.huffman[kDcLuma], tables.huffman[kAcLuma], tables.quant[kQuantLuma]};
  return {tables.huffman[kDcChroma], tables.huffman[kAcChroma], tables.quant[kQuantChroma]};
}

// Reads the coefficients of one block in zig-zag order.
bool ReadCoefficients(const BlockTables& tables, JpegBitReader& bits, int16_t& predictor,
                      std::array<int32_t, 64>& coefficients) {
  // Cleared first because an end-of-block symbol leaves the remaining coefficients unwritten.
  coefficients.fill(0);
  auto dc = DecodeHuffmanSymbol(tables.dc, bits);
  if (!dc) return false;
  // The stream holds the difference from the component's previous block: a predictor of 50 and a
  // difference of -5 give 45. The sum is cut to 16 bits, so corrupt data wraps instead of growing.
  predictor = static_cast<int16_t>(static_cast<uint16_t>(predictor + dc->value));
  coefficients[0] = predictor;
  for (size_t k = 1; k < 64;) {
    auto ac = DecodeHuffmanSymbol(tables.ac, bits);
    if (!ac) return false;
    if (ac->symbol == kEndOfBlock) break;
    k += ac->symbol >> 4;  // a run of zeros; ZRL (0xF0) thus covers 16 coefficients
    // Checked before the write: at k = 60 a run of 4 gives 64, one past the last coefficient.
    if (k > 63) return false;
    coefficients[k++] = ac->value;
  }
  return true;
}

bool DecodeJpegBlock(const BlockTables& tables, JpegBitReader& bits, int16_t& predictor,
                     std::array<int32_t, 64>& block, std::array<int32_t, 64>& reorder,
                     bool levelShift) {
  if (!ReadCoefficients(tables, bits, predictor, reorder)) return false;
  // Coefficients and quantisation table are both in zig-zag order, so they share an index and only
  // the product is moved: index 2 goes to 8, the start of the second row.
  for (size_t i = 0; i < 64; ++i) block[kZigZagToNatural[i]] = reorder[i] * tables.quant[i];
  for (size_t row = 0; row < 8; ++row) InverseDct8(&block[row * 8], 1);
  for (size_t column = 0; column < 8; ++column) InverseDct8(&block[column], 8);
  // Only Y is shifted up by 128; chroma is passed to YCbCrToRgb still centred on 0.
  if (levelShift)
    for (int32_t& sample : block) sample += kLevelShift;
  return true;
}

bool DecodeChroma(const JpegTables& tables, JpegBitReader& bits, JpegScanState& state) {
  return DecodeJpegBlock(TablesFor(tables, kCb), bits, state.predictors[kCb],
                         state.blocks[kCbBlock], state.reorder, false) &&
         DecodeJpegBlock(TablesFor(tables, kCr), bits, state.predictors[kCr],
                         state.blocks[kCrBlock], state.reorder, false);
}

bool DecodeMcu444(const JpegTables& tables, JpegBitReader& bits, JpegScanState& state,
                  JpegBlockSink& sink, uint32_t x, uint32_t y) {
  if (!DecodeJpegBlock(TablesFor(tables, kY), bits, state.predictors[kY], state.blocks[0],
                       state.reorder, true) ||
      !DecodeChroma(tables, bits, state))
    return false;
  for (size_t i = 0; i < 64; ++i)
    state.pixels[i] =
        YCbCrToRgb(state.blocks[0][i], state.blocks[kCbBlock][i], state.blocks[kCrBlock][i]);
  sink.WriteBlock(x, y, state.pixels);
  return true;
}

// Four Y blocks, top-left, top-right, bottom-left, bottom-right; each chroma sample serves
// 2 x 2 pixels.
bool DecodeMcu420(const JpegTables& tables, JpegBitReader& bits, JpegScanState& state,
                  JpegBlockSink& sink, uint32_t x, uint32_t y) {
  // All six blocks are decoded before a pixel is made, since chroma follows the four Y blocks in
  // the data.
  for (size_t n = 0; n < 4; ++n)
    if (!DecodeJpegBlock(TablesFor(tables, kY), bits, state.predictors[kY], state.blocks[n],
                         state.reorder, true))
      return false;
  if (!DecodeChroma(tables, bits, state)) return false;
  for (uint32_t n = 0; n < 4; ++n) {
    for (size_t r = 0; r < 8; ++r) {
      for (size_t c = 0; c < 8; ++c) {
        // The quadrant n picks a 4 x 4 part of the chroma block. For n = 3, r = 5, c = 2 this is
        // row 2 + 4 and column 1 + 4, so index 53.
        size_t chroma = (r / 2 + 4 * (n / 2)) * 8 + c / 2 + 4 * (n % 2);
        state.pixels[r * 8 + c] =
            YCbCrToRgb(state.blocks[n][r * 8 + c], state.blocks[kCbBlock][chroma],
                       state.blocks[kCrBlock][chroma]);
      }
    }
    sink.WriteBlock(x + 8 * (n % 2), y + 8 * (n / 2), state.pixels);
  }
  return true;
}

}  // namespace

bool DecodeJpegScan(const JpegLayout& layout, const JpegTables& tables, JpegScanState& state,
                    JpegBlockSink& sink) {
  JpegSampling mode = layout.frame.Mode();
  if (mode == JpegSampling::kOther) return false;
  uint32_t mcuSize = mode == JpegSampling::k420 ? 16 : 8;
  // Rounded up, as a partly covered MCU is still stored whole: 100 pixels at 4:2:0 make (100 + 15)
  // / 16 = 7 columns.
  uint32_t columns = (layout.frame.width + mcuSize - 1) / mcuSize;
  uint32_t rows = (layout.frame.height + mcuSize - 1) / mcuSize;
  JpegBitReader bits(layout.entropyData);
  // The caller's state may still hold the predictors of an earlier image.
  state.predictors.fill(0);
  uint64_t count = 0;
  for (uint32_t row = 0; row < rows; ++row) {
    for (uint32_t column = 0; column < columns; ++column) {
      bool decoded = mode == JpegSampling::k420
                         ? DecodeMcu420(tables, bits, state, sink, column * 16, row * 16)
                         : DecodeMcu444(tables, bits, state, sink, column * 8, row * 8);
      if (!decoded) return false;
      // A restart marker where the interval ends starts the prediction afresh; where the
      // encoder wrote none, decoding simply goes on.
      ++count;
      if (layout.restartInterval != 0 && count % layout.restartInterval == 0 &&
          bits.AtRestartMarker()) {
        state.predictors.fill(0);
        bits.SkipRestartMarker();
      }
    }
  }
  return true;
}
