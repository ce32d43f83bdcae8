// Trying a locked item on from the purchase dialog: it goes on her with its lock and a "Buy" pill, and it
// never reaches a slot, a photo or a file; buying puts an item on.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "dressup/BodySmallItem.h"
#include "dressup/ChallengeCard.h"
#include "dressup/GridMarks.h"
#include "dressup/TryOn.h"
#include "platform/host/android.h"
#include "platform/render/capture.h"
#include "saves/jietu.h"
#include "signin/NetQiandao.h"
#include "shell/ui/Confirm.h"
#include "tests/saves/saves_fixture.h"

namespace lumoria_test {
namespace {

namespace fs = std::filesystem;

constexpr int kTops = 8;
constexpr int kFreeTop = 801, kLockedTop = 805;  // 805 costs 60 coins

// Counts the pixels whose red, green and blue differences add up to more than 0.03; alpha is not
// compared. Pictures of unequal size return one more than the pixel count of a, so 10x10 against
// another size gives 101, which can never pass for a match.
int Differing(const platform::Picture& a, const platform::Picture& b) {
  if (a.width() != b.width() || a.height() != b.height()) return a.width() * a.height() + 1;
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const platform::Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
      // The comparison yields 0 or 1, which is added to n. Differences of 0.005 in each channel
      // sum to 0.015 and are let through as rounding; 0.02 in each sums to 0.06 and counts.
      n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.03f;
    }
  return n;
}

class TryOn : public SavesScreen {
 protected:
  // Boots past the start-up delays, so the late restore of slot 1 cannot change what a test has
  // put on her.
  void SetUp() override {
    SavesScreen::SetUp();
    platform::AndroidHelper::Reset();
    Boot(kSettled);
  }
  void TearDown() override {
    // This value outlives a single test, so it is cleared before the next one starts.
    jietu::now = nullptr;
    SavesScreen::TearDown();
  }
  BodySmallItem* CellOf(int id) { return At(Cell(kTops, id))->GetComponent<BodySmallItem>(); }
  bool BuyPillShown() { return At(dressup::kTryOnBuyPath)->activeInHierarchy(); }
  Confirm* Question() { return At(dressup::kTryOnQuestionPath)->GetComponent<Confirm>(); }
  std::string TryOnLabel() {
    return At("Canvas/PayPanel/Card/TryOn/Text")->GetComponent<platform::Text>()->text();
  }
  // Wears the free top, then tries the locked one on over it from its dialog.
  void TryTheLockedTopOn() {
    // The free top goes on first so that the try-on has something to cover; the tests then check
    // that 801 comes back or is saved in place of 805.
    Wear(kTops, kFreeTop);
    Wait(0.2);
    TapAndSettle(Cell(kTops, kLockedTop));
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(Open("PayPanel"));
    TapAndSettle("Canvas/PayPanel/Card/TryOn");
    ASSERT_TRUE(Wears(Character(), kLockedTop));
  }
  // Every file the game keeps, read whole.
  std::string EverySaveFile() {
    std::string all;
    // Walks everything below the data directory, subfolders included, and joins the contents into
    // one string, so a single search covers outfits, pictures and any other file kept there.
    for (auto& entry : fs::recursive_directory_iterator(dataDir))
      if (entry.is_regular_file()) all += Slurp(entry.path().string());
    return all;
  }
  // Takes a photo that is expected to go through without a question, and returns it decoded, or an
  // empty picture when there is none. The newest photo is taken to be the last path in sorted
  // order, so later photos must get later names.
  platform::Picture Photo() {
    const size_t before = Pictures().size();
    TapAndSettle(saves::kBodyShotPath);
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns
    // nothing.
    EXPECT_EQ(Pictures().size(), before + 1);
    if (At(saves::kResultPath)->activeSelf()) TapAndSettle(saves::kResultClosePath);
    return Pictures().empty() ? platform::Picture() : platform::Picture::Decode(Slurp(Pictures().back()));
  }
};

TEST_F(TryOn, TheDialogPutsALockedItemOnWithItsLockAndTheBuyPillOpensItAgain) {
  Wear(kTops, kFreeTop);
  Wait(0.2);
  EXPECT_FALSE(BuyPillShown());
  TapAndSettle(Cell(kTops, kLockedTop));
  ASSERT_TRUE(Open("PayPanel"));
  EXPECT_TRUE(At("Canvas/PayPanel/Card/TryOn")->activeInHierarchy());
  EXPECT_EQ(TryOnLabel(), "Try on");
  TapAndSettle("Canvas/PayPanel/Card/TryOn");

  EXPECT_FALSE(Open("PayPanel"));
  EXPECT_EQ(StackSize(), 0u) << "closed as a decline closes it";
  EXPECT_TRUE(Wears(Character(), kLockedTop));
  EXPECT_FALSE(Wears(Character(), kFreeTop)) << "one top at a time";
  BodySmallItem* tried = CellOf(kLockedTop);
  EXPECT_TRUE(tried->locked()) << "not bought";
  EXPECT_TRUE(tried->worn());
  EXPECT_FALSE(CellOf(kFreeTop)->worn());
  EXPECT_TRUE(BuyPillShown());
  // The store never received coins in this test, so trying on must work with a balance of 0.
  EXPECT_EQ(Store().Coin(), 0);

  // The pill offers it again; now the dialog can take it off, and what it covered comes back.
  TapAndSettle(dressup::kTryOnBuyPath);
  ASSERT_TRUE(Open("PayPanel"));
  // The cast brings the cell to the interface type that the dialog holds, so the two pointers can
  // be compared. The pill must offer the very cell that was tried on.
  EXPECT_EQ(PayController::_instance->currentItem(), static_cast<IBuyBase*>(tried));
  EXPECT_EQ(TryOnLabel(), "Take off");
  TapAndSettle("Canvas/PayPanel/Card/TryOn");
  EXPECT_FALSE(Wears(Character(), kLockedTop));
  EXPECT_TRUE(Wears(Character(), kFreeTop));
  EXPECT_TRUE(CellOf(kFreeTop)->selected());
  EXPECT_FALSE(BuyPillShown());
}

TEST_F(TryOn, ThingsThatCannotBeWornHaveNoTryOn) {
  // A locked outfit slot: its offer has no "Try on".
  OpenRow();
  TapAndSettle(saves::SlotPath(2));
  ASSERT_TRUE(Open("PayPanel"));
  // Slots and clothes are sold through the same dialog, so the button has to be hidden for an
  // offer that is not clothing.
  EXPECT_FALSE(At("Canvas/PayPanel/Card/TryOn")->activeInHierarchy());
}

TEST_F(TryOn, SavingAsksAndTakingOffKeepsTheTryOnOutOfTheSlotAndItsPicture) {
  TryTheLockedTopOn();
  // Read after the try-on is already on, so the comparison below isolates what the tap on Save
  // does.
  const std::string before = Slurp(OutfitFile(1));
  Tap(saves::kSavePath);
  Wait(0.4);
  ASSERT_TRUE(Question()->asking());
  EXPECT_EQ(Slurp(OutfitFile(1)), before) << "nothing is saved while the question waits";

  TapAndSettle(std::string(dressup::kTryOnQuestionPath) + "/Card/No");  // "Take off"
  // Answering the question resumes the save that was held back; no second tap on Save follows. The
  // wait and the settling let the outfit file and the picture be finished before they are read.
  Wait(0.6);
  SettleRequests();
  const std::string saved = Slurp(OutfitFile(1));
  EXPECT_EQ(saved.find("\"dressupID\":805"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"dressupID\":801"), std::string::npos) << "what it covered is saved instead";
  EXPECT_FALSE(Wears(Character(), kLockedTop));
  // The slot's file is named .jpg, but its bytes are checked for the PNG signature.
  EXPECT_TRUE(IsPng(Slurp(SlotPicture(1))));
  EXPECT_FALSE(Wears(PreviewCharacter(1), kLockedTop)) << "the slot's picture is drawn from its preview";
}

TEST_F(TryOn, AnsweringBuyOpensTheDialogAndWhatIsBoughtIsSaved) {
  // Exactly the price of 805, so the balance must be 0 after the purchase.
  Store().Coin(60);
  TryTheLockedTopOn();
  Tap(saves::kSavePath);
  Wait(0.4);
  ASSERT_TRUE(Question()->asking());
  TapAndSettle(std::string(dressup::kTryOnQuestionPath) + "/Card/Yes");  // "Buy"
  ASSERT_TRUE(Open("PayPanel"));
  EXPECT_EQ(PayController::_instance->currentItem(), static_cast<IBuyBase*>(CellOf(kLockedTop)));
  ConfirmOffer();
  Back();  // the success panel
  EXPECT_EQ(Store().Coin(), 0);
  EXPECT_FALSE(CellOf(kLockedTop)->locked());
  EXPECT_TRUE(Wears(Character(), kLockedTop)) << "a bought try-on stays on";
  EXPECT_FALSE(BuyPillShown());

  // The same button that raised the question earlier now saves directly, since the top has been
  // bought.
  Save();
  Wait(0.6);
  SettleRequests();
  EXPECT_FALSE(Question()->asking()) << "nothing left to ask about";
  EXPECT_NE(Slurp(OutfitFile(1)).find("\"dressupID\":805"), std::string::npos);
}

TEST_F(TryOn, BuyingFromTheGridPutsTheItemOn) {
  Store().Coin(60);
  Wear(kTops, kFreeTop);
  TapAndSettle(Cell(kTops, kLockedTop));
  // No "Try on" comes before this; the purchase alone has to dress her and take 801 off.
  ConfirmOffer();
  EXPECT_TRUE(Wears(Character(), kLockedTop));
  EXPECT_FALSE(Wears(Character(), kFreeTop));
  EXPECT_FALSE(CellOf(kFreeTop)->selected()) << "the top it replaced no longer shows chosen";
  EXPECT_TRUE(CellOf(kLockedTop)->worn());
}

TEST_F(TryOn, APhotoWithATryOnShowsHerWithoutIt) {
  jietu::now = nullptr;
  Wear(kTops, kFreeTop);
  Wait(0.3);
  // The reference photo, with only the free top on, against which both later photos are measured.
  const platform::Picture without = Photo();
  TapAndSettle(Cell(kTops, kLockedTop));
  TapAndSettle("Canvas/PayPanel/Card/TryOn");
  ASSERT_TRUE(Wears(Character(), kLockedTop));

  // Photo() is not used here: it expects the picture right after the tap, while this shot has to
  // wait for the answer.
  const size_t before = Pictures().size();
  Tap(saves::kBodyShotPath);
  Wait(0.4);
  ASSERT_TRUE(Question()->asking());
  EXPECT_EQ(Pictures().size(), before) << "no photo while the question waits";
  TapAndSettle(std::string(dressup::kTryOnQuestionPath) + "/Card/No");
  Wait(0.4);
  SettleRequests();
  ASSERT_EQ(Pictures().size(), before + 1);
  if (At(saves::kResultPath)->activeSelf()) TapAndSettle(saves::kResultClosePath);
  const platform::Picture taken = platform::Picture::Decode(Slurp(Pictures().back()));
  // Zero also proves equal size, as a mismatch never returns 0.
  EXPECT_EQ(Differing(taken, without), 0) << "the photo shows the try-on";

  // The same top once bought is in the photo: the comparison above can tell them apart.
  Store().Coin(60);
  // Declining took 805 off without buying it, so its cell is still locked and opens the dialog
  // again.
  TapAndSettle(Cell(kTops, kLockedTop));
  ConfirmOffer();
  Back();
  Wait(0.3);
  const platform::Picture bought = Photo();
  EXPECT_GT(Differing(bought, without), 200);
}

TEST_F(TryOn, NoSaveEverHoldsATryOnAndARestartTakesItOff) {
  TryTheLockedTopOn();
  // Whatever asks for the outfit to keep gets it without the try-on.
  saves::OutfitRecords outfit = saves::OutfitToSave();
  for (const auto& record : outfit) EXPECT_NE(record->dressupID, kLockedTop);
  // Without this check an empty list would pass the loop above, which would then have compared
  // nothing.
  EXPECT_FALSE(outfit.empty()) << "the rest of her is kept";
  // Searched while she is still wearing the try-on, and once more after the restart, when start-up
  // has had its own chance to write files.
  EXPECT_EQ(EverySaveFile().find("\"dressupID\":805"), std::string::npos);

  Restart();
  Boot(kSettled);
  EXPECT_FALSE(Wears(Character(), kLockedTop));
  EXPECT_TRUE(CellOf(kLockedTop)->locked());
  EXPECT_FALSE(CellOf(kLockedTop)->worn());
  EXPECT_FALSE(BuyPillShown());
  EXPECT_EQ(EverySaveFile().find("\"dressupID\":805"), std::string::npos);
}

TEST_F(TryOn, TheBackKeyLeavesTheQuestionUnansweredAndNothingSaved) {
  TryTheLockedTopOn();
  const std::string before = Slurp(OutfitFile(1));
  Tap(saves::kSavePath);
  Wait(0.4);
  ASSERT_TRUE(Question()->asking());
  Back();
  EXPECT_FALSE(Question()->asking());
  // Long enough for a save that had wrongly gone ahead to reach the file before it is compared.
  Wait(0.6);
  SettleRequests();
  // Back is neither answer: "Take off" would have removed 805 and gone on to save, while here both
  // she and the file stay as they were.
  EXPECT_TRUE(Wears(Character(), kLockedTop)) << "still trying it on";
  EXPECT_EQ(Slurp(OutfitFile(1)), before);
}

TEST_F(TryOn, AChallengeLookIsJudgedOnlyWithWhatSheOwns) {
  TryTheLockedTopOn();
  NetQiandao::_instance->urlTime = {2026, 12, 31, 10, 0, 0, 0};
  TapAndSettle("Canvas/ItemPanel/Challenge");
  auto* card = dressup::ChallengeCard::_instance;
  ASSERT_TRUE(card && card->day());
  TapAndSettle("Canvas/ChallengePanel/Card/Submit");
  ASSERT_TRUE(Question()->asking()) << "the try-on is settled first";
  EXPECT_FALSE(card->verdict()) << "nothing judged while she wears a try-on";
  // Answers through the object instead of its button. The submission that was held back then
  // carries on by itself, so the verdict appears without a second tap on Submit.
  Question()->Answer(false);  // take it off
  Wait(0.5);
  EXPECT_FALSE(Wears(Character(), kLockedTop));
  EXPECT_TRUE(card->verdict()) << "the look is judged once the try-on is off";
}

}  // namespace
}  // namespace lumoria_test
