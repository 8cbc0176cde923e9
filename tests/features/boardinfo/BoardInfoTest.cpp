/*
 * Asks for the board's texts with fake sensor, clock, processor and DIMM protocols installed, and
 * compares the exact strings, escape prefixes included. The fake callbacks get no context
 * argument, so they take their readings from file globals that a test sets just before it asks for
 * a text. SetUp does not reset these globals, so a test must set the ones its expectations rest
 * on. The variable buffers, by contrast, are filled anew for each test.
 */
#include "features/boardinfo/BoardInfo.h"

#include <gtest/gtest.h>

#include "features/boardinfo/BoardProtocols.h"
#include "tests/features/FeatureFixture.h"

namespace {

using namespace features::boardinfo;
using features_test::Bytes;

const std::u16string kWarn = u"\x1b[;42;m";
const std::u16string kLabel = u"\x1b[;37;m";
const std::u16string kValue = u"\x1b[;45;m";

// Sensor readings the test sets.
uint32_t gCpuTenths = 0, gCpuFanRpm = 0, gMillivolts = 0, gTemperatureReads = 0;
// Counts its calls so that the snapshot test can tell a repeated text from a repeated reading. Ids
// other than the CPU temperature read 0.
uint32_t EFIAPI Temperature(uint32_t id) {
  ++gTemperatureReads;
  return id == SENSOR_CPU_TEMPERATURE ? gCpuTenths : 0;
}
uint32_t EFIAPI Voltage(uint32_t) { return gMillivolts; }
uint32_t EFIAPI FanSpeed(uint32_t id) { return id == SENSOR_CPU_FAN_SPEED ? gCpuFanRpm : 0; }

const char* gProcessor = nullptr;
BOARD_PROCESSOR_RECORD gRecord{};
// Hands out the same static record on each call, so the pointer stays valid after the return, but
// a later call overwrites the name behind it.
EFI_STATUS EFIAPI ProcessorRecord(BOARD_PROCESSOR_NAME*, uintptr_t, BOARD_PROCESSOR_RECORD** r) {
  gRecord.name = gProcessor;
  *r = &gRecord;
  return EFI_SUCCESS;
}

// Only slot 0 holds a module. For other slots the record is left untouched and the error alone has
// to lead to N/A.
EFI_STATUS EFIAPI Dimm(uint32_t slot, BOARD_DIMM_RECORD* record) {
  if (slot != 0) return EFI_NOT_FOUND;
  // A module text that fills its whole field, without a terminator.
  for (char16_t& c : record->module) c = u'M';
  record->sizeMb = 8192;
  record->speedMhz = 3200;
  return EFI_SUCCESS;
}

class BoardInfoTest : public features_test::FeatureFixture {
 protected:
  // The buffers are filled before the services are installed. The handle goes back to null so that
  // the clock protocol asks for a handle of its own instead of joining the sensors.
  void SetUp() override {
    FeatureFixture::SetUp();
    buffers()[u"Setup"] = Bytes(455, 0);
    buffers()[u"Vento"] = Bytes(34, 0);
    InstallServices();
    EFI_HANDLE handle = nullptr;
    fw_.Install(&handle, BOARD_SENSORS_GUID, &sensors_);
    handle = nullptr;
    fw_.Install(&handle, BOARD_CLOCK_INFO_GUID, &clocks_);
  }
  std::u16string Text(uint32_t item) { return GetBoardInfoText(item).text; }

