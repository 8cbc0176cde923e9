// The whole driver on the fake firmware: its entry as the platform dispatches it, the board's
// forms in the HII database, then a long stream of random keys and pointer events through
// setup, entered again whenever the stream leaves it. Nothing may crash, hang or keep memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/post/SetupFrontEnd.h"
#include "gui/runtime/Application.h"
#include "tests/driver/DriverOnFakeFirmware.h"

namespace {

using drivertest::kScreenHeight;
using drivertest::kScreenWidth;

// The stream's length; LUMO_STORM_EVENTS sets another for a quicker or a longer run.
uint32_t StormEvents() {
  const char* setting = std::getenv("LUMO_STORM_EVENTS");
  return setting != nullptr ? static_cast<uint32_t>(std::strtoul(setting, nullptr, 10)) : 100000;
}
// The stream's seed; LUMO_STORM_SEED replays another session, e.g. one that failed.
uint64_t StormSeed() {
  const char* setting = std::getenv("LUMO_STORM_SEED");
  const uint64_t seed = setting != nullptr ? std::strtoull(setting, nullptr, 0) : 0;
  // The generator's state must not be zero: it would stay zero.
  return seed != 0 ? seed : 0x9E3779B97F4A7C15ull;
}
// A reproducible stream of events: the same seed gives the same session.
class EventStream {
 public:
  bool Exhausted() const { return left_ == 0; }
  bool Take() {
    if (left_ == 0) return false;
    --left_;
    return true;
  }
  uint32_t Next(uint32_t bound) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<uint32_t>(state_ % bound);
  }

 private:
  uint64_t state_ = StormSeed();
  uint32_t left_ = StormEvents();
};
EventStream* gStream = nullptr;

// Keys people press in setup: moves, Enter, Esc, the function keys, digits, letters, editing.
struct Key {
  uint16_t scan;
  char16_t unicode;
};
constexpr std::array<Key, 30> kKeys = {{
    {0x01, 0}, {0x02, 0}, {0x03, 0}, {0x04, 0}, {0x05, 0},  {0x06, 0},  {0x09, 0},  {0x0A, 0},
    {0x08, 0}, {0x17, 0}, {0x0B, 0}, {0x0C, 0}, {0x0D, 0},  {0x0E, 0},  {0x11, 0},  {0x12, 0},
    {0x13, 0}, {0x14, 0}, {0x15, 0}, {0x16, 0}, {0, u'\r'}, {0, u'\t'}, {0, u'\b'}, {0, u'+'},
    {0, u'-'}, {0, u' '}, {0, u'1'}, {0, u'9'}, {0, u'a'},  {0, u'Z'},
}};
constexpr Key kEsc = {0x17, 0};

struct RandomKeys {
  static constexpr uint32_t kClosingKeys = 2000;
  static inline uint32_t closingKeys = 0;
  KEY_CODE_PROTOCOL protocol{};
  RandomKeys() {
    protocol.Reset = Reset;
    protocol.ReadKeyCode = Read;
  }
  static EFI_STATUS EFIAPI Reset(KEY_CODE_PROTOCOL*, BOOLEAN) { return EFI_SUCCESS; }
  static EFI_STATUS EFIAPI Read(KEY_CODE_PROTOCOL*, KEY_CODE_RECORD* record) {
    *record = {};
    // Once the stream is spent, Esc and Enter take turns: they close whatever is open, ask to
    // leave and confirm it. A session that will not end that way is stopped and reported.
    if (gStream->Exhausted()) {
      if (gStream->Next(4) != 0) return EFI_NOT_READY;
      if (++closingKeys > kClosingKeys) {
        gui::CApplication::Instance().quit = 1;
        gui::CApplication::Instance().modalExit = 1;
        return EFI_NOT_READY;
      }
      if (closingKeys % 2 == 1) {
        record->ScanCode = kEsc.scan;
      } else {
        record->UnicodeChar = u'\r';
      }
      return EFI_SUCCESS;
    }
    if (gStream->Next(3) != 0 || !gStream->Take()) return EFI_NOT_READY;
    const Key& key = kKeys[gStream->Next(kKeys.size())];
    record->ScanCode = key.scan;
    record->UnicodeChar = key.unicode;
    return EFI_SUCCESS;
  }
};

