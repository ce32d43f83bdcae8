// "Surprise me", undo and redo on the real dress-up screen, driven by taps and keys like a player.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "data/ConstNumber.h"
#include "data/DataManager.h"
#include "data/EventManager.h"
#include "dressup/ClearDressup.h"
#include "dressup/FontItem.h"
#include "dressup/OutfitHistory.h"
#include "dressup/Surprise.h"
#include "platform/host/automation.h"
#include "shell/screen/BGCtr.h"
#include "shell/screen/PlayerManager.h"
#include "tests/dressup/dressup_fixture.h"

namespace lumoria_test {
namespace {

using nlohmann::json;

class Outfit : public DressupFixture {
 protected:
  // What the player sees of her outfit: every layer of the character with its renderers and records,
  // the background, the grid cells' selection, and the colour fields of every catalogue record (worn
  // records are shared, so a tint lives there too).
  std::string Dump() {
    json all = json::parse(platform::SceneDumpText());
    json out = json::array();
    for (auto& n : all["nodes"]) {
      const std::string path = n["path"];
      const bool layer = path.rfind("Stage/Body/", 0) == 0;
      const bool background = path.find("/BodyBG") != std::string::npos;
      const bool cell = path.find("/Grids/") != std::string::npos && path.find("/Content/Item") != std::string::npos &&
                        path.find('/', path.find("/Content/Item") + 1) == std::string::npos;
      if (!layer && !background && !cell) continue;
      json keep;
      keep["path"] = path;
      keep["siblingIndex"] = n["siblingIndex"];
      json comps = json::array();
      for (auto& c : n["components"])
        if (c["type"] != "RectTransform" && c["type"] != "Button") comps.push_back(c);
      keep["components"] = comps;
      out.push_back(keep);
    }
    for (auto& [id, r] : DataManager::Instance().BodyJson())
      out.push_back({id, r->colorId, r->colorR, r->colorG, r->colorB});
    return out.dump(0);
  }
  dressup::OutfitHistory* History() { return dressup::OutfitHistory::_instance; }
  void RestoreLikeASlot(std::vector<int> ids) {
    dressup::OutfitHistory::MarkPlayerChange();  // the slot's tap
    ClearDressup::_instance->OnClickClear(Character(), true);
    Script("frames 1\n");
    for (int id : ids)
      PlayerManager::Instance->ChangeBodyImage(DataManager::Instance().BodyJson()[id], Character(), false);
  }
  void Swatch(int row) { Tap("Canvas/ColorPanel/Swatches/Content/Color" + std::to_string(row)); }
  // Something on her already, so that taking off, clearing and colouring have work to do.
  void DressABit() {
    TapTab(8);
    TapCell(8, 802);
    TapTab(13);
    TapCell(13, 1301);
    TapTab(10);
    TapCell(10, 1001);
    TapTab(2);
    TapCell(2, 201);
    Wait(0.4);
    Swatch(3);
    Script("frames 2\n");
  }
};

// The first line where two dumps differ, with a little of each around it.
std::string FirstDifference(const std::string& a, const std::string& b) {
  if (a == b) return "";
  size_t line = 0, i = 0, start = 0;
  for (; i < a.size() && i < b.size() && a[i] == b[i]; ++i)
    if (a[i] == '\n') ++line, start = i + 1;
  auto cut = [&](const std::string& s) {
    std::string t = s.substr(start, std::min<size_t>(300, s.size() - start));
    std::replace(t.begin(), t.end(), '\n', ' ');
    return t;
  };
  return "line " + std::to_string(line) + "\n  got:  " + cut(a) + "\n  want: " + cut(b);
}
#define EXPECT_SAME(a, b)                          \
  do {                                             \
    const std::string d = FirstDifference((a), (b)); \
    EXPECT_TRUE(d.empty()) << d;                   \
  } while (0)

struct Change {
  const char* name;
  std::function<void()> prepare;  // not part of the step: opening a tab, say
  std::function<void()> change;
};

TEST_F(Outfit, UndoAfterEachKindOfChangeGivesBackTheOutfitAndRedoTheChange) {
  const Change changes[] = {
      {"wear a top", [this] { TapTab(8); }, [this] { TapCell(8, 801); }},
      {"take off the bag", [this] { TapTab(13); }, [this] { TapCell(13, 1301); }},
      {"take off the coat", [this] { TapTab(10); }, [this] { TapCell(10, 1001); }},
      {"colour the hair", [this] { TapTab(6); Wait(0.4); }, [this] { Swatch(5); }},
      {"clear", [] {}, [this] { Tap("Canvas/Clear"); }},
      {"a background", [this] { TapTab(3); }, [this] { TapCell(3, 303); }},
      {"surprise me", [] {}, [this] { Tap("Canvas/ItemPanel/Surprise"); }},
      {"surprise by key", [] {}, [this] { Key("r"); }},
      // What restoring a saved slot does: a clear, and a frame later the saved outfit piece by piece.
      {"restore a slot", [] {}, [this] { RestoreLikeASlot({801, 501, 1202, 203}); }},
  };
  DressABit();
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    c.prepare();
    Wait(0.4);  // she and the buttons beside her settle after a tab
    const std::string before = Dump();
    c.change();
    Script("frames 2\n");
    const std::string after = Dump();
    ASSERT_NE(FirstDifference(before, after), "") << "the change changed nothing";
    Key("ctrl+z");
    Script("frames 2\n");
    EXPECT_SAME(Dump(), before);
    Key(std::string(c.name) == std::string("clear") ? "ctrl+y" : "ctrl+shift+z");
    Script("frames 2\n");
    EXPECT_SAME(Dump(), after);
    // The same again through the arrows on screen.
    Tap("Canvas/ItemPanel/Undo");
    Script("frames 2\n");
    EXPECT_SAME(Dump(), before);
    Tap("Canvas/ItemPanel/Redo");
    Script("frames 2\n");
    EXPECT_SAME(Dump(), after);
  }
}

TEST_F(Outfit, ANewChangeAfterUndoDropsTheRedoSteps) {
  TapTab(8);
  TapCell(8, 801);
  TapCell(8, 802);
  Key("ctrl+z");
  ASSERT_TRUE(History()->canRedo());
  TapTab(13);
  TapCell(13, 1302);
  EXPECT_FALSE(History()->canRedo());
  const std::string now = Dump();
  Key("ctrl+y");
  Key("ctrl+shift+z");
  Tap("Canvas/ItemPanel/Redo");
  EXPECT_SAME(Dump(), now);  // nothing left to redo
  // Undo goes back past the new change to the top that was undone to.
  Key("ctrl+z");
  EXPECT_EQ(Layers(1302), 0);
  EXPECT_EQ(Layers(801), 1);
  EXPECT_EQ(Layers(802), 0);
}

TEST_F(Outfit, FiftyStepsAndMoreGoBackOneByOne) {
  TapTab(8);
  std::vector<std::string> after;
  for (int i = 0; i < 56; ++i) {
    TapCell(8, i % 2 ? 802 : 801);
    after.push_back(Dump());
  }
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(History()->canUndo()) << "step " << i;
    // Presses a few frames apart and presses in back-to-back frames both count once each.
    Script(i % 2 ? "key ctrl+z\n" : "key ctrl+z\nframes 3\n");
  }
  Script("frames 1\n");
  EXPECT_SAME(Dump(), after[55 - 50]);
}

