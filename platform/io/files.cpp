/*
 * Finds and creates the game's data and pictures folders, and reads, appends to, replaces, rotates
 * and moves files through POSIX calls. Failed system calls are answered through return values,
 * often with a reason text or a log line. WriteAtomic fills a hidden temporary beside its target
 * and renames it into place; one left by an interrupted write is later recognised by its name and
 * age and removed. The two folder paths are shared and have no lock, so they must be set before
 * other threads ask for them.
 */
#include "platform/io/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <vector>

#include "platform/io/log.h"

namespace platform {
namespace {

// An empty string means no folder has been chosen yet; DataPath then fills in the default and
// keeps it. Being a local static, the string is ready even for a caller that runs during static
// initialisation.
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

std::string HomeFolder() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

// "a/b" gives "a", a bare "a" gives "." and "/a" gives "/". CreateDirectory relies on this chain
// ending at "." or "/".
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
    // Only a leading $HOME is expanded, 5 being its length. A value that is still not an absolute
    // path is passed over and the search goes on.
    if (value.rfind("$HOME", 0) == 0) value = HomeFolder() + value.substr(5);
    if (!value.empty() && value.front() == '/') return value;
  }
  return "";
}

// write(2) may take fewer bytes than asked, so the loop moves on by what was accepted and retries
// when a signal interrupts it.
bool WriteAll(int fd, std::string_view bytes) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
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
#ifdef __EMSCRIPTEN__
  // The browser's file system has neither; the page runs one thread, so nothing can come between.
  struct stat there {};
  if (::lstat(to.c_str(), &there) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
#else
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  // EINVAL is how a file system refuses the flag and ENOSYS how a kernel lacks the call; any other
  // error is a real failure, left in errno for the caller.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // link(2) fails with EEXIST when the target is taken, so the fallback keeps the promise not to
  // replace anything.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
#endif
}

}  // namespace

void Files::SetDataPath(const std::string& path) {
  DataFolder() = path;
}
void Files::SetPicturesPath(const std::string& path) {
  PicturesFolder() = path;
}

// The folder is checked on each call, so one deleted while the game runs is made again. If that
// fails the path is still returned, and the caller's own file operation will report the error.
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
  // The XDG rules say a relative path is to be ignored, so it is treated like an unset variable.
  if (base.empty() || base.front() != '/') base = HomeFolder() + "/.local/share";
  return base + "/Lumoria";
}

std::string Files::DefaultPicturesPath() {
  std::string base = Env("XDG_PICTURES_DIR");
  // The environment comes first, then the user's configuration file, then Pictures under the home
  // folder.
  if (base.empty() || base.front() != '/') base = UserDirsPictures();
  if (base.empty()) base = HomeFolder() + "/Pictures";
  return base + "/Lumoria";
}

// stat follows symbolic links, so a link whose target is missing counts as absent.
bool Files::Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

bool Files::IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool Files::DirectoryExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Creates missing parents first by calling itself on the parent. EEXIST from mkdir is accepted
// because another process may have just made the folder; the last check still answers false if the
// name belongs to a file.
bool Files::CreateDirectory(const std::string& path) {
  if (path.empty()) return false;
  if (DirectoryExists(path)) return true;
  std::string parent = ParentOf(path);
  if (parent != path && !DirectoryExists(parent)) CreateDirectory(parent);
  if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) return false;  // less the umask
  return DirectoryExists(path);
}

namespace {
std::string SizeText(std::size_t bytes) {
  // Only whole mebibytes are shortened: 2097152 reads "2 MiB", while 1500000 stays "1500000
  // bytes".
  return bytes >= (1 << 20) && bytes % (1 << 20) == 0 ? std::to_string(bytes >> 20) + " MiB"
                                                      : std::to_string(bytes) + " bytes";
}
}  // namespace

std::optional<std::string> Files::Read(const std::string& path, std::size_t limit, std::string* why) {
  auto fail = [&](std::string reason) -> std::optional<std::string> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return fail(std::strerror(errno));
  // The checks use the open descriptor rather than the path, so they describe the very file that
  // is read below even if the path is replaced meanwhile.
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    // close may overwrite errno, so the reason is kept first.
    int error = errno;
    ::close(fd);
    return fail(std::strerror(error));
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return fail(S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file");
  }
  // A file of exactly limit bytes is accepted. This refuses a large file before reading it; the
  // check in the loop covers one that grows afterwards.
  if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > limit) {
    ::close(fd);
    return fail("larger than " + SizeText(limit));
  }
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  while (true) {
    // One byte past the limit is enough to know a growing file went over it.
    std::size_t want = std::min(sizeof buffer, limit + 1 - bytes.size());
    ssize_t n = ::read(fd, buffer, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      ::close(fd);
      return fail(std::strerror(error));
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() > limit) {
      ::close(fd);
      return fail("larger than " + SizeText(limit));
    }
  }
  ::close(fd);
  return bytes;
}

bool Files::IsWritableTarget(const std::string& path, std::string* why) {
  struct stat info {};
  // lstat looks at the link itself, so a symbolic link is refused instead of being judged by its
  // target. A missing file is fine, since writing will create it.
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return true;
    if (why) *why = std::strerror(errno);
    return false;
  }
  if (S_ISREG(info.st_mode)) return true;
  if (why)
    *why = S_ISLNK(info.st_mode)   ? "a symbolic link is there"
           : S_ISDIR(info.st_mode) ? "a folder is there"
                                   : "something other than a regular file is there";
  return false;
}

