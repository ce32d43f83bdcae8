// A headless engine for tests: fixed 1/60 s step, the headless presentation (software renderer, dummy
// video and audio drivers), a fresh data and pictures folder per test, and a reset afterwards.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/app.h"
#include "platform/render/render.h"
#include "platform/core/scene.h"

namespace lumoria_test {

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Change before SetUp runs (in the derived constructor) to test other screens or no presentation.
  platform::EngineOptions options;
  bool presentation = true;

  // Registers a scene built by `build` and makes it the active scene at once.
  platform::Scene& LoadScene(const std::function<void(platform::Scene&)>& build = {},
                             const std::string& name = "TestScene");
  platform::Scene& scene();
  void Frames(int n);

  // The fresh folders of this test.
  std::string dataDir;
  std::string picturesDir;
  // A font file usable before the built Resources exist.
  static std::string FontFile(const std::string& name = "DejaVuSans");
};

// A solid-colour sprite (w x h pixels, 100 pixels per unit, pivot in the centre) made in memory.
std::shared_ptr<platform::Sprite> SolidSprite(int w, int h, platform::Color c,
                                              const std::string& name = "solid");

}  // namespace lumoria_test