// A pointer that mostly glides, sometimes jumps, and presses its buttons now and then.
struct RandomPointer {
  POINTER_DEVICE_PROTOCOL protocol = drivertest::MakePointerDevice(GetPosition, GetButtonState);
  static inline int32_t x = kScreenWidth / 2, y = kScreenHeight / 2;
  static inline uint32_t buttons = 0;
  static EFI_STATUS EFIAPI GetPosition(POINTER_DEVICE_PROTOCOL*, int32_t* px, int32_t* py,
                                       int32_t* wheel) {
    *wheel = 0;
    if (!gStream->Exhausted() && gStream->Next(2) == 0 && gStream->Take()) {
      if (gStream->Next(10) == 0) {
        x = static_cast<int32_t>(gStream->Next(kScreenWidth));
        y = static_cast<int32_t>(gStream->Next(kScreenHeight));
      } else {
        x = std::clamp<int32_t>(x + static_cast<int32_t>(gStream->Next(41)) - 20, 0,
                                kScreenWidth - 1);
        y = std::clamp<int32_t>(y + static_cast<int32_t>(gStream->Next(41)) - 20, 0,
                                kScreenHeight - 1);
      }
      if (gStream->Next(20) == 0) *wheel = gStream->Next(2) == 0 ? 1 : -1;
    }
    *px = x;
    *py = y;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI GetButtonState(POINTER_DEVICE_PROTOCOL*, uint32_t* code) {
    if (gStream->Exhausted()) {
      buttons = 0;
    } else if (gStream->Next(8) == 0 && gStream->Take()) {
      // Left most often, right now and then; any press lets go again later.
      buttons = buttons != 0 ? 0 : (gStream->Next(6) == 0 ? 2u : 1u);
    }
    *code = buttons;
    return EFI_SUCCESS;
  }
};

class EventStormTest : public drivertest::DriverOnFakeFirmware {
 protected:
  RandomKeys keys;
  RandomPointer pointer;
  EventStream stream;
};

TEST_F(EventStormTest, ASetupSessionSurvivesAHundredThousandRandomEvents) {
  gStream = &stream;
  SCOPED_TRACE(testing::Message() << "LUMO_STORM_SEED=" << StormSeed()
                                  << " LUMO_STORM_EVENTS=" << StormEvents());
  StartDriver(&keys.protocol, &pointer.protocol);
  if (HasFatalFailure()) return;

  // Setup is entered again whenever the stream has left it, until the stream is spent.
  int entries = 0;
  size_t poolAfterFirstVisit = 0;
  while (!stream.Exhausted() && entries < 10000) {
    const EFI_STATUS status = RunSetupFrontEnd();
    ASSERT_FALSE(EFI_ERROR(status)) << "entry " << entries << " status " << status;
    if (++entries == 1) poolAfterFirstVisit = firmware.LivePoolAllocations();
  }
  std::printf(
      "storm: %d entries into setup, pool allocations %zu after the first, %zu at the end\n",
      entries, poolAfterFirstVisit, firmware.LivePoolAllocations());
  EXPECT_TRUE(stream.Exhausted()) << "the session stopped taking events";
  EXPECT_LE(RandomKeys::closingKeys, RandomKeys::kClosingKeys) << "Esc and Enter did not leave";
  // What a visit allocates it gives back: only a small, bounded rest may stay.
  EXPECT_LE(firmware.LivePoolAllocations(), poolAfterFirstVisit + 256)
      << "after " << entries << " entries into setup";
  EXPECT_EQ(firmware.invalidFrees, 0u);
  gStream = nullptr;
}

}  // namespace
