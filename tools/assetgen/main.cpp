// assetgen: builds the game's Resources/ folder from assets/. Fonts are not among them: the game takes
// them from Debian's font packages (platform/ui/font_files.h).
//
//   assetgen --art assets/art --catalogue assets/Resources --out build/Resources [--cache FILE] [--jobs N]
//   assetgen [--out build/Resources] --contact-sheet sheet.png
//   assetgen [--out build/Resources] [--cache FILE] --banners
//
// Pictures are re-rendered only when their expanded SVG changed (a hash per job in the cache file),
// so a rebuild after one edit redoes one job. Suit banners are drawn last, from the built pictures, and
// only when one of their inputs changed. Reference masks for the tests go to the check folder beside
// the cache. --banners alone redraws the suit banners of a built Resources/ folder from its pictures.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Banner.h"
#include "ContactSheet.h"
#include "Manifest.h"
#include "Raster.h"
#include "Synth.h"
#include "Template.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

const char* const kCatalogue[] = {"total_dressup.json", "total_room.json", "total_color.json",
                                  "total_suit.json", "RoomSaveInit.json", "total_style.json"};

// Stored in the cache under the key "Audio" and compared on the next run, so changing this text
// makes both sounds be written again. It must hold no spaces, because the cache is read back word
// by word.
constexpr const char* kAudioVersion = "audio-1";

// Copies only when the bytes differ, so file times stay put for unchanged inputs.
bool CopyIfChanged(const fs::path& from, const fs::path& to) {
  const std::string data = ReadTextFile(from);
  std::error_code ec;
  if (fs::exists(to, ec)) {
    // A target that exists but cannot be read counts as different and is replaced.
    try {
      if (ReadTextFile(to) == data) return false;
    } catch (const std::exception&) {
    }
  }
  fs::create_directories(to.parent_path());
  const fs::path tmp = to.string() + ".tmp";
  {
    // The inner block closes the stream before the rename, so the target name never refers to a
    // file that is still being written.
    std::ofstream out(tmp, std::ios::binary);
    out.write(data.data(), std::streamsize(data.size()));
    if (!out) throw std::runtime_error("cannot write " + tmp.string());
  }
  fs::rename(tmp, to);
  return true;
}

// Reads "hash key" pairs split at white space, so neither part may contain any. A missing file
// gives an empty map, which makes every job count as changed.
std::map<std::string, std::string> LoadCache(const fs::path& file) {
  std::map<std::string, std::string> cache;
  std::ifstream in(file);
  std::string hash, key;
  while (in >> hash >> key) cache[key] = hash;
  return cache;
}

// Writes the pairs in the order LoadCache reads them, sorted by key because the map is.
void SaveCache(const fs::path& file, const std::map<std::string, std::string>& cache) {
  fs::create_directories(file.parent_path());
  const fs::path tmp = file.string() + ".tmp";
  {
    std::ofstream out(tmp);
    for (const auto& [key, hash] : cache) out << hash << ' ' << key << '\n';
  }
  fs::rename(tmp, file);
}

