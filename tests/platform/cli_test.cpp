// The command line of the real binary and the option parser behind it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/app.h"
#include "tests/support/temp_dir.h"

using namespace platform;

namespace {

struct Outcome {
  // Stays -1 when the pipe cannot be opened, and is also -1 when the program ends by a signal, so
  // it matches none of the exit codes the tests expect.
  int code = -1;
  std::string out;
};

// Runs the built binary with arguments (no shell: each argument is quoted for popen's sh as a literal).
Outcome RunBinary(const std::vector<std::string>& args, const std::string& prefix = "") {
  std::string command = prefix + " '" LUMORIA_BINARY "'";
  for (const auto& a : args) command += " '" + a + "'";
  command += " 2>&1";
  Outcome run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 512> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), n);
  int status = pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(CommandLine, ParsesOptionsAndRejectsWhatItDoesNotKnow) {
  struct Case {
    std::vector<std::string> args;
    std::optional<int> exit;
  } cases[] = {
      {{"--help"}, 0},
      {{"--version"}, 0},
      {{"--bogus"}, 2},
      {{"--screen", "12x"}, 2},
      {{"--data-dir"}, 2},
      {{"--headless", "--screen=720x1280", "--data-dir", "/tmp/x"}, std::nullopt},
      // An empty value is a mistake, not a request for the default folder.
      {{"--data-dir="}, 2},
      {{"--data-dir", ""}, 2},
      {{"--settings="}, 2},
      {{"--script="}, 2},
      {{"--pictures-dir="}, 2},
      {{"--resources", ""}, 2},
      // A switch takes no value, not even one that reads as a no.
      {{"--headless=no"}, 2},
      {{"--fixed-step=1"}, 2},
      {{"--help=me"}, 2},
      {{"--version=2"}, 2},
  };
  for (auto& c : cases) {
    std::vector<char*> argv{const_cast<char*>("lumoria")};
    for (auto& a : c.args) argv.push_back(a.data());
    CommandLine cl = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(cl.exitCode, c.exit) << c.args[0];
    if (c.exit == 2) {
      EXPECT_NE(cl.message.find("usage:"), std::string::npos) << c.args[0];
    }
  }
  std::vector<std::string> args = {"lumoria", "--headless", "--screen=720x1280", "--script", "s.txt"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  CommandLine cl = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  EXPECT_TRUE(cl.options.headless);
  EXPECT_TRUE(cl.options.fixedStep);
  EXPECT_EQ(cl.options.screenWidth, 720);
  EXPECT_EQ(cl.options.screenHeight, 1280);
  EXPECT_EQ(cl.options.scriptPath, "s.txt");
}

TEST(CommandLine, TheBinaryAnswersHelpVersionAndBadInput) {
  Outcome help = RunBinary({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--data-dir"), std::string::npos);
  Outcome version = RunBinary({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out.rfind("lumoria ", 0), 0u);
  Outcome unknown = RunBinary({"--frobnicate"});
  EXPECT_EQ(unknown.code, 2);
  EXPECT_NE(unknown.out.find("usage:"), std::string::npos);
  Outcome inline_value = RunBinary({"--headless=no"});
  EXPECT_EQ(inline_value.code, 2);
  EXPECT_NE(inline_value.out.find("--headless takes no value"), std::string::npos) << inline_value.out;
}

// Without a display to open a window on, and without --headless, the game says why and stops at once
// rather than running on unseen.
TEST(CommandLine, WithoutADisplayTheGameSaysWhyAndStops) {
  testing_support::TempDir dir("cli");
  Outcome run = RunBinary({"--data-dir", dir.path() + "/data", "--pictures-dir", dir.path() + "/pictures"},
                          "timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(run.code, 1) << run.out;
  EXPECT_NE(run.out.find("lumoria: cannot open a window: "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("--headless"), std::string::npos) << "it names the way out: " << run.out;
}

TEST(CommandLine, AMissingOrBrokenSettingsFileStopsWithItsName) {
  testing_support::TempDir dir("cli");
  std::string broken = dir.Write("broken.json", "{ not json");
  // The first file is never written and the second exists but does not parse. Both must end in
  // exit code 2 with the path in the output.
  for (const std::string& file : {dir.File("absent.json"), broken}) {
    Outcome run = RunBinary({"--headless", "--data-dir", dir.path(), "--settings", file});
    EXPECT_EQ(run.code, 2) << run.out;
    EXPECT_NE(run.out.find(file), std::string::npos) << run.out;
  }
}

// Without --settings the player's own settings file lies over the shipped one; a broken one stops the
// start with its name.
TEST(CommandLine, ThePlayersSettingsFileIsReadOverTheShippedOne) {
  testing_support::TempDir dir("cli");
  const std::string file = dir.Write("config/lumoria/settings.json", "{ \"currencyKey\": ");
  Outcome run = RunBinary({"--headless", "--data-dir", dir.path() + "/data", "--script", "/nonexistent"},
                          "env XDG_CONFIG_HOME='" + dir.path() + "/config'");
  EXPECT_EQ(run.code, 2) << run.out;
  EXPECT_NE(run.out.find(file), std::string::npos) << run.out;
}

// What the game writes (pictures, the scene dump, the log, analytics and the folders it makes) gets the
// modes the player's umask allows, as any other program's files do.
TEST(CommandLine, WrittenFilesFollowTheUmask) {
  for (unsigned mask : {027u, 002u}) {
    testing_support::TempDir dir("cli");
    const std::string data = dir.path() + "/data";
    const std::string script = dir.Write("script.txt", "wait 2\nshot " + dir.path() + "/shot.png\ndump " +
                                                           dir.path() + "/dump.json\nquit\n");
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "umask %03o;", mask);
    Outcome run = RunBinary({"--headless", "--data-dir", data, "--pictures-dir", dir.path() + "/pictures",
                             "--script", script},
                            prefix);
    ASSERT_EQ(run.code, 0) << run.out;
    // Everything in the data folder (saves, the log, analytics) but the preferences store, whose modes
    // are SQLite's, and the lock that keeps a second game off the folder, which is the game's alone.
    std::vector<std::string> files = {dir.path() + "/shot.png", dir.path() + "/dump.json"};
    std::vector<std::string> folders = {data};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("prefs.sqlite", 0) == 0 || name == "lumoria.lock") continue;
      (entry.is_directory() ? folders : files).push_back(entry.path().string());
    }
    for (const char* want : {"/lumoria.log", "/analytics", "/BodyJsonSave/TaoSave.json"})
      EXPECT_TRUE(std::filesystem::exists(data + want)) << want << " was not written";
    for (const std::string& file : files) {
      struct stat st {};
      ASSERT_EQ(::stat(file.c_str(), &st), 0) << file;
      EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << file << " under " << prefix;
    }
    for (const std::string& folder : folders) {
      struct stat st {};
      ASSERT_EQ(::stat(folder.c_str(), &st), 0) << folder;
      EXPECT_EQ(st.st_mode & 0777, 0777 & ~mask) << folder << " under " << prefix;
    }
  }
}

// The game cannot count a coin without the cipher key: a settings file without a usable one stops the
// start, naming the file and the setting.
TEST(CommandLine, ASettingsFileWithoutAUsableCurrencyKeyStops) {
  testing_support::TempDir dir("cli");
  // Among the cases are a file with no key, a number where text belongs, a text of 22 characters
  // with its padding left off, and one of the full 24 with a character outside the Base64
  // alphabet.
  for (const char* settings : {R"({"storeHost": "https://example.org"})", R"({"currencyKey": 24})",
                               R"({"currencyKey": "qa+8CYk6GA6IK2+P2iIHPA"})", R"({"currencyKey": ""})",
                               R"({"currencyKey": "qa+8CYk6GA6IK2+P2iI*PA=="})"}) {
    // Each round overwrites the same file, so the path in the expected message stays the same
    // while the contents change.
    std::string file = dir.Write("settings.json", settings);
    Outcome run = RunBinary({"--headless", "--data-dir", dir.path() + "/data", "--settings", file});
    EXPECT_EQ(run.code, 2) << settings << "\n" << run.out;
    EXPECT_NE(run.out.find("settings file " + file), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("currencyKey"), std::string::npos) << run.out;
  }
}

}  // namespace
