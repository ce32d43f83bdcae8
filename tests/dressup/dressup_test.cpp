// The dress-up screen driven like a player: taps on tabs, cells, swatches and tools of the real scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "data/ConstNumber.h"
#include "data/DataManager.h"
#include "data/EventManager.h"
#include "shell/screen/AssetsManager.h"
#include "shell/screen/BGCtr.h"
#include "dressup/BodyItem.h"
#include "dressup/BodySmallItem.h"
#include "platform/render/render.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui.h"
#include "shell/screen/PlayerManager.h"
#include "tests/dressup/dressup_fixture.h"

namespace lumoria_test {
namespace {

using platform::Node;
using platform::SpriteRenderer;

using Dressup = DressupFixture;

TEST_F(Dressup, WearingAppendsANewSlotAndReplacesTheSameSlotInPlace) {
  const int before = Character()->childCount();
  TapTab(8);
  TapCell(8, 801);
  ASSERT_EQ(Character()->childCount(), before + 1);
  Node* top = Character()->GetChild(before);
  EXPECT_EQ(top->GetComponent<BodyItem>()->myJsonObject, DataManager::Instance().BodyJson()[801]);
  EXPECT_EQ(top->GetComponent<SpriteRenderer>()->sortingOrder, 240);
  EXPECT_EQ(top->GetComponent<SpriteRenderer>()->sprite->name(), "801img");

  TapCell(8, 802);  // same SmallEquipType: the layer is replaced, no new child
  EXPECT_EQ(Character()->childCount(), before + 1);
  EXPECT_EQ(top->GetComponent<BodyItem>()->myJsonObject->dressupID, 802);
  EXPECT_EQ(top->GetComponent<SpriteRenderer>()->sprite->name(), "802img");

  // Skirts and trousers share a slot across categories; the trousers take the skirt's layer.
  TapTab(5);
  TapCell(5, 501);
  EXPECT_EQ(Character()->childCount(), before + 2);
  TapTab(9);
  TapCell(9, 901);
  EXPECT_EQ(Character()->childCount(), before + 2);
  EXPECT_EQ(Layers(501), 0);
  ASSERT_NE(LayerOf(901), nullptr);
  EXPECT_EQ(LayerOf(901)->GetComponent<SpriteRenderer>()->sortingOrder, 180);

  // A fringe replaces the fixed "FrontHair" layer in place: no node is made, overlays stay.
  TapTab(2);
  TapCell(2, 201);
  EXPECT_EQ(Character()->childCount(), before + 2);
  EXPECT_EQ(Record("FrontHair")->dressupID, 201);
  EXPECT_EQ(At("Stage/Body/FrontHair")->childCount(), 2);
}

TEST_F(Dressup, OneSelectedCellPerSlot) {
  TapTab(8);
  TapCell(8, 801);
  TapCell(8, 804);
  EXPECT_FALSE(CellOf(8, 801)->selected());
  EXPECT_TRUE(CellOf(8, 804)->selected());
  auto& map = DataManager::Instance().BodyGridChongTu();
  ASSERT_EQ(map.count(6), 1u);
  EXPECT_EQ(map[6].get(), CellOf(8, 804));
  EXPECT_EQ(Layers(801), 0);
  EXPECT_EQ(Layers(804), 1);
}

TEST_F(Dressup, SecondTapTakesOffABagButNotBodyFaceOrHair) {
  TapTab(13);
  TapCell(13, 1301);
  ASSERT_EQ(Layers(1301), 1);
  TapCell(13, 1301);
  EXPECT_EQ(Layers(1301), 0);
  EXPECT_FALSE(CellOf(13, 1301)->selected());
  EXPECT_EQ(DataManager::Instance().BodyGridChongTu().count(11), 0u);

  struct Fixed {
    int category, id;
  };
  for (Fixed f : {Fixed{0, 102}, Fixed{1, 111}, Fixed{2, 201}, Fixed{6, 601}}) {
    SCOPED_TRACE(f.id);
    TapTab(f.category);
    TapCell(f.category, f.id);
    TapCell(f.category, f.id);
    EXPECT_EQ(Layers(f.id), 1);
    EXPECT_TRUE(CellOf(f.category, f.id)->selected());
  }
}

TEST_F(Dressup, TakingOffACoatLeavesTheCoatLayerSeeThrough) {
  TapTab(10);
  TapCell(10, 1001);
  ASSERT_EQ(Record("clothes")->dressupID, 1001);
  TapCell(10, 1001);
  Script("frames 1\n");
  // The coat sits on the fixed "clothes" layer: taking it off must not take the layer away.
  ASSERT_EQ(Character()->childCount(), 4);
  EXPECT_EQ(Record("clothes")->dressupID, ConstNumber::transparencyID);
  EXPECT_EQ(At("Stage/Body/clothes")->GetComponent<SpriteRenderer>()->sprite->name(), "991img");
  EXPECT_EQ(Overlay("clothes", 0)->sprite, nullptr);
  EXPECT_EQ(Overlay("clothes", 1)->sprite, nullptr);
  EXPECT_FALSE(CellOf(10, 1001)->selected());

  // The next coat is tinted on that layer again, and the clear button still takes it off.
  TapCell(10, 1003);
  EXPECT_EQ(Record("clothes")->dressupID, 1003);
  EXPECT_NE(Overlay("clothes", 0)->sprite, nullptr);
  Tap("Canvas/Clear");
  EXPECT_EQ(Record("clothes")->dressupID, ConstNumber::transparencyID);
  EXPECT_EQ(Layers(1003), 0);
}

TEST_F(Dressup, CellsFollowTheStoreFlagsTheBadgesAndTheBoughtList) {
  auto& catalogue = DataManager::Instance().BodyJson();
  Node* content = At("Canvas/ItemPanel/Grids/Panel_2/Content");
  // Hidden from the store: no cell at start.
  EXPECT_EQ(content->Find("Item208"), nullptr);
  EXPECT_EQ(AssetsManager::Instance().CreateSmallItem(catalogue[208], false), nullptr);
  // Cells come in catalogue order; open items show no lock, priced ones do, "new" shows its badge.
  EXPECT_EQ(content->GetChild(0)->name(), "Item899");
  EXPECT_FALSE(CellOf(2, 201)->locked());
  EXPECT_TRUE(CellOf(2, 202)->locked());
  EXPECT_EQ(CellOf(2, 201)->newImage->enabled(), catalogue[201]->isNew == 1);

  // Owned through a suit: at second place, open, the later one before the earlier one; a listed item
  // moves its own cell there rather than getting a second one.
  const int cells = content->childCount();
  Node* first = AssetsManager::Instance().CreateSmallItem(catalogue[208], true);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetSiblingIndex(), 1);
  EXPECT_FALSE(first->GetComponent<BodySmallItem>()->locked());
  ASSERT_TRUE(CellOf(2, 206)->locked());
  Node* second = AssetsManager::Instance().CreateSmallItem(catalogue[206], true);
  EXPECT_EQ(second, CellOf(2, 206)->node());
  EXPECT_EQ(second->GetSiblingIndex(), 1);
  EXPECT_EQ(first->GetSiblingIndex(), 2);
  EXPECT_FALSE(second->GetComponent<BodySmallItem>()->locked());
  EXPECT_EQ(content->childCount(), cells + 1);

