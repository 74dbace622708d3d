#pragma once
// A counting operator new for the allocation tests: every plain form of the global operator new and
// delete is replaced by a malloc/free pair that counts the allocations of the current thread while it
// has counting switched on. Include it in exactly one file of a test program (it defines the program's
// replacements). QV_ALLOC_TRACE=1 prints where the first counted allocations come from.

#include <execinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

namespace QvTest {

inline thread_local bool g_counting = false;
inline thread_local long g_allocations = 0;

namespace AllocCounter {
inline void* Allocate(std::size_t size) noexcept {
  if (g_counting) {
    ++g_allocations;
    if (g_allocations <= 6 && std::getenv("QV_ALLOC_TRACE")) {
      g_counting = false;
      void* frames[24];
      const int n = backtrace(frames, 24);
      backtrace_symbols_fd(frames, n, 2);
      (void)!write(2, "----\n", 5);
      g_counting = true;
    }
  }
  return std::malloc(size == 0 ? 1 : size);
}
}  // namespace AllocCounter

}  // namespace QvTest

// g++ sees std::free on memory from operator new and warns; here both sides are our malloc.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (void* p = QvTest::AllocCounter::Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = QvTest::AllocCounter::Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return QvTest::AllocCounter::Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return QvTest::AllocCounter::Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
