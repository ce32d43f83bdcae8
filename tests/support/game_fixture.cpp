/*
 * Runs the game itself on top of the bare engine: SetUp adds offline settings, a preferences store
 * in the test's data folder, fresh singletons and the game's registration, but loads no scene. A
 * test calls Boot for that, then acts through Script, which Tap and Key wrap, and lets time pass
 * with Wait or SettleRequests. Restart and Reinstall repeat the start within one test, on kept or
 * cleared data.
 */
#include "tests/support/game_fixture.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/device/analytics.h"
#include "platform/io/file_load.h"
#include "platform/io/write_queue.h"
#include "platform/io/web.h"

#include <filesystem>

#include "app/Game.h"
#include "data/DataManager.h"
#include "data/EventManager.h"
#include "shell/screen/AssetsManager.h"
#include "shell/screen/PanelManager.h"
#include "platform/host/automation.h"
#include "platform/io/files.h"
#include "platform/io/prefs.h"
#include "platform/io/resources.h"
#include "platform/io/settings.h"
#include "shell/screen/FireBasemgr.h"

namespace lumoria_test {

void GameFixture::SetUp() {
  EngineFixture::SetUp();
  platform::Settings::Load(LUMORIA_OFFLINE_SETTINGS);
  platform::Prefs::Open(dataDir + "/prefs.db");
  ResetGameState();
  if (signedInToday) SignInToday();
  app::RegisterGame();
}

void GameFixture::SignInToday() {
  // A stored day no later date can pass: never a new day, whatever the time service says.
  platform::Prefs::SetInt("SignIn", 0);
  platform::Prefs::SetString("SingIntime", "9999-12-31T23:59:59");
}

// Restart leaves the store open again, which DeleteAll needs; the wipe also takes the sign-in, so
// that is written anew before the game boots.
void GameFixture::Reinstall(double settle) {
  Restart();
  platform::Prefs::DeleteAll();
  if (signedInToday) SignInToday();
  for (const char* folder : {"/BodyJsonSave", "/BodyPng"})
    std::filesystem::remove_all(platform::Files::DataPath() + folder);
  Boot(settle);
}

void GameFixture::TearDown() {
  EngineFixture::TearDown();
  ResetGameState();
  platform::Prefs::Close();
}

void GameFixture::ResetGameState() {
  DataManager::ResetInstance();
  EventManager::ResetInstance();
  PanelManager::ResetInstance();
  AssetsManager::ResetInstance();
  FireBasemgr::ResetInstance();
}

void GameFixture::Boot(double settle) {
  platform::SceneManager::LoadScene(app::kFirstScene);
  // At the fixed step of 1/60 s, 600 frames give the loading scene 10 seconds of game time.
  for (int i = 0; i < 600 && platform::SceneManager::active()->name() != "Start"; ++i) Frames(1);
  ASSERT_EQ(platform::SceneManager::active()->name(), "Start") << "the main scene never came up";
  Wait(settle);
}

// dataDir is kept, so the reopened prefs.db still holds what the last session stored. No scene is
// loaded here: call Boot next.
void GameFixture::Restart() {
  platform::Engine::Get().Reset();
  ResetGameState();
  platform::Prefs::Close();
  platform::Engine::Get().Init(options);
  platform::StartPresentation(options);
  platform::Prefs::Open(dataDir + "/prefs.db");
  app::RegisterGame();
}

// A failed ASSERT returns from this helper only; the calling test goes on with its next line.
void GameFixture::Script(const std::string& lines) {
  std::string error;
  ASSERT_EQ(platform::RunAutomationText(lines, "test", &error), 0) << error;
}

void GameFixture::Tap(const std::string& path) {
  Script("tap " + path + "\nframes 1\n");
}

void GameFixture::Key(const std::string& name) {
  Script("key " + name + "\nframes 1\n");
}

void GameFixture::Wait(double seconds) {
  platform::Engine::Get().RunFor(seconds);
}

void GameFixture::SettleRequests() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  auto pending = [] {
    // A held write queue does not count as pending, or the loop would run to its deadline while
    // the test holds it.
    return platform::WebRequest::InFlight() > 0 || platform::FileLoad::InFlight() > 0 ||
           (platform::WriteQueue::Busy() && !platform::WriteQueue::held());
  };
  while (pending() && std::chrono::steady_clock::now() < deadline) {
    Script("frames 1\n");
    // Frames advance game time only; the sleep gives the worker threads real time to finish.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Script("frames 2\n");
}

int GameFixture::Logged(const std::string& event) {
  std::ifstream in(platform::AnalyticsFile("events"));
  std::string line;
  int n = 0;
  // Counts lines, not occurrences. The closing quote is part of the match, so "buy" does not count
  // "buy_item"; a file that cannot be opened gives 0.
  while (std::getline(in, line))
    if (line.find("\"event\": \"" + event + "\"") != std::string::npos) ++n;
  return n;
}

platform::Node* GameFixture::At(const std::string& path) {
  platform::Node* n = platform::SceneManager::active()->Find(path);
  // EXPECT does not stop the test, so a missing node still returns null to the caller.
  EXPECT_NE(n, nullptr) << "no node at " << path;
  return n;
}

}  // namespace lumoria_test
