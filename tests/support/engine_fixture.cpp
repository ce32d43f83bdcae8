/*
 * Gives each test its own engine, started before it and reset after it. SetUp makes a temporary
 * folder with a data and a pictures folder below it, points the platform's file paths there and
 * only then initialises the engine, with the same folders in its options. The test then loads a
 * scene and steps it by frames. TearDown resets the engine before it deletes the folders.
 */
#include "tests/support/engine_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "app/Wiring.h"
#include "platform/io/files.h"
#include "platform/io/log.h"
#include "platform/io/resources.h"
#include "platform/ui/font_files.h"

namespace lumoria_test {

namespace {
// The games a test starts speak English whatever the desktop's language: a test that means another
// language names it (--language, or LANGUAGE set around its own run).
const bool kEnglish = [] { return ::setenv("LANGUAGE", "en", 1) == 0; }();
}  // namespace

void EngineFixture::SetUp() {
  platform::LogQuietStderr(true);
  // Whatever a test before set a port to, this one starts from the safe defaults.
  app::ResetPorts();
  // mkdtemp replaces the X's in place, so this must be a writable array; afterwards it holds the
  // folder's real name.
  char pattern[] = "/tmp/lumoria-test-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a temporary folder");
  dataDir = std::string(pattern) + "/data";
  picturesDir = std::string(pattern) + "/pictures";
  std::filesystem::create_directories(dataDir);
  std::filesystem::create_directories(picturesDir);
  platform::Files::SetDataPath(dataDir);
  platform::Files::SetPicturesPath(picturesDir);
  std::string resources = std::string(LUMORIA_BUILD_DIR) + "/Resources";
  if (std::filesystem::is_directory(resources)) platform::Resources::SetRoot(resources);
  options.headless = true;
  options.fixedStep = true;
  options.dataDir = dataDir;
  options.picturesDir = picturesDir;
  platform::Engine::Get().Init(options);
  if (presentation) platform::StartPresentation(options);
}

void EngineFixture::TearDown() {
  platform::Engine::Get().Reset();
  app::ResetPorts();
  std::error_code ec;
  // dataDir ends in "/data", so its parent is the temporary folder and the pictures go with it.
  // With ec, a failed removal does not throw.
  std::filesystem::remove_all(std::filesystem::path(dataDir).parent_path(), ec);
}

platform::Scene& EngineFixture::LoadScene(const std::function<void(platform::Scene&)>& build,
                                          const std::string& name) {
  // build is captured by copy, so the registered lambda does not depend on the caller's argument;
  // an empty one adds nothing to the scene.
  platform::SceneManager::Register(name, [build](platform::Scene& s) {
    if (build) build(s);
  });
  platform::SceneManager::LoadScene(name);
  if (!platform::SceneManager::active()) throw std::runtime_error("scene did not load");
  return *platform::SceneManager::active();
}

// Call only while a scene is active, as after LoadScene.
platform::Scene& EngineFixture::scene() {
  return *platform::SceneManager::active();
}

void EngineFixture::Frames(int n) {
  platform::Engine::Get().RunFrames(n);
}

std::string EngineFixture::FontFile(const std::string& name) {
  return platform::FindFontFile("Font/" + name);
}

std::shared_ptr<platform::Sprite> SolidSprite(int w, int h, platform::Color c, const std::string& name) {
  auto t = platform::Texture::Create(w, h, true);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->SetPixel(x, y, c);
  t->Apply();
  t->name(name);
  // The rectangle covers the whole texture: 200 x 100 pixels at 100 pixels per unit make a sprite
  // of 2 x 1 units.
  return platform::Sprite::Create(t, {0, 0, float(w), float(h)}, {0.5f, 0.5f}, 100.0f, name);
}

}  // namespace lumoria_test
