#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "Raster.h"

namespace assetgen {
namespace {

constexpr int kWidth = 1800;
constexpr int kDollW = 300, kDollH = 600;
constexpr int kCell = 120;

void Label(cairo_t* cr, double x, double y, const std::string& text, double size, bool bold) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_set_source_rgb(cr, 0x5A / 255.0, 0x4A / 255.0, 0x6E / 255.0);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

void Paint(cairo_t* cr, cairo_surface_t* s, double x, double y, double w, double h) {
  const double sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, w / sw, h / sh);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
}

std::string DressPath(const std::filesystem::path& res, int id, const char* suffix) {
  return (res / ("SoureImage/store_dressup_thumb/" + std::to_string(id) + suffix + ".png")).string();
}

// Dresses the doll the way the game does: an item replaces the layer with its small category.
void DrawOutfit(cairo_t* cr, const std::filesystem::path& res, const std::map<int, nlohmann::json>& items,
                const std::vector<int>& members, double x, double y, const std::string& title) {
  std::vector<const nlohmann::json*> layers;
  int background = 0;
  auto wear = [&](int id) {
    auto it = items.find(id);
    if (it == items.end()) return;
    const auto& rec = it->second;
    if (rec["BigEquipTypeID"].get<int>() == 3) {
      background = id;
      return;
    }
    for (auto& l : layers)
      if ((*l)["SmallEquipType"] == rec["SmallEquipType"]) {
        l = &rec;
        return;
      }
    layers.push_back(&rec);
  };
  for (int id : {101, 111, 899, 990}) wear(id);
  for (int id : members) wear(id);
  std::stable_sort(layers.begin(), layers.end(), [](const nlohmann::json* a, const nlohmann::json* b) {
    return (*a)["layerIndex01"].get<int>() < (*b)["layerIndex01"].get<int>();
  });
  cairo_save(cr);
  cairo_rectangle(cr, x, y, kDollW, kDollH);
  cairo_clip(cr);
  if (background) {
    Surface bg = ReadPng(DressPath(res, background, "img"));
    Paint(cr, bg.get(), x - (kDollH * 1080.0 / 1920 - kDollW) / 2, y, kDollH * 1080.0 / 1920, kDollH);
  } else {
    cairo_set_source_rgb(cr, 1, 0.965, 0.914);
    cairo_paint(cr);
  }
  for (auto* l : layers) {
    Surface s = ReadPng(DressPath(res, (*l)["dressupID"].get<int>(), "img"));
    Paint(cr, s.get(), x + 10, y + 20, 280, 560);
  }
  cairo_restore(cr);
  Label(cr, x + 8, y + kDollH - 8, title, 16, true);
}

}  // namespace

void WriteContactSheet(const std::filesystem::path& res, const std::filesystem::path& file) {
  auto dress = ReadRecordLines(res / "total_dressup.json");
  auto room = ReadRecordLines(res / "total_room.json");
  auto suits = ReadArray(res / "total_suit.json");
  std::map<int, nlohmann::json> items;
  for (const auto& r : dress) items[r["dressupID"].get<int>()] = r;

  struct Thumb {
    std::string path, label;
  };
  std::vector<std::pair<std::string, std::vector<Thumb>>> groups;
  auto group = [&](const std::string& name) -> std::vector<Thumb>& {
    for (auto& g : groups)
      if (g.first == name) return g.second;
    groups.push_back({name, {}});
    return groups.back().second;
  };
  for (const auto& r : dress) {
    const int id = r["dressupID"].get<int>();
    std::string label = std::to_string(id);
    if (r["isUnlock"].get<int>() == 0) label += " $" + std::to_string(r["productPrice"].get<int>());
    if (r["isUnlock"].get<int>() == 2) label += " D" + std::to_string(r["productPrice"].get<int>());
    group("dress-up category " + std::to_string(r["BigEquipTypeID"].get<int>()))
        .push_back({DressPath(res, id, "thumb"), label});
  }
  for (const auto& r : room) {
    const int id = r["dressupId"].get<int>();
    group("room category " + std::to_string(r["categoryId"].get<int>()))
        .push_back({(res / ("SoureImage/store_room_thumb/" + std::to_string(id) + "thumb.png")).string(),
                    std::to_string(id)});
  }
  const int perRow = kWidth / kCell;
  int height = kDollH + 40;
  for (const auto& g : groups) height += 30 + int((g.second.size() + perRow - 1) / perRow) * (kCell + 20);

  Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, height));
  cairo_t* cr = cairo_create(sheet.get());
  cairo_set_source_rgb(cr, 0.97, 0.95, 0.98);
  cairo_paint(cr);

  int shown = 0;
  for (const auto& s : suits) {
    if (s["dressType"].get<int>() != 0 || shown == 6) continue;
    std::vector<int> members = s["group"]["itemId"].get<std::vector<int>>();
    DrawOutfit(cr, res, items, members, shown * kDollW, 0,
               "suit " + std::to_string(s["packageId"].get<int>()));
    ++shown;
  }
  int y = kDollH + 40;
  for (const auto& g : groups) {
    Label(cr, 10, y + 20, g.first, 18, true);
    y += 30;
    int col = 0;
    for (const auto& t : g.second) {
      const double cx = col * kCell, cy = y;
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_rectangle(cr, cx + 5, cy, kCell - 10, kCell - 10);
      cairo_fill(cr);
      try {
        Surface s = ReadPng(t.path);
        Paint(cr, s.get(), cx + 5, cy, kCell - 10, kCell - 10);
      } catch (const std::exception&) {
        Label(cr, cx + 20, cy + 50, "MISSING", 14, true);
      }
      Label(cr, cx + 8, cy + kCell + 6, t.label, 13, false);
      if (++col == perRow) {
        col = 0;
        y += kCell + 20;
      }
    }
    if (col) y += kCell + 20;
  }
  cairo_destroy(cr);
  WritePng(sheet.get(), file);
}

}  // namespace assetgen
