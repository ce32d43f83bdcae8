// Outfit slots as a player uses them: buying them in order, saving, restoring, the previews.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

#include "app/Game.h"
#include "data/ConstNumber.h"
#include "dressup/BodyColorCtr.h"
#include "saves/SaveButton.h"
#include "shell/screen/BGCtr.h"
#include "shell/ui/Confirm.h"
#include "saves/Unsaved.h"
#include "tests/saves/saves_fixture.h"
#include "tests/support/param_names.h"

namespace lumoria_test {
namespace {

using platform::Prefs;

class OutfitSlots : public SavesScreen {
 protected:
  std::string Price() { return PayController::_instance->PriceText->text(); }
  bool PricedInDiamonds() {
    PayController* pay = PayController::_instance;
    return pay->coinImage->sprite == pay->diamondSprite;
  }
};

TEST_F(OutfitSlots, FreshInstallSellsSlotsOneAfterTheOtherAtRisingPrices) {
  Boot(kSettled);
  Store().Coin(150);
  OpenRow();
  EXPECT_EQ(FrameName(1), "pressdown") << "slot 1 is open and selected from the start";
  for (int id = 2; id <= saves::kOutfitSlots; ++id) EXPECT_EQ(FrameName(id), "lock") << id;
  EXPECT_EQ(StackSize(), 1u) << "the open row's close action";

  // Only slot 2 is for sale; a tap on slot 3 does nothing at all.
  TapSlot(3);
  EXPECT_FALSE(Open("PayPanel"));
  EXPECT_FALSE(Prefs::HasKey("BodySavePrice"));
  EXPECT_EQ(StackSize(), 1u);

  TapSlot(2);
  ASSERT_TRUE(Open("PayPanel"));
  EXPECT_EQ(Price(), "50");
  EXPECT_FALSE(PricedInDiamonds());
  EXPECT_EQ(Prefs::GetInt("BodySavePrice"), 50) << "written on first read";
  ConfirmOffer();
  EXPECT_EQ(Store().Coin(), 100);
  EXPECT_EQ(Prefs::GetString("LockBody"), "2");
  EXPECT_EQ(Prefs::GetInt("BodySavePrice"), 100);
  EXPECT_EQ(FrameName(2), "bg") << "bought, open, not selected";
  EXPECT_EQ(FrameName(1), "pressdown");
  EXPECT_TRUE(At(saves::SlotPath(2) + "/Player")->activeSelf());
  Back();  // the success panel

  TapSlot(3);
  ASSERT_TRUE(Open("PayPanel"));
  EXPECT_EQ(Price(), "100");
  ConfirmOffer();
  EXPECT_EQ(Store().Coin(), 0);
  EXPECT_EQ(Prefs::GetString("LockBody"), "2_3");
}

TEST_F(OutfitSlots, SlotsBoughtEarlierOpenAtStartAndSlotFiveCostsTwentyDiamonds) {
  Prefs::SetString("LockBody", "2_3_4");
  Prefs::SetInt("BodySavePrice", 200);
  Boot(kSettled);
  Store().Coin(1000);
  Store().Diamond(20);
  OpenRow();
  for (int id : {2, 3, 4}) EXPECT_EQ(FrameName(id), "bg") << id;
  EXPECT_EQ(FrameName(5), "lock");

  TapSlot(5);
  ASSERT_TRUE(Open("PayPanel"));
  EXPECT_EQ(Price(), "20");
  EXPECT_TRUE(PricedInDiamonds());
  ConfirmOffer();
  EXPECT_EQ(Store().Diamond(), 0);
  EXPECT_EQ(Store().Coin(), 1000);
  EXPECT_EQ(Prefs::GetString("LockBody"), "2_3_4_5");
  EXPECT_EQ(Prefs::GetInt("BodySavePrice"), 250) << "a diamond slot raises the coin price too";
  EXPECT_EQ(FrameName(5), "bg");
}

TEST_F(OutfitSlots, APriceNearTheLargestNumberStopsThere) {
  Prefs::SetInt("BodySavePrice", std::numeric_limits<int>::max() - 10);
  Boot(kSettled);
  Store().Coin(std::numeric_limits<int>::max());
  OpenRow();
  TapSlot(2);
  ConfirmOffer();
  EXPECT_EQ(Store().Coin(), 10);
  EXPECT_EQ(Prefs::GetString("LockBody"), "2");
  EXPECT_EQ(Prefs::GetInt("BodySavePrice"), std::numeric_limits<int>::max());
}

struct StoredList {
  const char* lockBody;
  std::set<int> open;
  int next;  // the one slot on sale (0: none)
};

class StoredSlotList : public OutfitSlots, public ::testing::WithParamInterface<StoredList> {};

// Pieces that are not slot numbers are skipped; the next slot for sale follows the last good one.
TEST_P(StoredSlotList, OpensTheNamedSlotsAndSellsTheNextOne) {
  const StoredList c = GetParam();
  Prefs::SetString("LockBody", c.lockBody);
  Boot(kSettled);
  Store().Coin(1000);
  OpenRow();
  for (int id = 2; id <= saves::kOutfitSlots; ++id)
    EXPECT_EQ(FrameName(id), c.open.count(id) ? "bg" : "lock") << "slot " << id;
  for (int id = 2; id <= saves::kOutfitSlots; ++id) {
    if (c.open.count(id)) continue;
    EXPECT_EQ(Slot(id)->CanLock(), id == c.next) << "slot " << id;
  }
  if (c.next) {
    TapSlot(c.next);
    EXPECT_TRUE(Open("PayPanel"));
  }
}

const char* const kStoredListNames[] = {"AWordAmongTheNumbers", "ZeroSevenAndMinusOneAmongThem", "Empty",
                                        "ANumberTooLarge", "SpacesSignsAndRepeats"};
INSTANTIATE_TEST_SUITE_P(Saves, StoredSlotList,
                         ::testing::Values(StoredList{"2_x_3", {2, 3}, 4}, StoredList{"0_7_-1_2", {2}, 3},
                                           StoredList{"", {}, 2}, StoredList{"2_3_99999999999999", {2, 3}, 4},
                                           StoredList{" 2_+3_3", {3}, 4}),
                         testing_support::CaseNames(kStoredListNames));

class SaveWithRow : public OutfitSlots, public ::testing::WithParamInterface<bool> {};

// Closed, the row opens, the outfit just written goes back on the character, and the row closes again;
// open, the character is left alone. Either way the file, the picture and the size are the slot's.
TEST_P(SaveWithRow, WritesFilePictureAndSizeForTheSelectedSlot) {
  const bool rowOpen = GetParam();
  Boot(kSettled);
  Wear(8, 801);
  const BodyJsonObjectPtr catalogueTop = Store().BodyJson()[801];
  if (rowOpen) OpenRow();
  ASSERT_EQ(RowOpen(), rowOpen);
  Save();

  const std::string file = Slurp(OutfitFile(1));
  EXPECT_NE(file.find("\"dressupID\":801,"), std::string::npos) << file;
  const std::string picture = Slurp(SlotPicture(1));
  ASSERT_TRUE(IsPng(picture)) << "PNG data under the .jpg name";
  platform::Picture decoded = platform::Picture::Decode(picture);
  EXPECT_EQ(decoded.width(), 360);
  EXPECT_EQ(decoded.height(), 640);
  // A cut-out: the corner is clear, her middle is not.
  EXPECT_EQ(decoded.GetPixel(2, 2).a, 0.0f);
  EXPECT_GT(decoded.GetPixel(180, 250).a, 0.9f);
  EXPECT_GE(Prefs::GetFloat("SaveBodyLineX1"), 200.0f);
  EXPECT_GE(Prefs::GetFloat("SaveBodyLineY1"), 1000.0f);
  EXPECT_FALSE(Prefs::HasKey("SaveBodyLineX2"));
  EXPECT_EQ(RowOpen(), rowOpen);
  EXPECT_TRUE(Wears(PreviewCharacter(1), 801));

  BodyJsonObjectPtr worn;
  for (auto& child : Character()->children())
    if (auto* item = child->GetComponent<BodyItem>(); item && item->myJsonObject->dressupID == 801)
      worn = item->myJsonObject;
  ASSERT_TRUE(worn);
  if (rowOpen)
    EXPECT_EQ(worn, catalogueTop) << "the character was not touched";
  else
    EXPECT_NE(worn, catalogueTop) << "the saved outfit was put back on";
  const std::vector<int> ids = Worn(Character());
  EXPECT_EQ(ids.size(), std::set<int>(ids.begin(), ids.end()).size()) << "nothing worn twice";
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveWithRow, ::testing::Values(false, true),
                         testing_support::BoolNames("RowOpen", "RowClosed"));

// A save tapped before any slot is selected waits for slot 1 to be back on her, then saves into it.
TEST_F(OutfitSlots, SaveBeforeTheSlotsHaveStartedWaitsForSlotOne) {
  Boot(0.05);
  ASSERT_EQ(Store().SelectSaveID, -1);
  Tap(saves::kSavePath);
  EXPECT_FALSE(platform::Files::Exists(OutfitFile(1))) << "not yet: she is not wearing slot 1 yet";
  Wait(kSettled);
  for (int id : {-1, 0}) EXPECT_FALSE(platform::Files::Exists(OutfitFile(id))) << id;
  EXPECT_FALSE(Prefs::HasKey("SaveBodyLineX-1"));
  EXPECT_TRUE(platform::Files::Exists(OutfitFile(1)));
  EXPECT_TRUE(IsPng(Slurp(SlotPicture(1))));
  // Afterwards saving works.
  Wear(8, 801);
  Save();
  EXPECT_NE(Slurp(OutfitFile(1)).find("801"), std::string::npos);
}

// The heart tapped every few frames while the game starts: slot 1 keeps her outfit, whenever the tap
// falls (before the slots start, between their start and the restore, during the restore, after it).
TEST_F(OutfitSlots, HeartTapsDuringStartUpKeepSlotOne) {
  Boot(kSettled);
  Wear(8, 801);
  Wear(3, 301);
  Save();
  Wait(0.5);
  const std::string saved = Slurp(OutfitFile(1));
  ASSERT_NE(saved.find("801"), std::string::npos);
  Restart();
  platform::SceneManager::LoadScene(app::kFirstScene);
  for (int i = 0; i < 600 && platform::SceneManager::active()->name() != "Start"; ++i) Frames(1);
  ASSERT_EQ(platform::SceneManager::active()->name(), "Start");
  for (int frame = 0; frame < 120; frame += 5) {
    Script("tap " + std::string(saves::kSavePath) + "\nframes 4\n");
    const std::string now = Slurp(OutfitFile(1));
    ASSERT_NE(now.find("801"), std::string::npos) << "slot 1 lost her top at frame " << frame << ": " << now;
    ASSERT_NE(now.find("301"), std::string::npos) << "slot 1 lost her backdrop at frame " << frame;
  }
  Wait(kSettled);
  EXPECT_NE(Slurp(OutfitFile(1)).find("801"), std::string::npos);
  EXPECT_TRUE(Wears(Character(), 801));
  EXPECT_EQ(BGCtr::_instance->CurrentBGJsonObject->dressupID, 301);
}

// An empty slot takes everything off her: a look no slot holds is asked about first, and only then.
TEST_F(OutfitSlots, AnEmptySlotAsksBeforeItTakesAnUnsavedLookOff) {
  Prefs::SetString("LockBody", "2_3");
  Boot(kSettled);
  Wear(8, 801);
  OpenRow();
  TapSlot(2);
  ASSERT_TRUE(Confirm::_instance->asking());
  EXPECT_EQ(Confirm::_instance->question(), saves::kEmptySlotQuestion);
  // "No" and the back key leave her, and the selection, as they were.
  TapAndSettle("Canvas/Confirm/Card/No");
  EXPECT_FALSE(Confirm::_instance->asking());
  EXPECT_TRUE(Wears(Character(), 801));
  EXPECT_EQ(Store().SelectSaveID, 1);
  EXPECT_EQ(FrameName(1), "pressdown");
  TapSlot(2);
  ASSERT_TRUE(Confirm::_instance->asking());
  Back();
  EXPECT_FALSE(Confirm::_instance->asking());
  EXPECT_TRUE(RowOpen()) << "the back key answered the question, it did not close the row";
  EXPECT_TRUE(Wears(Character(), 801));
  // "Yes" does what the tap always did: slot 2 is chosen and its empty outfit put on.
  TapSlot(2);
  TapAndSettle("Canvas/Confirm/Card/Yes");
  EXPECT_EQ(Store().SelectSaveID, 2);
  EXPECT_EQ(FrameName(2), "pressdown");
  EXPECT_FALSE(Wears(Character(), 801));
  // A look just put on from a slot is nothing to lose: the next empty slot is chosen at once.
  TapSlot(3);
  EXPECT_FALSE(Confirm::_instance->asking());
  EXPECT_EQ(Store().SelectSaveID, 3);
  // Nor is a saved one.
  CloseRow();
  Wear(8, 801);
  Save();
  OpenRow();
  TapSlot(2);
  EXPECT_FALSE(Confirm::_instance->asking());
  EXPECT_EQ(Store().SelectSaveID, 2);
}

// The "+" of an open slot shows only while it holds nothing: never through a saved preview.
TEST_F(OutfitSlots, ThePlusShowsOnlyOnOpenSlotsThatHoldNothing) {
  Prefs::SetString("LockBody", "2");
  Boot(kSettled);
  OpenRow();
  auto plus = [&](int id) { return At(saves::SlotPath(id) + "/Frame/Plus")->activeInHierarchy(); };
  EXPECT_TRUE(plus(1)) << "slot 1 holds nothing yet";
  EXPECT_TRUE(plus(2));
  EXPECT_FALSE(plus(3)) << "locked";
  EXPECT_NE(At(saves::SlotPath(2) + "/Frame")->GetComponent<platform::Image>()->sprite,
            SelectBodySave::_instance->jiesuoBG)
      << "the open frame itself draws no \"+\"";
  CloseRow();
  Wear(8, 801);
  Save();
  OpenRow();
  EXPECT_FALSE(plus(1)) << "slot 1 holds her outfit";
  EXPECT_TRUE(plus(2));
  Restart();
  Boot(kSettled);
  OpenRow();
  EXPECT_FALSE(plus(1)) << "and still does at the next start";
  EXPECT_TRUE(plus(2));
}

// A tinted hair colour saved in slot 1 is on her after the next start, and stays through the start-up.
TEST_F(OutfitSlots, TheSavedHairColourStaysAfterTheNextStart) {
  Boot(kSettled);
  TapTab(2);
  Tap("Canvas/ColorPanel/Swatches/Content/Color5");
  TapAndSettle("Canvas/ColorPanel/Close");
  Save();
  Wait(0.5);
  ASSERT_NE(Slurp(OutfitFile(1)).find("\"colorId\":5"), std::string::npos);
  Restart();
  Boot(kSettled + 2.5);  // past every start-up step, the 2-second colour reset among them
  for (const char* layer : {"FrontHair", "backHair"}) {
    platform::Node* hair = Character()->Find(layer);
    EXPECT_EQ(hair->GetComponent<BodyItem>()->myJsonObject->colorId, 5) << layer;
    auto* tint = hair->Find("white")->GetComponent<platform::SpriteRenderer>();
    EXPECT_TRUE(tint->sprite) << layer << " shows its tint";
  }
  // Saved again, it keeps the colour.
  Save();
  Wait(0.5);
  EXPECT_NE(Slurp(OutfitFile(1)).find("\"colorId\":5"), std::string::npos);
}

class RestoreBackground : public OutfitSlots, public ::testing::WithParamInterface<bool> {};

TEST_P(RestoreBackground, RestoringShowsTheSavedBackgroundOrTheDefault) {
  const bool withBackground = GetParam();
  Boot(kSettled);
  if (withBackground) Wear(3, 301);
  Wear(8, 801);
  Save();
  // Change everything, then choose the slot again.
  Wear(3, 303);
  Wear(8, 801);  // a second tap takes the top off
  ASSERT_FALSE(Wears(Character(), 801));
  OpenRow();
  TapSlot(1);
  EXPECT_TRUE(Wears(Character(), 801));
  EXPECT_EQ(BGCtr::_instance->CurrentBGJsonObject->dressupID, withBackground ? 301 : 0);
}

INSTANTIATE_TEST_SUITE_P(Saves, RestoreBackground, ::testing::Values(false, true),
                         testing_support::BoolNames("WithABackground", "WithoutABackground"));

TEST_F(OutfitSlots, OnlyTheSelectedSlotsPreviewFollowsThePalette) {
  Prefs::SetString("LockBody", "2");
  Boot(kSettled);
  auto tint = [&](int slot) -> platform::SpriteRenderer* {
    return PreviewCharacter(slot)->Find("FrontHair/white")->GetComponent<platform::SpriteRenderer>();
  };
  const auto swatch = [&](int row) {
    TapTab(2);
    Tap("Canvas/ColorPanel/Swatches/Content/Color" + std::to_string(row));
  };
  swatch(3);
  ASSERT_TRUE(tint(1)->sprite) << "slot 1 is selected: its preview takes the tint";
  EXPECT_FALSE(tint(2)->sprite);
  const platform::Color three = tint(1)->color;

  // While she stands aside for the palette the buttons beside her make way.
  for (const char* button : {saves::kBodyShotPath, saves::kOpenRowPath, saves::kSavePath})
    EXPECT_FALSE(At(button)->GetComponent<platform::CanvasGroup>()->interactable) << button;
  // The palette covers the row's button: close it first, as a player would.
  TapAndSettle("Canvas/ColorPanel/Close");
  EXPECT_TRUE(At(saves::kBodyShotPath)->GetComponent<platform::CanvasGroup>()->interactable);
  OpenRow();
  ASSERT_TRUE(RowOpen());
  TapSlot(2);
  // Slot 2 is empty and her new colour is not saved: the tap asks first.
  ASSERT_TRUE(Confirm::_instance->asking());
  TapAndSettle("Canvas/Confirm/Card/Yes");
  CloseRow();
  swatch(5);
  ASSERT_TRUE(tint(2)->sprite);
  EXPECT_NE(tint(2)->color, three);
  EXPECT_EQ(tint(1)->color, three) << "slot 1 is no longer selected: its preview keeps its colour";
}

// What the new outfit lacks must not stay on the preview, or in the picture taken from it.
TEST_F(OutfitSlots, APreviewShowsExactlyTheOutfitJustSaved) {
  Boot(kSettled);
  Wear(8, 801);
  Wear(10, 1001);
  Save();
  ASSERT_TRUE(Wears(PreviewCharacter(1), 801));
  const std::string withTop = Slurp(SlotPicture(1));

  Tap(Cell(10, 1001));  // the coat off
  Wear(8, 801);         // and the top
  Save();
  EXPECT_FALSE(Wears(PreviewCharacter(1), 801));
  EXPECT_FALSE(Wears(PreviewCharacter(1), 1001));
  std::vector<int> main = Worn(Character()), preview = Worn(PreviewCharacter(1));
  std::sort(main.begin(), main.end());
  std::sort(preview.begin(), preview.end());
  EXPECT_EQ(preview, main);
  EXPECT_NE(Slurp(SlotPicture(1)), withTop);
}

TEST_F(OutfitSlots, SlotOneIsWornAgainAtTheNextStart) {
  Boot(kSettled);
  Wear(8, 801);
  Wear(3, 301);
  Save();
  Restart();
  Boot(kSettled);
  EXPECT_TRUE(Wears(Character(), 801));
  EXPECT_TRUE(Wears(PreviewCharacter(1), 801));
  EXPECT_EQ(BGCtr::_instance->CurrentBGJsonObject->dressupID, 301);
  EXPECT_FALSE(RowOpen()) << "the row closes once slot 1 is on";
}

// Taps in one frame and a few frames apart: one save at a time, and never a layer worn twice.
TEST_F(OutfitSlots, RepeatedTapsSaveOnceAtATimeAndWearNothingTwice) {
  Prefs::SetString("LockBody", "2");
  Boot(kSettled);
  Wear(8, 801);
  auto* save = At(saves::kSavePath)->GetComponent<platform::Button>();
  save->onClick.Invoke();
  save->onClick.Invoke();
  EXPECT_TRUE(At(saves::kSavePath)->GetComponent<SaveButton>()->saving());
  Script("frames 2\n");
  save->onClick.Invoke();
  Wait(0.5);
  EXPECT_FALSE(At(saves::kSavePath)->GetComponent<SaveButton>()->saving());
  EXPECT_TRUE(IsPng(Slurp(SlotPicture(1))));

  OpenRow();
  auto* slot = At(saves::SlotPath(1))->GetComponent<platform::Button>();
  for (int i = 0; i < 3; ++i) slot->onClick.Invoke();
  Script("frames 1\n");
  slot->onClick.Invoke();
  Wait(0.3);
  for (platform::Node* who : {Character(), PreviewCharacter(1)}) {
    const std::vector<int> ids = Worn(who);
    EXPECT_EQ(ids.size(), std::set<int>(ids.begin(), ids.end()).size());
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 801), 1);
  }
  // A save into slot 2 while slot 1's restore runs goes to slot 2 only.
  TapSlot(2);
  Save();
  EXPECT_TRUE(platform::Files::Exists(OutfitFile(2)));
  EXPECT_TRUE(platform::Files::Exists(SlotPicture(2)));
  EXPECT_NE(Slurp(OutfitFile(1)).find("801"), std::string::npos);
}