TEST_F(Outfit, TheGamesOwnChangesAtStartAreNoStepsToUndo) {
  // Boot restored slot 1 and reset the hair tint; the first press of undo has nothing to take back.
  Wait(2.5);
  EXPECT_FALSE(History()->canUndo());
  const std::string start = Dump();
  Key("ctrl+z");
  Tap("Canvas/ItemPanel/Undo");
  EXPECT_SAME(Dump(), start);
}

TEST_F(Outfit, APurchaseIsNeverUndone) {
  DataManager::Instance().Coin(100);
  TapTab(8);
  Wait(0.4);
  TapCell(8, 803);  // 40 coins
  Wait(0.4);
  Tap("Canvas/PayPanel/Card/BuyButton");
  Wait(0.4);
  Key("Escape");
  Wait(0.4);
  ASSERT_FALSE(CellOf(8, 803)->locked());
  TapCell(8, 803);
  ASSERT_EQ(Layers(803), 1);
  for (int i = 0; i < 3; ++i) Key("ctrl+z");
  EXPECT_EQ(Layers(803), 0);
  EXPECT_FALSE(CellOf(8, 803)->locked());
  EXPECT_EQ(DataManager::Instance().Coin(), 60);
  bool bought = false;
  for (auto& r : DataManager::Instance().AlreadyBody()) bought = bought || r->dressupID == 803;
  EXPECT_TRUE(bought);
  Key("ctrl+shift+z");
  EXPECT_EQ(Layers(803), 1);
}

