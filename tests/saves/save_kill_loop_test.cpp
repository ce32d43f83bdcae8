// The real game, killed at random moments while it saves outfits (each a picture and an outfit file)
// and rooms, then started again: every file is whole, and every outfit slot's picture shows the outfit
// its file holds (or, with no file, there is no picture).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>

#include "data/BodyJsonObject.h"
#include "data/JsonText.h"
#include "data/RoomJsonObject.h"
#include "platform/io/files.h"
#include "platform/io/log.h"
#include "platform/io/prefs.h"
#include "platform/render/render.h"
#include "saves/jietu.h"
#include "tests/support/kill_loop.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 48;
constexpr int kWorkers = 6;
constexpr int kSlots = 5;

// A new look ("Surprise me") saved into slot 1 eight times, then the room saved.
std::string SaveScript() {
  std::string script = "wait 2.5\n";
  for (int i = 0; i < 8; ++i) script += "key r\nframes 12\ntap Canvas/DressupSaves/Save\nframes 24\n";
  script += "tap Canvas/ToRoom\nframes 30\ntap Canvas/RoomUI/SaveRoom\nframes 24\nquit\n";
  return script;
}

pid_t Spawn(const std::string& dataDir, const std::string& script) {
  return testing_support::SpawnGame(
      {"--headless", "--data-dir", dataDir, "--pictures-dir", dataDir + "/pictures", "--script", script});
}

void Seed(const std::string& dir) {
  std::lock_guard lock(testing_support::PrefsTurn());
  platform::Prefs::Open(dir + "/prefs.sqlite");
  testing_support::SignedInToday();
  platform::Prefs::Close();
}

// What is wrong with the saves in dir ("" when nothing is).
std::string Check(const std::string& dir, bool& outfitSaved) {
  std::string wrong;
  for (int n = 1; n <= kSlots; ++n) {
    const std::string record = dir + "/BodyJsonSave/BodySave" + std::to_string(n) + ".json";
    const std::string picture = dir + "/BodyPng/BodyPng" + std::to_string(n) + ".jpg";
    auto text = platform::Files::Read(record);
    if (!text) {
      if (fs::exists(picture)) wrong += "slot " + std::to_string(n) + " has a picture and no outfit; ";
      continue;
    }
    try {
      ListFromJson<BodyJsonObject>(*text);
    } catch (const std::exception& e) {
      wrong += "outfit " + std::to_string(n) + " is torn (" + e.what() + "); ";
    }
    if (n == 1 && text->find("dressupID") != std::string::npos) outfitSaved = true;
    if (jietu::SlotPictureStampOf(picture) != jietu::SlotPictureStamp(*text))
      wrong += "the picture of slot " + std::to_string(n) + " does not show its outfit; ";
    else if (platform::Picture::Load(picture).empty())
      wrong += "the picture of slot " + std::to_string(n) + " does not decode; ";
  }
  for (int n = 1; n <= kSlots; ++n) {
    auto text = platform::Files::Read(dir + "/BodyJsonSave/RoomSave" + std::to_string(n) + ".json");
    if (!text) continue;
    try {
      ListFromJson<RoomJsonObject>(*text);
    } catch (const std::exception& e) {
      wrong += "room " + std::to_string(n) + " is torn (" + e.what() + "); ";
    }
  }
  return wrong;
}

TEST(SaveKillLoop, EverySaveIsWholeAndEveryOutfitPictureShowsItsOutfitAfterAKill) {
  platform::LogQuietStderr(true);
  testing_support::TempDir root("save-killloop");
  const std::string save = root.Write("save.txt", SaveScript()), restart = root.Write("restart.txt", "wait 2\nquit\n");

  // Runs left alone, as many at once as the loop runs: how long the script takes, and what it leaves.
  std::vector<std::string> calibrated(kWorkers);
  std::vector<int> exits(kWorkers, -1);
  std::vector<char> saved(kWorkers, 0);
  const auto span = testing_support::MedianSpanAtOnce(kWorkers, [&](int i) {
    const std::string whole = root.File("whole" + std::to_string(i));
    fs::create_directories(whole);
    Seed(whole);
    const auto begin = std::chrono::steady_clock::now();
    exits[i] = testing_support::WaitFor(Spawn(whole, save));
    const auto took = std::chrono::steady_clock::now() - begin;
    bool s = false;
    calibrated[i] = Check(whole, s);
    saved[i] = s && fs::exists(whole + "/BodyJsonSave/RoomSave1.json");
    return took;
  });
  for (int i = 0; i < kWorkers; ++i) {
    ASSERT_EQ(exits[i], 0);
    ASSERT_EQ(calibrated[i], "");
    ASSERT_TRUE(saved[i]) << "the script saved no outfit";
  }

  std::atomic<int> mended{0};
  testing_support::KillLoop loop;
  loop.runs = kRuns;
  loop.workers = kWorkers;
  // Past the start, where the saves are.
  loop.earliest = 0.2;
  loop.latest = 0.95;
  loop.untilEnoughCut = true;
  loop.name = "save kill loop";
  loop.start = [&](const std::string& dir) {
    Seed(dir);
    return Spawn(dir, save);
  };
  loop.check = [&](const std::string& dir, bool) -> std::string {
    // The next start mends what the kill left.
    const int restarted = testing_support::WaitFor(Spawn(dir, restart));
    if (auto log = platform::Files::Read(dir + "/lumoria.log");
        log && log->find("does not show its outfit") != std::string::npos)
      ++mended;
    bool s = false;
    const std::string wrong = Check(dir, s);
    if (restarted == 0 && wrong.empty()) return "";
    return (restarted != 0 ? "the restart failed; " : "") + wrong;
  };
  const auto result = testing_support::RunKillLoop(loop, span, root.path());

  EXPECT_TRUE(result.broken.empty()) << result.Failures();
  // The kills really fell inside the runs (how many depends on the machine's load).
  EXPECT_GT(result.cut, kRuns / 4);
  std::cout << result.cut << " of " << kRuns << " runs killed mid-way, " << mended
            << " left a picture its outfit file did not match, mended at the next start" << std::endl;
}

}  // namespace
