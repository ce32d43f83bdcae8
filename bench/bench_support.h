// What the benchmark programs share: a headless engine, and a main for the ones that boot the game.
#pragma once
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/FrameImage.h"
#include "app/Game.h"
#include "data/DataManager.h"
#include "data/EventManager.h"
#include "shell/screen/AssetsManager.h"
#include "shell/screen/PanelManager.h"
#include "platform/core/app.h"
#include "platform/io/files.h"
#include "platform/io/log.h"
#include "platform/io/prefs.h"
#include "platform/render/render.h"
#include "platform/io/resources.h"
#include "platform/io/settings.h"
#include "shell/screen/FireBasemgr.h"
#include "platform/host/automation.h"
#include "bench/bench_verdict.h"

namespace bench {

// A fresh headless engine with the fixed step and its presentation up; the data folder is scratch.
inline void StartHeadlessEngine() {
  platform::LogQuietStderr(true);
  platform::Engine::Get().Reset();
  platform::EngineOptions o;
  o.headless = true;
  o.fixedStep = true;
  static const std::string scratch = ScratchFolder("lumoria-bench-engine");
  platform::Files::SetDataPath(scratch);
  platform::Engine::Get().Init(o);
  platform::StartPresentation(o);
}

// Every engine and store singleton back to nothing, and dataDir an empty folder that the data path points at.
inline void ResetGame(const std::string& dataDir) {
  platform::LogQuietStderr(true);
  platform::Engine::Get().Reset();
  DataManager::ResetInstance();
  EventManager::ResetInstance();
  PanelManager::ResetInstance();
  AssetsManager::ResetInstance();
  FireBasemgr::ResetInstance();
  platform::Prefs::Close();
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);
  platform::Files::SetDataPath(dataDir);
}

// The game up headless in a fresh data folder, drawing every frame as a window does, on the main scene
// with its catalogue loaded (settle seconds after the switch; cells, palette and the hair-tint reset are
// in after 2.5). The loading animation is taken out, and a second boot starts from nothing again. With
// window, in a real window on the display instead (SDL_RENDER_DRIVER may name its renderer).
inline void BootGame(const std::string& dataDir, double settle = 2.5, bool window = false) {
  ResetGame(dataDir);
  platform::Files::SetPicturesPath(dataDir + "/pictures");
  platform::EngineOptions o;
  o.headless = !window;
  o.fixedStep = true;
  o.dataDir = dataDir;
  platform::Engine& engine = platform::Engine::Get();
  engine.Init(o);
  platform::StartPresentation(o);
  platform::SetRenderEveryFrame(true);
  platform::Prefs::Open(dataDir + "/prefs.db");
  app::RegisterGame();
  platform::SceneManager::LoadScene(app::kFirstScene);
  for (auto* f : platform::SceneManager::active()->FindObjectsOfType<FrameImage>()) f->sprites.clear();
  while (platform::SceneManager::active()->name() != "Start") engine.RunFrame();
  engine.RunFor(settle);
}

// Closes every panel the start opened (the day's calendar above all) with the back key, so a figure
// about a screen times that screen. True when none is left open.
inline bool CloseOpenPanels() {
  for (int i = 0; i < 8 && !EventManager::Instance().androidBack.empty(); ++i)
    platform::RunAutomationText("key Escape\nwait 0.6\n", "bench");
  return EventManager::Instance().androidBack.empty();
}

// main() of a benchmark that boots the game: the built resources and settings, a scratch data folder
// (dataDir is set before any benchmark runs) removed afterwards.
inline int RunGameBenchmarks(int argc, char** argv, std::string& dataDir, const std::string& name) {
  ProgramName() = name.rfind("lumoria-bench-", 0) == 0 ? name.substr(14) : name;
  const std::string scratch = ScratchFolder(name);
  dataDir = scratch + "/data";
  platform::Resources::SetRoot(std::string(LUMORIA_BUILD_DIR) + "/Resources");
  platform::Settings::Load(LUMORIA_OFFLINE_SETTINGS);
  benchmark::Initialize(&argc, argv);
  VerdictReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  platform::Engine::Get().Reset();
  platform::Prefs::Close();
  RemoveFolder(scratch);
  return Verdict();
}

}  // namespace bench
