#include "platform/runtime/StaticObjects.h"

#include <cstddef>

// The linker brackets the .ctors and .dtors sections with these lists: a leading -1, the
// function pointers, and a terminating null.
using StaticFunction = void (*)();
extern "C" StaticFunction __CTOR_LIST__[];
extern "C" StaticFunction __DTOR_LIST__[];

namespace platform::runtime {
namespace {

// Destructors of static objects are registered through atexit as their constructors run.
constexpr size_t kMaxExitFunctions = 128;
void (*gExitFunctions[kMaxExitFunctions])();
size_t gExitFunctionCount = 0;
bool gConstructed = false;

}  // namespace

void RunConstructors() {
  if (gConstructed) return;
  gConstructed = true;
  size_t count = 0;
  while (__CTOR_LIST__[count + 1] != nullptr) ++count;
  // .ctors runs from the end, as the sections were laid out by priority.
  for (size_t i = count; i > 0; --i) __CTOR_LIST__[i]();
}

void RunDestructors() {
  while (gExitFunctionCount > 0) gExitFunctions[--gExitFunctionCount]();
  for (size_t i = 1; __DTOR_LIST__[i] != nullptr; ++i) __DTOR_LIST__[i]();
}

}  // namespace platform::runtime

extern "C" int atexit(void (*function)()) {
  using namespace platform::runtime;
  if (gExitFunctionCount == kMaxExitFunctions) return -1;
  gExitFunctions[gExitFunctionCount++] = function;
  return 0;
}
