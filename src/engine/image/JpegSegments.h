// The marker segments of a baseline JPEG image, walked by their lengths up to the start of
// the scan: the frame header, the quantisation and Huffman tables and the restart interval.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "engine/image/JpegHuffman.h"

// The tables an image must supply, by their place in `JpegTables`.
enum JPEG_HUFFMAN_SLOT : uint8_t { kDcLuma, kDcChroma, kAcLuma, kAcChroma, kHuffmanSlots };
enum JPEG_QUANT_SLOT : uint8_t { kQuantLuma, kQuantChroma, kQuantSlots };

struct JpegTables {
  std::array<std::array<uint8_t, 64>, kQuantSlots> quant;  // zig-zag order, as stored
  std::array<JpegHuffmanTable, kHuffmanSlots> huffman;
};

enum class JpegSampling { k444, k420, kOther };

struct JpegFrame {
  uint16_t width;
  uint16_t height;
  std::array<uint8_t, 3> sampling;  // each component's horizontal and vertical factor nibbles

  JpegSampling Mode() const;
};

struct JpegLayout {
  JpegFrame frame;
  std::span<const uint8_t> entropyData;  // from the end of the scan header to the data's end
  uint16_t restartInterval;
};

// Where the engine's decoder and the front end's copy differ.
struct JpegSegmentRules {
  bool requireStartOfImage;  // the data begins with FF D8
  bool requireJfif;          // an APP0 segment "JFIF\0"
  bool refuseOtherFrames;    // a non-baseline frame, DNL and the like refuse the image
  bool refuseRestarts;       // a DRI segment refuses the image
};

// Walks the segments and fills `tables`. The image is taken only with a baseline frame of three
// 8-bit components, exactly the two quantisation and four Huffman tables, and a scan of three
// components; every segment must lie inside the data.
std::optional<JpegLayout> ReadJpegSegments(std::span<const uint8_t> data,
                                           const JpegSegmentRules& rules, JpegTables& tables);
