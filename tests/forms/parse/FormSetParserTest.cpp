#include "forms/parse/FormSetParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/firmware/FakeHii.h"
#include "tests/forms/parse/GeneratedFormSet.h"
#include "tests/forms/records/FormTablesFixture.h"

namespace forms {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadFile(const std::string& name) {
  Bytes bytes;
  std::FILE* file = std::fopen((std::string(IFR_PACKAGE_DIR) + "/" + name).c_str(), "rb");
  if (file == nullptr) return bytes;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) bytes.push_back(uint8_t(c));
  std::fclose(file);
  return bytes;
}

// The first package of a package list: the form tool writes the forms package first.
Bytes FormsPackage(const Bytes& list) {
  const size_t length = list[20] | list[21] << 8 | list[22] << 16;
  return Bytes(list.begin() + 20, list.begin() + 20 + static_cast<long>(length));
}

class FormSetParserTest : public test::FormTablesTest {
 protected:
  FormSetParserTest() {
    firmware.SetVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE_GUID, {'e', 'n', '-', 'U', 'S', 0});
    uint32_t index = 0;
    builder.AppendVariable(test::Variable(u""), index);
    builder.AppendPage(test::Page(0, 0), {}, index);  // the root page
  }

  // Registers the tool's package list and parses its forms package.
  EFI_STATUS ParseList(const std::string& name) {
    Bytes list = ReadFile(name);
    EXPECT_FALSE(list.empty()) << name;
    if (list.empty()) return EFI_NOT_FOUND;
    EFI_HII_HANDLE handle = hii.Add(list);
    return Parse(handle, FormsPackage(list));
  }
  EFI_STATUS Parse(EFI_HII_HANDLE handle, Bytes forms) {
    packages.push_back(std::move(forms));
    return ParseFormSet(context, handle, packages.back());
  }

  std::vector<SETUP_CONTROL_RECORD*> Controls(uint32_t pageId) {
    std::vector<SETUP_CONTROL_RECORD*> controls;
    const SETUP_PAGE_RECORD* page = GetPage(pageId);
    for (uint32_t i = 0; page != nullptr && i < page->controlCount; ++i)
      controls.push_back(GetControl(page->controlOffsets[i]));
    return controls;
  }
  static uint8_t OpcodeByte(uint64_t address) {
    return address == 0 ? 0 : *reinterpret_cast<const uint8_t*>(address);
  }
  static uint8_t Standard(SETUP_CONTROL_RECORD& control, size_t i = 0) {
    return ControlValues(control)[control.valueWidth + i];
  }
  static uint8_t Manufacturing(SETUP_CONTROL_RECORD& control, size_t i = 0) {
    return ControlValues(control)[i];
  }

  fake::FakeHii hii{firmware};
  FormSetParseContext context{builder};
  std::vector<Bytes> packages;  // the engine's copies; records point into them
};

