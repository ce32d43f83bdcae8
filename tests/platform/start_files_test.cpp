// The real binary started with things that are not fair files where it reads one: a save file, the
// settings, the script. Each start either goes on (a damaged save is kept aside and begun anew) or stops
// with exit 2 naming the file; none hangs or runs out of memory.
#include <gtest/gtest.h>
#include <sys/time.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/hostile_files.h"
#include "tests/support/run_binary.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::HostileKinds;
using testing_support::IsHostile;
using testing_support::MakeHostile;
using testing_support::RunLumoria;
using testing_support::TempDir;

// Members are initialised in declaration order, so dir_ has to stay first: the paths and the
// script file are built from it. The default script quits after 90 frames, which ends a start that
// goes on.
class StartFilesTest : public ::testing::Test {
 protected:
  TempDir dir_{"start"};
  std::string data_ = dir_.path() + "/data";
  std::string saves_ = data_ + "/BodyJsonSave";
  std::string script_ = dir_.Write("run.script", "frames 90\nquit\n");

  // Appends the default script only when extra brings no --script of its own, so a test can pass a
  // hostile script without a second one beside it, while other starts still get a script that
  // quits.
  testing_support::BinaryRun Start(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--headless", "--data-dir", data_, "--pictures-dir",
                                     dir_.path() + "/pictures"};
    args.insert(args.end(), extra.begin(), extra.end());
    bool has_script = false;
    for (auto& a : extra) has_script = has_script || a == "--script";
    if (!has_script) args.insert(args.end(), {"--script", script_});
    return RunLumoria(args);
  }
  // Entries of the save folder named name + ".damaged-...".
  std::vector<std::string> Asides(const std::string& name) const {
    std::vector<std::string> out;
    // The iterator throws when the save folder does not exist. The rfind at position 0 is a prefix
    // test, so the save file itself is not counted, only names that continue with ".damaged-".
    for (auto& e : fs::directory_iterator(saves_))
      if (e.path().filename().string().rfind(name + ".damaged-", 0) == 0) out.push_back(e.path().string());
    return out;
  }
};

TEST_F(StartFilesTest, ASaveFileThatIsNoFairFileIsKeptAsideAndTheStartGoesOn) {
  for (const char* save : {"TaoSave.json", "BodyItemSave.json", "RoomSave1.json"}) {
    for (const auto& [kind, what] : HostileKinds()) {
      // Starting from an empty data folder each round keeps the aside of the round before out of
      // the count of exactly one below.
      fs::remove_all(data_);
      fs::create_directories(saves_);
      MakeHostile(saves_ + "/" + save, kind);
      auto run = Start();
      ASSERT_FALSE(run.timedOut) << save << " as " << what;
      EXPECT_EQ(run.code, 0) << save << " as " << what << "\n" << run.output;
      auto asides = Asides(save);
      ASSERT_EQ(asides.size(), 1u) << save << " as " << what;
      EXPECT_TRUE(IsHostile(asides[0], kind)) << "kept as it was: " << asides[0];
      // symlink_status does not follow links, so a link left in place of the save would fail here
      // even if it led to a regular file.
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(saves_ + "/" + save))) << save << " begun anew";
    }
  }
}

TEST_F(StartFilesTest, SettingsOrAScriptThatIsNoFairFileStopsTheStartNamingIt) {
  for (const char* option : {"--settings", "--script"}) {
    for (const auto& [kind, what] : HostileKinds()) {
      // Adding 2 skips the dashes, so "--settings" gives the file name "hostile-settings".
      std::string file = dir_.path() + "/hostile-" + std::string(option + 2);
      MakeHostile(file, kind);
      auto run = Start({option, file});
      ASSERT_FALSE(run.timedOut) << option << " " << what;
      EXPECT_EQ(run.code, 2) << option << " " << what << "\n" << run.output;
      // The two options report with different wording. Either is accepted, but both must contain
      // the full path.
      bool named = run.output.find("settings file " + file + " cannot be read") != std::string::npos ||
                   run.output.find(file + ": cannot read the script") != std::string::npos;
      EXPECT_TRUE(named) << run.output;
    }
  }
}

TEST_F(StartFilesTest, TemporaryFilesOfKilledWritesAreGoneAfterTheStart) {
  fs::create_directories(saves_);
  const std::string stale = saves_ + "/.TaoSave.json.tmp-Ab12Cd";
  std::ofstream(stale) << "[{\"packag";
  // Access and modification times both go back 3600 seconds, so the file looks like an old
  // leftover and not like a write still under way.
  timeval hour_ago[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
  ASSERT_EQ(::utimes(stale.c_str(), hour_ago), 0);
  auto run = Start();
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_FALSE(fs::exists(stale));
}

}  // namespace
