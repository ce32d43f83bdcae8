/*
 * Draws one tall PNG that shows the built pictures together: worn dress-up suits, furnished rooms,
 * then thumbnails grouped by category. The catalogue is read first and everything is counted,
 * because the surface needs its full height before any drawing. A running y then moves down the
 * sheet by the same amounts that went into the height. A missing thumbnail is marked in its cell,
 * but a picture missing from a doll or room stops the whole sheet with an exception.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "Compose.h"
#include "Raster.h"

namespace assetgen {
namespace {

// The width holds exactly 9 dolls, 5 rooms or 15 thumbnails in a row. The 9 and 5 are written out
// again in the layout below, so change them together.
constexpr int kWidth = 1800;
constexpr int kDollW = 200, kDollH = 400;
constexpr int kRoomW = 360, kRoomH = 640;
constexpr int kCell = 120;

// y is the text's baseline, not its top, so callers pass a point near the bottom of the space they
// want filled.
void Label(cairo_t* cr, double x, double y, const std::string& text, double size, bool bold) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_set_source_rgb(cr, 0x5A / 255.0, 0x4A / 255.0, 0x6E / 255.0);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

// One dress-up suit worn, in front of its backdrop (or cream when it has none).
void DrawOutfit(cairo_t* cr, const std::filesystem::path& res, const Catalogue& cat, const std::vector<int>& members,
                double x, double y, const std::string& title) {
  // The clip keeps the doll and backdrop inside this suit's cell; it is lifted again before the
  // title is drawn.
  cairo_save(cr);
  cairo_rectangle(cr, x, y, kDollW, kDollH);
  cairo_clip(cr);
  cairo_set_source_rgb(cr, 1, 0.965, 0.914);
  cairo_paint(cr);
  // The backdrop has to be found before the doll is drawn, since DrawDoll reports it only after
  // painting the layers that belong in front. The last background among the members wins, as it
  // does there.
  int backdrop = 0;
  for (int id : members)
    if (auto it = cat.dress.find(id); it != cat.dress.end() && it->second["BigEquipTypeID"] == 3) backdrop = id;
  if (backdrop) DrawBackdrop(cr, res, backdrop, x, y, kDollW, kDollH);
  // A margin of 10 leaves 180 x 360, which keeps the doll's 1:2 proportions.
  DrawDoll(cr, res, cat, members, x + 10, y + 10, kDollW - 20, (kDollW - 20) * 2);
  cairo_restore(cr);
  Label(cr, x + 8, y + kDollH - 8, title, 15, true);
}

}  // namespace

void WriteContactSheet(const std::filesystem::path& res, const std::filesystem::path& file) {
  const Catalogue cat = Catalogue::Read(res);
  auto dress = ReadRecordLines(res / "total_dressup.json");
  auto room = ReadRecordLines(res / "total_room.json");
  auto suits = ReadArray(res / "total_suit.json");
  auto firstRoom = ReadArray(res / "RoomSaveInit.json");

  struct Thumb {
    std::string path, label;
  };
  // A vector rather than a map, so groups appear in the order their categories first occur in the
  // catalogue.
  std::vector<std::pair<std::string, std::vector<Thumb>>> groups;
  // The returned reference is good only until another group is added, so use it at once and do not
  // keep it.
  auto group = [&](const std::string& name) -> std::vector<Thumb>& {
    for (auto& g : groups)
      if (g.first == name) return g.second;
    groups.push_back({name, {}});
    return groups.back().second;
  };
  for (const auto& r : dress) {
    const int id = r["dressupID"].get<int>();
    // The label is the id, then a price marked "$" or "D" by isUnlock, then "s" when the store
    // does not show the item. Id 1203 priced 50 and hidden reads "1203 $50 s".
    std::string label = std::to_string(id);
    if (r["isUnlock"].get<int>() == 0) label += " $" + std::to_string(r["productPrice"].get<int>());
    if (r["isUnlock"].get<int>() == 2) label += " D" + std::to_string(r["productPrice"].get<int>());
    if (r["isShowStore"].get<int>() == 0) label += " s";
    group("dress-up category " + std::to_string(r["BigEquipTypeID"].get<int>()))
        .push_back({(res / ("SoureImage/store_dressup_thumb/" + std::to_string(id) + "thumb.png")).string(), label});
  }
  for (const auto& r : room) {
    const int id = r["dressupId"].get<int>();
    group("room category " + std::to_string(r["categoryId"].get<int>()))
        .push_back({(res / ("SoureImage/store_room_thumb/" + std::to_string(id) + "thumb.png")).string(),
                    std::to_string(id) + (r["isShow"].get<int>() == 0 ? " s" : "")});
  }
  // Pointers into `suits`, which must stay unchanged until the drawing is done.
  std::vector<const nlohmann::json*> dressSuits, roomSuits;
  for (const auto& s : suits) (s["dressType"].get<int>() == 1 ? roomSuits : dressSuits).push_back(&s);
  const int perRow = kWidth / kCell;
  // Rounds up to whole rows: 10 suits give (10 + 8) / 9 = 2.
  const int dollRows = int((dressSuits.size() + 8) / 9);
  // The extra one is the first room, which takes the first cell ahead of the suits.
  const int roomRows = int((roomSuits.size() + 1 + 4) / 5);
  // Must add up the same headings, rows and gaps that y steps over below; a change to one side
  // alone cuts off the sheet or leaves blank space at its end.
  int height = 30 + dollRows * (kDollH + 10) + 30 + roomRows * (kRoomH + 10) + 20;
  for (const auto& g : groups) height += 30 + int((g.second.size() + perRow - 1) / perRow) * (kCell + 20);

  Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, height));
  cairo_t* cr = cairo_create(sheet.get());
  cairo_set_source_rgb(cr, 0.97, 0.95, 0.98);
  cairo_paint(cr);

  int y = 0;
  Label(cr, 10, y + 22, "every dress-up suit, worn", 18, true);
  y += 30;
  for (size_t i = 0; i < dressSuits.size(); ++i) {
    const auto& s = *dressSuits[i];
    DrawOutfit(cr, res, cat, s["group"]["itemId"].get<std::vector<int>>(), double(i % 9) * kDollW,
               y + double(i / 9) * (kDollH + 10), "suit " + std::to_string(s["packageId"].get<int>()));
  }
  y += dollRows * (kDollH + 10);
  Label(cr, 10, y + 22, "the first room, and every room suit placed", 18, true);
  y += 30;
  std::vector<nlohmann::json> first(firstRoom.begin(), firstRoom.end());
  // Runs one past the suit count because cell 0 is the first room, so suit i - 1 sits in cell i.
  for (size_t i = 0; i <= roomSuits.size(); ++i) {
    const double x = double(i % 5) * kRoomW, top = y + double(i / 5) * (kRoomH + 10);
    std::string title = "first room";
    if (i == 0) {
      // The saved room carries its own positions, so it is drawn without LayOutRoomSuit.
      DrawRoom(cr, res, cat, first, x + 4, top, kRoomW - 8, kRoomH);
    } else {
      const auto& s = *roomSuits[i - 1];
      DrawRoom(cr, res, cat, LayOutRoomSuit(cat, s["group"]["itemId"].get<std::vector<int>>()), x + 4, top,
               kRoomW - 8, kRoomH);
      title = "suit " + std::to_string(s["packageId"].get<int>());
    }
    Label(cr, x + 12, top + kRoomH - 12, title, 15, true);
  }
  y += roomRows * (kRoomH + 10) + 20;
  for (const auto& g : groups) {
    Label(cr, 10, y + 20, g.first, 18, true);
    y += 30;
    int col = 0;
    for (const auto& t : g.second) {
      const double cx = col * kCell, cy = y;
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_rectangle(cr, cx + 5, cy, kCell - 10, kCell - 10);
      cairo_fill(cr);
      // ReadPng throws before anything is painted, so the white cell is still clean for the
      // "MISSING" mark, and the loop carries on.
      try {
        Surface s = ReadPng(t.path);
        PaintSurface(cr, s.get(), cx + 5, cy, kCell - 10, kCell - 10);
      } catch (const std::exception&) {
        Label(cr, cx + 20, cy + 50, "MISSING", 14, true);
      }
      // The baseline lies 126 px below the cell's top, inside the 140 px that each row takes.
      Label(cr, cx + 8, cy + kCell + 6, t.label, 13, false);
      if (++col == perRow) {
        col = 0;
        y += kCell + 20;
      }
    }
    // Only a partly filled last row still needs the step down; a full one has already taken it.
    if (col) y += kCell + 20;
  }
  cairo_destroy(cr);
  // The surface outlives its context, so it can be written after the context is gone.
  WritePng(sheet.get(), file);
}

}  // namespace assetgen
