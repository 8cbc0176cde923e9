// What the C++ headers expect from their library: the verbose abort, a pure-virtual trap, the
// error number, and the explicit instantiations that the headers declare extern.
#include <algorithm>
#include <cstdarg>
#include <cstdlib>

#include "platform/runtime/Halt.h"

namespace std::inline __1 {

[[noreturn]] void __libcpp_verbose_abort(const char* format, ...) {
  platform::runtime::Halt(format);
}

// The headers declare these sorts extern, to be compiled once with the library.
template <class Compare, class Iterator>
void __sort(Iterator first, Iterator last, Compare) {
  // A comparator of our own takes the headers' general introsort. Their `__less<>` would pick
  // the overload for built-in types, which calls this function again: a recursion without end.
  auto less = [](const auto& a, const auto& b) { return a < b; };
  std::__sort_dispatch<_ClassicAlgPolicy>(first, last, less);
}

template void __sort<__less<char>&, char*>(char*, char*, __less<char>&);
template void __sort<__less<signed char>&, signed char*>(signed char*, signed char*,
                                                         __less<signed char>&);
template void __sort<__less<unsigned char>&, unsigned char*>(unsigned char*, unsigned char*,
                                                             __less<unsigned char>&);
template void __sort<__less<short>&, short*>(short*, short*, __less<short>&);
template void __sort<__less<unsigned short>&, unsigned short*>(unsigned short*, unsigned short*,
                                                               __less<unsigned short>&);
template void __sort<__less<int>&, int*>(int*, int*, __less<int>&);
template void __sort<__less<unsigned>&, unsigned*>(unsigned*, unsigned*, __less<unsigned>&);
template void __sort<__less<long>&, long*>(long*, long*, __less<long>&);
template void __sort<__less<unsigned long>&, unsigned long*>(unsigned long*, unsigned long*,
                                                             __less<unsigned long>&);
template void __sort<__less<long long>&, long long*>(long long*, long long*, __less<long long>&);
template void __sort<__less<unsigned long long>&, unsigned long long*>(unsigned long long*,
                                                                       unsigned long long*,
                                                                       __less<unsigned long long>&);
template void __sort<__less<float>&, float*>(float*, float*, __less<float>&);
template void __sort<__less<double>&, double*>(double*, double*, __less<double>&);

}  // namespace std::inline __1

extern "C" {

[[noreturn]] void abort() { platform::runtime::Halt("abort"); }

void __cxa_pure_virtual() { platform::runtime::Halt("pure virtual call"); }

int* FirmwareErrno() {
  static int error = 0;
  return &error;
}

char* getenv(const char*) { return nullptr; }

int abs(int v) { return v < 0 ? -v : v; }
long labs(long v) { return v < 0 ? -v : v; }
long long llabs(long long v) { return v < 0 ? -v : v; }

void qsort(void* base, size_t count, size_t size, int (*compare)(const void*, const void*)) {
  // Insertion sort: the C libraries sort only short tables.
  auto* bytes = static_cast<unsigned char*>(base);
  for (size_t i = 1; i < count; ++i) {
    for (size_t j = i; j > 0 && compare(bytes + (j - 1) * size, bytes + j * size) > 0; --j) {
      unsigned char* a = bytes + (j - 1) * size;
      unsigned char* b = bytes + j * size;
      for (size_t k = 0; k < size; ++k) std::swap(a[k], b[k]);
    }
  }
}

}  // extern "C"
