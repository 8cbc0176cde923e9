/*
 * Walks the marker segments up to the start of scan, decides whether the image can be taken, and
 * gathers what the scan decoder needs. ReadJpegSegments checks each segment's bounds and passes
 * its payload to ReadSegment, whose readers store tables straight into the caller's JpegTables and
 * keep the rest in a SegmentWalk. A refused image may leave those tables partly overwritten, so
 * they are valid only together with a returned layout.
 */
#include "engine/image/JpegSegments.h"

#include <cstring>

namespace {

inline constexpr uint8_t kMarkerPrefix = 0xFF;
enum JPEG_MARKER : uint8_t {
  kSof0 = 0xC0,
  kDht = 0xC4,
  kLastFrame = 0xCF,
  kFirstRestart = 0xD0,
  kLastRestart = 0xD7,
  kSoi = 0xD8,
  kEoi = 0xD9,
  kSos = 0xDA,
  kDqt = 0xDB,
  kDnl = 0xDC,
  kDri = 0xDD,
  kDhp = 0xDE,
  kExp = 0xDF,
  kApp0 = 0xE0,
  kLastApp = 0xEF,
  kFirstExtension = 0xF0,
  kLastExtension = 0xFE,
};

inline constexpr uint8_t kBaselinePrecision = 8;
inline constexpr uint8_t kComponents = 3;
inline constexpr uint8_t kJfifIdentifier[] = {'J', 'F', 'I', 'F', 0};
inline constexpr uint8_t kEightBitQuant = 0;
inline constexpr size_t kQuantTableSize = 1 + 64;
inline constexpr size_t kWideQuantTableSize = 1 + 128;

// The caller must have checked that `offset + 1` lies inside `bytes`. The bytes 01 2C give 300.
uint16_t BigEndian16(std::span<const uint8_t> bytes, size_t offset) {
  return static_cast<uint16_t>((bytes[offset] << 8) | bytes[offset + 1]);
}

// What one walk has found so far. The counts include tables that fit no slot, the seen flags only
// those stored; Complete needs both.
struct SegmentWalk {
  SegmentWalk(JpegTables& t, const JpegSegmentRules& r) : tables(t), rules(r) {}

