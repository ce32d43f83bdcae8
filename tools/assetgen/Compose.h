// Pictures made from built pictures: the doll dressed in a list of items, a room furnished with a list of
// room records. Used by the suit banners and the contact sheet, so both show what the game would show.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace assetgen {

struct Catalogue {
  std::map<int, nlohmann::json> dress, room;
  static Catalogue Read(const std::filesystem::path& resources);  // throws on a bad resource
};

void PaintSurface(cairo_t* cr, cairo_surface_t* s, double x, double y, double w, double h);

// The doll (640 x 1280 canvas) wearing `members` over her defaults, drawn into the box; items replace
// the item of their layer slot, as in the game. Returns the background item among the members, or 0.
int DrawDoll(cairo_t* cr, const std::filesystem::path& res, const Catalogue& cat, const std::vector<int>& members,
             double x, double y, double w, double h);

// A background item's picture, covering the box.
void DrawBackdrop(cairo_t* cr, const std::filesystem::path& res, int id, double x, double y, double w, double h);

// The room (1080 x 1920 reference) with its wall and floor and the placed records, scaled into the box.
// Records with no position of their own (suit members) are laid out by category.
void DrawRoom(cairo_t* cr, const std::filesystem::path& res, const Catalogue& cat,
              const std::vector<nlohmann::json>& records, double x, double y, double w, double h);

// Records for the members of a room suit, with positions chosen by category.
std::vector<nlohmann::json> LayOutRoomSuit(const Catalogue& cat, const std::vector<int>& members);

}  // namespace assetgen