  // An item in the bought list shows no lock, whatever its isUnlock.
  DataManager::Instance().AlreadyBody().push_back(catalogue[202]);
  Node* bought = AssetsManager::Instance().CreateSmallItem(catalogue[202], false);
  EXPECT_FALSE(bought->GetComponent<BodySmallItem>()->locked());
}

// The start-up reset runs about 2 s after the scene comes up; a colour the player picks before, at or
// just after that moment is kept.
TEST(DressupStart, AHairTintPickedAroundTheStartUpResetSurvivesIt) {
  for (double at : {1.5, 2.0, 2.5}) {
    SCOPED_TRACE(at);
    struct Fresh : Dressup {
      void TestBody() override {}
      void Run(double at) {
        GameFixture::SetUp();
        Boot(0);
        const double start = platform::Time::time();
        TapTab(2);
        // The tap's click lands on its second frame.
        Wait(at - (platform::Time::time() - start) - 1.0 / 60);
        Tap("Canvas/ColorPanel/Swatches/Content/Color3");
        const double tapped = platform::Time::time() - start;
        EXPECT_NEAR(tapped, at, 2.5 / 60);
        Wait(4.5);
        EXPECT_EQ(Record("FrontHair")->colorId, 3);
        EXPECT_EQ(Record("backHair")->colorId, 3);
        EXPECT_NE(Overlay("FrontHair", 0)->sprite, nullptr);
        GameFixture::TearDown();
      }
    } fresh;
    fresh.Run(at);
  }
}

TEST_F(Dressup, TheStartUpResetStillTakesTheTintOffWhenNobodyPickedOne) {
  Record("FrontHair")->colorId = 3;
  Record("backHair")->colorId = 3;
  Wait(3);
  EXPECT_EQ(Record("FrontHair")->colorId, ConstNumber::DefaultColor);
  EXPECT_EQ(Record("backHair")->colorId, ConstNumber::DefaultColor);
}

// The starting fringe and back hair are the store's records like every other item, so a tint put on
// them is still there after wearing another one and coming back, as with any other item.
TEST_F(Dressup, TheStartingHairKeepsItsTintThroughASwitch) {
  struct Case {
    int category;
    const char* layer;
    int start, other;
  };
  for (const Case c : {Case{2, "FrontHair", 899, 201}, Case{6, "backHair", 990, 601}}) {
    SCOPED_TRACE(c.layer);
    Wait(2);  // past the start-up reset
    TapTab(c.category);
    Wait(0.4);
    EXPECT_EQ(Record(c.layer), DataManager::Instance().BodyJson()[c.start]);
    Tap("Canvas/ColorPanel/Swatches/Content/Color5");
    TapCell(c.category, c.other);
    ASSERT_EQ(Record(c.layer)->dressupID, c.other);
    // Each item keeps its own tint.
    Tap("Canvas/ColorPanel/Swatches/Content/Color3");
    TapCell(c.category, c.start);
    ASSERT_EQ(Record(c.layer)->dressupID, c.start);
    EXPECT_EQ(Record(c.layer)->colorId, 5);
    EXPECT_NE(Overlay(c.layer, 0)->sprite, nullptr);
    TapCell(c.category, c.other);
    EXPECT_EQ(Record(c.layer)->colorId, 3);
  }
}

TEST_F(Dressup, TheNoTintSwatchComesFirstAndTheChosenSwatchIsRinged) {
  TapTab(2);
  Wait(0.4);
  Node* swatches = At("Canvas/ColorPanel/Swatches/Content");
  ASSERT_GT(swatches->childCount(), 1);
  EXPECT_EQ(swatches->GetChild(0)->name(), "Color" + std::to_string(ConstNumber::DefaultColor));
  auto ringed = [&] {
    std::vector<std::string> on;
    for (auto& swatch : swatches->children())
      if (Node* ring = swatch->Find("Ring"); ring && ring->activeSelf()) on.push_back(swatch->name());
    return on;
  };
  EXPECT_EQ(ringed(), std::vector<std::string>{"Color18"});
  Tap("Canvas/ColorPanel/Swatches/Content/Color3");
  EXPECT_EQ(ringed(), std::vector<std::string>{"Color3"});
  // The clear button takes the tint off: the ring goes back to no tint.
  Tap("Canvas/Clear");
  EXPECT_EQ(ringed(), std::vector<std::string>{"Color18"});
}

TEST_F(Dressup, TheOpenPaletteStandsOnScreenClearOfEveryButtonAndTheItemPanel) {
  auto rect = [&](Node* n) { return n->GetComponent<platform::RectTransform>()->screenRect(); };
  auto overlap = [](const platform::Rect& a, const platform::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  // Shown: no canvas group above it has faded it out.
  auto shown = [](Node* n) {
    for (; n; n = n->parent())
      if (auto* group = n->GetComponent<platform::CanvasGroup>(); group && group->alpha < 0.01f) return false;
    return true;
  };
  Node* palette = At("Canvas/ColorPanel");
  for (int hair : {2, 6}) {
    SCOPED_TRACE(hair);
    TapTab(hair);
    Wait(0.6);
    const platform::Rect box = rect(palette);
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.x + box.width, 360);
    EXPECT_LE(box.y + box.height, 640);
    EXPECT_FALSE(overlap(box, rect(At("Canvas/ItemPanel"))));
    int checked = 0;
    for (auto* button : platform::SceneManager::active()->FindObjectsOfType<platform::Selectable>()) {
      Node* n = button->node();
      const std::string path = n->path();
      if (!n->GetComponent<platform::RectTransform>() || !shown(n) || path.find("Canvas/ColorPanel/") == 0 ||
          path.find("Canvas/ItemPanel/Grids/") == 0)
        continue;
      SCOPED_TRACE(path);
      EXPECT_FALSE(overlap(box, rect(n)));
      ++checked;
    }
    EXPECT_GT(checked, 10);
    Tap("Canvas/ColorPanel/Close");
    Wait(0.6);
  }
}

// Her drawn pixels: where a shot with her differs from one without her.
TEST_F(Dressup, NoToolButtonCoversHerWithThePaletteOpenOrShut) {
  const std::string with = dataDir + "/with.png", without = dataDir + "/without.png";
  for (bool palette : {true, false}) {
    SCOPED_TRACE(palette ? "palette open" : "palette shut");
    TapTab(palette ? 2 : 8);
    Wait(0.6);
    EXPECT_NEAR(Character()->localPosition().x, palette ? 250 : 0, 0.5);
    Script("shot " + with + "\n");
    Character()->SetActive(false);
    Script("frames 1\nshot " + without + "\n");
    Character()->SetActive(true);
    const platform::Picture a = platform::Picture::Load(with), b = platform::Picture::Load(without);
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.width(), b.width());
    auto drawn = [&](int x, int y) {
      const platform::Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
      return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.06f;
    };
    int her = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) her += drawn(x, y);
    ASSERT_GT(her, 5000) << "she is not in the shot";
    for (const char* tool : {"Canvas/Reset", "Canvas/Clear", "Canvas/Music", "Canvas/Back",
                             "Canvas/CurrencyBar/ShopButton", "Canvas/ItemPanel/Fold"}) {
      SCOPED_TRACE(tool);
      // The rect counts from the bottom; picture rows from the top.
      const platform::Rect r = At(tool)->GetComponent<platform::RectTransform>()->screenRect();
      int under = 0;
      for (int y = int(r.y); y < int(r.y + r.height); ++y)
        for (int x = std::max(0, int(r.x)); x < std::min(a.width(), int(r.x + r.width)); ++x)
          if (a.height() - 1 - y >= 0 && a.height() - 1 - y < a.height())
            under += drawn(x, a.height() - 1 - y);
      EXPECT_EQ(under, 0);
    }
  }
}

