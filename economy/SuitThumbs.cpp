/*
 * Lays out a suit's member pictures in a grid. SuitThumbGrid makes the empty grid with a fixed
 * size; FillSuitThumbs later adds frames through AddThumb, loads a sprite into each, then asks
 * FitCells for the cell size and column count that suit the number of visible frames. The grid's
 * children are kept between fills, so one grid can be filled again with another suit.
 */
#include "economy/SuitThumbs.h"

#include <algorithm>
#include <string>

#include "platform/render/render.h"
#include "shell/ui/UiArt.h"
#include "shell/ui/UiKit.h"

using namespace platform;
using namespace ui_kit;

namespace economy {
namespace {

constexpr float kGap = 12;
constexpr float kLargest = 128;
constexpr const char* kDressupThumbs = "SoureImage/store_dressup_thumb/";
constexpr const char* kRoomThumbs = "SoureImage/store_room_thumb/";

Node* AddThumb(Node* single, int index) {
  Node* thumb = single->AddChild("Thumb" + std::to_string(index));
  thumb->AddComponent<RectTransform>();
  AddImage(thumb, ui_art::Or("UI/Panel/cream", ui_art::Panel(style::kCream, style::radius::kCell)),
           style::kWhite, true)
      ->raycastTarget = false;
  Image* pic = AddImage(Fill(thumb, "Pic", 8, 8, 8, 8), nullptr, style::kWhite);
  pic->preserveAspect = true;
  pic->raycastTarget = false;
  return thumb;
}

// The largest square cell that lets count cells fit w x h, and the columns that give it.
std::pair<float, int> FitCells(int count, float w, float h) {
  float best = 0;
  int bestCols = 1;
  for (int cols = 1; cols <= std::max(1, count); ++cols) {
    // Rounds up: 5 cells in 3 columns need (5 + 2) / 3 = 2 rows.
    const int rows = (count + cols - 1) / cols;
    // Width and height each limit the side, after the gaps are taken off. For 4 cells in 360 x
    // 250, 2 columns give min(174, 119) = 119, while 3 give min(112, 119) = 112, so 2 columns win.
    const float side = std::min((w - (cols - 1) * kGap) / cols, (h - (rows - 1) * kGap) / rows);
    if (side > best) {
      best = side;
      bestCols = cols;
    }
  }
  // The cap comes after the choice of columns: a single cell in 360 x 250 could be 250 wide but
  // gets 128.
  return {std::min(best, kLargest), bestCols};
}

}  // namespace

Node* SuitThumbGrid(Node* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  Node* single = Box(parent, "single", anchor, pos, size);
  auto* grid = single->AddComponent<GridLayoutGroup>();
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->spacing = {kGap, kGap};
  // FillSuitThumbs derives the cell size from this rect's sizeDelta, so the size given here has to
  // stay.
  grid->fitContent = false;
  return single;
}

std::vector<Image*> FillSuitThumbs(Node* single, const TaoJsonObject& suit) {
  std::vector<Image*> pictures;
  if (!single) return pictures;
  static const std::vector<std::int32_t> kNone;
  const auto& members = suit.group && suit.group->itemId ? *suit.group->itemId : kNone;
  // A dressType other than 0 or 1 has no folder; count is then 0 and every frame is hidden.
  const char* folder = suit.dressType == 0 ? kDressupThumbs : suit.dressType == 1 ? kRoomThumbs : nullptr;
  const int count = folder ? static_cast<int>(members.size()) : 0;
  for (int i = single->childCount(); i < count; ++i) AddThumb(single, i);

  int shown = 0;
  for (int i = 0; i < single->childCount(); ++i) {
    Node* thumb = single->GetChild(i);
    Node* picNode = thumb->Find("Pic");
    Image* pic = picNode ? picNode->GetComponent<Image>() : nullptr;
    bool show = false;
    if (pic && i < count) {
      pic->sprite = LoadSprite(folder + std::to_string(members[std::size_t(i)]) + "thumb");
      pictures.push_back(pic);
      // A member whose picture is gone (an item a later catalogue dropped) leaves no empty frame.
      show = pic->sprite != nullptr;
    }
    thumb->SetActive(show);
    shown += show ? 1 : 0;
  }

  auto* grid = single->GetComponent<GridLayoutGroup>();
  auto* rt = single->GetComponent<RectTransform>();
  // With nothing to show the grid keeps its former settings, and FitCells is not asked about zero
  // cells.
  if (grid && rt && shown > 0) {
    const Vec2 size = rt->sizeDelta;
    auto [side, cols] = FitCells(shown, size.x, size.y);
    const int rows = (shown + cols - 1) / cols;
    const int across = std::min(shown, cols);
    grid->cellSize = {side, side};
    grid->constraintCount = cols;
    // Centred in the rect.
    grid->padding[0] = grid->padding[1] = std::max(0.0f, (size.x - across * side - (across - 1) * kGap) / 2);
    // Continuing with 4 cells of 119 in 360 x 250: left and right get (360 - 238 - 12) / 2 = 55
    // each, top and bottom 0.
    grid->padding[2] = grid->padding[3] = std::max(0.0f, (size.y - rows * side - (rows - 1) * kGap) / 2);
  }
  return pictures;
}

}  // namespace economy
