// The real game with data and pictures folders whose names hold a space, "#", "%", letters beyond ASCII
// and a leading dash, given relative and absolute: an outfit saved, her picture in the room, the room
// saved and back at the next start, pictures taken and shared.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/io/files.h"
#include "platform/render/render.h"
#include "room/RoomScreen.h"
#include "saves/SavesScreen.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kAwkward = " #%é漢";

int RunIn(const std::string& folder, const std::vector<std::string>& options, const std::string& output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<std::string> args{LUMORIA_BINARY, "--headless", "--settings", LUMORIA_OFFLINE_SETTINGS};
  args.insert(args.end(), options.begin(), options.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

json Node(const json& dump, const std::string& path) {
  for (const auto& n : dump["nodes"])
    if (n["path"] == path) return n;
  return json();
}

std::string SpriteOf(const json& node) {
  if (node.is_null()) return "(no node)";
  for (const auto& c : node["components"])
    if (c.contains("sprite") && c["sprite"].is_string()) return c["sprite"];
  return "(no sprite)";
}

// The share of pixels that differ between two pictures in the middle of rect (x, y, w, h, from the top
// left): where a character's figure stands in her picture, clear of the selection frame round it.
double Changed(const platform::Picture& a, const platform::Picture& b, const json& rect) {
  if (a.empty() || a.width() != b.width() || a.height() != b.height() || !rect.is_array()) return 0;
  const double x = rect[0], y = rect[1], w = rect[2], h = rect[3];
  const int x0 = std::max(0, int(x + 0.35 * w)), y0 = std::max(0, int(y + 0.15 * h));
  const int x1 = std::min(a.width(), int(x + 0.6 * w)), y1 = std::min(a.height(), int(y + 0.55 * h));
  int changed = 0, all = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++all) {
      const auto p = a.GetPixel(x, y), q = b.GetPixel(x, y);
      changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.1f;
    }
  return all ? double(changed) / all : 0;
}

std::vector<fs::path> Pictures(const fs::path& folder) {
  std::vector<fs::path> found;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (entry.path().extension() == ".png") found.push_back(entry.path());
  // In the order they were taken.
  std::sort(found.begin(), found.end(),
            [](const fs::path& a, const fs::path& b) { return fs::last_write_time(a) < fs::last_write_time(b); });
  return found;
}

struct FolderCase {
  const char* name;
  bool relative;
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

class AwkwardFolders : public ::testing::TestWithParam<FolderCase> {};

TEST_P(AwkwardFolders, SavesRoomsAndPicturesWorkWhateverTheFoldersAreCalled) {
  testing_support::TempDir root("awkward");
  // The game starts in a folder with a space of its own; the folders are named from there or in full.
  const fs::path home = fs::path(root.path()) / ("Ann Lee" + kAwkward);
  fs::create_directories(home);
  const std::string dataName = "-data" + kAwkward, picturesName = "-pictures" + kAwkward;
  const fs::path data = home / dataName, pictures = home / picturesName;
  const std::string dataArg = GetParam().relative ? dataName : data.string();
  const std::string picturesArg = GetParam().relative ? "./" + picturesName : pictures.string();
  const fs::path work = root.path();
  auto file = [&](const std::string& name) { return (work / name).string(); };

  const std::string tap = "tap ";
  std::string first = "wait 3\nsettle\nkey Escape\nwait 0.5\n";  // the first day's calendar, closed
  first += tap + saves::kOpenRowPath + "\nwait 0.5\n" + tap + saves::SlotPath(1) + "\nwait 0.5\n";
  first += tap + saves::kSavePath + "\nwait 1\nsettle\n" + tap + saves::kCloseRowPath + "\nwait 0.5\n";
  first += tap + room::kRoomButtonPath + "\nwait 1.5\nsettle\n";
  first += tap + saves::kRoomShotPath + "\nwait 1.5\nsettle\n";  // the room without her
  first += tap + room::CharacterButtonPath(1) + "\nwait 1\nsettle\n";
  first += "dump " + file("placed.json") + "\n";
  first += tap + saves::kRoomShotPath + "\nwait 1.5\nsettle\n";  // and with her
  first += tap + saves::kSaveRoomPath + "\nwait 1\nsettle\n";
  first += tap + room::kDressupButtonPath + "\nwait 1.5\nsettle\n";
  first += tap + saves::kBodyShotPath + "\nwait 1.5\nsettle\n";
  first += tap + saves::kSharePath + "\nwait 0.5\nquit\n";
  const std::string again = "wait 3\nsettle\n" + tap + room::kRoomButtonPath + "\nwait 1.5\nsettle\ndump " + file("again.json") +
                            "\nquit\n";
  const std::string firstScript = root.Write("first.txt", first), againScript = root.Write("again.txt", again);
  const std::vector<std::string> folders{"--data-dir", dataArg, "--pictures-dir", picturesArg};

  auto options = folders;
  options.insert(options.end(), {"--script", firstScript});
  ASSERT_EQ(RunIn(home.string(), options, file("first.out")), 0) << *platform::Files::Read(file("first.out"));
  const std::string log = platform::Files::Read((data / "lumoria.log").string()).value_or("");
  ASSERT_NE(log.find("data folder " + data.string()), std::string::npos) << "made absolute:\n" << log;

  // Her slot picture, written and read back as a file.
  ASSERT_TRUE(fs::is_regular_file(data / "BodyPng" / "BodyPng1.jpg"));
  const json placed = json::parse(*platform::Files::Read(file("placed.json")));
  EXPECT_EQ(SpriteOf(Node(placed, room::CharacterButtonPath(1) + "/Picture")), "body") << "her button is not locked";
  const json her = Node(placed, "Room/Body/BodyRoomItem");
  ASSERT_FALSE(her.is_null()) << "she is in the room";
  EXPECT_EQ(SpriteOf(her), "body");

  // Two room photographs and one of her, in the pictures folder; the second room photo shows her.
  const auto photos = Pictures(pictures);
  ASSERT_EQ(photos.size(), 3u);
  const auto without = platform::Picture::Load(photos[0].string()), with = platform::Picture::Load(photos[1].string());
  ASSERT_FALSE(with.empty());
  EXPECT_GT(Changed(without, with, her["screenRect"]), 0.3) << "her pixels, where she stands";
  EXPECT_FALSE(platform::Picture::Load(photos[2].string()).empty());
  EXPECT_NE(log.find("toast: Picture opened."), std::string::npos) << "shared:\n" << log;
  EXPECT_EQ(log.find("That picture is gone"), std::string::npos) << log;
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;

  // The next start: the room comes back with her in it, picture and all.
  options = folders;
  options.insert(options.end(), {"--script", againScript});
  ASSERT_EQ(RunIn(home.string(), options, file("again.out")), 0) << *platform::Files::Read(file("again.out"));
  const json restored = json::parse(*platform::Files::Read(file("again.json")));
  EXPECT_EQ(SpriteOf(Node(restored, "Room/Body/BodyRoomItem")), "body");
  EXPECT_EQ(SpriteOf(Node(restored, room::CharacterButtonPath(1) + "/Picture")), "body");
  EXPECT_EQ(Pictures(pictures).size(), 3u);
  // Nothing went astray beside the folders.
  for (const auto& entry : fs::directory_iterator(home))
    EXPECT_TRUE(entry.path() == data || entry.path() == pictures) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Saves, AwkwardFolders,
                         ::testing::Values(FolderCase{"Relative", true}, FolderCase{"Absolute", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