TEST_F(FormSetParserTest, BoardFormSetBecomesPagesOfItsForms) {
  ASSERT_EQ(ParseList("board-forms.hpk"), EFI_SUCCESS);
  Install();
  ASSERT_EQ(PageCount(), 13u);  // the root page and twelve forms
  EXPECT_EQ(GetPage(1)->formId, 10001);
  EXPECT_EQ(GetPage(1)->parentPageId, 0);
  const uint16_t tabs[] = {10003, 10004, 10009, 10010, 10013, 10015, 10017, 10018};
  for (uint32_t id = 2; id < PageCount(); ++id) {
    const SETUP_PAGE_RECORD* page = GetPage(id);
    const bool tab = std::find(std::begin(tabs), std::end(tabs), page->formId) != std::end(tabs);
    // 10011 and 10012 under Advanced, the drive security page under Main.
    const uint16_t parent = tab ? 1 : page->formId == 10041 ? 3 : 5;
    EXPECT_EQ(page->parentPageId, parent) << page->formId;
  }
  const FORM_SET_INFO& formSet = *GetFormSet(GetPage(1)->formSetIndex);
  EXPECT_EQ(formSet.formSetClass, 1);
  EXPECT_EQ(formSet.formSetSubclass, 0);

  // The tuning tab: a ratio under GRAYOUT_IF, its defaults, its store.
  auto tuning = Controls(4);
  ASSERT_EQ(tuning.size(), 12u);
  SETUP_CONTROL_RECORD& ratio = *tuning[2];
  EXPECT_EQ(ControlKind(ratio), SETUP_CONTROL_KIND::NUMERIC);
  EXPECT_EQ(OpcodeByte(ratio.conditionOpcode), ifr::GRAYOUT_IF);
  EXPECT_EQ(ratio.valueWidth, 1);
  EXPECT_EQ(Standard(ratio), 36);
  EXPECT_EQ(Manufacturing(ratio), 36);
  EXPECT_EQ(ratio.defaultCount, 2);
  EXPECT_NE(ratio.flags & SETUP_CONTROL_RESET_REQUIRED, 0u);
  EXPECT_EQ(VariableName(*GetVariable(ratio.variableIndex)), u"Setup");
  // The keys that name it across boots: its question and its prompt.
  EXPECT_EQ(ratio.keyA, ratio.questionId);
  EXPECT_EQ(ratio.keyB, ratio.prompt);
  EXPECT_NE(tuning[11]->keyB, 0);  // the check: its message
  EXPECT_EQ(GetVariable(ratio.variableIndex)->flags, SETUP_STORE_EFI_VARIABLE);
  EXPECT_EQ(GetVariable(ratio.variableIndex)->varStoreInfo, 70);  // the last question: the name
  EXPECT_EQ(OpcodeByte(tuning[6]->conditionOpcode), ifr::SUPPRESS_IF);
  EXPECT_EQ(ControlKind(*tuning[11]), SETUP_CONTROL_KIND::INCONSISTENT);
  EXPECT_EQ(OpcodeByte(tuning[11]->conditionOpcode), ifr::INCONSISTENT_IF);
  EXPECT_EQ(tuning[11]->ifrOpcode, 0u);

  // Advanced: links to its sub-forms, the template row of the other drivers' forms (a link
  // under a condition that compares the count's question), and a check box off by default.
  auto advanced = Controls(5);
  EXPECT_EQ(advanced[0]->targetPageId, 6);
  EXPECT_EQ(advanced[1]->targetPageId, 7);
  EXPECT_EQ(ControlKind(*advanced[3]), SETUP_CONTROL_KIND::SUBMENU);
  EXPECT_EQ(OpcodeByte(advanced[3]->conditionOpcode), ifr::SUPPRESS_IF);
  EXPECT_EQ(VariableName(*GetVariable(advanced[2]->variableIndex)), u"DynamicPageCount");
  SETUP_CONTROL_RECORD& optionRom = *advanced[6];
  EXPECT_EQ(ControlKind(optionRom), SETUP_CONTROL_KIND::ENGINE_OPTION_SELECTOR);
  EXPECT_EQ(optionRom.valueWidth, 1);  // off is a default that Load Defaults restores
  EXPECT_EQ(Standard(optionRom), 0);
  EXPECT_EQ(OpcodeByte(optionRom.conditionOpcode), ifr::SUPPRESS_IF);
  // The form set's entry on the root page opens its first form.
  ASSERT_EQ(context.rootControls.size(), 2u);
  EXPECT_EQ(GetControl(context.rootControls[1])->targetPageId, 1);
}

