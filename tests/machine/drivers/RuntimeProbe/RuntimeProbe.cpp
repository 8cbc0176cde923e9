// A test driver whose entry fails on purpose: the firmware runtime must have run its static
// constructors before the entry and must run their destructors after the failed entry, and
// `new` must hand out zero-filled memory.
#include <algorithm>
#include <array>
#include <memory>
#include <new>

#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"

namespace {

struct Witness {
  Witness() { platform::Trace("runtime probe: static object constructed\n"); }
  ~Witness() { platform::Trace("runtime probe: static object destroyed\n"); }
};
Witness gWitness;

bool AllZero(const uint8_t* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

}  // namespace

EFI_STATUS ModuleEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  platform::Trace("runtime probe: entry\n");
  constexpr size_t kSize = 4096;
  bool zeroed = true;
  for (int round = 0; round < 8; ++round) {
    // Allocate, dirty and free, so that later rounds are likely to get recycled pool memory.
    std::unique_ptr<uint8_t[]> block(new uint8_t[kSize]);
    zeroed = zeroed && AllZero(block.get(), kSize);
    for (size_t i = 0; i < kSize; ++i) block[i] = 0xA5;
  }
  std::unique_ptr<uint8_t[]> nothrow(new (std::nothrow) uint8_t[kSize]);
  zeroed = zeroed && nothrow && AllZero(nothrow.get(), kSize);
  platform::Trace(zeroed ? "runtime probe: new gives zeroed memory\n"
                         : "runtime probe: new gave dirty memory\n");
  // Types with 16-byte alignment (std::function among them) are stored with aligned SSE
  // moves: every block new hands out must be 16-byte aligned.
  bool aligned = true;
  for (size_t size = 1; size <= 64; ++size) {
    std::unique_ptr<uint8_t[]> block(new uint8_t[size]);
    aligned = aligned && reinterpret_cast<uintptr_t>(block.get()) % 16 == 0;
  }
  platform::Trace(aligned ? "runtime probe: new gives 16-byte aligned memory\n"
                          : "runtime probe: new gave misaligned memory\n");
  // The library's sort of built-in types, which the image compiles itself.
  std::array<uint16_t, 40> numbers{};
  for (size_t i = 0; i < numbers.size(); ++i)
    numbers[i] = static_cast<uint16_t>((i * 7919u + 13u) % 101u);
  std::sort(numbers.begin(), numbers.end());
  platform::Trace(std::is_sorted(numbers.begin(), numbers.end()) ? "runtime probe: sort sorts\n"
                                                                 : "runtime probe: sort failed\n");
  return EFI_ABORTED;
}
