// Colours of tops, dresses, skirts and trousers: the palette button of their tabs tints the piece she
// wears, the tint is kept in the piece's record and in the slot file under a key of its own, and comes
// back on her after a restart; an outfit without a clothes tint is saved exactly as before.
#include <gtest/gtest.h>

#include "data/ConstNumber.h"
#include "data/JsonText.h"
#include "data/StyleBook.h"
#include "dressup/ClothColorCtr.h"
#include "dressup/MyColor.h"
#include "shell/screen/PlayerManager.h"
#include "tests/saves/saves_fixture.h"

namespace lumoria_test {
namespace {

constexpr int kDress = 808;  // a free dress whose art takes a tint
constexpr int kSkirt = 501;
constexpr int kPatterned = 811;     // a striped top: keeps its own colours
constexpr std::int16_t kTint = 7;  // in the palette's first three rows, on screen without scrolling

class ClothTint : public SavesScreen {
 protected:
  void Tint(int category, std::int16_t colour) {
    Tap("Canvas/ItemPanel/ClothColour");
    Wait(0.6);
    ASSERT_EQ(MyColor::_instance->target(), BigEquipTypeID(category));
    Tap("Canvas/ColorPanel/Swatches/Content/Color" + std::to_string(colour));
    Wait(0.2);
  }
  void PutOn(int id) {
    PlayerManager::Instance->ChangeBodyImage(Store().BodyJson()[id], Character(), false);
    Wait(0.1);
  }
  platform::Node* LayerOf(int id) {
    for (auto& child : Character()->children())
      if (auto* item = child->GetComponent<BodyItem>();
          item && item->myJsonObject && item->myJsonObject->dressupID == id && !child->destroyPending())
        return child.get();
    return nullptr;
  }
  // The tint overlay of the layer that wears id: its sprite's name and colour, "" when it shows none.
  std::string TintOf(int id) {
    platform::Node* layer = LayerOf(id);
    if (!layer) return "not worn";
    auto* white = layer->GetChild(0)->GetComponent<platform::SpriteRenderer>();
    if (!white->sprite) return "";
    const auto c = white->color;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f,%.2f,%.2f", c.r, c.g, c.b);
    return text;
  }
};

TEST_F(ClothTint, TheCatalogueMarksWhichPiecesTint) {
  Boot(kSettled);
  ASSERT_FALSE(Store().BodyJson().empty());
  const StyleBook& book = StyleBook::Get();
  EXPECT_TRUE(book.Tints(kDress));
  EXPECT_TRUE(book.Tints(kSkirt));
  EXPECT_FALSE(book.Tints(kPatterned));
  EXPECT_FALSE(book.Tints(1001)) << "coats keep their own palette rules";
  for (auto& [id, record] : Store().BodyJson()) {
    EXPECT_FALSE(book.Tags(id).empty()) << id << " has no style tags";
    if (book.Tints(id)) {
      EXPECT_TRUE(ClothTintCategory(record->BigEquipTypeID)) << id;
    }
  }
}

TEST_F(ClothTint, APaletteTintSurvivesASlotRoundTripAndARestart) {
  Boot(kSettled);
  Wear(8, kDress);
  EXPECT_TRUE(At("Canvas/ItemPanel/ClothColour")->activeInHierarchy())
      << "the tops' tab shows the palette button";
  Tint(8, kTint);
  const std::string rose = TintOf(kDress);
  ASSERT_FALSE(rose.empty()) << "the dress shows the tint";
  EXPECT_EQ(MyColor::_instance->ringed(), kTint) << "the palette rings the colour in use";
  auto* white = LayerOf(kDress)->GetChild(0)->GetComponent<platform::SpriteRenderer>();
  auto* line = LayerOf(kDress)->GetChild(1)->GetComponent<platform::SpriteRenderer>();
  const auto* base = LayerOf(kDress)->GetComponent<platform::SpriteRenderer>();
  EXPECT_EQ(white->sortingOrder, base->sortingOrder + 1);
  EXPECT_EQ(line->sortingOrder, base->sortingOrder + 2);
  EXPECT_EQ(Store().BodyJson()[kDress]->tintId, kTint) << "kept in the piece's own record";
  // A tint is one step of the outfit's history.
  Back();
  Tap("Canvas/ItemPanel/Undo");
  Wait(0.2);
  EXPECT_EQ(TintOf(kDress), "") << "undo takes the tint back";
  EXPECT_EQ(Store().BodyJson()[kDress]->tintId, ConstNumber::DefaultColor);
  Tap("Canvas/ItemPanel/Redo");
  Wait(0.2);
  EXPECT_EQ(TintOf(kDress), rose) << "and redo brings it again";
  EXPECT_EQ(Store().BodyJson()[kDress]->tintId, kTint);

  // A top whose art does not take a tint is left alone (further down the grid: put on directly).
  PutOn(kPatterned);
  ASSERT_TRUE(Wears(Character(), kPatterned));
  Tint(8, kTint);
  EXPECT_EQ(TintOf(kPatterned), "");
  EXPECT_EQ(Store().BodyJson()[kPatterned]->tintId, ConstNumber::DefaultColor);
  // The dress keeps its colour for the next time it is worn.
  PutOn(kDress);
  EXPECT_EQ(TintOf(kDress), rose);

  Back();  // the palette shuts, uncovering the heart
  Save();
  Wait(0.5);
  const std::string saved = Slurp(OutfitFile(1));
  EXPECT_NE(saved.find("\"tintId\":" + std::to_string(kTint)), std::string::npos) << saved;
  EXPECT_EQ(saved.find("\"colorId\":" + std::to_string(kTint)), std::string::npos)
      << "the tint has a key of its own: " << saved;

  Restart();
  Boot(kSettled);
  EXPECT_TRUE(Wears(Character(), kDress));
  EXPECT_EQ(TintOf(kDress), rose) << "slot 1 brings the tinted dress back on start";

  // The no-tint swatch takes it off again; saved without the key.
  TapTab(8);
  Tint(8, ConstNumber::DefaultColor);
  EXPECT_EQ(TintOf(kDress), "");
  Back();
  Save();
  Wait(0.5);
  EXPECT_EQ(Slurp(OutfitFile(1)).find("tintId"), std::string::npos);
}

TEST_F(ClothTint, AnOutfitWithoutClothesTintsIsWrittenAsBefore) {
  Boot(kSettled);
  // The record text of today's files: every key but the new one, and a file of an older game loads.
  auto record = std::make_shared<BodyJsonObject>(*Store().BodyJson()[kSkirt]);
  const std::string plain = ToJsonList(std::vector<BodyJsonObjectPtr>{record});
  EXPECT_EQ(plain.find("tintId"), std::string::npos) << plain;
  auto back = ListFromJson<BodyJsonObject>(plain);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0]->tintId, ConstNumber::DefaultColor) << "an older slot reads as untinted";
  record->tintId = kTint;
  const std::string tinted = ToJsonList(std::vector<BodyJsonObjectPtr>{record});
  EXPECT_EQ(ListFromJson<BodyJsonObject>(tinted)[0]->tintId, kTint);
  EXPECT_EQ(tinted.substr(0, tinted.size() - 2), plain.substr(0, plain.size() - 2) + ",\"tintId\":" + std::to_string(kTint));
}

}  // namespace
}  // namespace lumoria_test
