// A Boot#### or Driver#### variable of any content, parsed as the boot manager and the order
// pages read it.
#include <vector>

#include "engine/boot/LoadOption.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly `size` bytes, so that the sanitizer sees any read past the variable.
  std::vector<uint8_t> variable(data, data + size);
  auto option = ParseLoadOption(variable);
  if (option) {
    // A parsed option's views lie inside the variable and its paths are well formed.
    if (!IsWellFormedPathList(option->filePathList)) __builtin_trap();
    PathStartsWith(option->filePathList, BBS_BBS_DP, BBS_BBS_DP);
  }
  IsWellFormedPathList(variable);
  return 0;
}