TEST_F(Outfit, HundredSurprisesWearOnlyOwnedItemsFillTheSlotsAndNeverOffer) {
  int offers = 0;
  struct Counter {
    int* n;
    void Offer(int, IBuyBase*) { ++*n; }
  } counter{&offers};
  EventManager::Instance().OnClickPayGridEvent.Subscribe(&counter, &Counter::Offer);
  auto owned = dressup::OwnedCells();
  std::set<int> ownedIds;
  int lockedCells = 0;
  for (auto& [category, content] : DataManager::Instance().GridEquipToTransform)
    for (auto& child : content->children())
      if (auto* cell = child->GetComponent<BodySmallItem>()) {
        if (cell->locked()) ++lockedCells;
        else ownedIds.insert(cell->MyDataFormJson->dressupID);
      }
  ASSERT_GT(lockedCells, 10) << "a fresh game has locked items to stay away from";

  Wait(1.5);  // past the game's own hair-tint reset shortly after start
  const std::int16_t kTop = 6, kBottom = 7, kShoes = 10, kFringe = 3, kBack = 4;
  std::set<int> seen;
  int dresses = 0;
  for (unsigned seed = 0; seed < 100; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    dressup::SurpriseLook look = dressup::SurpriseMe(random);
    Script("frames 1\n");
    std::set<std::int16_t> slots;
    for (auto& pick : look.picks) {
      EXPECT_TRUE(ownedIds.count(pick.record->dressupID)) << pick.record->dressupID;
      EXPECT_TRUE(slots.insert(pick.record->SmallEquipType).second) << "two items on one slot";
      EXPECT_TRUE(pick.cell && pick.cell->selected());
      seen.insert(pick.record->dressupID);
    }
    for (std::int16_t slot : {kBottom, kShoes, kFringe, kBack}) EXPECT_TRUE(slots.count(slot)) << slot;
    // A dress (a top on the skirts' slot) or else a top with a skirt or trousers.
    auto onBottom = std::find_if(look.picks.begin(), look.picks.end(),
                                 [&](auto& p) { return p.record->SmallEquipType == kBottom; });
    ASSERT_NE(onBottom, look.picks.end());
    const bool dress = onBottom->record->BigEquipTypeID == BigEquipTypeID::上衣;
    dresses += dress;
    EXPECT_EQ(slots.count(kTop), dress ? 0u : 1u);
    // What she wears is the look, and only owned things (her fixed defaults aside).
    int layers = 0;
    for (auto& child : Character()->children()) {
      auto* item = child->GetComponent<BodyItem>();
      if (!item || child->destroyPending()) continue;
      const int id = item->myJsonObject->dressupID;
      const BigEquipTypeID c = item->myJsonObject->BigEquipTypeID;
      if (c == BigEquipTypeID::身体 || c == BigEquipTypeID::五官 || id == ConstNumber::transparencyID) continue;
      ++layers;
      EXPECT_TRUE(ownedIds.count(id)) << id;
      EXPECT_TRUE(std::any_of(look.picks.begin(), look.picks.end(),
                              [&](auto& p) { return p.record->dressupID == id; }))
          << id << " is left over from before";
    }
    EXPECT_EQ(layers + 1, static_cast<int>(look.picks.size())) << "the background is no layer";
    EXPECT_TRUE(ownedIds.count(BGCtr::_instance->CurrentBGJsonObject->dressupID));
    EXPECT_EQ(Record("FrontHair")->colorId, look.hairColour);
    EXPECT_EQ(Record("backHair")->colorId, look.hairColour);
    EXPECT_NE(look.hairColour, ConstNumber::DefaultColor);
  }
  EXPECT_EQ(offers, 0);
  EXPECT_GT(dresses, 10) << "dresses come up now and then";
  EXPECT_LT(dresses, 70);
  EXPECT_GT(seen.size(), 30u) << "a hundred looks draw on much of the wardrobe";
  EventManager::Instance().OnClickPayGridEvent.Unsubscribe(&counter, &Counter::Offer);
}

TEST_F(Outfit, KeysWaitWhileAPanelCoversTheButtons) {
  DataManager::Instance().Coin(100);
  TapTab(8);
  Wait(0.4);
  TapCell(8, 803);  // the purchase dialog opens over the screen
  Wait(0.4);
  const std::string offered = Dump();
  Key("r");
  Key("ctrl+z");
  EXPECT_SAME(Dump(), offered);
  Key("Escape");
  Wait(0.4);
  Key("r");
  EXPECT_NE(FirstDifference(Dump(), offered), "");
}

TEST_F(Outfit, TypingIntoTheStickerKeepsTheLetterR) {
  auto* row = At("Canvas/ItemPanel/Tabs")->GetComponent<platform::ScrollRect>();
  row->horizontalNormalizedPosition(1);
  Script("frames 1\n");
  Tap("Canvas/ItemPanel/Tabs/Content/Tab_-2/Button");
  Tap("Canvas/ItemPanel/Grids/Panel_-2/Content/Style2");
  platform::Vec3 s = platform::Camera::main()->WorldToScreenPoint(FontItem::_instance->node()->position());
  Script("tap-at " + std::to_string(int(s.x)) + " " + std::to_string(int(platform::ScreenHeight() - s.y)) +
         "\nframes 1\n");
  ASSERT_TRUE(FontItem::_instance->inputField->isFocused());
  const std::string before = Dump();
  const std::string typed = FontItem::_instance->inputField->text();
  Script("key r\ntext r\nkey ctrl+z\nframes 1\n");
  EXPECT_SAME(Dump(), before);
  EXPECT_EQ(FontItem::_instance->inputField->text(), typed + "r");
  Script("key return\nframes 1\nkey r\nframes 1\n");
  EXPECT_NE(FirstDifference(Dump(), before), "") << "done typing, R is a surprise again";
}

}  // namespace
}  // namespace lumoria_test
