// The update utility's "Network Connection" page: one page of five panel groups (connection
// type, PPPoE, fixed IP, the note that offers a newer file, and the message), of which one is
// shown at a time. The connection logic behind its buttons lives in the update utility; this is
// its face.
#pragma once

#include <cstdint>

#include "screens/model/ItemKinds.h"
#include "screens/model/PageNode.h"

namespace screens {

enum NETWORK_PAGE_KEY : uint32_t {
  KEY_NETWORK_ROOT = 702516,
  KEY_NETWORK_TYPE_GROUP = 702517,
  KEY_NETWORK_DHCP = 702522,
  KEY_NETWORK_PPPOE = 702523,
  KEY_NETWORK_FIXED_IP = 702524,
  KEY_NETWORK_NEXT = 702525,
  KEY_NETWORK_TYPE_CANCEL = 702526,
  KEY_NETWORK_PPPOE_GROUP = 702527,
  KEY_NETWORK_ACCOUNT = 702532,
  KEY_NETWORK_PASSWORD = 702534,
  KEY_NETWORK_PPPOE_BACK = 702535,
  KEY_NETWORK_PPPOE_OK = 702536,
  KEY_NETWORK_FIXED_GROUP = 702537,
  KEY_NETWORK_FIRST_OCTET = 702542,  // the sixteen number fields, every second key
  KEY_NETWORK_FIXED_BACK = 702574,
  KEY_NETWORK_FIXED_OK = 702575,
  KEY_NETWORK_NOTE_GROUP = 702577,
  KEY_NETWORK_FILE_NAME = 702581,
  KEY_NETWORK_DOWNLOADING = 702583,
  KEY_NETWORK_DOWNLOAD_OK = 702584,
  KEY_NETWORK_NOTE_CANCEL = 702585,
  KEY_NETWORK_MESSAGE_GROUP = 702586,
  KEY_NETWORK_MESSAGE_FIRST = 702587,
  KEY_NETWORK_MESSAGE_SECOND = 702588,
  KEY_NETWORK_MESSAGE_OK = 702589,
};

inline constexpr size_t kFixedIpFieldCount = 16;
constexpr uint32_t FixedIpFieldKey(size_t index) {
  return KEY_NETWORK_FIRST_OCTET + 2 * static_cast<uint32_t>(index);
}

// The page's node tree, its buttons wired to the connection's handlers.
PageNode* BuildNetworkPage();

// Registers the page with the update utility's method dialog and storage page, and the fields'
// texts and records with the widget factory.
void InstallNetworkScreen();

}  // namespace screens
