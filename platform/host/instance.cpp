/*
 * Keeps a data folder to one running game and lets a second start bring the first one's window
 * forward. A kernel lock on a file in the folder decides who owns it, and a local socket named
 * after the user and folder carries the request. The holder makes a module whose thread answers
 * the socket and raises a flag, which PollEvents later acts on. A start told HeldByAnother can use
 * AskToComeForward instead. In a browser build the lock is simply granted and nobody is asked.
 */
#include "platform/host/instance.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/io/log.h"
#include "platform/render/render_backend.h"

#ifndef __EMSCRIPTEN__
namespace platform {
namespace {

constexpr const char* kLockName = "/lumoria.lock";
// Both sides use this text and its length, 13 bytes; it must stay within the 32-byte buffer in
// Answer.
constexpr const char* kRequest = "come forward\n";

// The socket's abstract name: this user and the folder (followed through links), hashed to fit.
std::string SocketName(const std::string& dataDir) {
  // Both processes must arrive at the same name, so two paths to one folder are resolved first; if
  // that fails the path is hashed as given.
  std::error_code error;
  std::string folder = std::filesystem::weakly_canonical(dataDir, error).string();
  if (error) folder = dataDir;
  std::uint64_t hash = 1469598103934665603ULL;
  for (unsigned char c : folder) hash = (hash ^ c) * 1099511628211ULL;
  char name[64];
  // At most 8 + 10 + 1 + 16 = 35 characters, so it fits both this buffer and a socket address.
  std::snprintf(name, sizeof name, "lumoria.%u.%016llx", static_cast<unsigned>(getuid()),
                static_cast<unsigned long long>(hash));
  return name;
}

socklen_t Address(const std::string& name, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // sun_path[0] stays 0: an abstract name, gone with the socket.
  std::memcpy(address.sun_path + 1, name.data(), std::min(name.size(), sizeof address.sun_path - 1));
  // Abstract names are compared over the exact length given. A 29-character name gives 2 + 1 + 29
  // = 32; passing the size of the whole structure would name a different socket.
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

class InstanceModule : public EngineModule {
 public:
  // Failure costs only the ability to be called forward: it is logged, listener_ goes back to -1
  // and no thread starts, which Stop copes with.
  explicit InstanceModule(const std::string& name) {
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address;
    const socklen_t size = Address(name, address);
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(listener_, 4) != 0) {
      LogWarning() << "a second start cannot reach this game: " << std::strerror(errno);
      if (listener_ >= 0) close(listener_);
      listener_ = -1;
      return;
    }
    thread_ = std::thread([this] { Listen(); });
  }
  ~InstanceModule() override { Stop(); }

  // Window calls stay on the thread that calls this; the listener thread reads just the windowed_
  // flag refreshed here.
  void PollEvents() override {
    windowed_ = backend::NativeWindow() != nullptr;
    // Takes the request and clears it in one step, so several requests between two calls raise the
    // window once.
    if (!asked_.exchange(false)) return;
    Log() << "another start on this data folder: coming forward";
    if (SDL_Window* window = backend::NativeWindow()) {
      if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window);
      SDL_RaiseWindow(window);
    }
  }
  void Shutdown() override { Stop(); }

 private:
  // The order matters: shutdown wakes the poll, join waits for the thread, and only then is the
  // descriptor closed, so the thread cannot poll a number already reused. A second call, from the
  // destructor after Shutdown, finds nothing left to do.
  void Stop() {
    stop_ = true;
    if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
    listener_ = -1;
  }

  void Listen() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      // The timeout lets stop_ be looked at twice a second even if nothing wakes the poll.
      if (poll(&p, 1, 500) <= 0) continue;
      if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) return;
      const int peer = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (peer < 0) continue;
      Answer(peer);
      close(peer);
    }
  }

  void Answer(int peer) {
    // Only this user's own starts may ask; anyone else's request is not answered.
    ucred who{};
    socklen_t size = sizeof who;
    if (getsockopt(peer, SOL_SOCKET, SO_PEERCRED, &who, &size) != 0 || who.uid != getuid()) return;
    char text[32] = {};
    std::size_t got = 0;
    // A stream may deliver the request in pieces, say 5 bytes and then 8. A peer that closes, or
    // is silent for a second, is dropped so it cannot hold up the next one for long.
    while (got < std::strlen(kRequest)) {
      pollfd p{peer, POLLIN, 0};
      if (poll(&p, 1, 1000) <= 0) return;
      const ssize_t n = recv(peer, text + got, std::strlen(kRequest) - got, 0);
      if (n <= 0) return;
      got += static_cast<std::size_t>(n);
    }
    if (std::strncmp(text, kRequest, std::strlen(kRequest)) != 0) return;
    // Set before the wake event is pushed, so the woken loop finds it.
    asked_ = true;
    // Wakes a resting frame loop so the window comes at once.
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
      static const Uint32 wake = SDL_RegisterEvents(1);
      SDL_Event e{};
      e.type = wake;
      SDL_PushEvent(&e);
    }
    // Goes by the window's state at the last PollEvents, and is sent without waiting for the
    // raise.
    const char* answer = windowed_ ? "raised\n" : "no window\n";
    send(peer, answer, std::strlen(answer), MSG_NOSIGNAL);
  }

  int listener_ = -1;
  std::atomic<bool> stop_{false}, asked_{false}, windowed_{false};
  std::thread thread_;
};

}  // namespace

