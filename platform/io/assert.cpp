#include "platform/io/assert.h"

#include <cstdio>
#include <cstdlib>

#include "platform/io/log.h"

#ifndef LUMORIA_ASSERTS
#define LUMORIA_ASSERTS 0
#endif

namespace platform {

AssertMode& CurrentAssertMode() {
  static AssertMode mode = LUMORIA_ASSERTS ? AssertMode::Abort : AssertMode::LogOnce;
  return mode;
}

bool AssertFailed(const char* expression, const char* file, int line, bool& logged) {
  if (CurrentAssertMode() == AssertMode::Abort) {
    // Straight to stderr: the logger may be what is broken, and the process ends here.
    std::fprintf(stderr, "assertion failed: %s at %s:%d\n", expression, file, line);
    std::fflush(stderr);
    std::abort();
  }
  if (!logged) {
    logged = true;
    LogError() << "assertion failed: " << expression << " at " << file << ":" << line;
  }
  return false;
}

}  // namespace platform
