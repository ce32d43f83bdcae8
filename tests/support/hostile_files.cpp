/*
 * Creates awkward file system entries and later recognises them. MakeHostile clears the path
 * before creating the entry, and IsHostile looks only at the entry's metadata or link text. It
 * never opens the path, so the check cannot block on a FIFO or read without end.
 */
#include "tests/support/hostile_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace testing_support {
namespace {
// 200 x 1,048,576 = 209,715,200 bytes, used for both making and checking the file.
constexpr off_t kOversized = 200LL << 20;
}

const std::vector<HostileKind>& HostileKinds() {
  static const std::vector<HostileKind> kinds = {{Hostile::Fifo, "a FIFO"},
                                                 {Hostile::EndlessLink, "a link to /dev/zero"},
                                                 {Hostile::Oversized, "200 MB"}};
  return kinds;
}

void MakeHostile(const std::string& path, Hostile kind) {
  ::unlink(path.c_str());
  bool ok = false;
  switch (kind) {
    case Hostile::Fifo:
      ok = ::mkfifo(path.c_str(), 0644) == 0;
      break;
    case Hostile::EndlessLink:
      ok = ::symlink("/dev/zero", path.c_str()) == 0;
      break;
    case Hostile::Oversized: {
      int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      // ftruncate extends the empty file without writing any data.
      ok = fd >= 0 && ::ftruncate(fd, kOversized) == 0;
      if (fd >= 0) ::close(fd);
      break;
    }
  }
  if (!ok) throw std::runtime_error("cannot make " + path + ": " + std::strerror(errno));
}

bool IsHostile(const std::string& path, Hostile kind) {
  struct stat info {};
  // lstat describes the link itself, where stat would follow it to the device. A missing path
  // gives false.
  if (::lstat(path.c_str(), &info) != 0) return false;
  switch (kind) {
    case Hostile::Fifo:
      return S_ISFIFO(info.st_mode);
    case Hostile::EndlessLink: {
      // readlink adds no terminator, so the zeroed buffer and the byte held back provide one.
      char target[64] = {};
      return S_ISLNK(info.st_mode) && ::readlink(path.c_str(), target, sizeof target - 1) > 0 &&
             std::strcmp(target, "/dev/zero") == 0;
    }
    case Hostile::Oversized:
      return S_ISREG(info.st_mode) && info.st_size == kOversized;
  }
  return false;
}

}  // namespace testing_support
