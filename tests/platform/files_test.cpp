/*
 * Checks the file layer against a real temporary folder: atomic replacement, moving damaged files
 * aside, choosing folders, bounded reads and clearing up leftovers. The fixture gives each test
 * its own folder and quiets the log while it runs. Two tests fork a child to do the write, so that
 * a size limit or a SIGKILL hits the child while the parent inspects what stays on disk.
 * Environment variables and the chosen folders belong to the whole process, so a test that changes
 * them must put them back.
 */
#include "platform/io/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "platform/io/log.h"
#include "tests/support/hostile_files.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::Files;
using testing_support::TempDir;

// directory_iterator gives no fixed order, so the names are sorted for comparison. Dot files are
// listed too, which is how a leftover temporary file would show up.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
 public:
  // A null value unsets the variable. Only the first call for a name saves the old value: a second
  // Set of XDG_DATA_HOME must not record /xdg/data as the value to restore.
  void Set(const char* name, const char* value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      // Copied into a string because a later setenv may invalidate the pointer from getenv. An
      // empty optional marks a variable that was not set, which differs from one set to nothing.
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~EnvGuard() {
    for (auto& [name, value] : saved_)
      value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::LogQuietStderr(true); }
  void TearDown() override { platform::LogQuietStderr(false); }
  TempDir dir_{"files"};
};

TEST_F(FilesTest, WriteAtomicReplacesWholeAndLeavesNoTemporaryFile) {
  std::string path = dir_.File("BodySave1.json");
  ASSERT_TRUE(Files::WriteAtomic(path, "first"));
  // The length 7 counts the NUL in the middle. Built from the pointer alone, the string would stop
  // there with 3 bytes and not test binary content.
  ASSERT_TRUE(Files::WriteAtomic(path, std::string("sec\0ond", 7)));
  EXPECT_EQ(Files::Read(path), std::string("sec\0ond", 7));
  EXPECT_EQ(Names(dir_.path()), std::vector<std::string>{"BodySave1.json"});
  EXPECT_FALSE(Files::WriteAtomic(dir_.File("missing/folder/x.json"), "x"));
  EXPECT_FALSE(Files::Read(dir_.File("missing.json")));
  EXPECT_TRUE(Files::Delete(path));
  EXPECT_TRUE(Files::Delete(path)) << "already gone counts as deleted";
  EXPECT_FALSE(Files::Exists(path));
}

// A write that fails half way (the file size limit stands in for a full disk) keeps the old file and
// cleans up its temporary file.
TEST_F(FilesTest, FailedReplaceKeepsTheOldFile) {
  std::string path = dir_.File("RoomSave1.json");
  ASSERT_TRUE(Files::WriteAtomic(path, "old room"));
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Crossing the limit raises SIGXFSZ, whose default action ends the process. Ignored, the write
    // call fails with EFBIG instead, and the error path of WriteAtomic gets to run.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    // _exit skips destructors and exit handlers, so the child does not remove the folder it shares
    // with the parent. The code is turned round: 0 means the write failed as expected.
    _exit(Files::WriteAtomic(path, std::string(1 << 20, 'n')) ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write must report failure";
  EXPECT_TRUE(Files::Read(path) == "old room");
  EXPECT_EQ(Names(dir_.path()), std::vector<std::string>{"RoomSave1.json"});
}

// The process dies in the middle of the write: the file is the old one or the new one, never a mix.
TEST_F(FilesTest, KilledReplaceLeavesTheOldFileWhole) {
  std::string path = dir_.File("TaoSave.json");
  const std::string old_bytes(1000, 'o');
  // 128 MiB, so that the write lasts long enough for the polling loop to catch it; a few bytes
  // could be written between two looks at the folder.
  const std::size_t new_size = 128u << 20;
  ASSERT_TRUE(Files::WriteAtomic(path, old_bytes));
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string payload(new_size, 'n');
    _exit(Files::WriteAtomic(path, payload) ? 0 : 1);
  }
  // Kill as soon as some file in the folder holds more than the old content: the write is under way.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  bool under_way = false;
  bool seen_temp = false;
  // The deadline of 5 seconds ends the loop if no large file appears, and the seen_temp check at
  // the end then fails.
  while (!under_way && std::chrono::steady_clock::now() < deadline) {
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      std::error_code ec;
      // The entry can vanish after it was listed, when the temporary file is renamed, so the
      // overload that does not throw is used. On an error it returns the largest uintmax_t, which
      // would pass for a big file; hence the test of ec after the call.
      if (entry.file_size(ec) <= old_bytes.size() || ec) continue;
      under_way = true;
      seen_temp = seen_temp || entry.path().filename() != "TaoSave.json";
    }
  }
  // The child may have finished already. Until waitpid collects it, its process number cannot be
  // reused, so the signal cannot reach another process.
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  std::optional<std::string> now = Files::Read(path);
  ASSERT_TRUE(now);
  if (WIFSIGNALED(status)) {
    EXPECT_TRUE(*now == old_bytes) << "torn file of " << now->size() << " bytes";
  } else {
    EXPECT_EQ(now->size(), new_size);  // finished before the kill: wholly new
  }
  EXPECT_TRUE(seen_temp) << "the new content must go to a temporary file first";
}

