// Follows the caller's text, colour sequences included, alongside the stripped copy that the
// layout draws, and picks up the colour each sequence sets.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "gui/canvas/Color.h"

namespace gui {

// The colour of a sequence's colour code; codes outside the table draw as code 30.
canvas::Color TextColourForCode(uint32_t code);

class TextColourScanner {
 public:
  explicit TextColourScanner(std::u16string_view source) : source_(source) {}

  // Skips the sequences at the position; returns the colour the last of them set, if any.
  std::optional<canvas::Color> ReadSequences();
  // Past one drawn unit.
  void Advance() { ++position_; }

 private:
  std::u16string_view source_;
  size_t position_ = 0;
};

}  // namespace gui
