// The marks on the grid cells: a check on what she wears (also right after a restart), "NEW" badges
// that go once seen and stay gone, and favourites marked by a long press or a right-click, listed on
// their own tab and kept in a save file of their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dressup/Favourites.h"
#include "economy/PayController.h"
#include "platform/device/input.h"
#include "platform/io/files.h"
#include "platform/io/prefs.h"
#include "tests/dressup/dressup_fixture.h"

namespace lumoria_test {
namespace {

namespace fs = std::filesystem;

// Numbers as the Tab_N and Panel_N nodes carry them. Item ids need not match them: fringe 899 sits
// in Panel_2.
constexpr int kTops = 8, kBags = 13, kFringe = 2;

// A file that can't be opened gives an empty string, so a comparison with "[]" also proves that
// the file exists.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Marks : public DressupFixture {
 protected:
  void Open(int category) {
    TapTab(category);
    Wait(0.4);
  }
  // Presses a node's centre with a mouse button (0 primary, 1 secondary), holds it, and lets go.
  void Press(const std::string& path, int button, double hold) {
    // The position is read once, before the button goes down, so the release lands on the same
    // point even if the press moves or removes the cell.
    platform::Rect r = At(path)->GetComponent<platform::RectTransform>()->screenRect();
    // The rect counts from the bottom, the mouse from the top: on a screen 640 high, a cell with y
    // 100 and height 60 is pressed at 640 - 100 - 30 = 510.
    const float x = r.x + r.width * 0.5f, y = float(platform::ScreenHeight()) - r.y - r.height * 0.5f;
    platform::Input::InjectMouseButton(x, y, true, button);
    Wait(hold);
    platform::Input::InjectMouseButton(x, y, false, button);
    Wait(0.2);
  }
  std::string SaveFolder() { return dataDir + "/BodyJsonSave"; }
  std::string FavouritesFile() { return SaveFolder() + "/" + dressup::favourites::kFile; }
  // Builds the path only, so the id need not be listed; callers pass 0 to derive the paths of the
  // grid and its hint.
  static std::string FavouriteCell(int id) {
    return "Canvas/ItemPanel/Grids/Panel_" + std::to_string(static_cast<int>(dressup::kFavourites)) +
           "/Content/Item" + std::to_string(id);
  }
  int FavouriteCells() {
    int n = 0;
    // Cutting at the last slash turns ".../Content/Item0" into the grid's Content node. Children
    // waiting to be destroyed are still in the list and must not count.
    for (auto& child : At(FavouriteCell(0).substr(0, FavouriteCell(0).rfind('/')))->children())
      n += child->activeSelf() && !child->destroyPending();
    return n;
  }
  void SaveSlotOne() {
    Tap("Canvas/DressupSaves/Save");
    Wait(0.8);
    SettleRequests();
  }
};

TEST_F(Marks, WhatSheWearsIsCheckedAlsoRightAfterARestart) {
  // Restoring a slot clears her first, so a bag put on before that would be lost.
  Wait(1.5);  // slot 1 is on her
  Open(kBags);
  TapCell(kBags, 1302);
  Wait(0.2);
  EXPECT_TRUE(CellOf(kBags, 1302)->worn());
  EXPECT_FALSE(CellOf(kBags, 1301)->worn());
  // Her default fringe is worn though no cell was ever tapped.
  EXPECT_TRUE(CellOf(kFringe, 899)->worn());
  SaveSlotOne();

  Restart();
  Boot(2.5);
  Open(kBags);
  EXPECT_TRUE(CellOf(kBags, 1302)->worn()) << "restored from slot 1";
  // The two marks are separate: worn follows what is on her, selected follows the taps on the
  // cell.
  EXPECT_FALSE(CellOf(kBags, 1302)->selected()) << "a restore leaves the cells unselected";
  EXPECT_FALSE(CellOf(kBags, 1301)->worn());
  // Taking it off takes the check away.
  TapCell(kBags, 1302);
  // Two taps are needed because the restored bag's cell is unselected: the first selects it, the
  // second takes the bag off.
  TapCell(kBags, 1302);
  Wait(0.2);
  EXPECT_FALSE(CellOf(kBags, 1302)->worn());
}

TEST_F(Marks, ANewBadgeGoesOnceSeenAndStaysGoneAfterARestart) {
  ASSERT_TRUE(CellOf(kTops, 804)->newShown());
  ASSERT_TRUE(CellOf(kTops, 821)->newShown());
  ASSERT_TRUE(CellOf(kBags, 1303)->newShown());
  Open(kTops);
  // Gives the cells in view time to count as seen; 821 is the counterexample that stays out of
  // view.
  Wait(0.3);
  EXPECT_TRUE(CellOf(kTops, 804)->newShown()) << "still shown while its grid is open";
  Open(kBags);
  EXPECT_FALSE(CellOf(kTops, 804)->newShown()) << "seen, then its grid was left";
  EXPECT_TRUE(CellOf(kTops, 821)->newShown()) << "far down the grid, never in view";

  Restart();
  Boot();
  EXPECT_FALSE(CellOf(kTops, 804)->newShown());
  EXPECT_TRUE(CellOf(kTops, 821)->newShown());
  // The bag grid was open when the game restarted, so being seen is enough here, without moving to
  // another tab first.
  EXPECT_FALSE(CellOf(kBags, 1303)->newShown()) << "seen before the restart";
  EXPECT_TRUE(CellOf(kFringe, 202)->newShown()) << "a grid never opened keeps its badges";
}

TEST_F(Marks, ALongPressOrARightClickMarksAFavouriteAndATapDoesNot) {
  Open(kTops);
  Press(Cell(kTops, 801), 0, 0.7);
  EXPECT_TRUE(CellOf(kTops, 801)->favourite());
  EXPECT_EQ(Layers(801), 0) << "the long press is no tap";
  EXPECT_FALSE(CellOf(kTops, 801)->selected());
  Press(Cell(kTops, 802), 1, 0.05);
  EXPECT_TRUE(CellOf(kTops, 802)->favourite());
  EXPECT_EQ(Layers(802), 0);
  TapCell(kTops, 807);
  EXPECT_FALSE(CellOf(kTops, 807)->favourite());
  EXPECT_EQ(Layers(807), 1);
  Press(Cell(kTops, 807), 0, 0.2);  // too short: a tap, which takes it off again
  EXPECT_FALSE(CellOf(kTops, 807)->favourite());
  EXPECT_EQ(Layers(807), 0);
  // Compares the exact text: the two marked ids and no 807, which was only tapped.
  EXPECT_EQ(Slurp(FavouritesFile()), "[801,802]");

  // Both ways take it away again.
  Press(Cell(kTops, 801), 1, 0.05);
  // Each favourite is removed with the gesture that did not set it, which shows that both toggle
  // the same mark.
  Press(Cell(kTops, 802), 0, 0.7);
  EXPECT_FALSE(CellOf(kTops, 801)->favourite());
  EXPECT_FALSE(CellOf(kTops, 802)->favourite());
  // Removing the last favourite leaves an empty list in the file.
  EXPECT_EQ(Slurp(FavouritesFile()), "[]");
}

TEST_F(Marks, TheFavouritesTabListsThemAcrossCategoriesAndWearsThemAsTheirGridsWould) {
  Open(kBags);
  Press(Cell(kBags, 1301), 1, 0.05);
  Open(kTops);
  Press(Cell(kTops, 805), 1, 0.05);  // locked
  Press(Cell(kTops, 801), 1, 0.05);
  Open(static_cast<int>(dressup::kFavourites));
  ASSERT_EQ(FavouriteCells(), 3);
  // Cutting the path at "/Content" gives the panel itself, whose Hint shows only while the list is
  // empty.
  EXPECT_FALSE(At(FavouriteCell(0).substr(0, FavouriteCell(0).find("/Content")) + "/Hint")->activeSelf());

  Tap(FavouriteCell(1301));
  Wait(0.2);
  EXPECT_EQ(Layers(1301), 1);
  EXPECT_TRUE(CellOf(kBags, 1301)->selected()) << "worn as its own grid wears it";
  EXPECT_TRUE(At(FavouriteCell(1301))->GetComponent<dressup::FavouriteCell>()->worn->enabled());
  Tap(FavouriteCell(805));
  Wait(0.4);
  // The item on offer is the cell in the tops grid, not the one tapped on the favourites tab. The
  // cast gives both sides the same base pointer type.
  EXPECT_EQ(PayController::_instance->currentItem(), static_cast<IBuyBase*>(CellOf(kTops, 805)))
      << "a locked one offers itself";
  // Closes the purchase dialog, which would otherwise lie over the cell pressed next.
  Key("Escape");
  Wait(0.4);

  // A right-click on the tab's cell takes it off the list.
  Press(FavouriteCell(801), 1, 0.05);
  Wait(0.1);
  EXPECT_EQ(FavouriteCells(), 2);
  EXPECT_FALSE(CellOf(kTops, 801)->favourite());
}

TEST_F(Marks, FavouritesSurviveARestartAndTouchNoOtherSaveFile) {
  Wait(1.5);
  // Joins path and contents of each other file, so one that is added, removed or renamed shows up
  // as well as an edited one. The folder must exist, or the iterator throws.
  auto others = [&] {
    std::string all;
    for (auto& entry : fs::directory_iterator(SaveFolder()))
      if (entry.path().filename() != dressup::favourites::kFile) all += entry.path().string() + Slurp(entry.path());
    return all;
  };
  const std::string before = others();
  Open(kBags);
  Press(Cell(kBags, 1305), 1, 0.05);
  Open(kTops);
  Press(Cell(kTops, 804), 0, 0.7);
  // Checked before the restart, so that only the marking lies between the two snapshots.
  EXPECT_EQ(others(), before) << "the other save files are as they were";

  Restart();
  Boot();
  EXPECT_TRUE(CellOf(kBags, 1305)->favourite());
  EXPECT_TRUE(CellOf(kTops, 804)->favourite());
  EXPECT_FALSE(CellOf(kTops, 801)->favourite());
  Open(static_cast<int>(dressup::kFavourites));
  EXPECT_EQ(FavouriteCells(), 2);
}

TEST_F(Marks, SavesWithoutFavouritesOrWithAnUnreadableListStillLoad) {
  Open(kTops);
  Press(Cell(kTops, 801), 1, 0.05);
  // Makes sure there is a file to remove, or the case below would prove nothing.
  ASSERT_TRUE(fs::exists(FavouritesFile()));

  // Saves from before favourites: no file at all.
  fs::remove(FavouritesFile());
  Restart();
  Boot();
  EXPECT_FALSE(CellOf(kTops, 801)->favourite());
  Open(static_cast<int>(dressup::kFavourites));
  EXPECT_EQ(FavouriteCells(), 0);
  EXPECT_TRUE(At(FavouriteCell(0).substr(0, FavouriteCell(0).find("/Content")) + "/Hint")->activeSelf());

  // A list cut short: an empty list, and the next mark writes a whole one.
  {
    // The temporary stream truncates the file, and closes it at the end of the statement, so the
    // cut text is on disk before the restart.
    std::ofstream(FavouritesFile(), std::ios::binary) << "[801,";
  }
  Restart();
  Boot();
  EXPECT_FALSE(CellOf(kTops, 801)->favourite());
  Open(kTops);
  Press(Cell(kTops, 802), 1, 0.05);
  // Nothing is salvaged from the cut list: 801 was complete in it, yet only the new mark is
  // written.
  EXPECT_EQ(Slurp(FavouritesFile()), "[802]");
}

TEST(FavouritesFile, ReadsOnlyAListOfItemIds) {
  struct Case {
    const char* text;
    bool reads;
    std::vector<int> ids;
  };
  // Spaces and a final newline are accepted and a repeated id is kept once. 99999999 fits an int
  // but is still refused, as is any text after the closing bracket.
  const Case cases[] = {
      {"[]", true, {}},
      {"[801,1301]", true, {801, 1301}},
      {" [ 5 , 7 ]\n", true, {5, 7}},
      {"[801,801]", true, {801}},
      {"", false, {}},
      {"[801,", false, {}},
      {"{}", false, {}},
      {"[\"801\"]", false, {}},
      {"[1.5]", false, {}},
      {"[99999999]", false, {}},
      {"[1] x", false, {}},
  };
  for (const Case& c : cases) {
    // The 42 shows that a successful read replaces the old contents: "[]" must leave the vector
    // empty. After a failed read the contents are not checked.
    std::vector<int> ids{42};
    EXPECT_EQ(dressup::favourites::Parse(c.text, ids), c.reads) << c.text;
    if (c.reads) {
      EXPECT_EQ(ids, c.ids) << c.text;
    }
  }
  EXPECT_EQ(dressup::favourites::Text({}), "[]");
  EXPECT_EQ(dressup::favourites::Text({801, 1301}), "[801,1301]");
}

}  // namespace
}  // namespace lumoria_test