TEST_F(FormSetParserTest, ChecksStoresAndDefaultsOfADriversForm) {
  ASSERT_EQ(ParseList("checks.hpk"), EFI_SUCCESS);  // admitted by its second class GUID
  Install();
  auto controls = Controls(1);
  ASSERT_EQ(controls.size(), 10u);  // a subtitle that holds a check box: both are controls
  SETUP_CONTROL_RECORD& enable = *controls[0];
  EXPECT_EQ(enable.valueWidth, 1);
  EXPECT_EQ(Standard(enable), 0);
  EXPECT_EQ(Manufacturing(enable), 1);
  EXPECT_NE(enable.flags & SETUP_CONTROL_INTERACTIVE, 0u);

  // The outermost condition is the record's; each check follows its question once.
  SETUP_CONTROL_RECORD& retries = *controls[1];
  EXPECT_EQ(OpcodeByte(retries.conditionOpcode), ifr::SUPPRESS_IF);
  EXPECT_EQ(retries.valueWidth, 2);
  EXPECT_EQ(Standard(retries), 3);
  EXPECT_EQ(Manufacturing(retries), 4);
  const SETUP_CONTROL_KIND checks[] = {SETUP_CONTROL_KIND::INCONSISTENT,
                                       SETUP_CONTROL_KIND::INCONSISTENT,
                                       SETUP_CONTROL_KIND::NOSUBMIT};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(ControlKind(*controls[2 + i]), checks[i]);
    EXPECT_EQ(controls[2 + i]->questionId, retries.questionId);
  }

  EXPECT_EQ(controls[5]->valueWidth, 0);  // a string without defaults
  SETUP_CONTROL_RECORD& speed = *controls[6];
  const SETUP_VARIABLE_RECORD& pair = *GetVariable(speed.variableIndex);
  EXPECT_EQ(VariableName(pair), u"LinkSpeed");
  EXPECT_EQ(pair.flags, SETUP_STORE_NAME_VALUE);
  EXPECT_EQ(pair.size, 2);
  EXPECT_EQ(speed.valueWidth, 2);
  EXPECT_EQ(Standard(speed), 100);
  EXPECT_EQ(controls[7]->targetPageId, 2);
  EXPECT_EQ(GetPage(2)->parentPageId, 1);
}

TEST_F(FormSetParserTest, MalformedPackagesAreSkippedAndOthersStillParse) {
  const Bytes good = FormsPackage(ReadFile("checks.hpk"));
  ASSERT_FALSE(good.empty());
  auto withByte = [&](size_t at, uint8_t value) {
    Bytes bytes = good;
    bytes[at] = value;
    return bytes;
  };
  Bytes truncated(good.begin(), good.end() - 10);  // the header still claims the whole length
  Bytes unclosed = good;
  unclosed.resize(good.size() - 2);  // without the form set's END
  unclosed[0] = static_cast<uint8_t>(unclosed.size());
  unclosed[1] = static_cast<uint8_t>(unclosed.size() >> 8);
  const size_t second = 4 + (good[5] & 0x7F);  // the opcode after the FORM_SET
  const struct {
    const char* name;
    Bytes bytes;
    EFI_STATUS status;
  } cases[] = {
      {"length past the copy", truncated, EFI_VOLUME_CORRUPTED},
      {"opcode of length 0", withByte(second + 1, 0), EFI_VOLUME_CORRUPTED},
      {"opcode of length 1", withByte(second + 1, 1), EFI_VOLUME_CORRUPTED},
      {"opcode past the end", withByte(good.size() - 1, 3), EFI_VOLUME_CORRUPTED},
      {"scope never closed", unclosed, EFI_VOLUME_CORRUPTED},
      {"form set without a scope", withByte(5, good[5] & 0x7F), EFI_VOLUME_CORRUPTED},
      {"not a forms package", withByte(3, 4), EFI_UNSUPPORTED},
      {"no form set first", withByte(4, ifr::FORM), EFI_UNSUPPORTED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Parse(test::Handle(1), c.bytes), c.status);
    EXPECT_EQ(builder.pageCount(), 1u);
    EXPECT_EQ(builder.variableCount(), 1u);
    EXPECT_TRUE(context.rootControls.empty());
  }
  EXPECT_EQ(ParseList("checks.hpk"), EFI_SUCCESS);
  EXPECT_EQ(builder.pageCount(), 3u);
}