TEST_F(FilesTest, MoveAsideNeverOverwritesAnEarlierAside) {
  std::string path = dir_.File("prefs.sqlite");
  std::vector<std::string> asides;
  for (std::string content : {"one", "two", "three"}) {
    dir_.Write("prefs.sqlite", content);
    std::optional<std::string> aside = Files::MoveAside(path, "test");
    ASSERT_TRUE(aside);
    EXPECT_EQ(aside->rfind(path + ".damaged-", 0), 0u) << *aside;
    EXPECT_EQ(Files::Read(*aside), content);
    asides.push_back(*aside);
  }
  EXPECT_NE(asides[0], asides[1]);
  EXPECT_NE(asides[1], asides[2]);
  EXPECT_EQ(Files::Read(asides[0]), "one");
  EXPECT_FALSE(Files::Exists(path));
  EXPECT_FALSE(Files::MoveAside(path, "nothing to move"));
}

TEST_F(FilesTest, DefaultFoldersFollowTheXdgEnvironment) {
  EnvGuard env;
  // HOME points into the test folder, so the user-dirs.dirs file of whoever runs the tests cannot
  // influence the result. With XDG_CONFIG_HOME unset the file is looked up under HOME/.config,
  // where it is written further down.
  env.Set("HOME", dir_.path().c_str());
  env.Set("XDG_CONFIG_HOME", nullptr);
  env.Set("XDG_DATA_HOME", "/xdg/data");
  env.Set("XDG_PICTURES_DIR", "/xdg/pictures");
  EXPECT_EQ(Files::DefaultDataPath(), "/xdg/data/Lumoria");
  EXPECT_EQ(Files::DefaultPicturesPath(), "/xdg/pictures/Lumoria");

  env.Set("XDG_DATA_HOME", nullptr);
  env.Set("XDG_PICTURES_DIR", nullptr);
  EXPECT_EQ(Files::DefaultDataPath(), dir_.path() + "/.local/share/Lumoria");
  EXPECT_EQ(Files::DefaultPicturesPath(), dir_.path() + "/Pictures/Lumoria");

  dir_.Write(".config/user-dirs.dirs",
             "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  EXPECT_EQ(Files::DefaultPicturesPath(), dir_.path() + "/Bilder/Lumoria");
}

TEST_F(FilesTest, ChosenFoldersAreCreatedOnDemand) {
  Files::SetDataPath(dir_.File("data/Lumoria"));
  Files::SetPicturesPath(dir_.File("pictures/Lumoria"));
  EXPECT_FALSE(Files::DirectoryExists(dir_.File("data")));
  EXPECT_EQ(Files::DataPath(), dir_.File("data/Lumoria"));
  EXPECT_TRUE(Files::DirectoryExists(Files::DataPath()));
  EXPECT_TRUE(Files::DirectoryExists(Files::PicturesPath()));
  EXPECT_TRUE(Files::CreateDirectory(Files::DataPath() + "/BodyJsonSave"));
  EXPECT_TRUE(Files::DirectoryExists(Files::DataPath() + "/BodyJsonSave"));
  Files::SetDataPath("");
  Files::SetPicturesPath("");
}

TEST_F(FilesTest, ReadsOnlyRegularFilesWithinTheirLimit) {
  using testing_support::Hostile;
  for (const auto& [kind, name] : testing_support::HostileKinds()) {
    std::string path = dir_.File("thing");
    testing_support::MakeHostile(path, kind);
    std::string why;
    EXPECT_FALSE(Files::Read(path, Files::kSaveFileLimit, &why)) << name;
    EXPECT_EQ(why, kind == Hostile::Oversized ? "larger than 16 MiB" : "not a regular file") << name;
    EXPECT_TRUE(testing_support::IsHostile(path, kind)) << name;
  }
  // The limit is inclusive: 10 bytes pass a limit of 10 and 11 do not. An empty file under limit 0
  // yields an empty string, not a missing value.
  struct Case {
    std::size_t size, limit;
    bool reads;
  } cases[] = {
      {0, 0, true}, {10, 10, true}, {11, 10, false}, {200000, 199999, false}, {200000, 1 << 20, true}};
  for (const Case& c : cases) {
    std::string path = dir_.Write("sized", std::string(c.size, 'x'));
    std::optional<std::string> text = Files::Read(path, c.limit);
    EXPECT_EQ(text.has_value(), c.reads) << c.size << " bytes, limit " << c.limit;
    if (text) {
      EXPECT_EQ(text->size(), c.size);
    }
  }
  std::string why;
  EXPECT_FALSE(Files::Read(dir_.path(), Files::kDefaultLimit, &why));
  EXPECT_EQ(why, "a folder, not a file");
}

// A file that reports no size yet never ends (as files under /proc do) stops at the limit too.
TEST_F(FilesTest, AFileThatGrowsPastItsSizeStopsAtTheLimit) {
  std::string why;
  EXPECT_TRUE(Files::Read("/proc/self/status", 1 << 20));
  // Files under /proc report size 0 although they have content, so a check of the size alone would
  // let this one through. With limit 16 the reader has to count the bytes as they arrive.
  EXPECT_FALSE(Files::Read("/proc/self/status", 16, &why));
  EXPECT_EQ(why, "larger than 16 bytes");
}

TEST_F(FilesTest, WritersMayReplaceOnlyAbsentOrRegularFiles) {
  dir_.Write("plain.json", "{}");
  ASSERT_EQ(::symlink((dir_.path() + "/plain.json").c_str(), dir_.File("link.json").c_str()), 0);
  ASSERT_EQ(::symlink("/nowhere/at/all", dir_.File("dangling.json").c_str()), 0);
  ASSERT_EQ(::mkfifo(dir_.File("fifo.json").c_str(), 0644), 0);
  // Each refusal gives its reason, and why must stay empty when the path may be written. A
  // dangling link looks absent to a check that follows links, so the link itself has to be
  // examined.
  struct Case {
    std::string path;
    bool writable;
    const char* why;
  } cases[] = {
      {dir_.File("absent.json"), true, ""},
      {dir_.File("plain.json"), true, ""},
      {dir_.File("link.json"), false, "a symbolic link is there"},
      {dir_.File("dangling.json"), false, "a symbolic link is there"},
      {dir_.File("fifo.json"), false, "something other than a regular file is there"},
      {"/dev/null", false, "something other than a regular file is there"},
      {dir_.path(), false, "a folder is there"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(Files::IsWritableTarget(c.path, &why), c.writable) << c.path;
    EXPECT_EQ(why, c.why) << c.path;
  }
}

// A link, a FIFO or a dangling link where a save belongs is replaced by the save itself: nothing is
// written through it, and what a link pointed at stays as it was.
TEST_F(FilesTest, WriteAtomicReplacesWhatStandsInTheWayWithoutFollowingIt) {
  dir_.Write("elsewhere.json", "someone else's");
  ASSERT_EQ(::symlink(dir_.File("elsewhere.json").c_str(), dir_.File("link.json").c_str()), 0);
  ASSERT_EQ(::symlink(dir_.File("nowhere.json").c_str(), dir_.File("dangling.json").c_str()), 0);
  ASSERT_EQ(::mkfifo(dir_.File("fifo.json").c_str(), 0644), 0);
  for (const char* name : {"link.json", "dangling.json", "fifo.json"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Files::WriteAtomic(dir_.File(name), "[1]"));
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir_.File(name))));
    EXPECT_EQ(Files::Read(dir_.File(name)), "[1]");
  }
  EXPECT_EQ(Files::Read(dir_.File("elsewhere.json")), "someone else's");
  EXPECT_FALSE(std::filesystem::exists(dir_.File("nowhere.json")));
}

