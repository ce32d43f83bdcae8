/*
 * Checks how resource names become files and how those files load, against a throwaway folder
 * filled before each test. The root folder and the current frame number are static state of
 * Resources, so the fixture swaps the root in and puts the old one back. Loads come in two forms:
 * direct ones answer at once, while background ones hand out a request that Pump completes on a
 * later frame. The remaining tests cover where the root is looked for from an executable's path
 * and how unreadable or oversized files are refused.
 */
#include "platform/io/resources.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/device/audio.h"
#include "platform/io/files.h"
#include "platform/io/log.h"
#include "platform/render/render.h"
#include "tests/support/hostile_files.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::Resources;
using testing_support::TempDir;

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::LogQuietStderr(true);
    // The root is shared by the whole test process, so it is read before it is replaced; TearDown
    // could not restore it otherwise.
    saved_root_ = Resources::Root();
    Resources::SetRoot(dir_.File("Resources"));
    dir_.Write("Resources/total_dressup.json", "[dressup json]");
    dir_.Write("Resources/total_dressup.txt", "[dressup txt]");
    dir_.Write("Resources/total_color.txt", "colours");
    dir_.Write("Resources/SoureImage/tao/13.png", "png");
  }
  void TearDown() override {
    Resources::SetRoot(saved_root_);
    platform::LogQuietStderr(false);
  }
  TempDir dir_{"resources"};
  std::string saved_root_;
};

TEST_F(ResourcesTest, TextResolvesJsonBeforeTxt) {
  // Both total_dressup.json and total_dressup.txt exist here, so the text returned shows which
  // extension won. total_color has just a .txt and proves the second choice is still tried.
  EXPECT_EQ(Resources::LoadText("total_dressup"), "[dressup json]");
  EXPECT_EQ(Resources::LoadText("total_color"), "colours");
  EXPECT_FALSE(Resources::LoadText("total_suit"));
  EXPECT_FALSE(Resources::LoadText("SoureImage/tao/13")) << "a picture is no text resource";
  EXPECT_EQ(Resources::Resolve("SoureImage/tao/13", {".jpg", ".png"}),
            dir_.File("Resources/SoureImage/tao/13.png"));
  EXPECT_FALSE(Resources::Resolve("SoureImage/tao", {""})) << "a folder is no resource";
}

TEST_F(ResourcesTest, BackgroundLoadNeverCompletesInTheFrameItWasAsked) {
  // The test plays the engine's part: it sets the frame number that requests are stamped with and
  // calls Pump itself. A request asked in frame 40 stays open through Pump(40) and completes in
  // Pump(41).
  Resources::SetCurrentFrame(40);
  auto text = Resources::LoadTextAsync("total_dressup");
  auto missing = Resources::LoadTextAsync("total_room");
  EXPECT_FALSE(text->isDone());
  EXPECT_EQ(text->progress(), 0.0f);
  Resources::Pump(40);
  EXPECT_FALSE(text->isDone()) << "completed in the frame it was asked";
  Resources::Pump(41);
  ASSERT_TRUE(text->isDone());
  EXPECT_EQ(text->progress(), 1.0f);
  EXPECT_EQ(text->text(), "[dressup json]");
  EXPECT_EQ(text->path(), "total_dressup");
  ASSERT_TRUE(missing->isDone());
  EXPECT_FALSE(missing->text()) << "a missing resource loads as none";

  // Asked after this frame's pump: still not before the next frame.
  auto late = Resources::LoadTextAsync("total_color");
  // A second pump with the same number must not finish the request, because the frame number has
  // not moved past the one it was asked in.
  Resources::Pump(41);
  EXPECT_FALSE(late->isDone());
  Resources::SetCurrentFrame(42);
  // The two requests differ by one frame: late was asked in 41 and next in 42. Pump(42) therefore
  // completes the first and leaves the second for Pump(43).
  auto next = Resources::LoadTextAsync("total_color");
  Resources::Pump(42);
  EXPECT_TRUE(late->isDone());
  EXPECT_FALSE(next->isDone());
  Resources::Pump(43);
  EXPECT_EQ(next->text(), "colours");
}

TEST_F(ResourcesTest, RootIsFoundBesideTheExecutableInABuildTreeOrInTheInstalledTree) {
  TempDir tree("tree");
  tree.Write("build/lumoria", "");
  // This file is what sets the build folder apart from the two bin folders below, which also hold
  // a binary beside a Resources folder but are not accepted.
  tree.Write("build/CMakeCache.txt", "");
  tree.Write("build/Resources/total_room.json", "{}");
  tree.Write("usr/bin/lumoria", "");
  // Beside an installed binary a Resources folder is a stranger's: the installed tree's is used.
  tree.Write("usr/bin/Resources/total_room.json", "{}");
  tree.Write("usr/share/lumoria/Resources/total_room.json", "{}");
  tree.Write("bare/bin/lumoria", "");
  tree.Write("bare/bin/Resources/total_room.json", "{}");
  EXPECT_EQ(Resources::FindRoot(tree.File("build/lumoria")),
            std::filesystem::canonical(tree.File("build/Resources")));
  EXPECT_EQ(Resources::FindRoot(tree.File("usr/bin/lumoria")),
            std::filesystem::canonical(tree.File("usr/share/lumoria/Resources")));
  std::string bare = Resources::FindRoot(tree.File("bare/bin/lumoria"));
  // Only a real installation under the configured prefix can still answer for a bare tree.
  EXPECT_TRUE(bare.empty() ||
              (bare.find(tree.path()) == std::string::npos && platform::Files::DirectoryExists(bare)))
      << bare;
}

// Resources that are no fair files: text, pictures and sounds all read as missing, and none of the loaders
// waits on a FIFO or reads a link to /dev/zero without end.
TEST_F(ResourcesTest, ResourcesThatAreNoFairFilesReadAsMissing) {
  for (const auto& [kind, what] : testing_support::HostileKinds()) {
    // One name for each loader under test. Parent folders are created first because Pic and Sound
    // are not part of the fixture's tree.
    for (const char* name : {"total_room.json", "Pic/door.png", "Sound/click.wav"}) {
      std::filesystem::create_directories(
          std::filesystem::path(dir_.File(std::string("Resources/") + name)).parent_path());
      testing_support::MakeHostile(dir_.File(std::string("Resources/") + name), kind);
    }
    EXPECT_FALSE(Resources::LoadText("total_room")) << what;
    if (kind != testing_support::Hostile::Oversized) {  // a sparse 200 MB file is a regular file of zeros
      EXPECT_TRUE(platform::Picture::Load(dir_.File("Resources/Pic/door.png")).empty()) << what;
      EXPECT_FALSE(platform::Texture::FromFile(dir_.File("Resources/Pic/door.png"))) << what;
      EXPECT_FALSE(platform::AudioClip::LoadFile(dir_.File("Resources/Sound/click.wav"))) << what;
    }
  }
}

}  // namespace
