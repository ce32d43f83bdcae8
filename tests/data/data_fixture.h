// A fresh game-data world for one test: data folder, preferences, resources and settings in a temporary
// folder, an empty scene, and new store and hub instances.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/Wiring.h"
#include "data/DataManager.h"
#include "data/Ports.h"
#include "data/EventManager.h"
#include "data/JsonManager.h"
#include "platform/core/app.h"
#include "platform/io/files.h"
#include "platform/io/log.h"
#include "platform/io/prefs.h"
#include "platform/io/resources.h"
#include "platform/io/settings.h"
#include "tests/support/temp_dir.h"

namespace data_test {

// The key text of the shipped settings; tests use their own so they never depend on it.
inline constexpr const char* kTestKey = "bHVtb3JpYS10ZXN0LWtleQ==";

// The whole content of a file; empty when it cannot be read.
inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class DataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::LogQuietStderr(true);
    platform::LogOpenFile(dir_.File("log.txt"));
    platform::Engine::Get().Reset();
    platform::EngineOptions o;
    o.fixedStep = true;
    o.headless = true;
    platform::Engine::Get().Init(o);
    platform::SceneManager::Register("Empty", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Empty");
    platform::Files::SetDataPath(dir_.File("data"));
    platform::Prefs::Open(dir_.File("prefs/prefs.sqlite"));
    savedRoot_ = platform::Resources::Root();
    platform::Resources::SetRoot(dir_.File("Resources"));
    platform::Settings::LoadFromText(std::string("{\"currencyKey\": \"") + kTestKey +
                                     "\", \"storeHost\": \"https://store.example\", "
                                     "\"shareApplicationId\": \"com.quarrow.game.dressup\"}");
    DataManager::ResetInstance();
    EventManager::ResetInstance();
    app::ResetPorts();
  }
  void TearDown() override {
    platform::Engine::Get().Reset();
    DataManager::ResetInstance();
    EventManager::ResetInstance();
    app::ResetPorts();
    platform::Prefs::Close();
    platform::Files::SetDataPath("");
    platform::Resources::SetRoot(savedRoot_);
    platform::LogCloseFile();
    platform::LogQuietStderr(false);
  }

  // Writes a text resource ("total_dressup" → Resources/total_dressup.json).
  void Resource(const std::string& name, const std::string& text) {
    dir_.Write("Resources/" + name + ".json", text);
  }
  std::string SaveDir() const { return dir_.File("data/BodyJsonSave"); }
  std::string SaveFile(const std::string& name) const { return SaveDir() + "/" + name; }
  std::string LogText() const { return Slurp(dir_.File("log.txt")); }
  platform::Scene& scene() { return *platform::SceneManager::active(); }

  testing_support::TempDir dir_{"data"};
  std::string savedRoot_;
};

}  // namespace data_test