  // Installed by address, so both structs are members that last as long as the fixture. A test may
  // change them in place and sees the effect in its next text.
  BOARD_SENSORS sensors_{Temperature, Voltage, FanSpeed};
  // The values carry different units: 1000 is shown as 100.0 MHz, so it counts tenths, while 3200
  // and 16384 appear unscaled in the memory line.
  BOARD_CLOCK_INFO clocks_{3600, 1000, 36000, 3200, 16384};
};

TEST_F(BoardInfoTest, BoardLineAndMemory) {
  EXPECT_EQ(Text(TEXT_BOARD_LINE), u"TAMSO K17VQ-E    BIOS Ver. 4011");
  EXPECT_EQ(Text(TEXT_MEMORY), u"16384 MB (DDR4 3200MHz)");
  EXPECT_EQ(Text(TEXT_BUS_CLOCK), u"100.0 MHz");
}

// Only zeros at the end go, and the point goes with them if nothing follows: 36000 gives 36x, but
// 36050 keeps its inner zero as 36.05x.
TEST_F(BoardInfoTest, RatiosDropTrailingZeros) {
  const std::pair<uint32_t, std::u16string> cases[] = {{36000, u"36x"},
                                                       {36250, u"36.25x"},
                                                       {36500, u"36.5x"},
                                                       {36205, u"36.205x"},
                                                       {36050, u"36.05x"}};
  for (const auto& [thousandths, text] : cases) {
    clocks_.coreRatio = thousandths;
    EXPECT_EQ(Text(TEXT_CORE_RATIO), text);
  }
}

// The two limits differ in kind. 85.0 degrees already warns, while 13200 mV is still normal and
// only 13201 warns. Tenths of a degree are cut, not rounded: 849 shows 84.
TEST_F(BoardInfoTest, WarningColoursAtTheirLimits) {
  gCpuTenths = 850;
  EXPECT_EQ(Text(TEXT_CPU_TEMPERATURE), kWarn + u"85\u00B0C");
  gCpuTenths = 849;
  EXPECT_EQ(Text(TEXT_CPU_TEMPERATURE), u"84\u00B0C");
  gMillivolts = 13200;
  EXPECT_EQ(Text(TEXT_12V), u"13.200 V");
  gMillivolts = 13201;
  EXPECT_EQ(Text(TEXT_12V), kWarn + u"13.201 V");
}

// The limit itself still warns: 300 does, 301 does not. A fan at 0 RPM shows N/A in the label
// colour, not a speed, even with the warning switched off.
TEST_F(BoardInfoTest, FanSpeedsAgainstTheirWarningLimit) {
  buffers()[u"Vento"][4] = 2;  // warn up to 300 RPM
  gCpuFanRpm = 300;
  BoardText text = GetBoardInfoText(TEXT_CPU_FAN);
  EXPECT_EQ(text.text, kWarn + u"300 RPM");
  EXPECT_EQ(text.raw, 300u);
  gCpuFanRpm = 301;
  EXPECT_EQ(Text(TEXT_CPU_FAN), u"301 RPM");
  buffers()[u"Vento"][4] = 0;  // no warning at all
  gCpuFanRpm = 50;
  EXPECT_EQ(Text(TEXT_CPU_FAN), u"50 RPM");
  gCpuFanRpm = 0;
  EXPECT_EQ(Text(TEXT_CPU_FAN), kLabel + u"N/A");
}

// Even the board line, which shows no fan data, is reported as not present.
TEST_F(BoardInfoTest, NoTextsWithoutTheFanVariable) {
  buffers().erase(u"Vento");
  EXPECT_FALSE(GetBoardInfoText(TEXT_BOARD_LINE).present);
}

TEST_F(BoardInfoTest, PlatformTextsAreCutToFit) {
  BOARD_PROCESSOR_NAME processor{ProcessorRecord};
  EFI_HANDLE handle = nullptr;
  fw_.Install(&handle, BOARD_PROCESSOR_NAME_GUID, &processor);
  gProcessor =
      "Lumo Test Processor With A Very Long Name 16-Core 4.2 GHz And Then Some More Words To Spill";
  const std::u16string name = Text(TEXT_PROCESSOR);
  EXPECT_LE(name.size(), kBoardTextCharacters);
  // The blank at 36 follows "Long" and the next one is at 41, so the line breaks before "Name".
  EXPECT_EQ(name.find(u'\n'), 36u);  // the last blank within the first 38 characters
  BOARD_DIMM_INFO dimms{Dimm};
  handle = nullptr;
  fw_.Install(&handle, BOARD_DIMM_INFO_GUID, &dimms);
  const std::u16string slot = GetDimmSlotText(0);
  EXPECT_LE(slot.size(), kBoardTextCharacters);
  // rfind with position 0 is a test for the beginning only; the module text after it is cut at a
  // length not checked here.
  EXPECT_EQ(slot.rfind(kLabel + u"DIMM_A1: " + kValue, 0), 0u);
  EXPECT_EQ(GetDimmSlotText(1), kLabel + u"DIMM_A2: " + kValue + u"N/A");
}

TEST_F(BoardInfoTest, TheSnapshotReadsThePlatformOnlyWhenRefreshed) {
  gCpuTenths = 450;
  EXPECT_EQ(SnapshotBoardText(TEXT_CPU_TEMPERATURE).text, u"45\u00B0C");
  // Taken after the first request has filled the snapshot, so an equal count later proves that no
  // sensor was read.
  const uint32_t reads = gTemperatureReads;
  gCpuTenths = 500;
  EXPECT_EQ(SnapshotBoardText(TEXT_CPU_TEMPERATURE).text, u"45\u00B0C");
  EXPECT_EQ(gTemperatureReads, reads);
  RefreshBoardTextSnapshot();
  EXPECT_EQ(SnapshotBoardText(TEXT_CPU_TEMPERATURE).text, u"50\u00B0C");
  // The item count is itself no valid item and gives a text that is not present.
  EXPECT_FALSE(SnapshotBoardText(kBoardTextItems).present);
}

// A text with a single coloured part yields that part as the value, in the colour of its own
// escape, even if that is the label colour.
TEST(BoardTextParts, SplitsLabelAndValueWithoutEscapes) {
  const BoardTextParts dimm = SplitBoardText(kLabel + u"DIMM_A1: " + kValue + u"N/A");
  EXPECT_EQ(dimm.label, u"DIMM_A1: ");
  EXPECT_EQ(dimm.value, u"N/A");
  EXPECT_EQ(dimm.valueColour, BOARD_COLOUR_VALUE);
  const BoardTextParts hot = SplitBoardText(kWarn + u"85\u00B0C");
  EXPECT_EQ(hot.value, u"85\u00B0C");
  EXPECT_EQ(hot.valueColour, BOARD_COLOUR_WARNING);
  const BoardTextParts stopped = SplitBoardText(kLabel + u"N/A");
  EXPECT_EQ(stopped.value, u"N/A");
  EXPECT_EQ(stopped.valueColour, BOARD_COLOUR_LABEL);
}

// The list is built before its entries are read. Entries 0 to 6 keep their labels without a known
// disk; index 7 is past the end and gives an empty text.
TEST_F(BoardInfoTest, StorageLinesStayUnknownOnAnotherProcessor) {
  BuildStorageList();
  EXPECT_EQ(std::u16string(GetStorageEntry(0)), kLabel + u"SATA6G_1: " + kValue + u"N/A");
  EXPECT_EQ(std::u16string(GetStorageEntry(6)), kLabel + u"M.2: " + kValue + u"N/A");
  EXPECT_TRUE(GetStorageEntry(7).empty());
}

}  // namespace
