// The one interleaved scan of a baseline JPEG image: Huffman-coded blocks of Y, Cb and Cr,
// grouped into MCUs of 4:4:4 or 4:2:0 sampling, turned into pixels block by block.
#pragma once

#include <array>

#include "engine/image/JpegSegments.h"

// Receives the pixels of one 8 x 8 block whose top-left corner is at (x, y), as 0x00RRGGBB; the
// receiver clips the block to its own size.
class JpegBlockSink {
 public:
  virtual void WriteBlock(uint32_t x, uint32_t y, const std::array<uint32_t, 64>& pixels) = 0;

 protected:
  ~JpegBlockSink() = default;
};

// The working storage of one decode: kept outside the stack because firmware stacks are small.
struct JpegScanState {
  std::array<std::array<int32_t, 64>, 6> blocks;  // four Y, then Cb and Cr
  std::array<int32_t, 64> reorder;
  std::array<uint32_t, 64> pixels;
  std::array<int16_t, 3> predictors;
};

// Decodes every MCU of the scan. False when the data ends early or holds a code that no table
// has or a run that leaves the block; what was written until then stays.
bool DecodeJpegScan(const JpegLayout& layout, const JpegTables& tables, JpegScanState& state,
                    JpegBlockSink& sink);
