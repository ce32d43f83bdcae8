/*
 * Checks that the preference store keeps its data across reopening, a killed writer process and
 * damaged files. The fixture opens one store in a temporary folder before each test, and the tests
 * work on it through static Prefs calls, so whichever path was opened last is the one read and
 * written. Durability tests write, close, open the same path again and read back, which makes the
 * file and not memory the source of the answer. The crash tests close the store before forking,
 * let the child open its own and kill it in mid-loop, then inspect what it left behind.
 */
#include "platform/io/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/io/files.h"
#include "platform/io/log.h"
#include "tests/support/hostile_files.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::Prefs;
using testing_support::TempDir;

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::LogQuietStderr(true);
    Prefs::Open(path_);
  }
  void TearDown() override {
    Prefs::Close();
    platform::LogQuietStderr(false);
  }
  void Reopen() {
    Prefs::Close();
    Prefs::Open(path_);
  }

  // Declared before path_, whose initialiser calls dir_.File(): members are initialised in
  // declaration order.
  TempDir dir_{"prefs"};
  std::string path_ = dir_.File("prefs.sqlite");
};

TEST_F(PrefsTest, ValuesSurviveReopening) {
  Prefs::SetInt("Coin", 35);
  Prefs::SetFloat("SaveBodyLineX1", 812.5f);
  Prefs::SetString("LockBody", "3_4");
  Prefs::SetString("empty", "");
  Prefs::SetInt("gone", 1);
  Prefs::DeleteKey("gone");
  Prefs::SetInt("Coin", 36);  // an overwrite replaces, it does not add
  Reopen();
  ASSERT_TRUE(Prefs::IsOpen());
  EXPECT_EQ(Prefs::GetInt("Coin"), 36);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("SaveBodyLineX1"), 812.5f);
  EXPECT_EQ(Prefs::GetString("LockBody"), "3_4");
  EXPECT_TRUE(Prefs::HasKey("empty"));
  EXPECT_EQ(Prefs::GetString("empty", "fallback"), "");
  EXPECT_FALSE(Prefs::HasKey("gone"));
  EXPECT_EQ(Prefs::GetInt("gone", -7), -7);

  // The reopening that follows shows that the clearing reached the file.
  Prefs::DeleteAll();
  Reopen();
  EXPECT_FALSE(Prefs::HasKey("Coin"));
  EXPECT_FALSE(Prefs::HasKey("LockBody"));
}

// The text "12" would parse as a number and the int 5 would convert to 5.0, so getting the
// fallback proves that a read does no conversion.
TEST_F(PrefsTest, ReadOfAnotherTypeGivesTheFallback) {
  Prefs::SetInt("int", 5);
  Prefs::SetFloat("float", 2.5f);
  Prefs::SetString("text", "12");
  EXPECT_FLOAT_EQ(Prefs::GetFloat("int", -1.0f), -1.0f);
  EXPECT_EQ(Prefs::GetString("int", "d"), "d");
  EXPECT_EQ(Prefs::GetInt("float", -1), -1);
  EXPECT_EQ(Prefs::GetString("float", "d"), "d");
  EXPECT_EQ(Prefs::GetInt("text", -1), -1);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("text", -1.0f), -1.0f);
  // Writing another type replaces the entry's type too.
  Prefs::SetString("int", "now text");
  EXPECT_EQ(Prefs::GetInt("int", -1), -1);
  EXPECT_EQ(Prefs::GetString("int"), "now text");
}

TEST_F(PrefsTest, KeysAndValuesAreDataNotSql) {
  const std::string key = "x'); DROP TABLE prefs; --";
  // The explicit length of 30 keeps the bytes after the embedded nul; built from the bare literal,
  // the string would stop at 22 bytes.
  const std::string value = std::string("quote ' and \" and nul \0 inside", 30) + "金币";
  Prefs::SetString(key, value);
  Prefs::SetInt("{0}_count", 2);
  Reopen();
  EXPECT_EQ(Prefs::GetString(key), value);
  EXPECT_EQ(Prefs::GetInt("{0}_count"), 2);
}

// Blob(27) is 6000 times 'b' followed by ":27". Neighbouring numbers use different letters, so a
// value mixed from two writes equals neither blob.
std::string Blob(int n) {
  return std::string(6000, static_cast<char>('a' + n % 26)) + ":" + std::to_string(n);
}

