// A text console for the host tests: a grid of cells that OutputString writes at the cursor,
// with the modes it offers, so tests can read back what reached the screen and how much was
// written.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/uefi/Console.h"
#include "tests/firmware/FakeFirmware.h"

namespace fake {

class FakeTextConsole {
 public:
  // Takes the system table's console output; `modes` are (columns, rows), the first current.
  FakeTextConsole(FakeFirmware& firmware, std::vector<std::pair<UINTN, UINTN>> modes);
  ~FakeTextConsole();
  FakeTextConsole(const FakeTextConsole&) = delete;
  FakeTextConsole& operator=(const FakeTextConsole&) = delete;

  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* protocol() { return &protocol_.protocol; }
  char16_t CharAt(UINTN column, UINTN row) const;
  uint8_t AttributeAt(UINTN column, UINTN row) const;
  std::u16string RowText(UINTN row) const;
  // Characters written since the last ResetCounts.
  size_t written() const { return written_; }
  void ResetCounts() { written_ = 0; }
  bool scrolled() const { return scrolled_; }
  bool failQueryMode = false;
  // Run by ClearScreen, as a console that draws on the graphics screen clears that too.
  std::function<void()> onClear;

 private:
  struct Wrapper {
    EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL protocol;
    FakeTextConsole* self;
  };
  struct Impl;
  static FakeTextConsole& Of(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* protocol);
  void Put(char16_t c);
  void ResizeTo(UINTN mode);

  FakeFirmware& firmware_;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* previous_;
  Wrapper protocol_{};
  SIMPLE_TEXT_OUTPUT_MODE mode_{};
  std::vector<std::pair<UINTN, UINTN>> modes_;
  UINTN columns_ = 0, rows_ = 0;
  std::vector<char16_t> chars_;
  std::vector<uint8_t> attributes_;
  size_t written_ = 0;
  bool scrolled_ = false;
};

}  // namespace fake
