#include "Banner.h"

#include <algorithm>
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
// The doll's drawn height on her 640 x 1280 canvas runs from about y 75 (a bow on top) to 1208 (soles).
constexpr double kDollTop = 75, kDollBottom = 1208;
const std::vector<int> kDefaults = {101, 111, 899, 990};

std::string Hex(uint64_t v) {
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

std::filesystem::path Pic(const std::filesystem::path& res, const char* folder, int id) {
  return res / "SoureImage" / folder / (std::to_string(id) + "img.png");
}

// The doll's canvas box so that she stands `tall` pixels high with her soles at `soles`, centred on x.
void DollBox(double x, double soles, double tall, double box[4]) {
  const double s = tall / (kDollBottom - kDollTop);
  box[2] = 640 * s;
  box[3] = 1280 * s;
  box[0] = x - box[2] / 2;
  box[1] = soles - kDollBottom * s;
}

void Shadow(cairo_t* cr, double x, double y, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_set_source_rgba(cr, 0x5A / 255.0, 0x4A / 255.0, 0x6E / 255.0, 0.2);
  cairo_fill(cr);
}

// The dress-up look: the backdrop's horizon band behind her, and the doll large in the middle.
void DrawOutfit(cairo_t* cr, const std::filesystem::path& res, const Catalogue& cat, const std::vector<int>& members) {
  int backdrop = 0;
  for (int id : members)
    if (auto it = cat.dress.find(id); it != cat.dress.end() && it->second["BigEquipTypeID"] == 3) backdrop = id;
  double box[4];
  DollBox(kW / 2.0, 284, 270, box);
  if (backdrop) {
    // The scene as wide as the banner, her soles where the dress-up screen stands them on it (y 1164 of
    // 1920: her canvas centred 250 above the middle at scale 0.8).
    Surface bg = ReadPng(Pic(res, "store_dressup_thumb", backdrop));
    const double s = double(kW) / 1080.0;
    PaintSurface(cr, bg.get(), 0, 284 - 1164 * s, 1080 * s, 1920 * s);
    Shadow(cr, kW / 2.0, 281, 58, 9);
  }
  DrawDoll(cr, res, cat, members, box[0], box[1], box[2], box[3]);
}

// The room look: the suit's wall and floor (the first room's when it brings none) and its pieces set
// out front-on: standing pieces in a row on the floor, windows and pictures on the wall above the lower
// ones, hanging lamps from the top, small things and the rug in front.
void DrawRoomLook(cairo_t* cr, const std::filesystem::path& res, const Catalogue& cat, const std::vector<int>& members) {
  constexpr double kFloorY = 192, kScale = 0.34, kStandY = 264, kFrontY = 282, kGap = 18;
  struct Piece {
    Surface s;
    double w, h, x = 0, y = 0;  // size in the banner; centre
  };
  int wall = 2001, floor = 2101;
  std::vector<Piece> rugs, walls, stand, hang, small;
  for (int id : members) {
    auto it = cat.room.find(id);
    if (it == cat.room.end()) continue;
    const int c = it->second["categoryId"];
    if (c == 13) {
      wall = id;
      continue;
    }
    if (c == 14) {
      floor = id;
      continue;
    }
    Surface s = ReadPng(Pic(res, "store_room_thumb", id));
    const double w = cairo_image_surface_get_width(s.get()), h = cairo_image_surface_get_height(s.get());
    Piece p{std::move(s), w * kScale, h * kScale};
    if (c == 17) rugs.push_back(std::move(p));
    else if (c == 19 || (c == 16 && h < 1.4 * w)) walls.push_back(std::move(p));
    else if (c == 20 || (c == 18 && h <= 260)) small.push_back(std::move(p));
    else if (c == 18 && h < 2.5 * w) hang.push_back(std::move(p));
    else stand.push_back(std::move(p));  // furniture, floor lamps, doors
  }
  Surface wallPic = ReadPng(Pic(res, "store_room_thumb", wall));
  const double wallH = kW * 1240.0 / 1080.0;
  PaintSurface(cr, wallPic.get(), 0, kFloorY - wallH, kW, wallH);
  Surface floorPic = ReadPng(Pic(res, "store_room_thumb", floor));
  PaintSurface(cr, floorPic.get(), 0, kFloorY, kW, kW * 680.0 / 1080.0);

  // The biggest piece in the middle, the next ones alternately left and right of it.
  std::stable_sort(stand.begin(), stand.end(), [](const Piece& a, const Piece& b) { return a.w * a.h > b.w * b.h; });
  std::vector<Piece*> row;
  for (auto& p : stand) {
    if (row.size() % 2) row.insert(row.begin(), &p);
    else row.push_back(&p);
  }
  double total = -kGap;
  for (auto* p : row) total += p->w + kGap;
  double x = kW / 2.0 - total / 2;
  for (auto* p : row) {
    const bool door = p->h > 1.4 * p->w && p->h * 0.9 > kStandY - kFloorY && p->w < 140;
    p->x = x + p->w / 2;
    p->y = (door ? kFloorY + 4 : kStandY) - p->h / 2;
    x += p->w + kGap;
  }
  // Wall spots: above the lowest standing pieces first, then the bare wall either side of the row.
  std::vector<std::pair<double, double>> spots;  // x, the lowest the piece's bottom may reach
  std::vector<Piece*> low;
  for (auto* p : row) low.push_back(p);
  std::stable_sort(low.begin(), low.end(), [](const Piece* a, const Piece* b) { return a->y - a->h / 2 > b->y - b->h / 2; });
  for (auto* p : low)
    if (p->y - p->h / 2 > 110) spots.push_back({p->x, p->y - p->h / 2 - 8});
  const double left = kW / 2.0 - total / 2, right = kW / 2.0 + total / 2;
  if (row.empty()) spots.push_back({kW / 2.0, kFloorY - 14});
  spots.push_back({(28 + left) / 2, kFloorY - 14});
  spots.push_back({(right + kW - 28) / 2, kFloorY - 14});
  for (size_t i = 0; i < walls.size(); ++i) {
    Piece& p = walls[i];
    const auto [sx, bottom] = spots[std::min(i, spots.size() - 1)];
    const double room = bottom - 26;
    if (p.h > room) {
      p.w *= room / p.h;
      p.h = room;
    }
    p.x = std::clamp(sx + (i >= spots.size() ? 40.0 * double(i - spots.size() + 1) : 0.0), 30 + p.w / 2, kW - 30 - p.w / 2);
    p.y = std::min(bottom - p.h / 2, 26 + p.h / 2 + 20);
  }
  // Hanging lamps where nothing on the wall or standing tall is in their way, else in the middle behind.
  auto clear = [&](double cx, const Piece& lamp) {
    const double bottom = 8 + lamp.h;
    auto hits = [&](const Piece& p) {
      return std::abs(p.x - cx) < (p.w + lamp.w) / 2 + 6 && p.y - p.h / 2 < bottom + 6;
    };
    for (const auto& p : walls)
      if (hits(p)) return false;
    for (const auto* p : row)
      if (hits(*p)) return false;
    return true;
  };
  std::vector<double> taken;
  for (auto& lamp : hang) {
    lamp.x = kW / 2.0;
    for (double cx : {300.0, 200.0, 400.0, 120.0, 470.0})
      if (clear(cx, lamp) && std::find(taken.begin(), taken.end(), cx) == taken.end()) {
        lamp.x = cx;
        break;
      }
    taken.push_back(lamp.x);
    lamp.y = 8 + lamp.h / 2;
  }
  // Small things along the front, clear of the middle where the rug lies.
  for (size_t i = 0; i < small.size(); ++i) {
    const double side = i % 2 ? 1 : -1, step = double(i / 2);
    small[i].x = kW / 2.0 + side * (150 + 60 * step);
    small[i].y = kFrontY - small[i].h / 2;
  }
  for (auto& p : rugs) {
    p.x = kW / 2.0;
    p.y = 272 - p.h / 2 + p.h * 0.3;
  }
  auto draw = [&](std::vector<Piece>& list) {
    for (auto& p : list) PaintSurface(cr, p.s.get(), p.x - p.w / 2, p.y - p.h / 2, p.w, p.h);
  };
  draw(rugs);
  draw(walls);
  draw(hang);
  for (auto* p : row) {
    Shadow(cr, p->x, p->y + p->h / 2 - 2, p->w * 0.45, 6);
    PaintSurface(cr, p->s.get(), p->x - p->w / 2, p->y - p->h / 2, p->w, p->h);
  }
  draw(small);
}

// A surprise dress-up suit: the plain doll as a silhouette, the question mark and gift drawn over her.
void DrawSilhouette(cairo_t* cr, const std::filesystem::path& res, const Catalogue& cat, double x) {
  double box[4];
  DollBox(x, 284, 270, box);
  cairo_push_group(cr);
  DrawDoll(cr, res, cat, {}, box[0], box[1], box[2], box[3]);
  cairo_pattern_t* doll = cairo_pop_group(cr);
  cairo_set_source_rgba(cr, 0x5A / 255.0, 0x4A / 255.0, 0x6E / 255.0, 0.55);
  cairo_mask(cr, doll);
  cairo_pattern_destroy(doll);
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
    const bool surprise = !s["isShowIcon"].get<bool>();
    const std::vector<int> members = s["group"]["itemId"].get<std::vector<int>>();
    const std::filesystem::path dir = check / "banner";
    const std::filesystem::path bgFile = dir / (std::to_string(pid) + ".png");
    const std::filesystem::path frameFile = dir / (std::to_string(pid) + "-frame.png");
    const std::filesystem::path giftFile = dir / (std::to_string(pid) + "-gift.png");
    const std::filesystem::path out = res / "SoureImage" / "tao" / (std::to_string(pid) + "img.png");
    // Inputs: the banner's own pictures, every picture used and the records that place them. A surprise
    // uses nothing of its members, so its banner cannot give them away.
    std::vector<std::string> used = {bgFile.string(), frameFile.string()};
    if (surprise) used.push_back(giftFile.string());
    const char* folder = room ? "store_room_thumb" : "store_dressup_thumb";
    if (!surprise) {
      for (int id : members) {
        used.push_back(Pic(res, folder, id).string());
        const auto& table = room ? cat.room : cat.dress;
        if (auto it = table.find(id); it != table.end()) used.push_back(it->second.dump());
      }
      if (room)
        for (int id : {2001, 2101}) used.push_back(Pic(res, folder, id).string());
    }
    if (!room)
      for (int id : kDefaults) {
        used.push_back(Pic(res, folder, id).string());
        used.push_back(cat.dress.count(id) ? cat.dress.at(id).dump() : "");
      }
    // Bump the seed when the layout below changes.
    uint64_t h = Fnv1a(std::string("banner-6") + (surprise ? "s" : "") + (room ? "r" : ""));
    for (const auto& u : used) {
      h = Fnv1a(u, h);
      if (u.size() > 4 && u.compare(u.size() - 4, 4, ".png") == 0) h = Fnv1a(ReadTextFile(u), h);
    }
    const std::string key = "banner:" + std::to_string(pid);
    if (cache[key] == Hex(h) && std::filesystem::exists(out)) continue;

    Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH));
    cairo_t* cr = cairo_create(sheet.get());
    // Everything inside the frame's rounded edge.
    RoundedRect(cr, 6, 6, kW - 12, kH - 12, 36);
    cairo_clip(cr);
    Surface bg = ReadPng(bgFile);
    PaintSurface(cr, bg.get(), 0, 0, kW, kH);
    if (surprise) {
      if (!room) DrawSilhouette(cr, res, cat, 190);
      Surface gift = ReadPng(giftFile);
      PaintSurface(cr, gift.get(), 0, 0, kW, kH);
    } else if (room) {
      DrawRoomLook(cr, res, cat, members);
    } else {
      DrawOutfit(cr, res, cat, members);
    }
    cairo_reset_clip(cr);
    Surface frame = ReadPng(frameFile);
    PaintSurface(cr, frame.get(), 0, 0, kW, kH);
    cairo_destroy(cr);
    WritePng(sheet.get(), out);
    cache[key] = Hex(h);
    ++drawn;
  }
  return drawn;
}

}  // namespace assetgen
