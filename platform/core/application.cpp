// Application services (opening a web address, the platform's name) and the command line.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/app.h"
#include "platform/io/i18n.h"
#include "platform/io/log.h"
#include "platform/io/settings.h"

#ifndef LUMORIA_VERSION
#define LUMORIA_VERSION "0.0.0"
#endif

namespace platform {

// ---------------------------------------------------------------- Application

namespace {
// Built on the first call, so it is ready whatever the order of static initialisation. OpenURL
// only appends to it.
std::vector<std::string>& OpenedUrls() {
  static std::vector<std::string> urls;
  return urls;
}
bool g_run_in_background = false;
}  // namespace

void Application::Quit() {
  Engine::Get().Quit();
}

// Records the address as given, rewrites store links, then picks one way out: the replacement
// handler, the headless answer or a real process. True means that the handler started, not that a
// page opened.
bool Application::OpenURL(const std::string& url) {
  OpenedUrls().push_back(url);
  std::string target = url;
  const std::string market = "market://details?id=";
  if (target.rfind(market, 0) == 0) {
    target = Settings::Text("storeHost", "https://play.google.com") +
             "/store/apps/details?id=" + target.substr(market.size());
  }
  Log() << "open " << target;
  // Comes before the headless check, so a replacement handler is called in headless runs too.
  if (urlHandler) return urlHandler(target);
  if (Engine::Get().options().headless) return true;
  // The handler's start is reported back through a pipe that closes on a successful exec.
  int report[2];
  // Close-on-exec is what makes the report work: a successful exec closes the write end without a
  // byte, while a failed one leaves it open for the error number.
  if (pipe2(report, O_CLOEXEC) != 0) return false;
  pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    // Detach twice so the browser never becomes our zombie.
    if (fork() == 0) {
      // The address travels as one argument, so characters special to a shell have no effect. The
      // call returns only on failure.
      execlp("xdg-open", "xdg-open", target.c_str(), static_cast<char*>(nullptr));
      // Saved at once, because the write below may change errno.
      const int error = errno;
      ssize_t ignored = write(report[1], &error, sizeof error);
      (void)ignored;
      // Leaves without running the exit handlers or flushing the stdio buffers copied from the
      // parent.
      _exit(127);
    }
    // The middle process ends at once, so the parent's waitpid is short and the handler process is
    // left for the system to reap.
    _exit(0);
  }
  // The parent must drop its own write end, or the read below would never see end of file.
  close(report[1]);
  bool started = pid > 0;
  if (pid > 0) waitpid(pid, nullptr, 0);
  int error = 0;
  ssize_t got;
  do {
    // Blocks until the write ends are closed or an error number arrives; a signal only restarts
    // it. After a failed fork it returns 0 at once.
    got = read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  // Any bytes mean that exec failed; their value is not used.
  if (got > 0) started = false;
  if (!started) LogWarning() << "cannot open " << target;
  return started;
}

const std::vector<std::string>& Application::openedUrls() {
  return OpenedUrls();
}
void Application::runInBackground(bool value) {
  g_run_in_background = value;
}
bool Application::runInBackground() {
  return g_run_in_background;
}
std::string Application::platformName() {
  return "Desktop";
}

// ---------------------------------------------------------------- Command line

std::string VersionText() {
  return std::string("lumoria ") + LUMORIA_VERSION;
}

std::string UsageText() {
  return "usage: lumoria [options]\n"
         "\n"
         "  --help                 show this text and exit\n"
         "  --version              show the version and exit\n"
         "  --data-dir DIR         saves, preferences and logs (default $XDG_DATA_HOME/Lumoria)\n"
         "  --pictures-dir DIR     where pictures go (default the XDG pictures folder + /Lumoria)\n"
         "  --settings FILE        use this settings file alone (default Resources/settings.json with\n"
         "                         /etc/lumoria/settings.json and ~/.config/lumoria/settings.json over it)\n"
         "  --resources DIR        the Resources folder (default the installed one; in a build tree the\n"
         "                         one beside the executable)\n"
         "  --headless             no window, no sound device (SDL dummy drivers)\n"
         "  --fixed-step           advance time by exactly 1/60 s per frame\n"
         "  --screen WxH           logical screen size (default 1080x1920)\n"
         "  --window WxH           desktop window size (default 540x960)\n"
         "  --script FILE          run an automation script (implies --fixed-step)\n"
         "  --language CODE        play in this language: en, de, es, fr, pt_BR or zh_CN (default the\n"
         "                         one chosen in the game, else LANGUAGE, LC_ALL, LC_MESSAGES, LANG)\n";
}

namespace {
// Exactly three conversions must succeed: "540x960" gives 3, "540x" gives 2 and "540x960px" gives
// 4. The outputs are written only on success, so a rejected size leaves the defaults alone.
bool ParseSize(const std::string& text, int& w, int& h) {
  int a = 0, b = 0;
  char x = 0, extra = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X')) return false;
  if (a <= 0 || b <= 0 || a > 16384 || b > 16384) return false;
  w = a;
  h = b;
  return true;
}
}  // namespace

// Reads left to right and stops at the first error, --help or --version. A repeated option
// overrides the earlier one. An unset exitCode means that the program should go on.
CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine cl;
  auto fail = [&](const std::string& why) {
    cl.exitCode = 2;
    cl.message = "lumoria: " + why + "\n" + UsageText();
    return cl;
  };
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    bool has_inline = false;
    // Splits at the first equals sign, so "--data-dir=/a=b" yields the folder "/a=b".
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      has_inline = true;
    }
    // An empty value ("--data-dir=") is no value: it must not quietly stand for the default.
    auto take = [&](std::string& out) {
      if (has_inline) {
        out = value;
      } else {
        if (i + 1 >= argc) return false;
        // Moves the outer loop's index too, so the value is not read again as an option.
        out = argv[++i];
      }
      return !out.empty();
    };
    auto& o = cl.options;
    // A switch takes no value: "--headless=no" is an error, not a quiet yes.
    if (has_inline && (arg == "--help" || arg == "--version" || arg == "--headless" || arg == "--fixed-step"))
      return fail(arg + " takes no value");
    if (arg == "--help" || arg == "-h") {
      cl.exitCode = 0;
      cl.message = UsageText();
      return cl;
    } else if (arg == "--version") {
      cl.exitCode = 0;
      cl.message = VersionText() + "\n";
      return cl;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--fixed-step") {
      o.fixedStep = true;
    } else if (arg == "--data-dir") {
      if (!take(o.dataDir)) return fail("--data-dir needs a folder");
    } else if (arg == "--pictures-dir") {
      if (!take(o.picturesDir)) return fail("--pictures-dir needs a folder");
    } else if (arg == "--settings") {
      if (!take(o.settingsPath)) return fail("--settings needs a file");
    } else if (arg == "--resources") {
      if (!take(o.resourcesDir)) return fail("--resources needs a folder");
    } else if (arg == "--script") {
      if (!take(o.scriptPath)) return fail("--script needs a file");
      o.fixedStep = true;
    } else if (arg == "--screen") {
      std::string size;
      if (!take(size) || !ParseSize(size, o.screenWidth, o.screenHeight)) return fail("--screen needs WxH");
    } else if (arg == "--window") {
      std::string size;
      if (!take(size) || !ParseSize(size, o.windowWidth, o.windowHeight)) return fail("--window needs WxH");
      o.windowSizeGiven = true;
    } else if (arg == "--language") {
      if (!take(o.language)) return fail("--language needs a language code");
      // The matched catalogue code replaces what was typed; an empty match is an error.
      const std::string code = i18n::Match(o.language);
      if (code.empty()) return fail("--language: no catalogue for " + o.language);
      o.language = code;
    } else {
      // Quotes argv rather than arg, which has lost any "=value" part by now.
      return fail("unknown option " + std::string(argv[i]));
    }
  }
  // Done after the loop, so it holds wherever --headless stands among the options.
  if (cl.options.headless) cl.options.fixedStep = true;
  return cl;
}

}  // namespace platform
