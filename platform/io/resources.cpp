#include "platform/io/resources.h"

#include <unistd.h>

#include <climits>

#include "platform/io/files.h"
#include "platform/io/log.h"

namespace platform {
namespace {

std::string& RootFolder() {
  static std::string root;
  return root;
}
long current_frame = 0;

std::vector<std::shared_ptr<ResourceRequest>>& Pending() {
  static std::vector<std::shared_ptr<ResourceRequest>> pending;
  return pending;
}

std::string FolderOf(const std::string& exe_path) {
  std::string path = exe_path;
  if (path.find('/') == std::string::npos) {
    // Started through PATH: argv[0] has no folder, the kernel knows it.
    char buffer[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    path.assign(buffer, static_cast<std::size_t>(n));
  }
  std::size_t slash = path.find_last_of('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Absolute(const std::string& path) {
  char buffer[PATH_MAX];
  return ::realpath(path.c_str(), buffer) ? std::string(buffer) : path;
}

}  // namespace

void Resources::SetRoot(const std::string& root) {
  RootFolder() = root;
}
const std::string& Resources::Root() {
  return RootFolder();
}

std::string Resources::FindRoot(const std::string& exe_path) {
  const std::string exe_folder = FolderOf(exe_path);
  const std::string installed = LUMORIA_INSTALL_RESOURCES;
  // Resources/ beside the executable is the build tree's (CMake leaves its cache there). Anywhere else,
  // say a stray folder next to /usr/games, it is nothing the game put there and is never read.
  std::vector<std::string> candidates;
  if (Files::Exists(exe_folder + "/CMakeCache.txt")) candidates.push_back(exe_folder + "/Resources");
  if (!installed.empty() && installed.front() == '/') {
    candidates.push_back(installed);
  } else {
    // An installed tree moved to another prefix still finds its resources beside bin/.
    candidates.push_back(exe_folder + "/../" + installed);
    candidates.push_back(std::string(LUMORIA_INSTALL_PREFIX) + "/" + installed);
  }
  for (const std::string& candidate : candidates) {
    if (Files::DirectoryExists(candidate)) return Absolute(candidate);
  }
  return "";
}

std::optional<std::string> Resources::Resolve(const std::string& path, const std::vector<std::string>& exts) {
  const std::string base = RootFolder() + "/" + path;
  for (const std::string& ext : exts) {
    std::string candidate = base + ext;
    if (Files::Exists(candidate) && !Files::DirectoryExists(candidate)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
  std::optional<std::string> file = Resolve(path, {".json", ".txt"});
  if (!file) {
    LogWarning() << "text resource " << path << " is missing";
    return std::nullopt;
  }
  std::string why;
  std::optional<std::string> text = Files::Read(*file, Files::kTextResourceLimit, &why);
  if (!text) LogWarning() << "text resource " << *file << " cannot be read: " << why;
  return text;
}

std::shared_ptr<ResourceRequest> Resources::LoadTextAsync(const std::string& path) {
  auto request = std::make_shared<ResourceRequest>();
  request->path_ = path;
  request->requested_frame_ = current_frame;
  Pending().push_back(request);
  return request;
}

void Resources::SetCurrentFrame(long frame) {
  current_frame = frame;
}
long Resources::CurrentFrame() {
  return current_frame;
}

bool Resources::HasPending() {
  return !Pending().empty();
}

void Resources::Pump(long frame) {
  current_frame = frame;
  auto& pending = Pending();
  // Taken out first: a completion may start another load, which must wait for a later frame.
  std::vector<std::shared_ptr<ResourceRequest>> due;
  std::erase_if(pending, [&](const std::shared_ptr<ResourceRequest>& request) {
    if (request->requested_frame_ >= frame) return false;
    due.push_back(request);
    return true;
  });
  for (auto& request : due) {
    request->text_ = LoadText(request->path_);
    request->done_ = true;
  }
}

}  // namespace platform
