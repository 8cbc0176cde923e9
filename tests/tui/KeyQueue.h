// Keys for the text-mode classes: a key-code interface on the console-input handle that hands
// out the keys a test queued, one per read.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <utility>

#include "engine/input/KeyCodeProtocol.h"
#include "engine/input/KeyMap.h"
#include "tests/firmware/FakeFirmware.h"

namespace tui_test {

inline constexpr uint16_t kScanUp = 0x01;
inline constexpr uint16_t kScanDown = 0x02;
inline constexpr uint16_t kScanRight = 0x03;
inline constexpr uint16_t kScanLeft = 0x04;
inline constexpr uint16_t kScanF3 = 0x0D;
inline constexpr uint16_t kScanF4 = 0x0E;
inline constexpr uint16_t kScanEscape = 0x17;

inline KEY_CODE_RECORD Char(char16_t c) {
  KEY_CODE_RECORD key{};
  key.UnicodeChar = c;
  return key;
}
inline KEY_CODE_RECORD Scan(uint16_t scan, uint32_t shift = 0) {
  KEY_CODE_RECORD key{};
  key.ScanCode = scan;
  key.KeyShiftState = shift;
  return key;
}

class KeyQueue {
 public:
  explicit KeyQueue(fake::FakeFirmware& firmware) {
    waiting.clear();
    beforeKey = nullptr;
    betweenKeys = false;
    emptyReads = 0;
    protocol_.ReadKeyCode = Read;
    EFI_HANDLE console = firmware.NewHandle();
    firmware.Install(&console, KEY_CODE_PROTOCOL_GUID, &protocol_);
    firmware.system()->ConsoleInHandle = console;
  }
  static inline std::deque<KEY_CODE_RECORD> waiting;
  // Called before each key is handed out: a test can look at the screen the key arrives on.
  static inline void (*beforeKey)() = nullptr;
  // Reads the interface was asked for, a key handed out or not.
  static inline int reads = 0;

 private:
  // Keys come as typed, one at a time: after each the next read finds none. A loop that is
  // still reading long after the queue ran dry gets Esc, so a faulty dialog fails its test
  // instead of waiting for ever.
  static EFI_STATUS EFIAPI Read(KEY_CODE_PROTOCOL*, KEY_CODE_RECORD* key) {
    ++reads;
    if (std::exchange(betweenKeys, false)) return EFI_NOT_READY;
    if (waiting.empty()) {
      if (++emptyReads < kEmptyReadsBeforeEscape) return EFI_NOT_READY;
      ADD_FAILURE() << "still reading keys after the last one";
      waiting.push_back(Scan(kScanEscape));
    }
    emptyReads = 0;
    if (beforeKey != nullptr) beforeKey();
    *key = waiting.front();
    waiting.pop_front();
    betweenKeys = true;
    return EFI_SUCCESS;
  }
  static constexpr int kEmptyReadsBeforeEscape = 5000;
  static inline bool betweenKeys = false;
  static inline int emptyReads = 0;
  KEY_CODE_PROTOCOL protocol_{};
};

}  // namespace tui_test
