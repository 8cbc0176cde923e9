#include "update/flash/FlashUpdate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LumoStrings.h"
#include "platform/Firmware.h"
#include "platform/uefi/Guids.h"
#include "platform/uefi/Hob.h"
#include "tests/firmware/FakeFirmware.h"
#include "tests/update/FirmwareImageBuilder.h"
#include "update/flash/FlashCapsule.h"

namespace {

using namespace testimage;

// A firmware image as the board builds them: one volume whose flash-driver file holds a PE32
// section with a recognisable "driver".
const Bytes kDriverCode = {'M', 'Z', 0x90, 0x00, 'f', 'l', 'a', 's', 'h'};

Bytes FirmwareImage(const Bytes& driver = kDriverCode) {
  return Volume({File(FLASH_DRIVER_FILE_GUID, EFI_FV_FILETYPE_DRIVER,
                      Sections({Section(EFI_SECTION_PE32, driver)}))});
}

Bytes Capsule(const Bytes& image, uint16_t offset = 4096) {
  Bytes file(offset, 0);
  std::memcpy(file.data(), &FLASH_CAPSULE_GUID, sizeof(EFI_GUID));
  Put<uint32_t>(file, 16, 32);
  Append(file, image);
  Put<uint32_t>(file, 24, static_cast<uint32_t>(file.size()));
  Put<uint16_t>(file, 28, offset);
  return file;
}

// A flash interface as a flash driver provides it, recording what it was asked.
struct TestFlash {
  static inline uint32_t control = 0;
  static inline uint32_t progress = 0;
  static inline FLASH_IMAGE_INFO info = {};
  static inline FLASH_INTERFACE flash = {};
  static inline const void* verified = nullptr;
  static inline const void* flashed = nullptr;
  static inline uint32_t controlAtFlash = 0;
  static inline uint32_t verifyResult = 0;
  static inline uint32_t flashResult = 0;
  static inline bool counterRises = false;

  static uint32_t EFIAPI Verify(const void* image, FLASH_PROGRESS_CALLBACK, UINTN mode) {
    verified = image;
    EXPECT_EQ(mode, FLASH_MODE_WHOLE_IMAGE);
    progress = 4;
    return verifyResult;
  }
  static uint32_t EFIAPI Flash(const void* image, FLASH_PROGRESS_CALLBACK callback, UINTN) {
    flashed = image;
    controlAtFlash = control;
    if (counterRises) {
      progress = 9;
      callback();
    }
    while (progress > 0 && flashResult == 0) {
      --progress;
      callback();
    }
    return flashResult;
  }

  static void Reset(const char* model, const char* major) {
    control = 0;
    progress = 0;
    info = {};
    info.Model = model;
    info.VersionMajor = major;
    info.VersionMinor = "12";
    info.Date = "12/14/2018";
    info.Control = &control;
    info.Progress = &progress;
    info.ErrorText = "The flash did not read back what was written.";
    flash = {nullptr, &info, Flash, Verify};
    verified = flashed = nullptr;
    controlAtFlash = 0;
    verifyResult = flashResult = 0;
    counterRises = false;
  }
};

// The interface of the flash driver that was running before the image's.
FLASH_INTERFACE gRunningFlash = {};
FLASH_IMAGE_INFO gRunningInfo = {};

// The platform's loader and the check of firmware files.
struct Platform {
  static inline int loads = 0;
  static inline Bytes loaded;
  static inline EFI_STATUS loadResult = EFI_SUCCESS;
  static inline bool startInstallsFlash = true;
  static inline EFI_STATUS verdict = EFI_SUCCESS;
  static inline size_t authenticatedSize = 0;

  static EFI_STATUS EFIAPI LoadImage(BOOLEAN bootPolicy, EFI_HANDLE, EFI_DEVICE_PATH_PROTOCOL*,
                                     void* source, UINTN size, EFI_HANDLE* image) {
    EXPECT_FALSE(bootPolicy);
    ++loads;
    loaded.assign(static_cast<uint8_t*>(source), static_cast<uint8_t*>(source) + size);
    if (EFI_ERROR(loadResult)) return loadResult;
    *image = fake::FakeFirmware::Current().NewHandle();
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI StartImage(EFI_HANDLE, UINTN*, char16_t**) {
    if (!startInstallsFlash) return EFI_UNSUPPORTED;
    EFI_HANDLE handle = nullptr;
    return fake::FakeFirmware::Current().Install(&handle, FLASH_INTERFACE_GUID, &TestFlash::flash);
  }
  static EFI_STATUS EFIAPI Authenticate(FLASH_IMAGE_AUTHENTICATION*, const void*, UINTN size) {
    authenticatedSize = size;
    return verdict;
  }
  static inline FLASH_IMAGE_AUTHENTICATION check = {Authenticate};
};

// What the steps showed and asked.
class RecordingScreen : public update::FlashScreen {
 public:
  struct Message {
    uint16_t title;
    std::u16string text;
  };
  std::vector<Message> informed;
  std::vector<Message> asked;
  std::vector<std::pair<uint32_t, uint32_t>> progress;
  std::u16string model, version, announced;
  bool answer = true;
  int prepared = 0;

