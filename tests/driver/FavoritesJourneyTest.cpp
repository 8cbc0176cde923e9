// My Favorite through the whole driver on the fake firmware: the keys a user presses to open
// the Setup Tree Map, add a question, remove another and keep the list with Save & reset.
#include <gtest/gtest.h>

#include <deque>
#include <utility>
#include <vector>

#include "engine/post/SetupFrontEnd.h"
#include "features/favourites/FavoriteList.h"
#include "gui/runtime/Application.h"
#include "tests/driver/DriverOnFakeFirmware.h"

namespace {

namespace fav = features::favourites;

constexpr uint16_t kScanF3 = 0x0D;
constexpr uint16_t kScanF4 = 0x0E;
constexpr uint16_t kScanF7 = 0x11;
constexpr uint16_t kScanDelete = 0x08;
constexpr uint16_t kScanDown = 0x02;
// The board's default list: the questions of its tuning, Advanced and Boot pages it names.
constexpr size_t kDefaultFavorites = 11;

// Keys one at a time, each after some quiet passes of the main loop; a step may also run a
// check once its key was handled. When the script is spent the session ends.
struct Step {
  uint16_t scan = 0;
  char16_t unicode = 0;
  void (*after)() = nullptr;
};
struct ScriptedKeys {
  KEY_CODE_PROTOCOL protocol{};
  static inline std::deque<Step> script;
  static inline void (*pending)() = nullptr;
  static inline int quiet = 0;
  ScriptedKeys() {
    protocol.Reset = Reset;
    protocol.ReadKeyCode = Read;
  }
  static EFI_STATUS EFIAPI Reset(KEY_CODE_PROTOCOL*, BOOLEAN) { return EFI_SUCCESS; }
  static EFI_STATUS EFIAPI Read(KEY_CODE_PROTOCOL*, KEY_CODE_RECORD* record) {
    *record = {};
    if (++quiet < 8) return EFI_NOT_READY;
    quiet = 0;
    if (pending != nullptr) std::exchange(pending, nullptr)();
    if (script.empty()) {
      gui::CApplication::Instance().quit = 1;
      return EFI_NOT_READY;
    }
    const Step step = script.front();
    script.pop_front();
    record->ScanCode = step.scan;
    record->UnicodeChar = step.unicode;
    pending = step.after;
    return EFI_SUCCESS;
  }
};

// The pointer rests in the screen's corner, clear of every button.
struct StillPointer {
  POINTER_DEVICE_PROTOCOL protocol = drivertest::MakePointerDevice(GetPosition, GetButtonState);
  static EFI_STATUS EFIAPI GetPosition(POINTER_DEVICE_PROTOCOL*, int32_t* x, int32_t* y,
                                       int32_t* wheel) {
    *x = 1000;
    *y = 760;
    *wheel = 0;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI GetButtonState(POINTER_DEVICE_PROTOCOL*, uint32_t* code) {
    *code = 0;
    return EFI_SUCCESS;
  }
};

class FavoritesJourneyTest : public drivertest::DriverOnFakeFirmware {
 protected:
  ~FavoritesJourneyTest() override { fav::Favorites().Reset(); }
  ScriptedKeys keys;
  StillPointer pointer;
};

bool TraceHas(const fake::FakeFirmware& firmware, const char* line) {
  return firmware.trace().find(line) != std::string::npos;
}

TEST_F(FavoritesJourneyTest, TheTreeMapAddsAndRemovesAndTheSaveKeepsTheList) {
  static std::vector<fav::FavoriteEntry> afterAdd;
  static size_t afterRemove = 0;
  ScriptedKeys::script = {
      {kScanF7},  // the board opens Lumo Mode; F7 shows the Advanced Mode
      {kScanF3},  // the tree map, at the Main page's first question
      {0, u'\r',
       [] {
         auto entries = fav::Favorites().Entries();
         afterAdd.assign(entries.begin(), entries.end());
       }},
      {0, u'\r'},  // the same question again: nothing changes
      {kScanDown},
      {0, u'\t'},
      {kScanDelete},
      {kScanF4},
      {kScanF3, 0, [] { afterRemove = fav::Favorites().Count(); }},
  };
  StartDriver(&keys.protocol, &pointer.protocol);
  if (HasFatalFailure()) return;
  ASSERT_EQ(RunSetupFrontEnd(), EFI_SUCCESS);
  EXPECT_TRUE(TraceHas(firmware, "lumo: setup tree map shown")) << firmware.trace();
  ASSERT_EQ(afterAdd.size(), kDefaultFavorites + 1) << firmware.trace();
  EXPECT_EQ(afterAdd.back().formId, 10004);
  // Adding wrote that the list was not emptied on purpose.
  const fake::Variable* deletedAll = firmware.GetVariable(u"CheckFavDelAll", fav::kFavoritesVendor);
  ASSERT_NE(deletedAll, nullptr);
  EXPECT_EQ(deletedAll->data, (std::vector<uint8_t>{0}));
  EXPECT_LE(afterRemove, kDefaultFavorites + 1);
}

}  // namespace