class SaveAndSlotInOneFrame : public OutfitSlots, public ::testing::WithParamInterface<bool> {};

// The heart and a slot tapped in one frame, in either order: a slot never gets a half-cleared character
// written over it. Slot 1 holds a top, slot 2 nothing; slot 1 is selected and worn.
TEST_P(SaveAndSlotInOneFrame, NoSlotIsEmptiedByASaveDuringARestore) {
  const bool saveFirst = GetParam();
  Prefs::SetString("LockBody", "2");
  Boot(kSettled);
  Wear(8, 801);
  Save();
  ASSERT_NE(Slurp(OutfitFile(1)).find("\"dressupID\":801,"), std::string::npos);
  OpenRow();
  auto* save = At(saves::kSavePath)->GetComponent<platform::Button>();
  auto* slot2 = At(saves::SlotPath(2))->GetComponent<platform::Button>();
  if (saveFirst) {
    save->onClick.Invoke();
    slot2->onClick.Invoke();  // held while the save runs
  } else {
    slot2->onClick.Invoke();
    save->onClick.Invoke();  // waits for slot 2's outfit to be on, then saves it into slot 2
  }
  Wait(0.5);
  EXPECT_NE(Slurp(OutfitFile(1)).find("\"dressupID\":801,"), std::string::npos) << Slurp(OutfitFile(1));
  if (saveFirst) {
    EXPECT_EQ(Store().SelectSaveID, 1);
    EXPECT_TRUE(Wears(Character(), 801));
  } else {
    EXPECT_EQ(Store().SelectSaveID, 2);
    EXPECT_FALSE(Wears(Character(), 801));
    EXPECT_EQ(Slurp(OutfitFile(2)).find("801"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveAndSlotInOneFrame, ::testing::Values(true, false),
                         testing_support::BoolNames("SaveFirst", "SlotFirst"));

}  // namespace
}  // namespace lumoria_test
