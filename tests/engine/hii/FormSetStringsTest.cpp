// The title and help ids of a parsed form set, read from its FORM_SET opcode.
#include "engine/hii/FormSetStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "forms/records/FormTables.h"
#include "tests/firmware/FakeFirmware.h"

namespace {

// A forms package: header (length, type 2), then FORM_SET with its GUID, title 0x1234 and help
// 0x5678.
forms::HII_HANDLE_RECORD Record(EFI_HII_HANDLE handle) {
  const uint8_t bytes[] = {28,   0,    0,    2,    0x0E, 0x98, 0xA1, 0xA2, 0xA3, 0xA4,
                           0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE,
                           0xAF, 0xB0, 0x34, 0x12, 0x78, 0x56, 0x00, 0x00};
  forms::HII_HANDLE_RECORD record;
  record.formsPackage = platform::MakePoolArray<uint8_t>(sizeof(bytes));
  std::memcpy(record.formsPackage.get(), bytes, sizeof(bytes));
  record.hiiHandle = handle;
  return record;
}

TEST(FormSetStrings, AParsedFormSetGivesItsTitleAndHelpAndAnotherHandleNothing) {
  fake::FakeFirmware firmware;
  int a = 0;
  int b = 0;
  std::vector<forms::HII_HANDLE_RECORD> records;
  records.push_back(Record(&a));
  forms::gHandleRecords = records;
  uint16_t title = 0;
  uint16_t help = 0;
  ASSERT_EQ(GetFormSetStrings(&a, &title, &help), EFI_SUCCESS);
  EXPECT_EQ(title, 0x1234);
  EXPECT_EQ(help, 0x5678);
  EXPECT_EQ(GetFormSetStrings(&b, &title, &help), EFI_INVALID_PARAMETER);
  forms::gHandleRecords = {};
}

}  // namespace
