#include "tests/firmware/FakeTextConsole.h"

namespace fake {

struct FakeTextConsole::Impl {
  static EFI_STATUS EFIAPI Reset(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL*, BOOLEAN) { return EFI_SUCCESS; }
  static EFI_STATUS EFIAPI Output(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* p, const char16_t* text) {
    for (; *text != u'\0'; ++text) Of(p).Put(*text);
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Test(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL*, const char16_t*) {
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Query(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* p, UINTN mode, UINTN* columns,
                                 UINTN* rows) {
    FakeTextConsole& c = Of(p);
    if (c.failQueryMode || mode >= c.modes_.size()) return EFI_UNSUPPORTED;
    *columns = c.modes_[mode].first;
    *rows = c.modes_[mode].second;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI SetMode(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* p, UINTN mode) {
    FakeTextConsole& c = Of(p);
    if (mode >= c.modes_.size()) return EFI_UNSUPPORTED;
    c.ResizeTo(mode);
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI SetAttribute(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* p, UINTN attribute) {
    Of(p).mode_.Attribute = static_cast<int32_t>(attribute);
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Clear(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* p) {
    FakeTextConsole& c = Of(p);
    c.ResizeTo(static_cast<UINTN>(c.mode_.Mode));
    if (c.onClear) c.onClear();
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI SetCursor(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* p, UINTN column, UINTN row) {
    FakeTextConsole& c = Of(p);
    if (column >= c.columns_ || row >= c.rows_) return EFI_UNSUPPORTED;
    c.mode_.CursorColumn = static_cast<int32_t>(column);
    c.mode_.CursorRow = static_cast<int32_t>(row);
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Cursor(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* p, BOOLEAN visible) {
    Of(p).mode_.CursorVisible = visible;
    return EFI_SUCCESS;
  }
};

FakeTextConsole::FakeTextConsole(FakeFirmware& firmware, std::vector<std::pair<UINTN, UINTN>> modes)
    : firmware_(firmware), previous_(firmware.system()->ConOut), modes_(std::move(modes)) {
  protocol_.self = this;
  auto& p = protocol_.protocol;
  p.Reset = Impl::Reset;
  p.OutputString = Impl::Output;
  p.TestString = Impl::Test;
  p.QueryMode = Impl::Query;
  p.SetMode = Impl::SetMode;
  p.SetAttribute = Impl::SetAttribute;
  p.ClearScreen = Impl::Clear;
  p.SetCursorPosition = Impl::SetCursor;
  p.EnableCursor = Impl::Cursor;
  p.Mode = &mode_;
  mode_.MaxMode = static_cast<int32_t>(modes_.size());
  ResizeTo(0);
  firmware_.system()->ConOut = &p;
}

FakeTextConsole::~FakeTextConsole() { firmware_.system()->ConOut = previous_; }

FakeTextConsole& FakeTextConsole::Of(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* protocol) {
  return *reinterpret_cast<Wrapper*>(protocol)->self;
}

void FakeTextConsole::ResizeTo(UINTN mode) {
  mode_.Mode = static_cast<int32_t>(mode);
  columns_ = modes_[mode].first;
  rows_ = modes_[mode].second;
  chars_.assign(columns_ * rows_, u' ');
  attributes_.assign(columns_ * rows_, 0x07);
  mode_.CursorColumn = mode_.CursorRow = 0;
}

void FakeTextConsole::Put(char16_t c) {
  ++written_;
  auto column = static_cast<UINTN>(mode_.CursorColumn);
  auto row = static_cast<UINTN>(mode_.CursorRow);
  chars_[row * columns_ + column] = c;
  attributes_[row * columns_ + column] = static_cast<uint8_t>(mode_.Attribute);
  if (++column == columns_) {
    column = 0;
    if (++row == rows_) {
      scrolled_ = true;
      row = rows_ - 1;
    }
  }
  mode_.CursorColumn = static_cast<int32_t>(column);
  mode_.CursorRow = static_cast<int32_t>(row);
}

char16_t FakeTextConsole::CharAt(UINTN column, UINTN row) const {
  return chars_[row * columns_ + column];
}
uint8_t FakeTextConsole::AttributeAt(UINTN column, UINTN row) const {
  return attributes_[row * columns_ + column];
}
std::u16string FakeTextConsole::RowText(UINTN row) const {
  return {chars_.begin() + static_cast<ptrdiff_t>(row * columns_),
          chars_.begin() + static_cast<ptrdiff_t>((row + 1) * columns_)};
}

}  // namespace fake
