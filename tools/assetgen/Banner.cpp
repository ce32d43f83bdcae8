#include "Banner.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "Catalogue.h"
#include "Compose.h"
#include "Manifest.h"
#include "Raster.h"
#include "Template.h"

namespace assetgen {
namespace {

constexpr int kW = 600, kH = 300;

void Ink(cairo_t* cr) { cairo_set_source_rgb(cr, 0x5A / 255.0, 0x4A / 255.0, 0x6E / 255.0); }

// A white card with an ink outline, its inside left clipped for the caller.
void Card(cairo_t* cr, double x, double y, double w, double h, double r) {
  RoundedRect(cr, x, y, w, h, r);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.92);
  cairo_fill_preserve(cr);
  Ink(cr);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
}

std::string Hex(uint64_t v) {
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

}  // namespace

int WriteSuitBanners(const std::filesystem::path& res, const std::filesystem::path& check,
                     std::map<std::string, std::string>& cache) {
  const Catalogue cat = Catalogue::Read(res);
  const nlohmann::json suits = ReadArray(res / "total_suit.json");
  int drawn = 0;
  for (const auto& s : suits) {
    const int pid = s["packageId"];
    const bool room = s["dressType"].get<int>() == 1;
    const std::vector<int> members = s["group"]["itemId"].get<std::vector<int>>();
    const std::filesystem::path bgFile = check / "banner" / (std::to_string(pid) + ".png");
    const std::filesystem::path out = res / "SoureImage" / "tao" / (std::to_string(pid) + "img.png");
    // Inputs: the background, every picture used and the records that place them.
    std::vector<std::string> used = {bgFile.string()};
    const char* folder = room ? "store_room_thumb" : "store_dressup_thumb";
    for (int id : members) {
      for (const char* suffix : {"img", "thumb"})
        used.push_back((res / "SoureImage" / folder / (std::to_string(id) + suffix + ".png")).string());
      const auto& table = room ? cat.room : cat.dress;
      if (auto it = table.find(id); it != table.end()) used.push_back(it->second.dump());
    }
    if (!room)
      for (int id : {101, 111, 899, 990})
        used.push_back((res / "SoureImage" / folder / (std::to_string(id) + "img.png")).string());
    // Bump the seed when the layout below changes.
    uint64_t h = Fnv1a("banner-2");
    for (const auto& u : used) {
      h = Fnv1a(u, h);
      if (u.size() > 4 && u.compare(u.size() - 4, 4, ".png") == 0) h = Fnv1a(ReadTextFile(u), h);
    }
    const std::string key = "banner:" + std::to_string(pid);
    if (cache[key] == Hex(h) && std::filesystem::exists(out)) continue;

    Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH));
    cairo_t* cr = cairo_create(sheet.get());
    Surface bg = ReadPng(bgFile);
    PaintSurface(cr, bg.get(), 0, 0, kW, kH);
    // The look, in a tall card on the left.
    const double fx = 28, fy = 22, fw = 144, fh = 256;
    RoundedRect(cr, fx, fy, fw, fh, 22);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_set_source_rgb(cr, 1, 0.965, 0.914);
    cairo_fill(cr);
    if (room) {
      // The lower middle of the room, where the pieces stand, fills the card.
      const double s = fw / 766.0;
      DrawRoom(cr, res, cat, LayOutRoomSuit(cat, members), fx - 157 * s, fy - 560 * s, 1080 * s, 1920 * s);
    } else {
      int backdrop = 0;
      for (int id : members)
        if (auto it = cat.dress.find(id); it != cat.dress.end() && it->second["BigEquipTypeID"] == 3) backdrop = id;
      if (backdrop) DrawBackdrop(cr, res, backdrop, fx, fy, fw, fh);
      // Scaled so her hair and shoes both fit the card.
      DrawDoll(cr, res, cat, members, fx + (fw - 134.4) / 2, fy - 12, 134.4, 268.8);
    }
    cairo_restore(cr);
    RoundedRect(cr, fx, fy, fw, fh, 22);
    Ink(cr);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The members, up to eight, in two rows of small cards.
    const double cell = 90, gap = 10, gx = 196, gy = 50;
    int n = 0;
    for (int id : members) {
      if (n == 8) break;
      const auto& table = room ? cat.room : cat.dress;
      auto it = table.find(id);
      if (it == table.end()) continue;
      if (!room && it->second["BigEquipTypeID"] == 3) continue;  // the backdrop is already behind her
      const double x = gx + (n % 4) * (cell + gap), y = gy + (n / 4) * (cell + gap);
      Card(cr, x, y, cell, cell, 18);
      Surface t = ReadPng(res / "SoureImage" / folder / (std::to_string(id) + "thumb.png"));
      PaintSurface(cr, t.get(), x + 5, y + 5, cell - 10, cell - 10);
      ++n;
    }
    cairo_destroy(cr);
    WritePng(sheet.get(), out);
    cache[key] = Hex(h);
    ++drawn;
  }
  return drawn;
}

}  // namespace assetgen
