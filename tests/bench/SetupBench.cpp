// The whole driver on the fake firmware with the board's forms, for the figures of setup itself:
//   setup_bench first-frame   under callgrind with --instr-atstart=no: the instructions from the
//                             setup request to the first frame that covers the whole screen
//   setup_bench pool [N]      N page and dialog changes (1,000 by default) through the Advanced
//                             Mode: the peak pool while setup runs, and what the pool holds
//                             after the first round of changes and after the last
// Keys go in one at a time, each once the trace shows that the last one was handled.
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/entry/SetupEngine.h"
#include "engine/input/KeyCodeProtocol.h"
#include "engine/input/PointerDeviceProtocol.h"
#include "engine/post/SetupFrontEnd.h"
#include "engine/setupdata/SetupDataLayout.h"
#include "engine/setupdata/SetupDataSection.h"
#include "forms/cache/VariableCache.h"
#include "forms/defaults/DefaultCaches.h"
#include "gui/runtime/Application.h"
#include "platform/runtime/ModuleEntry.h"
#include "screens/launch/FontTable.h"
#include "tests/firmware/FakeFirmware.h"
#include "tests/firmware/FakeFirmwareVolume.h"
#include "tests/firmware/FakeGraphics.h"
#include "tests/firmware/FakeHii.h"

namespace {

constexpr EFI_GUID kDriverFile = {
    0x90442112, 0xCD52, 0x450A, {0xB3, 0xD5, 0x74, 0x49, 0x19, 0x48, 0x99, 0xF6}};
constexpr uint32_t kWidth = 1024;
constexpr uint32_t kHeight = 768;
constexpr uint16_t kScanUp = 0x01;
constexpr uint16_t kScanRight = 0x03;
constexpr uint16_t kScanLeft = 0x04;
constexpr uint16_t kScanF7 = 0x11;
constexpr uint16_t kScanF10 = 0x14;
constexpr uint16_t kScanEsc = 0x17;
// The Advanced Mode's tabs: a round walks to the last and back, and opens and closes the save
// dialog on each page on the way.
constexpr int kTabs = 8;

std::vector<uint8_t> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

fake::FakeFirmware* gFirmware = nullptr;
fake::FakeGraphics* gGraphics = nullptr;

// How often `line` stands in the trace so far.
size_t TraceCount(const char* line) {
  const std::string& trace = gFirmware->trace();
  size_t count = 0;
  for (size_t at = trace.find(line); at != std::string::npos; at = trace.find(line, at + 1))
    ++count;
  return count;
}

// One step of a session: the key to send and the trace line that shows it was handled, if any.
struct Step {
  uint16_t scan;
  const char* handled;
};

class Script {
 public:
  virtual ~Script() = default;
  // The next key, or false while the last one is still on its way.
  virtual bool Next(KEY_CODE_RECORD* record) = 0;
};

// Stops the count at the first key poll after a frame that covers the whole screen, and ends
// the session there.
class FirstFrame final : public Script {
 public:
  bool Next(KEY_CODE_RECORD*) override {
    if (done_) return false;
    const auto box = gGraphics->DrawnBox({0, 0, 0, 0});
    if (!box || box->width != kWidth || box->height != kHeight) return false;
    CALLGRIND_STOP_INSTRUMENTATION;
    done_ = true;
    gui::CApplication::Instance().quit = 1;
    return false;
  }
  bool done_ = false;
};

// Page and dialog changes through the Advanced Mode, counted as they are handled.
class Changes final : public Script {
 public:
  explicit Changes(int changes) : wanted_(changes) {}
  bool Next(KEY_CODE_RECORD* record) override {
    if (quietPolls_ > 0) {
      --quietPolls_;
      return false;
    }
    if (pending_ != nullptr) {
      if (TraceCount(pending_) <= seen_) return false;
      pending_ = nullptr;
    }
    if (!started_) {
      started_ = true;
      return Send(record, {kScanF7, "lumo: Advanced Mode shown"});
    }
    if (!onTabs_) {
      onTabs_ = true;
      return Send(record, {kScanUp, nullptr});
    }
    if (changes_ == kRoundChanges) {
      afterFirstRound = gFirmware->LivePoolBytes();
      allocationsAfterFirstRound = gFirmware->LivePoolAllocations();
    }
    if (changes_ >= wanted_ && changes_ % kRoundChanges == 0) {
      atEnd = gFirmware->LivePoolBytes();
      allocationsAtEnd = gFirmware->LivePoolAllocations();
      gui::CApplication::Instance().quit = 1;
      return false;
    }
    ++changes_;
    // Within a round: on each page the dialog opens and closes, then the next tab.
    const int inRound = (changes_ - 1) % kRoundChanges;
    if (dialogOpen_) {
      dialogOpen_ = false;
      return Send(record, {kScanEsc, nullptr});
    }
    if (inRound % 2 == 0) {
      dialogOpen_ = true;
      --changes_;  // opening and closing are one change
      return Send(record, {kScanF10, "lumo: save and reset dialog shown"});
    }
    const bool outward = inRound < kRoundChanges / 2;
    return Send(record, {outward ? kScanRight : kScanLeft, "lumo: form page shown"});
  }

