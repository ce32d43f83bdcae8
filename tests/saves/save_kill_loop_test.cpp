// The real game, killed at random moments while it saves outfits (each a picture and an outfit file)
// and rooms, then started again: every file is whole, and every outfit slot's picture shows the outfit
// its file holds (or, with no file, there is no picture).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <random>
#include <thread>

#include "data/BodyJsonObject.h"
#include "data/JsonText.h"
#include "data/RoomJsonObject.h"
#include "platform/io/files.h"
#include "platform/io/log.h"
#include "platform/io/prefs.h"
#include "platform/render/render.h"
#include "saves/jietu.h"
#include "tests/support/temp_dir.h"

extern char** environ;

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
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args{LUMORIA_BINARY, "--headless", "--data-dir", dataDir, "--pictures-dir",
                                dataDir + "/pictures", "--script", script};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int WaitFor(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

std::mutex g_prefs;

void Seed(const std::string& dir) {
  std::lock_guard lock(g_prefs);
  platform::Prefs::Open(dir + "/prefs.sqlite");
  // Signed in today already: the daily calendar stays shut.
  platform::Prefs::SetInt("SignIn", 0);
  platform::Prefs::SetString("SingIntime", "9999-12-31T23:59:59");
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
  std::vector<std::chrono::steady_clock::duration> spans(kWorkers);
  std::vector<std::string> calibrated(kWorkers);
  std::vector<int> exits(kWorkers, -1);
  std::vector<char> saved(kWorkers, 0);
  {
    std::vector<std::thread> calibration;
    for (int i = 0; i < kWorkers; ++i)
      calibration.emplace_back([&, i] {
        const std::string whole = root.File("whole" + std::to_string(i));
        fs::create_directories(whole);
        Seed(whole);
        const auto begin = std::chrono::steady_clock::now();
        exits[i] = WaitFor(Spawn(whole, save));
        spans[i] = std::chrono::steady_clock::now() - begin;
        bool s = false;
        calibrated[i] = Check(whole, s);
        saved[i] = s && fs::exists(whole + "/BodyJsonSave/RoomSave1.json");
      });
    for (auto& t : calibration) t.join();
  }
  for (int i = 0; i < kWorkers; ++i) {
    ASSERT_EQ(exits[i], 0);
    ASSERT_EQ(calibrated[i], "");
    ASSERT_TRUE(saved[i]) << "the script saved no outfit";
  }
  std::sort(spans.begin(), spans.end());
  const auto span = spans[kWorkers / 2];

  // LUMORIA_KILL_SEED replays a run that failed.
  const char* given = std::getenv("LUMORIA_KILL_SEED");
  const unsigned seed = given ? unsigned(std::stoul(given)) : std::random_device{}();
  std::cout << "save kill loop seed " << seed << std::endl;
  RecordProperty("seed", std::to_string(seed));
  std::atomic<int> next{0}, cut{0}, mended{0};
  std::mutex failures;
  std::vector<std::string> broken;
  auto worker = [&] {
    for (int run; (run = next++) < kRuns;) {
      std::mt19937 rng(seed + unsigned(run));
      // Past the start, where the saves are.
      const auto at = std::chrono::duration_cast<std::chrono::microseconds>(span) *
                      std::uniform_real_distribution<double>(0.2, 0.95)(rng);
      const std::string dir = root.File("run" + std::to_string(run));
      fs::create_directories(dir);
      Seed(dir);
      const pid_t child = Spawn(dir, save);
      if (child < 0) {
        std::lock_guard lock(failures);
        broken.push_back("run " + std::to_string(run) + ": cannot start the game");
        continue;
      }
      std::this_thread::sleep_for(at);
      kill(child, SIGKILL);
      if (WIFSIGNALED(WaitFor(child))) ++cut;
      // The next start mends what the kill left.
      const int restarted = WaitFor(Spawn(dir, restart));
      if (auto log = platform::Files::Read(dir + "/lumoria.log");
          log && log->find("does not show its outfit") != std::string::npos)
        ++mended;
      bool s = false;
      const std::string wrong = Check(dir, s);
      if (restarted != 0 || !wrong.empty()) {
        std::lock_guard lock(failures);
        broken.push_back("run " + std::to_string(run) + ": " + (restarted != 0 ? "the restart failed; " : "") +
                         wrong);
      }
      fs::remove_all(dir);
    }
  };
  std::vector<std::thread> threads;
  for (int i = 0; i < kWorkers; ++i) threads.emplace_back(worker);
  for (auto& t : threads) t.join();

  EXPECT_TRUE(broken.empty()) << "seed " << seed << ":\n"
                              << [&] {
                                   std::string all;
                                   for (auto& b : broken) all += b + "\n";
                                   return all;
                                 }();
  // The kills really fell inside the runs (how many depends on the machine's load).
  EXPECT_GT(cut.load(), kRuns / 4);
  std::cout << cut << " of " << kRuns << " runs killed mid-way, " << mended
            << " left a picture its outfit file did not match, mended at the next start" << std::endl;
}

}  // namespace
