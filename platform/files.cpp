/*
 * Settles where the data and picture folders are and does whole-file work through POSIX calls. The
 * two folder paths are held as shared strings: a setter fills one, or the first getter call fills
 * it from the environment, and the getter then makes sure the folder exists. Writing goes through
 * a temporary file that is renamed over the target, while moving aside uses a rename that refuses
 * to replace. Failures come back as false or none, with errno carrying the reason between the
 * helpers and their callers.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>

#include "platform/log.h"

namespace platform {
namespace {

// Returned by reference, so the setter and the getter work on the same string; empty means no
// folder has been chosen yet.
std::string& DataFolder() {
  static std::string path;
  return path;
}
std::string& PicturesFolder() {
  static std::string path;
  return path;
}

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// An unset and an empty HOME count alike: both fall through to the user database, then to /tmp.
std::string HomeFolder() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

// "/a/b" gives "/a", "/a" gives "/" and "a" gives ".", so the result is never empty and can be
// opened as a folder.
std::string ParentOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// XDG_PICTURES_DIR from ~/.config/user-dirs.dirs ("$HOME/Pictures" form, as xdg-user-dirs writes it).
std::string UserDirsPictures() {
  std::string config = Env("XDG_CONFIG_HOME");
  if (config.empty()) config = HomeFolder() + "/.config";
  std::ifstream in(config + "/user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    const std::string prefix = "XDG_PICTURES_DIR=";
    if (line.rfind(prefix, 0) != 0) continue;
    std::string value = line.substr(prefix.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    // The 5 skips "$HOME" itself: with a home of /home/me, "$HOME/Pictures" becomes
    // "/home/me/Pictures".
    if (value.rfind("$HOME", 0) == 0) value = HomeFolder() + value.substr(5);
    // A relative or empty value is passed over and the search goes on; the first absolute one
    // wins.
    if (!value.empty() && value.front() == '/') return value;
  }
  return "";
}

bool WriteAll(int fd, std::string_view bytes) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    // write may take only part of the bytes, so the loop moves on by what was accepted and tries
    // again after a signal.
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

bool SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// Renames without replacing an existing file; falls back to link+unlink where renameat2 is unsupported.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // errno is left as the failed call set it, because MoveAside reads it to tell a taken name from
  // a real error.
  if (errno == EEXIST) return false;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // link also fails with EEXIST when the target exists, so the fallback keeps the no-replace rule.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

}  // namespace

void Files::SetDataPath(const std::string& path) {
  DataFolder() = path;
}
void Files::SetPicturesPath(const std::string& path) {
  PicturesFolder() = path;
}

// The folder is checked on every call, so one removed while running is made again. A failure is
// only logged and the path is returned all the same.
const std::string& Files::DataPath() {
  std::string& path = DataFolder();
  if (path.empty()) path = DefaultDataPath();
  if (!CreateDirectory(path)) LogError() << "cannot create the data folder " << path;
  return path;
}

const std::string& Files::PicturesPath() {
  std::string& path = PicturesFolder();
  if (path.empty()) path = DefaultPicturesPath();
  if (!CreateDirectory(path)) LogError() << "cannot create the pictures folder " << path;
  return path;
}

std::string Files::DefaultDataPath() {
  std::string base = Env("XDG_DATA_HOME");
  if (base.empty() || base.front() != '/') base = HomeFolder() + "/.local/share";
  return base + "/Lumoria";
}

// Tries the environment variable, then the user-dirs file, then Pictures in the home folder.
std::string Files::DefaultPicturesPath() {
  std::string base = Env("XDG_PICTURES_DIR");
  if (base.empty() || base.front() != '/') base = UserDirsPictures();
  if (base.empty()) base = HomeFolder() + "/Pictures";
  return base + "/Lumoria";
}

bool Files::Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

bool Files::DirectoryExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Files::CreateDirectory(const std::string& path) {
  if (path.empty()) return false;
  if (DirectoryExists(path)) return true;
  std::string parent = ParentOf(path);
  // Recursion climbs until it meets an existing folder, or "/" or ".", which are their own
  // parents. A parent that fails needs no check here, since mkdir below then fails too.
  if (parent != path && !DirectoryExists(parent)) CreateDirectory(parent);
  // EEXIST may mean that another process was quicker or that a plain file has the name; the last
  // check tells them apart.
  if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
  return DirectoryExists(path);
}

// An empty file gives an empty string, not none; an error midway drops what was already read.
std::optional<std::string> Files::Read(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  while (true) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

bool Files::WriteAtomic(const std::string& path, std::string_view bytes) {
  const std::string folder = ParentOf(path);
  // The temporary file shares the target's folder because rename cannot cross file systems.
  // mkostemp replaces the six X's in place, so temp then holds the real name.
  std::string temp = folder + "/." + BaseName(path) + ".tmp-XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    LogError() << "cannot write " << path << ": " << std::strerror(errno);
    return false;
  }
  // mkostemp creates the file readable by its owner alone, hence the fchmod. The fsync must come
  // before the rename, or a crash could leave the new name on incomplete content.
  bool ok = ::fchmod(fd, 0644) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // Saved now, since close and unlink may overwrite errno before it is logged.
  int error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    LogError() << "cannot write " << path << ": " << std::strerror(error);
    return false;
  }
  // The rename is only durable once the folder entry is on disk.
  if (!SyncFolder(folder)) LogWarning() << "cannot sync the folder of " << path;
  return true;
}

bool Files::Delete(const std::string& path) {
  // A file that was already missing counts as deleted.
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  LogWarning() << "cannot delete " << path << ": " << std::strerror(errno);
  return !Exists(path);
}

std::optional<std::string> Files::MoveAside(const std::string& path, const std::string& reason) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path + ".damaged-" + stamp;
  for (int n = 0; n < 1000; ++n) {
    // The plain stamped name comes first, then "-1" up to "-999" for files set aside within the
    // same second.
    std::string target = n == 0 ? base : base + "-" + std::to_string(n);
    if (RenameNoReplace(path, target)) {
      SyncFolder(ParentOf(path));
      LogWarning() << "moved " << path << " aside to " << target << " (" << reason << ")";
      return target;
    }
    // Only a taken name is worth another number; other errors would just repeat.
    if (errno != EEXIST) break;
  }
  LogError() << "cannot move " << path << " aside (" << reason << "): " << std::strerror(errno);
  return std::nullopt;
}

}  // namespace platform
