// Linked into every program of the sanitizer build. The address sanitizer's allocator maps
// each block of 128 KB or more afresh and unmaps it when freed, so every picture, frame
// and decoding buffer a test makes is faulted in 4 KB at a time, where glibc's malloc would
// reuse its memory: a third of the whole-game tests' time went to those faults. Asked for
// huge pages and filled in by one call, a block costs a fraction of that. Nothing the
// sanitizer checks changes: the block's bytes and its shadow stay as the allocator left them.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

// The sanitizers' runtime has it; g++ ships no header for it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                          void (*)(const volatile void*));

namespace {

constexpr std::size_t kLargeBlock = std::size_t{128} << 10;

void OnAllocation(const volatile void* block, std::size_t size) {
  if (size < kLargeBlock) return;
  static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto address = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t start = address & ~(page - 1);
  const std::uintptr_t end = (address + size + page - 1) & ~(page - 1);
  void* const pages = reinterpret_cast<void*>(start);
  // Advice only: a kernel without either leaves the block as it was.
  madvise(pages, end - start, MADV_HUGEPAGE);
  madvise(pages, end - start, MADV_POPULATE_WRITE);
}

void OnRelease(const volatile void*) {}

[[maybe_unused]] const int kInstalled = __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnRelease);

}  // namespace
