// Lumoria's entry point in the browser: the page has mounted the data folder from IndexedDB and
// loaded the Resources package before main runs; main sets the game up and hands the frame loop to
// the page, then returns (the page keeps the game running).
#include <cstdio>
#include <string>

#include "app/Game.h"
#include "data/DataManager.h"
#include "platform/core/app.h"
#include "platform/host/browser.h"
#include "platform/io/browser_io.h"
#include "platform/io/files.h"
#include "platform/io/i18n.h"
#include "platform/io/log.h"
#include "platform/io/prefs.h"
#include "platform/io/resources.h"
#include "platform/io/settings.h"
#include "platform/render/render.h"

int main() {
  using namespace platform;
  const std::string resources = "/Resources";
  Resources::SetRoot(resources);
  const std::string settings = resources + "/settings.json";
  try {
    Settings::Load(settings);
    DataManager::CurrencyKey();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumoria: settings file %s: %s\n", settings.c_str(), e.what());
    return 2;
  }

  const std::string data = std::string(BrowserStorage::kRoot) + "/Lumoria";
  const std::string pictures = std::string(BrowserStorage::kRoot) + "/Pictures";
  Files::SetDataPath(data);
  Files::SetPicturesPath(pictures);
  Log() << VersionText() << " starting in the browser; data folder " << data;
  Files::RemoveStaleTemporaries(Files::DataPath());
  if (Files::DirectoryExists(pictures)) Files::RemoveStaleTemporaries(pictures, 0);
  Prefs::Open(Prefs::DefaultPath());
  // The player's choice, else the page's language (the runtime puts navigator.language into LANG).
  i18n::Use(i18n::Choose("", Prefs::GetString(i18n::kPreferenceKey), i18n::FromEnvironment()));

  // The canvas fills the page: the window is the page's size, and the game sits letterboxed in it.
  EngineOptions options;
  Browser::PageSize(&options.windowWidth, &options.windowHeight);
  options.windowSizeGiven = true;
  Engine& engine = Engine::Get();
  engine.Init(options);
  StartPresentation(options);
  app::RegisterGame();
  SceneManager::LoadScene(app::kFirstScene);
  Browser::RunMainLoop();
  return 0;
}
