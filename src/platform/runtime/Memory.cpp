// The C allocator and the C++ operators new and delete, over the boot-services pool.
// Every allocation carries a small header with its size so that realloc can copy it.
#include <cstring>
#include <new>

#include "platform/Pool.h"
#include "platform/runtime/Halt.h"

namespace {

// Blocks are aligned as C++ requires of new and malloc (16 bytes: a std::function or any
// type with SSE members), while the pool only promises 8: each pool buffer has room to move
// the block up, and the header keeps where the buffer starts.
struct alignas(16) AllocationHeader {
  size_t size;
  void* pool;
};
constexpr size_t kBlockAlignment = alignof(AllocationHeader);

void* Allocate(size_t size) {
  constexpr size_t kOverhead = sizeof(AllocationHeader) + kBlockAlignment;
  if (size > SIZE_MAX - kOverhead) return nullptr;
  void* pool = platform::AllocatePoolChecked(kOverhead + size);
  if (pool == nullptr) return nullptr;
  uintptr_t block =
      (reinterpret_cast<uintptr_t>(pool) + sizeof(AllocationHeader) + kBlockAlignment - 1) &
      ~uintptr_t{kBlockAlignment - 1};
  AllocationHeader* header = reinterpret_cast<AllocationHeader*>(block) - 1;
  header->size = size;
  header->pool = pool;
  return reinterpret_cast<void*>(block);
}

AllocationHeader* HeaderOf(void* block) { return static_cast<AllocationHeader*>(block) - 1; }

void Release(void* block) {
  if (block != nullptr) platform::FreePoolMemory(HeaderOf(block)->pool);
}

void* AllocateOrHalt(size_t size) {
  void* block = Allocate(size);
  if (block == nullptr) platform::runtime::Halt("out of pool memory");
  return block;
}

}  // namespace

extern "C" {

void* malloc(size_t size) { return Allocate(size); }

void* calloc(size_t count, size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  return Allocate(count * size);  // pool memory is handed out zero-filled
}

void* realloc(void* block, size_t size) {
  if (block == nullptr) return Allocate(size);
  if (size == 0) {
    Release(block);
    return nullptr;
  }
  void* resized = Allocate(size);
  if (resized == nullptr) return nullptr;
  size_t old = HeaderOf(block)->size;
  std::memcpy(resized, block, old < size ? old : size);
  Release(block);
  return resized;
}

void free(void* block) { Release(block); }

void* aligned_alloc(size_t alignment, size_t size) {
  return alignment <= alignof(AllocationHeader) ? Allocate(size) : nullptr;
}

}  // extern "C"

// The library object that names the non-failing forms of new.
const std::nothrow_t std::nothrow{};

void* operator new(size_t size) { return AllocateOrHalt(size); }
void* operator new[](size_t size) { return AllocateOrHalt(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, size_t) noexcept { Release(block); }
void operator delete[](void* block, size_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }
