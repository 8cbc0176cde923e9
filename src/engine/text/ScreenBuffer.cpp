#include <cstring>
#include <utility>

#include "engine/post/TextScreenInfo.h"
#include "engine/text/TextScreen.h"
#include "platform/Firmware.h"
#include "platform/PerBinding.h"
#include "platform/Pool.h"
#include "platform/uefi/Console.h"

namespace {

// The buffers live as long as the driver; only a new allocation replaces them.
struct ScreenState {
  SCREEN_BUFFER* live = nullptr;
  SCREEN_BUFFER* flushed = nullptr;
  DIRTY_ROWS dirty;
};
platform::PerBinding<ScreenState> gScreen;

void MarkAllRowsDirty() {
  if (TextRows() != 0) MarkRowsDirty(0, TextRows() - 1);
}

}  // namespace

SCREEN_BUFFER* ScreenBuffer() { return gScreen->live; }
SCREEN_BUFFER* FlushedScreen() { return gScreen->flushed; }
DIRTY_ROWS& DirtyRows() { return gScreen->dirty; }

EFI_STATUS AllocateScreenBuffers(void* /*ignored*/) {
  ScreenState& screen = gScreen.Get();
  platform::FreePoolMemory(std::exchange(screen.flushed, nullptr));
  platform::FreePoolMemory(std::exchange(screen.live, nullptr));
  auto flushed = platform::MakePoolArray<SCREEN_BUFFER>(1);
  auto live = platform::MakePoolArray<SCREEN_BUFFER>(1);
  if (!flushed || !live) return EFI_OUT_OF_RESOURCES;
  screen.flushed = flushed.release();
  screen.live = live.release();
  ResetScreenBuffer();
  return EFI_SUCCESS;
}

void MarkRowsDirty(uint64_t first, uint64_t last) {
  DIRTY_ROWS& dirty = DirtyRows();
  if (dirty.first == kNoDirtyRow || first < dirty.first) dirty.first = first;
  if (dirty.last == kNoDirtyRow || last > dirty.last) dirty.last = last;
}

void ResetScreenBuffer() {
  SCREEN_BUFFER* live = ScreenBuffer();
  if (live == nullptr) return;
  live->Signature = SCREEN_BUFFER_LIVE_SIGNATURE;
  std::memset(live->Attribute, kAttributeReset, sizeof(live->Attribute));
  for (char16_t& c : live->Character) c = u' ';
}

void MarkConsoleCleared() {
  SCREEN_BUFFER* flushed = FlushedScreen();
  if (flushed == nullptr) return;
  std::memset(flushed->Attribute, kAttributeReset, sizeof(flushed->Attribute));
  for (char16_t& c : flushed->Character) c = u' ';
}

void ForgetConsoleContents() {
  SCREEN_BUFFER* flushed = FlushedScreen();
  if (flushed == nullptr) return;
  // A zero copy differs from every cell.
  std::memset(flushed, 0, sizeof(SCREEN_BUFFER));
  MarkAllRowsDirty();
}

void ClearScreen() {
  ResetScreenBuffer();
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = platform::SystemTable().ConOut;
  if (console != nullptr) {
    console->EnableCursor(console, false);
    console->SetAttribute(console, kAttributeReset);
    console->ClearScreen(console);
    MarkConsoleCleared();
  }
  MarkAllRowsDirty();
}

SCREEN_BUFFER* SaveScreen() {
  SCREEN_BUFFER* live = ScreenBuffer();
  if (live == nullptr) return nullptr;
  auto copy = platform::MakePoolArray<SCREEN_BUFFER>(1);
  if (!copy) return nullptr;
  std::memcpy(copy.get(), live, sizeof(SCREEN_BUFFER));
  copy->Signature = SCREEN_BUFFER_SAVED_SIGNATURE;
  return copy.release();
}

void RestoreScreen(SCREEN_BUFFER*& saved) {
  if (saved == nullptr || saved->Signature != SCREEN_BUFFER_SAVED_SIGNATURE) return;
  platform::PoolPtr<SCREEN_BUFFER> copy(std::exchange(saved, nullptr));
  SCREEN_BUFFER* live = ScreenBuffer();
  SCREEN_BUFFER* flushed = FlushedScreen();
  if (live == nullptr || flushed == nullptr) return;
  std::memcpy(live, copy.get(), sizeof(SCREEN_BUFFER));
  live->Signature = SCREEN_BUFFER_LIVE_SIGNATURE;
  ForgetConsoleContents();
  FlushScreenBuffer();
}

void PutCellChar(char16_t character, uint64_t cell) {
  SCREEN_BUFFER* live = ScreenBuffer();
  if (live == nullptr || cell >= kScreenCells) return;
  live->Character[cell] = character;
  live->Attribute[cell] = kAttributeCellChar;
}
