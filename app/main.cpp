// Lumoria's entry point: options, folders, settings, the engine, the first scene.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "app/Game.h"
#include "data/DataManager.h"
#include "platform/core/app.h"
#include "platform/host/automation.h"
#include "platform/io/files.h"
#include "platform/io/write_queue.h"
#include "platform/io/log.h"
#include "platform/io/prefs.h"
#include "platform/render/render.h"
#include "platform/io/resources.h"
#include "platform/io/settings.h"

namespace {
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

  std::string settings = options.settingsPath.empty() ? resources + "/settings.json" : options.settingsPath;
  try {
    Settings::Load(settings);
  } catch (const SettingsError& e) {
    std::fprintf(stderr, "lumoria: %s\n", e.what());
    return 2;
  }
  // Every balance needs the cipher key: without a usable one the game would start and then fail at the
  // first coin, so say so now, like any other fault of the settings file.
  try {
    DataManager::CurrencyKey();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumoria: settings file %s: %s\n", settings.c_str(), e.what());
    return 2;
  }

  Files::SetDataPath(options.dataDir.empty() ? Files::DefaultDataPath() : options.dataDir);
  const std::string pictures =
      options.picturesDir.empty() ? Files::DefaultPicturesPath() : options.picturesDir;
  Files::SetPicturesPath(pictures);
  LogOpenFile(Files::DataPath() + "/lumoria.log");
  Log() << VersionText() << " starting; data folder " << Files::DataPath();
  // Writes cut short by a kill leave their temporary files; nothing else ever removes them.
  Files::RemoveStaleTemporaries(Files::DataPath());
  // The pictures folder is made only when a picture is taken, not here just to be swept; pictures go
  // straight into it, so its subfolders (perhaps the player's own) are left alone.
  if (Files::DirectoryExists(pictures)) Files::RemoveStaleTemporaries(pictures, 0);
  Prefs::Open(Prefs::DefaultPath());

  Engine& engine = Engine::Get();
  engine.Init(options);
  StartPresentation(options);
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