TEST_F(Dressup, LockedCellOffersItsPriceThroughTheHub) {
  static int price = -1;
  static IBuyBase* offered = nullptr;
  struct Listener {
    static void Pay(int p, IBuyBase* item) {
      price = p;
      offered = item;
    }
  };
  EventManager::Instance().OnClickPayGridEvent.Subscribe(&Listener::Pay);
  TapTab(8);
  BodySmallItem* locked = nullptr;
  int id = 0;
  for (auto& [key, record] : DataManager::Instance().BodyJson())
    if (record->BigEquipTypeID == BigEquipTypeID::上衣 && record->isUnlock == 2 && record->isShowStore) {
      id = key;
      break;
    }
  ASSERT_NE(id, 0);
  locked = CellOf(8, id);
  ASSERT_TRUE(locked->locked());
  TapCell(8, id);
  EXPECT_EQ(price, DataManager::Instance().BodyJson()[id]->productPrice);
  EXPECT_EQ(offered, locked);
  EXPECT_EQ(locked->BuyType(), CoinType::Diamond);
  EXPECT_FALSE(locked->selected());
  EXPECT_EQ(Layers(id), 0);
}

TEST_F(Dressup, HairSwatchTintsBothHairLayersAndNoTintRemovesThem) {
  TapTab(2);
  TapCell(2, 201);
  TapTab(6);
  TapCell(6, 601);
  // The palette is open for the hair tabs.
  Wait(0.4);
  EXPECT_GT(At("Canvas/ColorPanel")->GetComponent<platform::TweenAnimation>()->progress(), 0.99f);
  Tap("Canvas/ColorPanel/Swatches/Content/Color3");

  auto& catalogue = DataManager::Instance().BodyJson();
  const platform::Color brown{0x8B / 255.f, 0x5E / 255.f, 0x3C / 255.f, 1};
  for (const char* layer : {"FrontHair", "backHair"}) {
    SCOPED_TRACE(layer);
    BodyJsonObjectPtr r = Record(layer);
    EXPECT_EQ(r, catalogue[r->dressupID]) << "the worn record is the shared catalogue record";
    EXPECT_EQ(r->colorId, 3);
    SpriteRenderer* white = Overlay(layer, 0);
    SpriteRenderer* line = Overlay(layer, 1);
    ASSERT_TRUE(white->sprite && line->sprite);
    EXPECT_EQ(white->sprite->name(), std::to_string(r->dressupID) + "white");
    EXPECT_EQ(white->sortingOrder, r->layerIndex01 + 1);
    EXPECT_EQ(line->sortingOrder, r->layerIndex01 + 2);
    EXPECT_NEAR(white->color.r, brown.r, 1e-3);
    EXPECT_NEAR(white->color.g, brown.g, 1e-3);
    EXPECT_NEAR(white->color.b, brown.b, 1e-3);
  }

  // The no-tint swatch is the first one, in view without scrolling.
  Tap("Canvas/ColorPanel/Swatches/Content/Color18");
  for (const char* layer : {"FrontHair", "backHair"}) {
    SCOPED_TRACE(layer);
    EXPECT_EQ(Record(layer)->colorId, ConstNumber::DefaultColor);
    EXPECT_EQ(Overlay(layer, 0)->sprite, nullptr);
    EXPECT_EQ(Overlay(layer, 1)->sprite, nullptr);
  }
}