  void Inform(uint16_t title, const char16_t* text) override {
    informed.push_back({title, text != nullptr ? text : u""});
  }
  bool Ask(uint16_t title, const char16_t* text) override {
    asked.push_back({title, text != nullptr ? text : u""});
    return answer;
  }
  void PrepareFlashProgress() override { ++prepared; }
  void ShowFlashProgress(uint32_t done, uint32_t total) override {
    progress.emplace_back(done, total);
  }
  void ShowNewBiosInfo(const char16_t* m, const char16_t* v, const char16_t*) override {
    model = m;
    version = v;
  }
  void AnnounceImage(const char16_t* m, const char16_t* v) override {
    announced = std::u16string(m) + u"-" + v;
  }
  void ShowPage() override {}
};

class FlashUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestFlash::Reset("Lumo Reference Board", "40");
    gRunningInfo = {};
    gRunningFlash = {nullptr, &gRunningInfo, nullptr, nullptr};
    Platform::loads = 0;
    Platform::loaded.clear();
    Platform::loadResult = EFI_SUCCESS;
    Platform::startInstallsFlash = true;
    Platform::verdict = EFI_SUCCESS;
    Platform::authenticatedSize = 0;
    fw_.system()->BootServices->LoadImage = Platform::LoadImage;
    fw_.system()->BootServices->StartImage = Platform::StartImage;
    EFI_HANDLE handle = nullptr;
    fw_.Install(&handle, FLASH_INTERFACE_GUID, &gRunningFlash);
    runningHandle_ = handle;
    EFI_HANDLE checkHandle = nullptr;
    fw_.Install(&checkHandle, FLASH_IMAGE_AUTHENTICATION_GUID, &Platform::check);
    checkHandle_ = checkHandle;
  }

  fake::FakeFirmware fw_;
  EFI_HANDLE runningHandle_ = nullptr;
  EFI_HANDLE checkHandle_ = nullptr;
};

TEST(FirmwareImageOf, TakesTheImageBehindAValidCapsuleHeaderOnly) {
  const Bytes image = FirmwareImage();
  const Bytes capsule = Capsule(image);
  EXPECT_EQ(update::FirmwareImageOf(capsule).size(), image.size());
  EXPECT_EQ(update::FirmwareImageOf(capsule).data(), capsule.data() + 4096);

  Bytes wrongSize = capsule;
  Put<uint32_t>(wrongSize, 24, 12345);
  Bytes wrongGuid = capsule;
  wrongGuid[0] ^= 1;
  Bytes headerOnly(capsule.begin(), capsule.begin() + 28);
  Put<uint32_t>(headerOnly, 24, 28);
  for (const Bytes* bare : {&wrongSize, &wrongGuid, &headerOnly}) {
    auto found = update::FirmwareImageOf(*bare);
    EXPECT_EQ(found.data(), bare->data());
    EXPECT_EQ(found.size(), bare->size());
  }

  // An offset at or past the end leaves no image rather than reading beyond the file.
  Bytes pastEnd = Capsule(Bytes(16, 0xAA), 64);
  Put<uint16_t>(pastEnd, 28, static_cast<uint16_t>(pastEnd.size()));
  EXPECT_TRUE(update::FirmwareImageOf(pastEnd).empty());
}

TEST_F(FlashUpdateTest, StartsTheImagesDriverOnlyAfterThePlatformAcceptedTheWholeFile) {
  const Bytes capsule = Capsule(FirmwareImage());
  ASSERT_EQ(update::LoadImageFlashDriver(capsule.data(), capsule.size()), EFI_SUCCESS);
  EXPECT_EQ(Platform::authenticatedSize, capsule.size());
  EXPECT_EQ(Platform::loaded, kDriverCode);  // the section after its 4-byte header
  // The running instance is gone; the image's driver answers now.
  EXPECT_EQ(fw_.Find(runningHandle_, FLASH_INTERFACE_GUID), nullptr);
  EXPECT_EQ(update::LocateFlashInterface(), &TestFlash::flash);
}