  size_t afterFirstRound = 0, atEnd = 0;
  size_t allocationsAfterFirstRound = 0, allocationsAtEnd = 0;
  int changes() const { return changes_; }

 private:
  // A round: (tabs - 1) steps out and as many back, each after a dialog change.
  static constexpr int kRoundChanges = 4 * (kTabs - 1);
  // A key that leaves no trace line gets a number of quiet polls of the main loop instead.
  static constexpr int kQuietPolls = 40;
  bool Send(KEY_CODE_RECORD* record, Step step) {
    record->ScanCode = step.scan;
    pending_ = step.handled;
    if (step.handled != nullptr)
      seen_ = TraceCount(step.handled);
    else
      quietPolls_ = kQuietPolls;
    return true;
  }
  const int wanted_;
  int changes_ = 0;
  bool started_ = false, onTabs_ = false, dialogOpen_ = false;
  const char* pending_ = nullptr;
  size_t seen_ = 0;
  int quietPolls_ = 0;
};

Script* gScript = nullptr;

EFI_STATUS EFIAPI ResetKeys(KEY_CODE_PROTOCOL*, BOOLEAN) { return EFI_SUCCESS; }
EFI_STATUS EFIAPI ReadKey(KEY_CODE_PROTOCOL*, KEY_CODE_RECORD* record) {
  *record = {};
  return gScript != nullptr && gScript->Next(record) ? EFI_SUCCESS : EFI_NOT_READY;
}

// A pointer that stays where it is, its buttons up.
EFI_STATUS EFIAPI PointerOk(POINTER_DEVICE_PROTOCOL*) { return EFI_SUCCESS; }
EFI_STATUS EFIAPI PointerValue(POINTER_DEVICE_PROTOCOL*, uint32_t) { return EFI_SUCCESS; }
EFI_STATUS EFIAPI PointerRange(POINTER_DEVICE_PROTOCOL*, uint32_t, uint32_t, uint32_t, uint32_t) {
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI PointerPosition(POINTER_DEVICE_PROTOCOL*, int32_t* x, int32_t* y,
                                  int32_t* wheel) {
  *x = 4;
  *y = 4;
  *wheel = 0;
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI PointerButtons(POINTER_DEVICE_PROTOCOL*, uint32_t* code) {
  *code = 0;
  return EFI_SUCCESS;
}

struct FontStandIn {
  void* slots[4] = {};
};

}  // namespace

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "first-frame";
  fake::FakeFirmware firmware;
  fake::FakeHii hii{firmware};
  fake::FakeFirmwareVolume volume{firmware};
  fake::FakeGraphics graphics{firmware, {{kWidth, kHeight}}};
  gFirmware = &firmware;
  gGraphics = &graphics;
  std::vector<uint8_t> strings = ReadFile(LUMO_STRING_PACKAGE);
  FontStandIn font;
  KEY_CODE_PROTOCOL keys{};
  keys.Reset = ResetKeys;
  keys.ReadKeyCode = ReadKey;
  POINTER_DEVICE_PROTOCOL pointer{};
  pointer.Stop = pointer.Poll = pointer.Suspend = pointer.Resume = PointerOk;
  pointer.SetRange = PointerRange;
  pointer.GetPosition = PointerPosition;
  pointer.SetReportMode = pointer.SetSpeed = PointerValue;
  pointer.GetButtonState = PointerButtons;

  firmware.SetVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE_GUID, {'e', 'n', '-', 'U', 'S', 0});
  volume.AddFile(kDriverFile, {fake::SubtypeGuidSection(engine::kSetupDataSectionGuid,
                                                        ReadFile(LUMO_BOARD_SETUP_DATA))});
  // The typefaces ride in files of their own, as in the board's volume.
  const char* fontFiles[] = {LUMO_FONT_DIR "/LumoSans.ttf", LUMO_FONT_DIR "/LumoSansBold.ttf",
                             LUMO_FONT_DIR "/LumoCjk.ttf", LUMO_FONT_DIR "/LumoHangul.ttf"};
  static_assert(std::size(fontFiles) == screens::kFontFileCount);
  for (size_t i = 0; i < screens::kFontFileCount; ++i) {
    std::vector<uint8_t> bytes = ReadFile(fontFiles[i]);
    if (bytes.empty()) {
      std::fprintf(stderr, "setup bench: no font file %s\n", fontFiles[i]);
      return 1;
    }
    volume.AddFile(screens::kFontFileGuids[i], {fake::RawSection(bytes)});
  }
  volume.LoadImageFrom(kDriverFile);
  EFI_HANDLE image = firmware.image();
  EFI_HANDLE fontHandle = nullptr;
  EFI_HANDLE console = firmware.NewHandle();
  EFI_HANDLE pointerHandle = nullptr;
  if (strings.empty() ||
      firmware.Install(&image, EFI_HII_PACKAGE_LIST_PROTOCOL_GUID, strings.data()) != EFI_SUCCESS ||
      firmware.Install(&fontHandle, EFI_HII_FONT_PROTOCOL_GUID, &font) != EFI_SUCCESS ||
      firmware.Install(&console, KEY_CODE_PROTOCOL_GUID, &keys) != EFI_SUCCESS ||
      firmware.Install(&pointerHandle, POINTER_DEVICE_PROTOCOL_GUID, &pointer) != EFI_SUCCESS ||
      hii.Add(ReadFile(LUMO_BOARD_FORMS_PACKAGE)) == nullptr) {
    std::fprintf(stderr, "setup bench: the fake firmware could not be prepared\n");
    return 1;
  }
  firmware.system()->ConsoleInHandle = console;
  if (ModuleEntry(firmware.image(), firmware.system()) != EFI_SUCCESS) {
    std::fprintf(stderr, "setup bench: the driver's entry failed\n%s", firmware.trace().c_str());
    return 1;
  }

