#include "forms/parse/VarStoreMap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/firmware/FakeHii.h"
#include "tests/forms/records/FormTablesFixture.h"

namespace forms {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr EFI_GUID kVendor = {0xAAAA0001, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr EFI_GUID kOther = {0xAAAA0002, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};

Bytes Op(uint8_t code, Bytes body) {
  Bytes op = {code, static_cast<uint8_t>(body.size() + 2)};
  op.insert(op.end(), body.begin(), body.end());
  return op;
}
void Put16(Bytes& bytes, uint16_t value) {
  bytes.push_back(static_cast<uint8_t>(value));
  bytes.push_back(static_cast<uint8_t>(value >> 8));
}
void PutGuid(Bytes& bytes, const EFI_GUID& guid) {
  const auto* raw = reinterpret_cast<const uint8_t*>(&guid);
  bytes.insert(bytes.end(), raw, raw + sizeof(guid));
}
void PutName(Bytes& bytes, std::string_view name) {
  bytes.insert(bytes.end(), name.begin(), name.end());
  bytes.push_back(0);
}

Bytes BufferStore(uint16_t id, const EFI_GUID& guid, std::string_view name, uint16_t size) {
  Bytes body;
  PutGuid(body, guid);
  Put16(body, id);
  Put16(body, size);
  PutName(body, name);
  return Op(ifr::VARSTORE, body);
}
Bytes EfiStore(uint16_t id, const EFI_GUID& guid, std::string_view name, uint16_t size) {
  Bytes body;
  Put16(body, id);
  PutGuid(body, guid);
  body.insert(body.end(), {7, 0, 0, 0});
  Put16(body, size);
  PutName(body, name);
  return Op(ifr::VARSTORE_EFI, body);
}
Bytes NameValueStore(uint16_t id, const EFI_GUID& guid) {
  Bytes body;
  Put16(body, id);
  PutGuid(body, guid);
  return Op(ifr::VARSTORE_NAME_VALUE, body);
}
// A one-byte ONE_OF of the store, with var-store info `info`.
Bytes OneOf(uint16_t store, uint16_t info) {
  Bytes body = {0, 0, 0, 0, 1, 0};
  Put16(body, store);
  Put16(body, info);
  body.insert(body.end(), {0, 0, 0, 1, 0});
  return Op(ifr::ONE_OF, body);
}

class VarStoreMapTest : public test::FormTablesTest {
 protected:
  VarStoreMapTest() {
    // Index 0 is the engine's scratch; the stores of these tests land past the indexes that
    // are NVRAM by position, as behind the board's setup data.
    uint32_t index = 0;
    for (int i = 0; i < kFirstStoreIndex; ++i) builder.AppendVariable(test::Variable(u""), index);
    firmware.SetVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE_GUID, {'e', 'n', '-', 'U', 'S', 0},
                         EFI_VARIABLE_BOOTSERVICE_ACCESS);
  }
  static constexpr int kFirstStoreIndex = 55;
  EFI_STATUS Add(const Bytes& op, EFI_HII_HANDLE handle) {
    return map.AddVarStore(ifr::IfrOp(op.data()), handle);
  }
  uint32_t Question(uint16_t store, EFI_HII_HANDLE handle, uint16_t info = 0) {
    Bytes op = OneOf(store, info);
    return map.GetQuestionVariableIndex(store, handle, ifr::IfrOp(op.data()));
  }
  std::u16string NameOf(uint32_t index) { return VariableName(*builder.VariableAt(index)); }