  JpegTables& tables;
  const JpegSegmentRules& rules;
  std::optional<JpegFrame> frame;
  uint16_t restartInterval = 0;
  size_t quantCount = 0;
  size_t huffmanCount = 0;
  std::array<bool, kQuantSlots> quantSeen{};
  std::array<bool, kHuffmanSlots> huffmanSeen{};
  bool jfif = false;
};

// SOF0: precision, height, width, component count, then identifier, sampling and table selector
// of each component.
bool ReadFrameHeader(SegmentWalk& walk, std::span<const uint8_t> payload) {
  // Six fixed bytes and three for each component make 15; the sampling bytes are then at 7, 10 and
  // 13.
  if (payload.size() < 6 + 3 * kComponents || payload[0] != kBaselinePrecision ||
      payload[5] != kComponents)
    return false;
  JpegFrame frame{BigEndian16(payload, 3), BigEndian16(payload, 1), {}};
  for (size_t i = 0; i < kComponents; ++i) frame.sampling[i] = payload[6 + 3 * i + 1];
  if (frame.width == 0 || frame.height == 0) return false;
  walk.frame = frame;
  return true;
}

bool ReadQuantTables(SegmentWalk& walk, std::span<const uint8_t> payload) {
  for (size_t at = 0; at < payload.size();) {
    uint8_t precisionAndId = payload[at];
    // The size leads to the next table, also past one that is not kept: two 8-bit tables start at
    // 0 and 65 of a 130-byte payload.
    size_t size = (precisionAndId >> 4) == kEightBitQuant ? kQuantTableSize : kWideQuantTableSize;
    if (payload.size() - at < size) return false;
    ++walk.quantCount;
    // Only the bytes 0 and 1 pass, which also implies 8-bit entries. Any other table is counted
    // but not stored, so Complete refuses the image.
    if (precisionAndId < kQuantSlots) {
      std::memcpy(walk.tables.quant[precisionAndId].data(), &payload[at + 1], 64);
      walk.quantSeen[precisionAndId] = true;
    }
    at += size;
  }
  return true;
}

// Class 0 (DC) or 1 (AC) in the high nibble, table 0 (luma) or 1 (chroma) in the low one.
std::optional<JPEG_HUFFMAN_SLOT> HuffmanSlot(uint8_t classAndId) {
  switch (classAndId) {
    case 0x00:
      return kDcLuma;
    case 0x01:
      return kDcChroma;
    case 0x10:
      return kAcLuma;
    case 0x11:
      return kAcChroma;
    default:
      return std::nullopt;
  }
}

bool ReadHuffmanTables(SegmentWalk& walk, std::span<const uint8_t> payload) {
  // Takes tables that fit no slot: they must still be built, as BuildHuffmanCodeTable tells how
  // many bytes they occupy.
  JpegHuffmanTable ignored;
  for (size_t at = 0; at < payload.size();) {
    auto slot = HuffmanSlot(payload[at]);
    auto& table = slot ? walk.tables.huffman[*slot] : ignored;
    auto size = BuildHuffmanCodeTable(table, platform::ByteReader(payload.subspan(at)));
    if (!size) return false;
    ++walk.huffmanCount;
    if (slot) walk.huffmanSeen[*slot] = true;
    at += *size;
  }
  return true;
}

bool IsOtherFrameOrExtension(uint8_t code) {
  // DHT (C4) lies in this range too, but ReadSegment handles it before asking here.
  return (code > kSof0 && code <= kLastFrame) || code == kDnl || code == kDhp || code == kExp;
}

// One segment with a length; false refuses the image.
bool ReadSegment(SegmentWalk& walk, uint8_t code, std::span<const uint8_t> payload) {
  switch (code) {
    case kSof0:
      return ReadFrameHeader(walk, payload);
    case kDqt:
      return ReadQuantTables(walk, payload);
    case kDht:
      return ReadHuffmanTables(walk, payload);
    case kDri:
      if (walk.rules.refuseRestarts || payload.size() < 2) return false;
      // Zero is accepted and means no restarts, which is how DecodeJpegScan reads it.
      walk.restartInterval = BigEndian16(payload, 0);
      return true;
    default:
      break;
  }
  if (code == kApp0 && payload.size() >= sizeof(kJfifIdentifier) &&
      std::memcmp(payload.data(), kJfifIdentifier, sizeof(kJfifIdentifier)) == 0)
    walk.jfif = true;
  if (code >= kApp0 && code <= kLastApp) return true;
  if (code >= kFirstRestart && code <= kLastRestart) return true;
  if (code >= kFirstExtension && code <= kLastExtension) return true;
  return IsOtherFrameOrExtension(code) && !walk.rules.refuseOtherFrames;
}

// The flags keep out tables left in reused storage by an earlier image; the counts keep out extras
// and repeats, so quantisation tables 0, 1, 1 are refused.
bool Complete(const SegmentWalk& walk) {
  for (bool seen : walk.quantSeen)
    if (!seen) return false;
  for (bool seen : walk.huffmanSeen)
    if (!seen) return false;
  return walk.quantCount == kQuantSlots && walk.huffmanCount == kHuffmanSlots &&
         (walk.jfif || !walk.rules.requireJfif);
}

}  // namespace

JpegSampling JpegFrame::Mode() const {
  // The nibbles must give chroma 1 x 1; Y at 1 x 1 is then 4:4:4 and at 2 x 2 is 4:2:0, while 0x21
  // is not taken.
  if (sampling[1] != 0x11 || sampling[2] != 0x11) return JpegSampling::kOther;
  if (sampling[0] == 0x11) return JpegSampling::k444;
  if (sampling[0] == 0x22) return JpegSampling::k420;
  return JpegSampling::kOther;
}

std::optional<JpegLayout> ReadJpegSegments(std::span<const uint8_t> data,
                                           const JpegSegmentRules& rules, JpegTables& tables) {
  if (data.size() < 2) return std::nullopt;
  if (rules.requireStartOfImage && (data[0] != kMarkerPrefix || data[1] != kSoi))
    return std::nullopt;
  SegmentWalk walk(tables, rules);
  // Starts after the first two bytes, which are skipped unchecked when the rules do not require a
  // start of image.
  for (size_t at = 2; at + 1 < data.size();) {
    if (data[at] != kMarkerPrefix) return std::nullopt;
    uint8_t code = data[at + 1];
    if (code == kSoi) {
      at += 2;
      continue;
    }
    if (code == kEoi || at + 4 > data.size()) return std::nullopt;
    size_t length = BigEndian16(data, at + 2);
    // The length counts its own two bytes but not the marker: 67 means a payload of 65 and a step
    // of 69. The check of `at + 4` above keeps the subtraction from wrapping.
    if (length < 2 || data.size() - (at + 2) < length) return std::nullopt;
    auto payload = data.subspan(at + 4, length - 2);
    if (code == kSos) {
      if (payload.empty() || payload[0] != kComponents || !Complete(walk) || !walk.frame)
        return std::nullopt;
      // `entropyData` points into `data`, so the caller must keep the image until the scan is
      // decoded.
      return JpegLayout{*walk.frame, data.subspan(at + 2 + length), walk.restartInterval};
    }
    if (!ReadSegment(walk, code, payload)) return std::nullopt;
    at += 2 + length;
  }
  return std::nullopt;
}
