// Favourites and seen items. A favourite is marked by a long press or a right-click on its grid cell
// (a heart shows on the cell) and is listed on the Favourites tab, across categories; the list is kept
// in a save file of its own, "FavouriteSave.json" (a JSON array of item ids in the order they were
// marked), beside the other save files, which it leaves as they are. An item whose "NEW" badge was seen
// in an open grid stays seen: its id goes to the preferences under "SeenNew".
#pragma once
#include <string>
#include <vector>

#include "data/Enums.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class BodySmallItem;

namespace dressup {

// The Favourites tab's panel stands under a category of its own, which no catalogue item has.
inline constexpr BigEquipTypeID kFavourites = static_cast<BigEquipTypeID>(-3);

namespace favourites {
inline constexpr const char* kFile = "FavouriteSave.json";
// Reads the list from the save folder (a missing or unreadable file is an empty list); each scene does
// so when it starts.
void Load();
bool Has(int dressupID);
const std::vector<int>& All();
// Marks or unmarks an item, writes the file and shows the heart on its cell; false when the file could
// not be written (the mark is kept for this run and the player is told).
bool Toggle(int dressupID);
// The file's text for a list (and its reading: none when it is not one).
std::string Text(const std::vector<int>& ids);
bool Parse(const std::string& text, std::vector<int>& ids);
}  // namespace favourites

namespace seen {
inline constexpr const char* kKey = "SeenNew";
void Load();
bool Has(int dressupID);
void Mark(int dressupID);
}  // namespace seen

// A cell of the Favourites tab: the same look as the item's own cell, whose state it shows; a tap on it
// is a tap on that cell.
class FavouriteCell : public platform::Component {
 public:
  platform::Ref<BodySmallItem> target;
  platform::Ref<platform::Image> thumb, lock, worn, heart, frame;
  std::shared_ptr<platform::Sprite> selected, unselected;
  void Awake() override;
  // Shows the target's lock, worn mark and selection.
  void Follow();
  void SwallowNextClick(bool value) { swallowClick_ = value; }

 private:
  bool swallowClick_ = false;
};

// The Favourites tab's panel: fills its grid from the list whenever it is shown or the list changes.
class FavouritesPanel : public platform::Component {
 public:
  static FavouritesPanel* _instance;
  platform::Ref<platform::Node> content;
  platform::Ref<platform::Node> hint;  // shown while the list is empty
  platform::Ref<platform::CanvasGroup> group;

  ~FavouritesPanel() override;
  void Awake() override;
  void LateUpdate() override;
  void Rebuild();
  bool shown() const;

 private:
  bool wasShown_ = false;
  std::vector<int> built_;
};

// The panel under the grids' area.
FavouritesPanel* BuildFavouritesPanel(platform::Node* area);

}  // namespace dressup
