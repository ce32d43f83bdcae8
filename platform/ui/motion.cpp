/*
 * Decides whether decorative motion stands still and remembers the answer. A question passes from
 * the remembered answer to the stored preference and then to the desktop, which is read through a
 * gsettings child process first and GTK's settings files second. The final answer and the
 * desktop's reading are cached apart: changing or clearing the choice touches only the first, a
 * reset drops both.
 */
#include "platform/ui/motion.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/core/app.h"
#include "platform/io/log.h"
#include "platform/io/prefs.h"

extern char** environ;

namespace platform {

namespace {

std::optional<bool> g_reduced;  // what Reduced() answers, until something changes it
// The outer optional tells whether the desktop was asked, the inner one what it said, so a silent
// desktop is remembered too and not asked again.
std::optional<std::optional<bool>> g_desktop;

std::string Trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return s.substr(i);
}

// Ignores case and surrounding blanks, so "TRUE\n" gives true. Empty or unknown text gives no
// value, which lets the callers go on to their next source.
std::optional<bool> Truth(const std::string& value) {
  std::string v = Trim(value);
  for (auto& c : v) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (v == "true" || v == "1" || v == "yes") return true;
  if (v == "false" || v == "0" || v == "no") return false;
  return std::nullopt;
}

[[maybe_unused]] bool OnPath(const std::string& name) {  // (no programs to look for in a browser)
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string all = path;
  size_t start = 0;
  // The bound includes the size itself: with "/bin:" the second round starts at 5, finds an empty
  // entry, skips it and stops.
  while (start <= all.size()) {
    size_t end = all.find(':', start);
    std::string dir = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

// GNOME's own switch, asked of gsettings (where it is installed), a second at most.
std::optional<bool> GnomeAnimations() {
#ifdef __EMSCRIPTEN__
  return std::nullopt;  // no programs to ask in a browser
#else
  if (!OnPath("gsettings")) return std::nullopt;
  int out[2];
  if (pipe(out) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const char* argv[] = {"gsettings", "get", "org.gnome.desktop.interface", "enable-animations", nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "gsettings", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its write end, or the read below would not see end of file when the
  // child exits and the loop would wait out the whole second.
  close(out[1]);
  std::string text;
  if (rc == 0) {
    // One deadline covers all rounds: if the first bytes come after 300 ms, the next poll gets
    // about 700 ms.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    char buf[128];
    for (;;) {
      int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                         .count());
      if (left <= 0) break;
      pollfd p{out[0], POLLIN, 0};
      if (poll(&p, 1, left) <= 0) break;
      ssize_t got = read(out[0], buf, sizeof buf);
      if (got <= 0) break;
      text.append(buf, size_t(got));
      if (text.size() > 256) break;
    }
    // Zero means the child is still running, so it is killed. The second, blocking wait then reaps
    // it so that no zombie process stays behind.
    if (waitpid(pid, nullptr, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  close(out[0]);
  // After a failed spawn or a silent timeout the text is empty, which gives no value.
  return Truth(text);
#endif
}

// GTK's settings file: gtk-enable-animations under [Settings].
std::optional<bool> GtkAnimations() {
  std::string base;
  // Only absolute paths count; an empty or relative XDG_CONFIG_HOME falls back to HOME.
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x == '/')
    base = x;
  else if (const char* h = std::getenv("HOME"); h && *h == '/')
    base = std::string(h) + "/.config";
  else
    return std::nullopt;
  for (const char* dir : {"/gtk-4.0/settings.ini", "/gtk-3.0/settings.ini"}) {
    std::ifstream in(base + dir);
    std::string line;
    while (in && std::getline(in, line)) {
      size_t eq = line.find('=');
      if (eq == std::string::npos || Trim(line.substr(0, eq)) != "gtk-enable-animations") continue;
      // A value that can't be read doesn't end the search: later lines and then the GTK 3 file
      // still get their turn.
      if (auto v = Truth(line.substr(eq + 1))) return v;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<bool> Motion::DesktopPreference() {
  // The replacement goes round the cache, so it is called each time and leaves no trace in
  // g_desktop.
  if (desktopReader) return desktopReader();
  if (!g_desktop) {
    std::optional<bool> animate = GnomeAnimations();
    if (!animate) animate = GtkAnimations();
    // The sources say whether to animate, the result whether to reduce, hence the negation:
    // enable-animations "false" becomes true here.
    g_desktop = animate ? std::optional<bool>(!*animate) : std::nullopt;
    if (*g_desktop) Log() << "the desktop asks for " << (**g_desktop ? "reduced" : "full") << " motion";
  }
  return *g_desktop;
}

bool Motion::Reduced() {
  if (g_reduced) return *g_reduced;
  bool reduced = false;
  // A stored 0 is a choice as well: it keeps full motion even when the desktop asks for less.
  if (Prefs::IsOpen() && Prefs::HasKey(kPreferenceKey)) {
    reduced = Prefs::GetInt(kPreferenceKey, 0) != 0;
  } else if (desktopReader || !Engine::Get().options().headless) {
    // A headless run has no desktop to ask.
    reduced = DesktopPreference().value_or(false);
  }
  g_reduced = reduced;
  return reduced;
}

// Without open preferences the choice lives only in g_reduced and is lost when that is reset.
void Motion::SetReduced(bool value) {
  if (Prefs::IsOpen()) Prefs::SetInt(kPreferenceKey, value ? 1 : 0);
  g_reduced = value;
}

void Motion::ClearChoice() {
  if (Prefs::IsOpen()) Prefs::DeleteKey(kPreferenceKey);
  // g_desktop stays, so falling back to the desktop's wish starts no new process if it was already
  // read.
  g_reduced.reset();
}

void Motion::Reset() {
  g_reduced.reset();
  g_desktop.reset();
}

void Motion::RequestAmbientFrame() {
  if (!Reduced()) Engine::Get().RequestAmbientFrame();
}

}  // namespace platform
