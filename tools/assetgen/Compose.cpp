/*
 * Composes larger scenes from PNG pictures already on disk, using catalogue records to decide
 * which pictures to load and in what order. A doll is a stack of equally sized layers, one per
 * slot; a room is a wall and a floor with pieces placed over them. Room suit members first go
 * through LayOutRoomSuit to get positions, then to DrawRoom. Missing pictures make ReadPng throw,
 * and the drawing functions let that pass to the caller.
 */
#include "Compose.h"

#include <algorithm>
#include <cmath>

#include "Catalogue.h"
#include "Raster.h"

namespace assetgen {
namespace {

std::string Pic(const std::filesystem::path& res, const char* folder, int id, const char* suffix) {
  return (res / "SoureImage" / folder / (std::to_string(id) + suffix + ".png")).string();
}

// Wall 1240 px above the floor's 680 px, as the room screen lays them out.
constexpr double kRoomW = 1080, kRoomH = 1920, kWallH = 1240;

}  // namespace

// Records are keyed by id, so a repeated id keeps the last one. The id key is spelled differently
// in the two resources.
Catalogue Catalogue::Read(const std::filesystem::path& res) {
  Catalogue c;
  for (const auto& r : ReadRecordLines(res / "total_dressup.json")) c.dress[r["dressupID"].get<int>()] = r;
  for (const auto& r : ReadRecordLines(res / "total_room.json")) c.room[r["dressupId"].get<int>()] = r;
  return c;
}

// Stretches the picture to the box on each axis separately, so callers must pass a box of the
// right proportions to avoid distortion.
void PaintSurface(cairo_t* cr, cairo_surface_t* s, double x, double y, double w, double h) {
  const double sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
  cairo_save(cr);
  // Move and scale come before the source is set, because cairo fixes a pattern to the transform
  // in force at that moment.
  cairo_translate(cr, x, y);
  cairo_scale(cr, w / sw, h / sh);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
}

int DrawDoll(cairo_t* cr, const std::filesystem::path& res, const Catalogue& cat, const std::vector<int>& members,
             double x, double y, double w, double h) {
  // Points into the catalogue's records, so nothing is copied and the catalogue must outlive the
  // call.
  std::vector<const nlohmann::json*> layers;
  int background = 0;
  auto wear = [&](int id) {
    auto it = cat.dress.find(id);
    if (it == cat.dress.end()) return;
    const auto& rec = it->second;
    // A background is only reported, never layered; the caller draws it first if it wants one.
    // With several, the last wins.
    if (rec["BigEquipTypeID"].get<int>() == 3) {
      background = id;
      return;
    }
    for (auto& l : layers)
      if ((*l)["SmallEquipType"] == rec["SmallEquipType"]) {
        // Replaces the worn item in its place, so the newest item of a slot wins and a slot never
        // holds two.
        l = &rec;
        return;
      }
    layers.push_back(&rec);
  };
  // Defaults go on before the members so that a member of the same slot displaces them.
  for (int id : {101, 111, 899, 990}) wear(id);
  for (int id : members) wear(id);
  // A stable sort keeps the order of wearing between items with equal layer indexes.
  std::stable_sort(layers.begin(), layers.end(), [](const nlohmann::json* a, const nlohmann::json* b) {
    return (*a)["layerIndex01"].get<int>() < (*b)["layerIndex01"].get<int>();
  });
  for (auto* l : layers) {
    Surface s = ReadPng(Pic(res, "store_dressup_thumb", (*l)["dressupID"].get<int>(), "img"));
    PaintSurface(cr, s.get(), x, y, w, h);
  }
  return background;
}

void DrawBackdrop(cairo_t* cr, const std::filesystem::path& res, int id, double x, double y, double w, double h) {
  Surface bg = ReadPng(Pic(res, "store_dressup_thumb", id, "img"));
  // The larger ratio covers the box and the excess is clipped. A 200 x 400 box gives max(0.185,
  // 0.208), so the picture is drawn 225 x 400 and loses 12.5 px on each side.
  const double scale = std::max(w / 1080.0, h / 1920.0);
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  PaintSurface(cr, bg.get(), x + (w - 1080 * scale) / 2, y + (h - 1920 * scale) / 2, 1080 * scale, 1920 * scale);
  cairo_restore(cr);
}

std::vector<nlohmann::json> LayOutRoomSuit(const Catalogue& cat, const std::vector<int>& members) {
  // Where a piece of each category stands, in room units (100 px) from the screen centre, y up; the
  // next piece of the same category moves along.
  struct Spot {
    double x, y, dx, dy;
  };
  // Keyed by category. Two pieces of category 15 land at x = -2.2 and then -2.2 + 4.2 = 2.0, both
  // at y = -4.6.
  const std::map<int, Spot> spots = {{15, {-2.2, -4.6, 4.2, 0}}, {16, {2.4, 2.4, -4.8, 0}}, {17, {0, -6.4, 0, -1}},
                                     {18, {3.8, -3.4, -7.2, 0}}, {19, {-2.2, 2.2, 4.4, 1.2}}, {20, {1.6, -6.2, -2.4, -0.6}}};
  std::map<int, int> count;
  std::vector<nlohmann::json> out;
  int order = 0;
  for (int id : members) {
    auto it = cat.room.find(id);
    // Ids that are not room records are skipped without an error.
    if (it == cat.room.end()) continue;
    // A copy, so the positions written below never reach the catalogue.
    nlohmann::json r = it->second;
    const int c = r["categoryId"];
    // Categories without a spot, such as walls and floors, keep the fields they were stored with.
    if (auto s = spots.find(c); s != spots.end()) {
      const int n = count[c]++;
      r["xPos"] = s->second.x + n * s->second.dx;
      r["yPos"] = s->second.y + n * s->second.dy;
      // Carpets share index 1; the others count up from 11 in member order, so later members draw
      // on top.
      r["layerIndex"] = (c == 17 ? 1 : 10 + ++order);
    }
    out.push_back(r);
  }
  return out;
}

void DrawRoom(cairo_t* cr, const std::filesystem::path& res, const Catalogue& cat,
              const std::vector<nlohmann::json>& records, double x, double y, double w, double h) {
  // From here on everything is drawn in 1080 x 1920 room pixels, and the clip cuts pieces that
  // stick out of the box.
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, w / kRoomW, h / kRoomH);
  // Used when the records name no wall or floor; the last record of either category wins.
  int wall = 2001, floor = 2101;
  std::vector<const nlohmann::json*> placed;
  for (const auto& r : records) {
    // Records whose id is not in the catalogue are left out, except walls and floors, whose
    // pictures are loaded unchecked.
    const int c = r["categoryId"];
    if (c == 13) wall = r["dressupId"];
    else if (c == 14) floor = r["dressupId"];
    else if (cat.room.count(r["dressupId"].get<int>())) placed.push_back(&r);
  }
  Surface w1 = ReadPng(Pic(res, "store_room_thumb", wall, "img"));
  PaintSurface(cr, w1.get(), 0, 0, kRoomW, kWallH);
  Surface f1 = ReadPng(Pic(res, "store_room_thumb", floor, "img"));
  PaintSurface(cr, f1.get(), 0, kWallH, kRoomW, kRoomH - kWallH);
  // Carpets lie on the floor under everything; the rest draws by its stored order.
  std::stable_sort(placed.begin(), placed.end(), [](const nlohmann::json* a, const nlohmann::json* b) {
    // Deciding on the carpet first puts every carpet below every other piece, whatever their layer
    // indexes.
    const bool ca = (*a)["categoryId"] == 17, cb = (*b)["categoryId"] == 17;
    if (ca != cb) return ca;
    return (*a)["layerIndex"].get<int>() < (*b)["layerIndex"].get<int>();
  });
  for (const auto* r : placed) {
    Surface s = ReadPng(Pic(res, "store_room_thumb", (*r)["dressupId"].get<int>(), "img"));
    const double scale = (*r)["myScale"].get<double>();
    const double pw = cairo_image_surface_get_width(s.get()) * scale;
    const double ph = cairo_image_surface_get_height(s.get()) * scale;
    // Positions are offsets of the piece's centre in 100 px units with y up, while cairo's y runs
    // down. (-2.2, -4.6) becomes (540 - 220, 960 + 460) = (320, 1420).
    const double cx = kRoomW / 2 + (*r)["xPos"].get<double>() * 100, cy = kRoomH / 2 - (*r)["yPos"].get<double>() * 100;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The origin is already at the piece's centre, so the mirror flips it in place.
    if ((*r)["FlipDir"].get<int>() == 1) cairo_scale(cr, -1, 1);
    PaintSurface(cr, s.get(), -pw / 2, -ph / 2, pw, ph);
    cairo_restore(cr);
  }
  cairo_restore(cr);
}

}  // namespace assetgen