TEST_F(Dressup, ClearPutsBackDefaultHairAndMakesTheCoatSeeThrough) {
  TapTab(2);
  TapCell(2, 201);
  TapTab(6);
  TapCell(6, 601);
  TapTab(10);
  TapCell(10, 1001);
  EXPECT_EQ(Record("clothes")->dressupID, 1001);
  EXPECT_NE(Overlay("clothes", 0)->sprite, nullptr);
  EXPECT_EQ(Overlay("clothes", 0)->sortingOrder, 301);  // layerIndex02 + 1
  EXPECT_EQ(Overlay("clothes", 1)->sortingOrder, 302);
  TapTab(13);
  TapCell(13, 1301);
  ASSERT_GT(Character()->childCount(), 4);

  Tap("Canvas/Clear");
  EXPECT_EQ(Character()->childCount(), 4);
  EXPECT_EQ(Record("FrontHair")->dressupID, ConstNumber::DefaultFrontHairID);
  EXPECT_EQ(Record("backHair")->dressupID, ConstNumber::DefaultBackHairID);
  EXPECT_EQ(Record("clothes")->dressupID, ConstNumber::transparencyID);
  EXPECT_EQ(At("Stage/Body/clothes")->GetComponent<SpriteRenderer>()->sprite->name(), "991img");
  for (const char* layer : {"FrontHair", "backHair", "clothes"}) {
    SCOPED_TRACE(layer);
    EXPECT_EQ(Overlay(layer, 0)->sprite, nullptr);
    EXPECT_EQ(Overlay(layer, 1)->sprite, nullptr);
  }
  EXPECT_EQ(DataManager::Instance().BodyJson()[1001]->colorId, 30) << "the coat never writes its colour";
}