TEST_F(FilesTest, StaleTemporaryFilesOfKilledWritesAreRemoved) {
  auto age = [&](const std::string& name, long seconds) {
    std::string path = dir_.Write(name, "partial");
    timeval then[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
    ::utimes(path.c_str(), then);
    return path;
  };
  // A leftover is removed when its name has a leading dot and ends in .tmp- with six letters or
  // digits, and it is old enough: 5 seconds is too young, 120 is enough. The rows marked false
  // each break at least one of these conditions.
  struct Case {
    const char* name;
    long age;
    bool removed;
  } cases[] = {
      {".TaoSave.json.tmp-a1B2c3", 3600, true},
      {"BodyJsonSave/.RoomSave1.json.tmp-ZZ9zz9", 120, true},
      {"BodyJsonSave/deeper/.x.png.tmp-000000", 86400, true},
      {".BodySave2.json.tmp-q1w2e3", 5, false},  // a write under way in another running copy
      {"TaoSave.json.tmp-a1B2c3", 3600, false},  // not our naming: no leading dot
      {".TaoSave.json.tmp-a1B2c", 3600, false},  // five characters, not six
      {".TaoSave.json.tmp-a1B2c!", 3600, false},
      {"TaoSave.json", 3600, false},
      {"BodyJsonSave/RoomSave1.json", 3600, false},
  };
  for (const Case& c : cases) age(c.name, c.age);
  // A folder and a link named like one are no temporaries of ours.
  std::filesystem::create_directories(dir_.File(".folder.tmp-abcdef"));
  // The target is a regular file an hour old, so a sweep that followed the link would take it for
  // a leftover.
  ASSERT_EQ(::symlink("TaoSave.json", dir_.File(".link.tmp-abcdef").c_str()), 0);
  EXPECT_EQ(Files::RemoveStaleTemporaries(dir_.path()), 3);
  for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(dir_.File(c.name)), !c.removed) << c.name;
  EXPECT_TRUE(std::filesystem::is_directory(dir_.File(".folder.tmp-abcdef")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir_.File(".link.tmp-abcdef")));
  EXPECT_EQ(Files::RemoveStaleTemporaries(dir_.File("missing")), 0);
  // Only as deep as asked.
  age(".top.png.tmp-aaaaaa", 3600);
  age("sub/.below.png.tmp-bbbbbb", 3600);
  // Depth 0 covers the folder itself and no subfolder: .top.png goes and the one in sub stays.
  EXPECT_EQ(Files::RemoveStaleTemporaries(dir_.path(), 0), 1);
  EXPECT_TRUE(std::filesystem::exists(dir_.File("sub/.below.png.tmp-bbbbbb")));
}

}  // namespace