// The child sends n through the pipe after both writes of round n have returned, so a number the
// parent reads stands for a write that must survive the kill.
TEST_F(PrefsTest, KilledWriterLosesNoAcknowledgedWrite) {
  // A SQLite connection must not be carried across fork, so the parent closes its own and the
  // child opens a new one.
  Prefs::Close();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    Prefs::Open(path_);
    for (int n = 1;; ++n) {
      Prefs::SetInt("counter", n);
      Prefs::SetString("blob", Blob(n));
      // _exit leaves without running the exit handlers inherited from the test process. An
      // ordinary exit also makes WIFSIGNALED false in the parent, so a failed report fails the
      // test.
      if (write(fds[1], &n, sizeof n) != sizeof n) _exit(3);
    }
  }
  // While the parent still held a write end, the draining loop after the kill would never see end
  // of file and would block.
  close(fds[1]);
  int acknowledged = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Ends after 150 rounds or five seconds; a slow disk may give fewer, and one acknowledged round
  // is enough for the checks below.
  while (acknowledged < 150 && std::chrono::steady_clock::now() < deadline) {
    int n = 0;
    if (read(fds[0], &n, sizeof n) != sizeof n) break;
    acknowledged = n;
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // Reports still in the pipe at the kill count as acknowledged too. With the child dead, read
  // returns 0 once the pipe is empty.
  int n = 0;
  while (read(fds[0], &n, sizeof n) == sizeof n) acknowledged = n;
  close(fds[0]);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_GT(acknowledged, 0);

  Prefs::Open(path_);
  int counter = Prefs::GetInt("counter");
  // The write after the last report may have landed too; nothing before it may be missing.
  EXPECT_GE(counter, acknowledged);
  // With 150 acknowledged, the counter may be 151: the child can die after storing it and before
  // reporting it.
  EXPECT_LE(counter, acknowledged + 1);
  std::string blob = Prefs::GetString("blob");
  // Counter and blob are separate writes, so a kill between them leaves counter 151 beside
  // Blob(150).
  EXPECT_TRUE(blob == Blob(counter) || blob == Blob(counter - 1))
      << "torn or stale blob of " << blob.size() << " bytes";
  // Takes the round the blob belongs to and holds it to the same promise: with 150 acknowledged
  // and the counter at 150, Blob(149) passes the check above but fails here.
  EXPECT_GE(blob == Blob(counter) ? counter : counter - 1, acknowledged);
}

// Each batch moves one unit from "from" to "to" and records its number: a kill at any moment of a
// commit leaves every batch whole or absent.
TEST_F(PrefsTest, KilledBatchWriterLeavesEveryBatchWholeOrAbsent) {
  Prefs::SetInt("from", 100000);
  Prefs::Close();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Prefs::Open(path_);
    for (int n = 1;; ++n) {
      platform::PrefsBatch batch;
      batch.SetInt("from", 100000 - n);
      batch.SetString("to", std::to_string(n));
      // Each batch removes its predecessor's marker, so one marker is left after any whole batch.
      // The first deletes "batch0", which was never set, and must still commit.
      batch.DeleteKey("batch" + std::to_string(n - 1));
      batch.SetInt("batch" + std::to_string(n), n);
      if (!Prefs::Commit(batch)) _exit(3);
    }
  }
  usleep(150000);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));

  Prefs::Open(path_);
  // The default "0" keeps std::stoi from throwing when no batch landed; the next check then
  // reports it. After 37 batches, "from" is 99963, batch37 exists and batch36 does not.
  const int moved = std::stoi(Prefs::GetString("to", "0"));
  EXPECT_GT(moved, 0);
  EXPECT_EQ(Prefs::GetInt("from"), 100000 - moved);
  EXPECT_EQ(Prefs::GetInt("batch" + std::to_string(moved)), moved);
  EXPECT_FALSE(Prefs::HasKey("batch" + std::to_string(moved - 1)));
}

// A file that is not a store, and a store whose pages were overwritten.
TEST_F(PrefsTest, DamagedStoreIsMovedAsideAndAFreshOneOpens) {
  Prefs::SetInt("Coin", 1);
  // About 100000 bytes of values make the file reach well beyond the 8192 bytes overwritten below.
  for (int i = 0; i < 200; ++i) Prefs::SetString("filler" + std::to_string(i), std::string(500, 'x'));
  Prefs::Close();
  const std::string junk(8192, '\x5a');
  struct Damage {
    const char* name;
    bool whole_file;
  };
  for (Damage damage : {Damage{"overwritten pages", false}, Damage{"not a database", true}}) {
    SCOPED_TRACE(damage.name);
    {
      // Opening for both reading and writing does not truncate, so the bytes outside the
      // overwritten range stay as they were.
      std::fstream file(path_, std::ios::in | std::ios::out | std::ios::binary);
      if (damage.whole_file) {
        file.close();
        file.open(path_, std::ios::out | std::ios::binary | std::ios::trunc);
        file << "this is no database, just a text somebody saved here\n" << junk;
      } else {
        file.seekp(4096);  // past the header: the schema and table pages
        file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
      }
    }
    // A leftover write-ahead log could supply intact pages in place of the damaged ones.
    std::filesystem::remove(path_ + "-wal");
    std::filesystem::remove(path_ + "-shm");
    Prefs::Open(path_);
    ASSERT_TRUE(Prefs::IsOpen());
    EXPECT_FALSE(Prefs::HasKey("Coin"));
    Prefs::SetInt("Coin", 9);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("Coin"), 9) << "the fresh store is a real file, not a stand-in";

    int asides = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      std::string name = entry.path().filename();
      // Side files may be set aside under similar names; skipping them counts each damaged store
      // once.
      if (name.find(".damaged-") != std::string::npos && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos) {
        ++asides;
      }
    }
    // The folder is shared by both passes, so the second must add an aside without replacing the
    // first.
    EXPECT_EQ(asides, damage.whole_file ? 2 : 1) << "every damaged file is kept";
    // Refills the fresh store so that the next pass has a file of the same kind to damage.
    for (int i = 0; i < 200; ++i) Prefs::SetString("filler" + std::to_string(i), std::string(500, 'x'));
    Prefs::Close();
  }
}