TEST_F(Dressup, BackgroundCellSetsTheBackgroundAndItsRecord) {
  const int before = Character()->childCount();
  TapTab(3);
  TapCell(3, 301);
  EXPECT_EQ(BGCtr::_instance->bodyBgSprite->sprite->name(), "301img");
  EXPECT_EQ(BGCtr::_instance->CurrentBGJsonObject, DataManager::Instance().BodyJson()[301]);
  EXPECT_EQ(Character()->childCount(), before);
  TapCell(3, 301);  // unselecting leaves the background
  EXPECT_EQ(BGCtr::_instance->CurrentBGJsonObject->dressupID, 301);
  BGCtr::_instance->SetBodyDefaultBG();
  EXPECT_EQ(BGCtr::_instance->CurrentBGJsonObject->dressupID, 0);
}

TEST_F(Dressup, ResetButtonBringsTheCharacterHome) {
  Character()->localPosition({120, -40, 0});
  Tap("Canvas/Reset");
  EXPECT_EQ(Character()->localPosition(), (platform::Vec3{0, 250, 0}));
}

TEST_F(Dressup, FoldButtonFoldsAndATabUnfolds) {
  Node* panel = At("Canvas/ItemPanel");
  const float open = panel->localPosition().y;
  Tap("Canvas/ItemPanel/Fold");
  Wait(0.4);
  EXPECT_NEAR(panel->localPosition().y, open - 500, 1);
  EXPECT_NEAR(Character()->localPosition().y, 50, 0.5);
  TapTab(1);
  Wait(0.4);
  EXPECT_NEAR(panel->localPosition().y, open, 1);
  EXPECT_NEAR(Character()->localPosition().y, 250, 0.5);
}

TEST_F(Dressup, TakingOffBetweenFramesRemovesOnlyThatLayer) {
  // Outside a frame a destroyed layer goes at once; the layers after it must survive the take-off.
  TapTab(13);
  TapCell(13, 1301);
  TapTab(8);
  TapCell(8, 801);
  TapTab(12);
  TapCell(12, 1201);
  ASSERT_EQ(Layers(1301), 1);
  CellOf(13, 1301)->OnClickButton();
  EXPECT_EQ(Layers(1301), 0);
  EXPECT_EQ(Layers(801), 1);
  EXPECT_EQ(Layers(1201), 1);
}

}  // namespace
}  // namespace lumoria_test