unsigned Files::NewFileMode() {
#ifdef __EMSCRIPTEN__
  // A page has one user and its file system no real umask (it answers one that would lock the game out
  // of its own files).
  return 0644u;
#endif
  // Read once: umask(2) can only be read by setting it, which would race the writer threads; the
  // kernel also shows it in /proc/self/status.
  static const unsigned mode = [] {
    unsigned mask = 0;
    bool found = false;
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
      char line[256];
      while (!found && std::fgets(line, sizeof line, status))
        found = std::sscanf(line, "Umask: %o", &mask) == 1;
      std::fclose(status);
    }
    if (!found) {
      // Setting the mask is the only way umask returns it, so the old value is put back at once.
      mask = ::umask(022);
      ::umask(mask);
    }
    // Clears the masked bits from read and write for everyone: a mask of 022 gives 0644, and 027
    // gives 0640.
    return 0666u & ~mask;
  }();
  return mode;
}

bool Files::RotateIfFull(const std::string& path, std::size_t limit) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (static_cast<std::size_t>(info.st_size) < limit) return false;
  // The rename replaces an earlier ".1", so one old file is kept per path. The caller starts a
  // fresh file at path afterwards.
  return ::rename(path.c_str(), (path + ".1").c_str()) == 0;
}

int Files::OpenAppend(const std::string& path, std::string* why) {
  // O_NOFOLLOW makes a symbolic link at the end of the path fail with ELOOP, and O_NONBLOCK keeps
  // a FIFO without a reader from blocking the open. The caller owns the returned descriptor and
  // must close it.
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY,
                  0666);  // less the umask
  if (fd < 0) {
    if (why) *why = errno == ELOOP ? "a symbolic link is there" : std::strerror(errno);
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (why) *why = S_ISDIR(info.st_mode) ? "a folder is there" : "something other than a regular file is there";
    ::close(fd);
    return -1;
  }
  // Writes to a regular file never wait anyway; clearing the flag keeps short writes out of the picture.
  if (::fcntl(fd, F_SETFL, O_APPEND) != 0) {
    if (why) *why = std::strerror(errno);
    ::close(fd);
    return -1;
  }
  return fd;
}

bool Files::WriteAtomic(const std::string& path, std::string_view bytes) {
  const std::string folder = ParentOf(path);
  // The temporary sits in the target's own folder because rename cannot cross file systems. For
  // "save.json" the template is ".save.json.tmp-XXXXXX", and mkostemp replaces the X's in place.
  std::string temp = folder + "/." + BaseName(path) + ".tmp-XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    LogError() << "cannot write " << path << ": " << std::strerror(errno);
    return false;
  }
  // mkostemp makes the file 0600; saves and pictures get what the player's umask allows, as any other
  // program's files do.
  bool ok = ::fchmod(fd, NewFileMode()) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int error = errno;
  // The descriptor is closed whatever happened before, but a close error is recorded only when
  // nothing failed earlier, so the first cause is the one logged.
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  // The contents were synced before this rename, so a reader of path finds either the whole old
  // file or the whole new one.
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

namespace {
// WriteAtomic's temporary files: "." + name + ".tmp-" + six characters of mkostemp.
bool IsOurTemporary(const std::string& name) {
  const std::string mark = ".tmp-";
  // The shortest match is 13 characters, such as ".a.tmp-Ab12Cd": the mark is then expected at 13
  // - 6 - 5 = 2. A change to WriteAtomic's naming must be matched here.
  if (name.size() < 1 + 1 + mark.size() + 6 || name[0] != '.') return false;
  std::size_t at = name.size() - 6 - mark.size();
  if (name.compare(at, mark.size(), mark) != 0) return false;
  for (std::size_t i = name.size() - 6; i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

int RemoveStaleIn(const std::string& folder, int depth, std::time_t before) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  std::vector<std::string> subfolders;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::string path = folder + "/" + name;
    struct stat info {};
    // lstat reports a symbolic link as a link, so linked folders are not entered and the walk
    // stays inside the tree.
    if (::lstat(path.c_str(), &info) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      subfolders.push_back(path);
    } else if (S_ISREG(info.st_mode) && IsOurTemporary(name) && info.st_mtime < before) {
      if (::unlink(path.c_str()) == 0) {
        LogWarning() << "removed " << path << ", left by a write that never finished";
        ++removed;
      }
    }
  }
  ::closedir(dir);
  // Subfolders are visited after closedir, so the recursion holds one directory open at a time. A
  // depth of 0 covers the given folder alone.
  if (depth > 0)
    for (const std::string& sub : subfolders) removed += RemoveStaleIn(sub, depth - 1, before);
  return removed;
}
}  // namespace

int Files::RemoveStaleTemporaries(const std::string& folder, int depth) {
  // The minute's grace spares a temporary that another write may still be filling.
  return RemoveStaleIn(folder, depth, std::time(nullptr) - 60);
}

bool Files::Delete(const std::string& path) {
  // A file that is already gone counts as deleted.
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
  // Two files moved within the same second would share a stamp, so a taken name is retried with
  // -1, -2 and so on up to -999. An error other than EEXIST would not be cured by a new name and
  // ends the loop.
  for (int n = 0; n < 1000; ++n) {
    std::string target = n == 0 ? base : base + "-" + std::to_string(n);
    if (RenameNoReplace(path, target)) {
      SyncFolder(ParentOf(path));
      LogWarning() << "moved " << path << " aside to " << target << " (" << reason << ")";
      return target;
    }
    if (errno != EEXIST) break;
  }
  LogError() << "cannot move " << path << " aside (" << reason << "): " << std::strerror(errno);
  return std::nullopt;
}

}  // namespace platform