  fake::FakeHii hii{firmware};
  VarStoreMap map{builder};
};

TEST_F(VarStoreMapTest, StoresOfTheSameVariableShareARecordWhenTheyMaySee) {
  // An NVRAM store that two form sets declare is one record and so one cache entry.
  ASSERT_EQ(Add(EfiStore(1, kVendor, "Setup", 455), test::Handle(1)), EFI_SUCCESS);
  ASSERT_EQ(Add(EfiStore(7, kVendor, "Setup", 455), test::Handle(2)), EFI_SUCCESS);
  const uint32_t setup = Question(1, test::Handle(1));
  EXPECT_EQ(setup, uint32_t{kFirstStoreIndex});
  EXPECT_EQ(Question(7, test::Handle(2)), setup);
  EXPECT_EQ(builder.variableCount(), kFirstStoreIndex + 1u);
  EXPECT_EQ(builder.VariableAt(setup)->flags, SETUP_STORE_EFI_VARIABLE);
  EXPECT_EQ(builder.VariableAt(setup)->attributes, 7u);

  // An unbound record of the setup data binds to the store of its size; another size does not.
  uint32_t unbound = 0;
  auto known = test::Variable(u"Cfg");
  known.vendorGuid = kOther;
  known.size = 8;
  builder.AppendVariable(known, unbound);
  ASSERT_EQ(Add(BufferStore(2, kOther, "Cfg", 16), test::Handle(1)), EFI_SUCCESS);
  EXPECT_NE(Question(2, test::Handle(1)), unbound);
  ASSERT_EQ(Add(BufferStore(3, kOther, "Cfg", 8), test::Handle(2)), EFI_SUCCESS);
  EXPECT_EQ(Question(3, test::Handle(2)), unbound);
  EXPECT_EQ(builder.VariableAt(unbound)->hiiHandle, test::Handle(2));
  // A store id the form set never declared has no variable.
  EXPECT_EQ(Question(9, test::Handle(1)), kNoVariable);
}

TEST_F(VarStoreMapTest, MalformedStoresAreRefusedAndAddNothing) {
  Bytes unterminated = BufferStore(1, kVendor, "Cfg", 4);
  unterminated.pop_back();
  unterminated[1] = static_cast<uint8_t>(unterminated.size());
  Bytes shortEfi = EfiStore(2, kVendor, "Cfg", 4);
  shortEfi.resize(20);
  shortEfi[1] = 20;
  const Bytes cases[] = {
      BufferStore(1, kVendor, std::string(40, 'N'), 4),  // no room for its NUL in a record
      unterminated,
      shortEfi,
  };
  for (const Bytes& op : cases) {
    EXPECT_EQ(Add(op, test::Handle(1)), EFI_INVALID_PARAMETER);
    EXPECT_EQ(Question(op[0] == ifr::VARSTORE ? 1 : 2, test::Handle(1)), kNoVariable);
  }
  EXPECT_EQ(builder.variableCount(), uint32_t{kFirstStoreIndex});
  EXPECT_EQ(Add(BufferStore(1, kVendor, std::string(39, 'N'), 4), test::Handle(1)), EFI_SUCCESS);
}

TEST_F(VarStoreMapTest, NameValueQuestionsGetARecordPerName) {
  EFI_HII_HANDLE strings =
      hii.AddStrings({{"en-US", {u"English", u"Speed", u"Duplex", std::u16string(40, u'n')}}});
  ASSERT_EQ(Add(BufferStore(1, kVendor, "Cfg", 4), strings), EFI_SUCCESS);
  ASSERT_EQ(Add(NameValueStore(2, kVendor), strings), EFI_SUCCESS);
  // The buffer store of the same GUID keeps its record and its name.
  EXPECT_EQ(NameOf(kFirstStoreIndex), u"Cfg");

  const uint32_t speed = Question(2, strings, 2);
  const uint32_t duplex = Question(2, strings, 3);
  EXPECT_EQ(speed, kFirstStoreIndex + 1u);  // the store's own record, now named
  EXPECT_EQ(NameOf(speed), u"Speed");
  EXPECT_EQ(NameOf(duplex), u"Duplex");
  EXPECT_NE(duplex, speed);
  EXPECT_EQ(builder.VariableAt(duplex)->flags, SETUP_STORE_NAME_VALUE);
  EXPECT_EQ(builder.VariableAt(duplex)->size, 1u);
  // Two questions of one name share its value.
  EXPECT_EQ(Question(2, strings, 3), duplex);
  // A name too long for a record gives no storage rather than another name's.
  EXPECT_EQ(Question(2, strings, 4), kNoVariable);
}

TEST_F(VarStoreMapTest, QuestionsWithoutStorageKeepPrivateValues) {
  const uint32_t first = Question(0, test::Handle(1));
  const uint32_t second = Question(0, test::Handle(1));
  ASSERT_NE(first, kNoVariable);
  EXPECT_NE(first, second);
  const SETUP_VARIABLE_RECORD& value = *builder.VariableAt(first);
  EXPECT_EQ(value.flags, SETUP_STORE_READ_ONLY | SETUP_STORE_CACHE_ONLY);
  EXPECT_EQ(value.size, 1u);
  EXPECT_EQ(value.name[0], 0);
}

}  // namespace
}  // namespace forms