TEST_F(FlashUpdateTest, RunsNothingOfAFileThatIsRefusedOrHasNoDriver) {
  const Bytes capsule = Capsule(FirmwareImage());
  Platform::verdict = EFI_SECURITY_VIOLATION;
  EXPECT_EQ(update::LoadImageFlashDriver(capsule.data(), capsule.size()), EFI_SECURITY_VIOLATION);

  // No check installed: nothing proves the file, so nothing of it runs either.
  fw_.Uninstall(checkHandle_, FLASH_IMAGE_AUTHENTICATION_GUID, &Platform::check);
  Platform::verdict = EFI_SUCCESS;
  EXPECT_EQ(update::LoadImageFlashDriver(capsule.data(), capsule.size()), EFI_SECURITY_VIOLATION);

  const Bytes noDriver = Capsule(Volume({File(FLASH_CAPSULE_GUID, EFI_FV_FILETYPE_DRIVER,
                                              Sections({Section(EFI_SECTION_PE32, {1})}))}));
  EXPECT_EQ(update::LoadImageFlashDriver(noDriver.data(), noDriver.size()), EFI_NOT_FOUND);
  const Bytes randomBytes(70000, 0x5A);
  EXPECT_EQ(update::LoadImageFlashDriver(randomBytes.data(), randomBytes.size()), EFI_NOT_FOUND);

  EXPECT_EQ(Platform::loads, 0);
  EXPECT_EQ(update::LocateFlashInterface(), &gRunningFlash);
}

TEST_F(FlashUpdateTest, PutsTheRunningInterfaceBackWhenTheNewDriverDoesNotProvideOne) {
  const Bytes capsule = Capsule(FirmwareImage());
  Platform::loadResult = EFI_LOAD_ERROR;
  EXPECT_EQ(update::LoadImageFlashDriver(capsule.data(), capsule.size()), EFI_LOAD_ERROR);
  EXPECT_EQ(update::LocateFlashInterface(), &gRunningFlash);

  Platform::loadResult = EFI_SUCCESS;
  Platform::startInstallsFlash = false;
  EXPECT_EQ(update::LoadImageFlashDriver(capsule.data(), capsule.size()), EFI_UNSUPPORTED);
  EXPECT_EQ(update::LocateFlashInterface(), &gRunningFlash);
  EXPECT_EQ(fw_.InstalledCount(FLASH_INTERFACE_GUID), 1u);
}

TEST_F(FlashUpdateTest, ChecksConfirmsAndFlashesTheImageBehindTheHeader) {
  const Bytes capsule = Capsule(FirmwareImage());
  RecordingScreen screen;
  ASSERT_EQ(update::RunImageSequence(capsule, screen, {.storage = true}), EFI_SUCCESS);

  EXPECT_EQ(TestFlash::verified, capsule.data() + 4096);
  EXPECT_EQ(TestFlash::flashed, capsule.data() + 4096);
  EXPECT_EQ(TestFlash::controlAtFlash, FLASH_CONTROL_DEFAULT);
  EXPECT_EQ(screen.model, u"Lumo Reference Board");
  EXPECT_EQ(screen.version, u"4012");
  EXPECT_EQ(screen.announced, u"Lumo Reference Board-4012");
  ASSERT_EQ(screen.asked.size(), 1u);
  EXPECT_EQ(screen.asked[0].title, strings::STR_UPDATE_CONFIRM_TITLE);
  EXPECT_NE(screen.asked[0].text.find(u"Model: Lumo Reference Board"), std::u16string::npos);
  EXPECT_NE(screen.asked[0].text.find(u"Ver. 4012"), std::u16string::npos);
  EXPECT_NE(screen.asked[0].text.find(u"Date: 12/14/2018"), std::u16string::npos);
  EXPECT_EQ(screen.prepared, 1);
  // Verify set the counter to 4: the bar moves 1/4 ... 4/4.
  const std::vector<std::pair<uint32_t, uint32_t>> steps = {{1, 4}, {2, 4}, {3, 4}, {4, 4}};
  EXPECT_EQ(screen.progress, steps);
  EXPECT_TRUE(screen.informed.empty());
}

struct Refusal {
  const char* what;
  void (*arrange)();
  bool answer;
  uint16_t title;       // of the message shown; 0: none shown
  std::u16string text;  // empty: the own string, which the fake does not carry
};

class FlashRefusalTest : public FlashUpdateTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(FlashRefusalTest, ReportsTheRefusalAndWritesNothing) {
  const Refusal& c = GetParam();
  c.arrange();
  const Bytes capsule = Capsule(FirmwareImage());
  RecordingScreen screen;
  screen.answer = c.answer;
  EXPECT_NE(update::RunImageSequence(capsule, screen, {}), EFI_SUCCESS);
  if (c.title == 0) {
    EXPECT_TRUE(screen.informed.empty());
  } else {
    ASSERT_EQ(screen.informed.size(), 1u);
    EXPECT_EQ(screen.informed[0].title, c.title);
    EXPECT_EQ(screen.informed[0].text, c.text);
  }
  if (TestFlash::flashResult == 0) EXPECT_EQ(TestFlash::flashed, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlashRefusalTest,
    ::testing::Values(Refusal{"VerifyRefuses", [] { TestFlash::verifyResult = 1; }, true,
                              strings::STR_UPDATE_TITLE, u""},
                      Refusal{"UserSaysNo", [] {}, false, 0, u""},
                      Refusal{"FlashFails", [] { TestFlash::flashResult = 7; }, true,
                              strings::STR_UPDATE_FLASH_FAILED_TITLE,
                              u"The flash did not read back what was written."}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.what); });

