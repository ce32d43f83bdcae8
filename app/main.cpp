// Lumoria's entry point: options, folders, settings, the engine, the first scene.
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Game.h"
#include "data/DataManager.h"
#include "platform/core/app.h"
#include "platform/host/automation.h"
#include "platform/host/instance.h"
#include "platform/io/files.h"
#include "platform/io/i18n.h"
#include "platform/io/write_queue.h"
#include "platform/io/log.h"
#include "platform/io/prefs.h"
#include "platform/render/render.h"
#include "platform/io/resources.h"
#include "platform/io/settings.h"

namespace {
std::string AbsoluteFolder(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return path;
  std::string text = absolute.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

std::string ExecutablePath(const char* argv0) {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (n > 0) return std::string(buffer, n);
  return argv0;
}
}  // namespace

int main(int argc, char** argv) {
  using namespace platform;
  CommandLine cl = ParseCommandLine(argc, argv);
  if (cl.exitCode) {
    std::fputs(cl.message.c_str(), *cl.exitCode == 0 ? stdout : stderr);
    return *cl.exitCode;
  }
  EngineOptions options = cl.options;

  std::string resources =
      options.resourcesDir.empty() ? Resources::FindRoot(ExecutablePath(argv[0])) : options.resourcesDir;
  if (resources.empty()) {
    std::fputs(
        "lumoria: no Resources folder beside the executable or under the install prefix "
        "(build it, or pass --resources DIR)\n",
        stderr);
    return 2;
  }
  Resources::SetRoot(resources);

  // The shipped settings with the administrator's and the player's overrides over them; --settings
  // names the one file to use instead.
  try {
    if (options.settingsPath.empty())
      Settings::LoadLayered(resources + "/settings.json", Settings::OverrideFiles());
    else
      Settings::Load(options.settingsPath);
  } catch (const SettingsError& e) {
    std::fprintf(stderr, "lumoria: %s\n", e.what());
    return 2;
  }
  // Every balance needs the cipher key: without a usable one the game would start and then fail at the
  // first coin, so say so now, like any other fault of the settings file.
  try {
    DataManager::CurrencyKey();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumoria: settings file %s: %s\n", Settings::Origin().c_str(), e.what());
    return 2;
  }

  // Absolute once, here: every path and address built from them later means the same folder, whatever
  // the working folder is then and whatever the names hold.
  Files::SetDataPath(AbsoluteFolder(options.dataDir.empty() ? Files::DefaultDataPath() : options.dataDir));
  const std::string pictures =
      AbsoluteFolder(options.picturesDir.empty() ? Files::DefaultPicturesPath() : options.picturesDir);
  Files::SetPicturesPath(pictures);

  // One game per data folder: a second start hands over to the first and leaves its files alone.
  InstanceLock::Outcome held;
  std::string lockWhy;
  std::unique_ptr<InstanceLock> lock = InstanceLock::Acquire(Files::DataPath(), held, &lockWhy);
  if (held == InstanceLock::Outcome::HeldByAnother) {
    const std::string answer = InstanceLock::AskToComeForward(Files::DataPath());
    std::printf("lumoria: Lumoria is already running with the data folder %s; %s\n", Files::DataPath().c_str(),
                answer == "raised" ? "its window is brought to the front."
                                   : "switch to its window to play (only one game at a time can use a folder).");
    return 0;
  }
  LogOpenFile(Files::DataPath() + "/lumoria.log");
  Log() << VersionText() << " starting; data folder " << Files::DataPath();
  if (!lock) LogWarning() << "no lock on the data folder, so a second start is not stopped: " << lockWhy;
  // Writes cut short by a kill leave their temporary files; nothing else ever removes them.
  Files::RemoveStaleTemporaries(Files::DataPath());
  // The pictures folder is made only when a picture is taken, not here just to be swept; pictures go
  // straight into it, so its subfolders (perhaps the player's own) are left alone.
  if (Files::DirectoryExists(pictures)) Files::RemoveStaleTemporaries(pictures, 0);
  Prefs::Open(Prefs::DefaultPath());
  // The language: --language, else the player's choice in the settings panel, else the environment's.
  i18n::Use(i18n::Choose(options.language, Prefs::GetString(i18n::kPreferenceKey), i18n::FromEnvironment()));

  Engine& engine = Engine::Get();
  engine.Init(options);
  try {
    StartPresentation(options);
  } catch (const NoWindowError& e) {
    const bool no_display = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
    std::fprintf(stderr, "lumoria: cannot open a window: %s (%suse --headless to run without one)\n", e.what(),
                 no_display ? "neither DISPLAY nor WAYLAND_DISPLAY is set; " : "");
    engine.Reset();
    Prefs::Close();
    LogCloseFile();
    return 1;
  }
  if (lock) engine.AddModule(lock->MakeModule());
  app::RegisterGame();
  SceneManager::LoadScene(app::kFirstScene);
  int code = 0;
  if (!options.scriptPath.empty()) {
    code = RunAutomationScript(options.scriptPath);
  } else {
    engine.Run();
  }

  // The game leaves only once the pictures and saves it has under way are on disk.
  WriteQueue::Stop();
  Log() << "quit";
  engine.Reset();
  Prefs::Close();
  LogCloseFile();
  return code;
}
