#include "screens/update/NetworkScreen.h"

#include <gtest/gtest.h>

#include <string>

#include "gui/widgets/BoundData.h"
#include "gui/widgets/WidgetMessages.h"
#include "screens/events/ItemEvents.h"
#include "screens/model/NodeTree.h"
#include "screens/widgets/ItemValues.h"
#include "tests/firmware/FakeFirmware.h"
#include "update/network/NetworkConnection.h"

namespace screens {
namespace {

class NetworkScreenTest : public ::testing::Test {
 protected:
  NetworkScreenTest() {
    InstallNetworkScreen();
    connection = {};
    page = BuildNetworkPage();
  }
  ~NetworkScreenTest() override { FreePageTree(page); }

  PageItem& ItemOf(uint32_t key) {
    PageNode* node = FindNodeByKey(page, key);
    EXPECT_NE(node, nullptr) << key;
    return *node->item;
  }
  // What a field's widget reports when its entry is committed.
  void Commit(uint32_t key, void* value) {
    int32_t code = gui::widgets::ITEM_EVENT_ACTIVATE;
    OnItemEvent(reinterpret_cast<uintptr_t>(&ItemOf(key)), &code, static_cast<int32_t*>(value));
  }

  fake::FakeFirmware firmware;
  update::NetworkConnection& connection = update::CurrentNetworkConnection();
  PageNode* page = nullptr;
};

TEST_F(NetworkScreenTest, AnEnteredOctetIsStoredWithinItsFieldsLimit) {
  struct Case {
    size_t field;
    uint64_t entered;
    int16_t stored;
  };
  // The first octets of the address, the gateway and the DNS server stop at 223.
  const Case cases[] = {{0, 300, 223},  {1, 300, 255}, {4, 256, 255}, {8, 224, 223},
                        {12, 999, 223}, {15, 7, 7},    {3, 0, 0}};
  for (const Case& c : cases) {
    uint64_t value = c.entered;
    Commit(FixedIpFieldKey(c.field), &value);
    EXPECT_EQ(connection.octets[c.field], c.stored) << "field " << c.field;
  }
}

TEST_F(NetworkScreenTest, TheLoginFieldsKeepTheirTextsAndTakeWhatThePppoeClientCarries) {
  std::u16string account = u"lumo";
  std::u16string password = u"K17VQ-secret";
  Commit(KEY_NETWORK_ACCOUNT, account.data());
  Commit(KEY_NETWORK_PASSWORD, password.data());
  EXPECT_EQ(std::u16string(connection.account.data()), account);
  EXPECT_EQ(std::u16string(connection.password.data()), password);
  // A shorter entry leaves nothing of the longer one behind.
  std::u16string shorter = u"ab";
  Commit(KEY_NETWORK_PASSWORD, shorter.data());
  EXPECT_EQ(std::u16string(connection.password.data()), shorter);

  for (uint32_t key : {KEY_NETWORK_ACCOUNT, KEY_NETWORK_PASSWORD}) {
    auto* limits = static_cast<gui::widgets::TEXT_LIMITS*>(BuildNodeData(FindNodeByKey(page, key)));
    ASSERT_NE(limits, nullptr);
    EXPECT_EQ(limits->maxLength, update::kPppoeLoginLength);
    gui::widgets::FreeBoundData(limits, gui::widgets::DATA_KIND_TEXT);
  }
}

}  // namespace
}  // namespace screens