  int result = 0;
  if (std::strcmp(mode, "first-frame") == 0) {
    FirstFrame script;
    gScript = &script;
    CALLGRIND_START_INSTRUMENTATION;
    RunSetupFrontEnd();
    if (!script.done_) {
      std::fprintf(stderr, "setup bench: setup ended before a whole frame\n");
      result = 1;
    }
  } else if (std::strcmp(mode, "pool") == 0) {
    Changes script(argc > 2 ? std::atoi(argv[2]) : 1000);
    gScript = &script;
    const size_t before = firmware.LivePoolBytes();
    firmware.ResetPeakPool();
    RunSetupFrontEnd();
    std::printf("setup bench: changes %d\n", script.changes());
    std::printf("setup bench: pool before setup %zu bytes, peak in setup %zu bytes\n", before,
                firmware.PeakPoolBytes());
    std::printf(
        "setup bench: pool after the first round %zu bytes in %zu allocations, at the "
        "end %zu bytes in %zu allocations\n",
        script.afterFirstRound, script.allocationsAfterFirstRound, script.atEnd,
        script.allocationsAtEnd);
    if (script.atEnd == 0) {
      std::fprintf(stderr, "setup bench: setup ended before the last change\n%s",
                   firmware.trace().c_str());
      result = 1;
    }
  } else {
    std::fprintf(stderr, "setup bench: unknown mode %s\n", mode);
    return 2;
  }
  gScript = nullptr;
  // What the resident driver keeps goes back before the fake firmware does.
  ReleaseEngineResources(EFI_SUCCESS);
  for (auto* cache : {&forms::gVariableSnapshot, &forms::gVariableCache, &forms::gStdDefaultsCache,
                      &forms::gMfgDefaultsCache})
    cache->Get().Release();
  engine::ReleaseSetupData();
  return result;
}