// The lock lasts as long as the returned object, so keep that for the whole run. The kernel drops
// it if the process dies, so a leftover file blocks nobody.
std::unique_ptr<InstanceLock> InstanceLock::Acquire(const std::string& dataDir, Outcome& outcome, std::string* why) {
  const std::string path = dataDir + kLockName;
  // Never through a link, and never waiting on a FIFO someone put there.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  struct stat st{};
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (why) *why = path + ": " + (fd < 0 ? std::strerror(errno) : "not a regular file");
    if (fd >= 0) close(fd);
    outcome = Outcome::Unavailable;
    return nullptr;
  }
  // Does not wait: a lock held elsewhere fails at once with EWOULDBLOCK, while other errors mean
  // locking itself did not work. errno is saved first because close may change it.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(fd);
    outcome = error == EWOULDBLOCK ? Outcome::HeldByAnother : Outcome::Unavailable;
    if (why) *why = path + ": " + std::strerror(error);
    return nullptr;
  }
  std::unique_ptr<InstanceLock> lock(new InstanceLock);
  lock->lockFd_ = fd;
  lock->name_ = SocketName(dataDir);
  // Who holds it, for a person looking at the folder; the lock itself is the kernel's.
  const std::string pid = std::to_string(getpid()) + "\n";
  // Emptied only once the lock is held, so a start that loses leaves the holder's number readable.
  if (ftruncate(fd, 0) == 0 && pwrite(fd, pid.data(), pid.size(), 0) < 0) {
    // Only a note.
  }
  outcome = Outcome::Acquired;
  return lock;
}

// Closing releases the lock. The file stays: if it were removed, two starts could each lock a
// different file at the same path.
InstanceLock::~InstanceLock() {
  if (lockFd_ >= 0) close(lockFd_);
}

// Returns the first line of the answer without its newline, or an empty string when nobody listens
// or replies. Each wait is limited to two seconds, so a hung game cannot block this start.
std::string InstanceLock::AskToComeForward(const std::string& dataDir) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return "";
  sockaddr_un address;
  const socklen_t size = Address(SocketName(dataDir), address);
  std::string answer;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
      send(fd, kRequest, std::strlen(kRequest), MSG_NOSIGNAL) == static_cast<ssize_t>(std::strlen(kRequest))) {
    char text[32];
    for (;;) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 2000) <= 0) break;
      const ssize_t n = recv(fd, text, sizeof text, 0);
      if (n <= 0) break;
      answer.append(text, static_cast<std::size_t>(n));
      if (answer.find('\n') != std::string::npos || answer.size() > 16) break;
    }
  }
  close(fd);
  if (const auto end = answer.find('\n'); end != std::string::npos) answer.resize(end);
  return answer;
}

// The module binds the socket and starts its thread as it is built. The name comes from Acquire,
// so this is for the holder of the lock.
std::unique_ptr<EngineModule> InstanceLock::MakeModule() {
  return std::make_unique<InstanceModule>(name_);
}

}  // namespace platform
#else
namespace platform {

// A browser page is one game of its own, with no folder another start could share.
std::unique_ptr<InstanceLock> InstanceLock::Acquire(const std::string&, Outcome& outcome, std::string*) {
  outcome = Outcome::Acquired;
  return std::unique_ptr<InstanceLock>(new InstanceLock);
}
InstanceLock::~InstanceLock() = default;
std::string InstanceLock::AskToComeForward(const std::string&) {
  return "";
}
std::unique_ptr<EngineModule> InstanceLock::MakeModule() {
  return std::make_unique<EngineModule>();
}

}  // namespace platform
#endif