TEST_F(FormSetParserTest, OnlyListedClassesAreShownOutsideTheBrowser) {
  Bytes other = FormsPackage(ReadFile("checks.hpk"));
  ASSERT_FALSE(other.empty());
  // Both class GUIDs become foreign ones.
  for (size_t i = 0; i < 32; ++i) other[4 + 23 + i] ^= 0x5A;
  EXPECT_EQ(Parse(test::Handle(1), other), EFI_ABORTED);
  EXPECT_EQ(builder.pageCount(), 1u);
  context.sendForm = true;
  EXPECT_EQ(Parse(test::Handle(1), other), EFI_SUCCESS);
  EXPECT_EQ(builder.pageCount(), 3u);
}

TEST(FormSetParserScaleTest, CostGrowsLinearlyWithTheQuestions) {
  auto parseTime = [](size_t questions) {
    fake::FakeFirmware firmware;
    FormTableBuilder builder;
    uint32_t index = 0;
    builder.AppendPage(test::Page(0, 0), {}, index);
    FormSetParseContext context{builder};
    Bytes package = test::GeneratedFormSet(questions);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ParseFormSet(context, test::Handle(1), package), EFI_SUCCESS);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(builder.pageCount(), 2u);
    return std::chrono::duration<double>(elapsed).count();
  };
  parseTime(1000);  // warm the pool
  const double small = parseTime(1000), large = parseTime(10000);
  // Ten times the questions: linear is about ten times the time, quadratic a hundred.
  EXPECT_LT(large, 30 * small + 0.01) << "1,000: " << small << " s, 10,000: " << large << " s";
}

TEST(FormSetParserScaleTest, CostOfManyFormsAndKindsOfQuestionsGrowsLinearly) {
  auto parseTime = [](size_t questions) {
    fake::FakeFirmware firmware;
    FormTableBuilder builder;
    uint32_t index = 0;
    builder.AppendPage(test::Page(0, 0), {}, index);
    FormSetParseContext context{builder};
    Bytes package = test::GeneratedMixedFormSet(questions);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ParseFormSet(context, test::Handle(1), package), EFI_SUCCESS);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(builder.pageCount(), 11u);
    return std::chrono::duration<double>(elapsed).count();
  };
  parseTime(1000);  // warm the pool
  double small = 1e9, large = 1e9;
  for (int run = 0; run < 3; ++run) {  // the best of three, against the noise of a busy host
    small = std::min(small, parseTime(1000));
    large = std::min(large, parseTime(10000));
  }
  std::printf("parse of 1,000 questions %.6f s, of 10,000 %.6f s: %.1fx\n", small, large,
              large / small);
  // Wall time on a shared host is noisy: the bound tells linear (about ten times) from quadratic
  // (a hundred); the benchmark counts the instructions against the 12x target.
  EXPECT_LT(large, 30 * small + 0.002) << "1,000: " << small << " s, 10,000: " << large << " s";
}

}  // namespace
}  // namespace forms

namespace forms {
namespace {

constexpr EFI_GUID kBoardFormSet = {
    0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};

TEST_F(FormSetParserTest, TopFormsOfRunTimeFormSetsHangUnderTheDynamicPage) {
  context.dynamicPagesParent = 9;
  ASSERT_EQ(ParseList("board-forms.hpk"), EFI_SUCCESS);
  const EFI_GUID covered[] = {kBoardFormSet};
  context.coveredGuids = covered;
  ASSERT_EQ(ParseList("board-forms.hpk"), EFI_SUCCESS);
  Install();
  const SETUP_PAGE_RECORD& live = *GetPage(1);
  EXPECT_EQ(live.flags, SETUP_PAGE_DYNAMIC_TOP | SETUP_PAGE_NESTED);
  EXPECT_EQ(live.parentPageId, 9);
  const SETUP_PAGE_RECORD& known = *GetPage(13);  // the same form, of a covered form set
  EXPECT_EQ(known.formId, 10001);
  EXPECT_EQ(known.flags, 0u);
  EXPECT_EQ(known.parentPageId, 0);
  EXPECT_EQ(GetPage(2)->flags, 0u);  // only top forms
}

}  // namespace
}  // namespace forms