TEST_F(FlashUpdateTest, ARisingCounterDoesNotMoveTheBar) {
  TestFlash::counterRises = true;
  const Bytes capsule = Capsule(FirmwareImage());
  RecordingScreen screen;
  ASSERT_EQ(update::RunImageSequence(capsule, screen, {}), EFI_SUCCESS);
  ASSERT_FALSE(screen.progress.empty());
  for (const auto& [done, total] : screen.progress) EXPECT_LE(done, total);
}

// Hand-off blocks with capsules, as the earlier boot phase leaves them.
struct HobList {
  std::vector<uint64_t> words;  // 8-byte aligned storage

  explicit HobList(uint32_t bootMode) {
    EFI_HOB_HANDOFF_INFO_TABLE handoff{};
    handoff.Header = {EFI_HOB_TYPE_HANDOFF, sizeof(handoff), 0};
    handoff.BootMode = bootMode;
    Add(&handoff, sizeof(handoff));
  }
  void Add(const void* block, size_t size) {
    const size_t at = words.size();
    words.resize(at + size / 8);
    std::memcpy(words.data() + at, block, size);
  }
  void AddCapsule(const void* base, uint64_t length) {
    EFI_HOB_UEFI_CAPSULE hob{
        {EFI_HOB_TYPE_UEFI_CAPSULE, sizeof(hob), 0}, reinterpret_cast<uint64_t>(base), length};
    Add(&hob, sizeof(hob));
  }
  void Install() {
    EFI_HOB_GENERIC_HEADER end{EFI_HOB_TYPE_END_OF_HOB_LIST, sizeof(end), 0};
    Add(&end, sizeof(end));
    platform::BootServices().InstallConfigurationTable(&EFI_HOB_LIST_GUID, words.data());
  }
};

TEST_F(FlashUpdateTest, FindsTheFlashCapsuleInsideOrWithoutTheOuterCapsule) {
  const Bytes inner = Capsule(FirmwareImage());
  Bytes outer(28, 0);
  std::memcpy(outer.data(), &FLASH_OUTER_CAPSULE_GUID, sizeof(EFI_GUID));
  Put<uint32_t>(outer, 16, 28);
  Append(outer, inner);
  Bytes truncated(inner.begin(), inner.begin() + 5000);

  HobList list(update::kBootOnFlashUpdate);
  list.AddCapsule(truncated.data(), truncated.size());  // shorter than its header says
  list.AddCapsule(outer.data(), outer.size());
  list.AddCapsule(inner.data(), inner.size());
  list.Install();

  EXPECT_EQ(update::PlatformBootMode(), update::kBootOnFlashUpdate);
  uint64_t found = 0;
  uint64_t length = 0;
  update::FindFlashCapsule(&found, &length);
  EXPECT_EQ(found, reinterpret_cast<uint64_t>(outer.data() + 28));
  EXPECT_EQ(length, inner.size());
}

TEST_F(FlashUpdateTest, CapsulePathFlashesWithoutAQuestionOrSaysUpdateFailed) {
  // No capsule handed over: "Update failed!" and the utility goes on.
  HobList none(update::kBootOnFlashUpdate);
  none.Install();
  RecordingScreen screen;
  update::RunCapsuleUpdate(screen);
  ASSERT_EQ(screen.informed.size(), 1u);
  EXPECT_EQ(screen.informed[0].title, 0);
  EXPECT_TRUE(screen.asked.empty());

  // A capsule whose file the platform refuses is not flashed.
  const Bytes capsule = Capsule(FirmwareImage());
  HobList refused(update::kBootOnFlashUpdate);
  refused.AddCapsule(capsule.data(), capsule.size());
  refused.Install();
  Platform::verdict = EFI_SECURITY_VIOLATION;
  RecordingScreen second;
  update::RunCapsuleUpdate(second);
  EXPECT_EQ(second.informed.size(), 1u);
  EXPECT_EQ(TestFlash::flashed, nullptr);

  // Any other boot mode: the path does nothing at all.
  HobList normal(BOOT_WITH_FULL_CONFIGURATION);
  normal.AddCapsule(capsule.data(), capsule.size());
  normal.Install();
  RecordingScreen third;
  update::RunCapsuleUpdate(third);
  EXPECT_TRUE(third.informed.empty());
}

}  // namespace
