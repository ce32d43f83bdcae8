// Suit banners are posters of the look. The shop cell shows the member thumbnails beside the banner, so
// the banner never repeats them, and a suit that keeps its contents a surprise gives none of them away.
// The asset tool redraws the banners in a copy of the built pictures where every thumbnail is solid
// magenta and every member's picture solid green: no banner may show magenta, a surprise's banner no
// green either, and every other banner must show green (its look is drawn from its members).
#include <gtest/gtest.h>
#include <stdio.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "platform/render/capture.h"
#include "platform/render/render.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

const fs::path kBuilt = fs::path(LUMORIA_BUILD_DIR);

void WriteMarker(const fs::path& file, platform::Color c) {
  platform::Picture pic(200, 200, false);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) pic.SetPixel(x, y, c);
  ASSERT_TRUE(platform::Capture::SavePNG(pic, file.string())) << file;
}

// Runs the asset tool and returns what it printed.
std::string Assetgen(const std::string& args, int* status) {
  const std::string command = std::string("'") + LUMORIA_ASSETGEN + "' " + args + " 2>&1";
  std::string output;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return "cannot run " + command;
  std::array<char, 512> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) output.append(buf.data(), n);
  *status = ::pclose(p);
  return output;
}

struct Count {
  int magenta = 0, green = 0;
};

Count Markers(const fs::path& file) {
  const platform::Picture pic = platform::Picture::Load(file.string());
  Count c;
  for (int y = 0; y < pic.height(); ++y)
    for (int x = 0; x < pic.width(); ++x) {
      const uint8_t* p = pic.data() + (size_t(y) * pic.width() + x) * 4;
      if (p[3] < 250) continue;
      c.magenta += p[0] >= 252 && p[1] <= 3 && p[2] >= 252;
      c.green += p[0] <= 3 && p[1] >= 252 && p[2] <= 3;
    }
  return c;
}

TEST(SuitBanners, ShowTheLookNeverTheThumbnailsAndKeepSurprises) {
  const fs::path res = kBuilt / "Resources";
  std::ifstream in(res / "total_suit.json");
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json suits = nlohmann::json::parse(text.str());
  std::set<int> members;
  for (const auto& s : suits)
    for (int id : s["group"]["itemId"].get<std::vector<int>>()) members.insert(id);

  testing_support::TempDir dir("banners");
  const fs::path root = dir.path(), copy = root / "Resources";
  WriteMarker(root / "thumb.png", {255, 0, 255, 255});
  WriteMarker(root / "member.png", {0, 255, 0, 255});
  fs::create_directories(copy / "SoureImage" / "tao");
  fs::create_directories(root / "assetgen" / "check");
  fs::create_directory_symlink(kBuilt / "assetgen" / "check" / "banner", root / "assetgen" / "check" / "banner");
  for (const char* name : {"total_dressup.json", "total_room.json", "total_suit.json"})
    fs::create_symlink(res / name, copy / name);
  int thumbs = 0, pictures = 0;
  for (const char* folder : {"store_dressup_thumb", "store_room_thumb"}) {
    fs::create_directories(copy / "SoureImage" / folder);
    for (const auto& e : fs::directory_iterator(res / "SoureImage" / folder)) {
      const std::string name = e.path().filename().string();
      fs::path target = e.path();
      if (name.ends_with("thumb.png")) {
        target = root / "thumb.png";
        ++thumbs;
      } else if (name.ends_with("img.png") && members.count(std::atoi(name.c_str()))) {
        target = root / "member.png";
        ++pictures;
      }
      fs::create_symlink(target, copy / "SoureImage" / folder / name);
    }
  }
  ASSERT_GT(thumbs, 100);
  ASSERT_GE(pictures, int(members.size()));

  int status = 0;
  const std::string args = "--out '" + copy.string() + "' --cache '" + (root / "assetgen" / "cache.txt").string() +
                           "' --banners";
  std::string out = Assetgen(args, &status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find(std::to_string(suits.size()) + " suit banners drawn"), std::string::npos) << out;
  for (const auto& s : suits) {
    const int pid = s["packageId"];
    const Count c = Markers(copy / "SoureImage" / "tao" / (std::to_string(pid) + "img.png"));
    EXPECT_EQ(c.magenta, 0) << "suit " << pid << "'s banner shows member thumbnails";
    if (s["isShowIcon"].get<bool>()) {
      EXPECT_GT(c.green, 2000) << "suit " << pid << "'s banner does not show the look its members make";
    } else {
      EXPECT_EQ(c.green, 0) << "surprise suit " << pid << "'s banner shows what is in it";
    }
  }
  // Nothing changed: nothing is redrawn.
  out = Assetgen(args, &status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find(" 0 suit banners drawn"), std::string::npos) << out;
}

}  // namespace
