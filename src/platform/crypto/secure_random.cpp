/*
 * Fills buffers from the kernel's random source and draws bounded numbers from it. Fill loops
 * until the buffer is full and turns to the device file only when getrandom is not implemented;
 * UniformBelow takes four bytes at a time from Fill.
 */
#include "platform/crypto/secure_random.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace Platform {
namespace {

// Old kernels without getrandom: read the same pool through the device.
bool FillFromDevice(uint8_t* p, size_t n) {
  const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  while (n > 0) {
    const ssize_t got = ::read(fd, p, n);
    if (got < 0 && errno == EINTR) continue;
    // End of file counts as failure too, otherwise a read of 0 would loop forever.
    if (got <= 0) {
      ::close(fd);
      return false;
    }
    p += got;
    n -= static_cast<size_t>(got);
  }
  ::close(fd);
  return true;
}

}  // namespace

bool SecureRandom::Fill(std::span<uint8_t> out) {
  uint8_t* p = out.data();
  size_t n = out.size();
  while (n > 0) {
    const ssize_t got = ::getrandom(p, n, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      // Continues at p, keeping the bytes already obtained.
      if (errno == ENOSYS && FillFromDevice(p, n)) return true;
      std::memset(out.data(), 0, out.size());
      return false;
    }
    p += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

bool SecureRandom::UniformBelow(uint32_t bound, uint32_t& out) {
  if (bound == 0) return false;
  // Reject the top partial range so every residue is equally likely.
  const uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
  for (;;) {
    uint32_t v = 0;
    if (!Fill(std::span<uint8_t>(reinterpret_cast<uint8_t*>(&v), sizeof v))) return false;
    // For bound 10 the limit is 4294967290, so the top six values are drawn again.
    if (v < limit) {
      out = v % bound;
      return true;
    }
  }
}

}  // namespace Platform