// Always 16 lower-case digits, padded with zeros: 255 becomes 00000000000000ff. The fixed form
// matters because hashes are compared as text.
std::string Hex(uint64_t v) {
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

fs::path OutputFile(const Output& o, const fs::path& out, const fs::path& check) {
  return (o.check ? check : out) / (o.path + ".png");
}

// Draws all outputs of one job. Each SVG is rendered at native size at most once, on first use,
// and that surface is shared by its native picture and its thumbnails. Thumbnails need it too, as
// RenderThumb takes the native surface beside the SVG text. The surfaces belong to this call, so
// jobs on different threads share none of them.
void RunJob(const Job& job, const fs::path& out, const fs::path& check) {
  std::vector<Surface> native(job.svgs.size());
  auto nativeOf = [&](int i) -> cairo_surface_t* {
    if (!native[i]) native[i] = RenderSvg(job.svgs[i]);
    return native[i].get();
  };
  for (const auto& o : job.outputs) {
    const fs::path file = OutputFile(o, out, check);
    if (o.fit == Fit::Native) {
      WritePng(nativeOf(o.svg), file);
    } else {
      Surface thumb = RenderThumb(job.svgs[o.svg], nativeOf(o.svg), o);
      WritePng(thumb.get(), file);
    }
  }
}

// Returns 2 for a bad command line, where main returns 1 for work that failed.
int Usage() {
  std::fprintf(stderr,
               "usage: assetgen --art DIR --catalogue DIR --out DIR [--cache FILE] [--jobs N]\n"
               "       assetgen [--out DIR] --contact-sheet FILE.png\n"
               "       assetgen [--out DIR] [--cache FILE] --banners\n"
               "       assetgen --icon FILE.svg --icon-name NAME --out DIR\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path art, catalogue, out = "Resources", cache, sheet, icon;
  std::string iconName;
  bool bannersOnly = false;
  unsigned jobs = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  for (int i = 1; i < argc; ++i) {
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* value = nullptr;
    if (!std::strcmp(argv[i], "--art") && (value = next()))
      art = value;
    else if (!std::strcmp(argv[i], "--catalogue") && (value = next()))
      catalogue = value;
    else if (!std::strcmp(argv[i], "--out") && (value = next()))
      out = value;
    else if (!std::strcmp(argv[i], "--cache") && (value = next()))
      cache = value;
    else if (!std::strcmp(argv[i], "--jobs") && (value = next()))
      jobs = std::max(1, std::atoi(value));
    else if (!std::strcmp(argv[i], "--contact-sheet") && (value = next()))
      sheet = value;
    else if (!std::strcmp(argv[i], "--banners"))
      bannersOnly = true;
    else if (!std::strcmp(argv[i], "--icon") && (value = next()))
      icon = value;
    else if (!std::strcmp(argv[i], "--icon-name") && (value = next()))
      iconName = value;
    else
      return Usage();
  }
  if (!icon.empty()) {
    // The desktop icon at every hicolor size, as the icon theme lays them out under DIR.
    if (iconName.empty()) return Usage();
    try {
      const std::string svg = ReadTextFile(icon);
      for (int size : {48, 64, 128, 256, 512}) {
        const std::string px = std::to_string(size);
        Surface s = RenderSvgSquare(svg, size);
        fs::create_directories(out / "hicolor" / (px + "x" + px) / "apps");
        WritePng(s.get(), out / "hicolor" / (px + "x" + px) / "apps" / (iconName + ".png"));
      }
      fs::create_directories(out / "hicolor" / "scalable" / "apps");
      CopyIfChanged(icon, out / "hicolor" / "scalable" / "apps" / (iconName + ".svg"));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "assetgen: icon %s: %s\n", icon.string().c_str(), e.what());
      return 1;
    }
    return 0;
  }
  if (art.empty() != catalogue.empty() || (art.empty() && sheet.empty() && !bannersOnly)) return Usage();
  if (cache.empty()) cache = out.parent_path() / "assetgen" / "cache.txt";
  // Reference masks for the content tests live beside the cache, never in Resources/.
  const fs::path check = cache.parent_path() / "check";

  try {
    if (!art.empty()) {
      const std::vector<Job> all = LoadManifest(art);
      auto known = LoadCache(cache);
      std::vector<const Job*> todo;
      for (const auto& job : all) {
        bool fresh = known[job.outputs[0].path] == Hex(job.hash);
        for (const auto& o : job.outputs) fresh = fresh && fs::exists(OutputFile(o, out, check));
        if (!fresh) todo.push_back(&job);
      }
      std::atomic<size_t> nextJob{0};
      std::mutex failMutex;
      std::vector<std::string> failures;
      std::vector<std::thread> pool;
      for (unsigned t = 0; t < std::min<size_t>(jobs, todo.size()); ++t)
        pool.emplace_back([&] {
          for (size_t i; (i = nextJob++) < todo.size();) {
            try {
              RunJob(*todo[i], out, check);
            } catch (const std::exception& e) {
              std::lock_guard lock(failMutex);
              failures.push_back(todo[i]->where + ": " + e.what());
            }
          }
        });
      for (auto& t : pool) t.join();
      for (const auto& job : all) known[job.outputs[0].path] = Hex(job.hash);
      for (const auto& f : failures) {
        std::fprintf(stderr, "assetgen: %s\n", f.c_str());
      }
      if (!failures.empty()) {
        for (const auto& job : all)
          for (const auto& f : failures)
            if (f.rfind(job.where + ":", 0) == 0) known.erase(job.outputs[0].path);
        SaveCache(cache, known);
        return 1;
      }

      int copied = 0;
      for (const char* name : kCatalogue) copied += CopyIfChanged(catalogue / name, out / name);
      if (known["Audio"] != kAudioVersion || !fs::exists(out / "Audio/music.wav") ||
          !fs::exists(out / "Audio/click.wav")) {
        WriteMusicLoop(out / "Audio/music.wav");
        WriteClick(out / "Audio/click.wav");
        known["Audio"] = kAudioVersion;
      }
      const int banners = WriteSuitBanners(out, check, known);
      SaveCache(cache, known);
      std::printf("assetgen: %zu of %zu picture jobs rendered, %d files copied, %d suit banners drawn\n",
                  todo.size(), all.size(), copied, banners);
    }
    if (bannersOnly && art.empty()) {
      auto known = LoadCache(cache);
      const int banners = WriteSuitBanners(out, check, known);
      SaveCache(cache, known);
      std::printf("assetgen: %d suit banners drawn\n", banners);
    }
    if (!sheet.empty()) {
      WriteContactSheet(out, sheet);
      std::printf("assetgen: contact sheet %s\n", sheet.c_str());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "assetgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