// Something that is no file where the store should be is kept aside like a damaged store, and a real
// store takes its place, so what the player earns from then on is kept.
TEST_F(PrefsTest, AStoreThatIsNoRegularFileIsMovedAsideForARealOne) {
  using namespace testing_support;
  for (Hostile kind : {Hostile::Fifo, Hostile::EndlessLink}) {
    Prefs::Close();
    std::filesystem::remove_all(dir_.path() + "/store");
    std::filesystem::create_directories(dir_.path() + "/store");
    const std::string path = dir_.path() + "/store/prefs.sqlite";
    MakeHostile(path, kind);
    Prefs::Open(path);
    Prefs::SetInt("Coin", 12);
    Prefs::Close();
    Prefs::Open(path);
    EXPECT_EQ(Prefs::GetInt("Coin"), 12);
    // Counts names that start with the prefix and are still of the hostile kind, which shows the
    // object itself was moved, not deleted or replaced.
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path() + "/store"))
      kept += entry.path().filename().string().rfind("prefs.sqlite.damaged-", 0) == 0 &&
              IsHostile(entry.path(), kind);
    EXPECT_EQ(kept, 1);
  }
}

// A side file of the store that is not a plain file (a FIFO, a dangling link, a folder) is moved aside;
// preferences are kept again from that start on.
TEST_F(PrefsTest, ASideFileThatIsNoRegularFileIsMovedAside) {
  enum class Squatter { Fifo, DanglingLink, Folder };
  for (const char* suffix : {"-wal", "-shm"})
    for (Squatter squatter : {Squatter::Fifo, Squatter::DanglingLink, Squatter::Folder}) {
      SCOPED_TRACE(std::string(suffix) + " " + std::to_string(int(squatter)));
      Prefs::Close();
      const std::string folder = dir_.path() + "/side";
      std::filesystem::remove_all(folder);
      std::filesystem::create_directories(folder);
      const std::string path = folder + "/prefs.sqlite", side = path + suffix;
      // The test never creates this target, so its existence afterwards means that something wrote
      // through the link.
      const std::string pointee = folder + "/pointee";
      if (squatter == Squatter::Fifo) {
        ASSERT_EQ(::mkfifo(side.c_str(), 0600), 0);
      }
      if (squatter == Squatter::DanglingLink) {
        ASSERT_EQ(::symlink(pointee.c_str(), side.c_str()), 0);
      }
      if (squatter == Squatter::Folder) std::filesystem::create_directory(side);
      Prefs::Open(path);
      Prefs::SetInt("Coin", 34);
      Prefs::Close();
      Prefs::Open(path);
      EXPECT_EQ(Prefs::GetInt("Coin"), 34) << "the preferences were not kept";
      EXPECT_FALSE(std::filesystem::exists(pointee)) << "the link was followed";
      int aside = 0;
      for (const auto& entry : std::filesystem::directory_iterator(folder))
        aside += entry.path().filename().string().rfind(std::string("prefs.sqlite") + suffix + ".damaged-", 0) == 0;
      EXPECT_EQ(aside, 1);
    }
  Prefs::Close();
}

TEST_F(PrefsTest, UnreachableFolderStillGivesAWorkingStore) {
  Prefs::Close();
  // A plain file where a folder is needed makes the store's path impossible to create.
  dir_.Write("plain-file", "x");
  Prefs::Open(dir_.File("plain-file/prefs.sqlite"));
  ASSERT_TRUE(Prefs::IsOpen());
  Prefs::SetInt("Audio", 1);
  EXPECT_EQ(Prefs::GetInt("Audio"), 1);

  // No Close comes first, so Open has to switch from the store already open to the new path.
  Prefs::Open(dir_.File("new/folder/prefs.sqlite"));
  Prefs::SetInt("Audio", 1);
  EXPECT_TRUE(platform::Files::Exists(dir_.File("new/folder/prefs.sqlite"))) << "a missing folder is created";
}

}  // namespace
