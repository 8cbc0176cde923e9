// The content of a Secure Boot key variable (PK, KEK, db, dbx...), validated list by list
// before its signatures are counted.
#include <vector>

#include "engine/security/SecureBootKeys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> key(data, data + size);
  UINTN count = 0;
  CountSignatureLists(key.data(), key.size(), &count);
  return 0;
}
