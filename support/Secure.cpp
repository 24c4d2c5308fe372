#include "support/Secure.h"

#if defined(__linux__)
#include <sys/prctl.h>
#include <sys/resource.h>
#endif

namespace support {

void SecureWipe(void* data, std::size_t size) {
  volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) p[i] = 0;
}

void SecureWipe(std::string& text) {
  // resize() fills the tail up to the capacity without reallocating; then every byte of the
  // buffer is overwritten.
  text.resize(text.capacity());
  SecureWipe(text.data(), text.size());
  text.clear();
}

void ForbidCoreDumps() {
#if defined(__linux__)
  const rlimit none{0, 0};
  (void)setrlimit(RLIMIT_CORE, &none);
  (void)prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
}

}  // namespace support
