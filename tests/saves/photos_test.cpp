// Photographs, outfit pictures and sharing: what lands in which folder, under which name, and what the
// share button does.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/host/android.h"
#include "platform/render/capture.h"
#include "platform/device/clipboard.h"
#include "dressup/FontItem.h"
#include "dressup/TextSticker.h"
#include "room/RoomPlacer.h"
#include "room/RoomScreen.h"
#include "saves/JieTuItem.h"
#include "shell/pieces/RoomItem.h"
#include "saves/jietu.h"
#include "shell/screen/PlayerManager.h"
#include "shell/screen/Tools.h"
#include "tests/saves/saves_fixture.h"

namespace lumoria_test {
namespace {

namespace fs = std::filesystem;

// std::tm counts years from 1900 and months from 0, so 3 March 2024 is stored as tm_year 124 and
// tm_mon 2. The fields not set here, weekday and day of the year among them, stay zero.
std::tm LocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

// The stem is year, month, day, hour, minute and second run together, with no mark for morning or
// afternoon. 14:05:09 and 02:05:09 therefore give the same 14 digits, and hour 0 is written as 12,
// just as noon is. Names can thus clash twelve hours apart as well as within one second.
TEST(CameraFileStem, CountsHoursOnTheTwelveHourClock) {
  struct Case {
    std::tm when;
    const char* stem;
  } cases[] = {
      {LocalTime(2024, 3, 3, 14, 5, 9), "20240303020509"},
      {LocalTime(2024, 3, 3, 2, 5, 9), "20240303020509"},
      {LocalTime(2024, 12, 31, 0, 0, 0), "20241231120000"},
      {LocalTime(2024, 1, 1, 12, 59, 59), "20240101125959"},
  };
  for (const Case& c : cases) EXPECT_EQ(jietu::CameraFileStem(c.when), c.stem);
}

// A picture saved at another window size is smaller than the sprite asked for: the sprite stops at it.
TEST(PictureSprite, ASpriteNeverReachesPastItsPicture) {
  // The picture is 100 by 50. Asking for 1080 by 1920 is cut down to 100 by 50 on both sides,
  // while 40 by 30 fits inside and is kept as asked.
  platform::Picture small(100, 50, true);
  const std::string bytes = platform::Capture::EncodeToPNG(small);
  auto sprite = PlayerManager::PictureSprite(bytes, 1080, 1920);
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->rect(), (platform::Rect{0, 0, 100, 50}));
  EXPECT_EQ(sprite->pivot().x, 0.0f);
  auto part = PlayerManager::PictureSprite(bytes, 40, 30);
  EXPECT_EQ(part->rect(), (platform::Rect{0, 0, 40, 30}));
  // Bytes that do not decode, and no bytes at all, give a null sprite, so a caller has to test the
  // result before using it.
  EXPECT_FALSE(PlayerManager::PictureSprite("not a picture", 10, 10));
  EXPECT_FALSE(PlayerManager::PictureSprite("", 10, 10));
}

class Photos : public SavesScreen {
 protected:
  void SetUp() override {
    SavesScreen::SetUp();
    platform::AndroidHelper::Reset();
    Boot(kSettled);
  }
  void TearDown() override {
    // The clock hook is a global. A test that pins it would otherwise hand its fixed time to
    // whichever test runs next.
    jietu::now = nullptr;
    SavesScreen::TearDown();
  }
  bool ResultOpen() { return At(saves::kResultPath)->activeSelf(); }
};

struct Shot {
  const char* button;
  int width, height;
  const char* frame;  // the result panel's frame that shows it
};

// Photos already brings the gtest fixture base, so only the parameter interface is added;
// TestWithParam would bring in a second testing::Test.
class PhotoSize : public Photos, public ::testing::WithParamInterface<Shot> {};

// (0, 0) is the screen, (1, 1) a square of its width; the file is PNG data with a ".png" name.
TEST_P(PhotoSize, APhotoIsAPngOfTheButtonsSizeInThePicturesFolder) {
  const Shot c = GetParam();
  // The scan counter is compared with its value before the tap, so scans made earlier do not
  // matter.
  const int scans = platform::MediaScanner::scanCount();
  TapAndSettle(c.button);
  const auto files = Pictures();
  // An assertion that stops the test, because files[0] is read straight after it.
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(fs::path(files[0]).extension(), ".png");
  const std::string bytes = Slurp(files[0]);
  ASSERT_TRUE(IsPng(bytes));
  platform::Picture decoded = platform::Picture::Decode(bytes);
  EXPECT_EQ(decoded.width(), c.width);
  EXPECT_EQ(decoded.height(), c.height);
  EXPECT_EQ(Store().currentScreenPath, files[0]);
  EXPECT_EQ(platform::MediaScanner::scanCount(), scans + 1);
  EXPECT_EQ(At(saves::kResultPath)->localPosition(), (platform::Vec3{0, 0, 0}));
  EXPECT_TRUE(ResultOpen());
  EXPECT_TRUE(At(std::string(saves::kResultPath) + "/Card/" + c.frame)->activeSelf());
  EXPECT_TRUE(At(saves::kOpenRowPath)->activeInHierarchy()) << "the buttons come back after the capture";
  // The open result panel is the one entry on the stack, and Back both closes it and takes that
  // entry off.
  EXPECT_EQ(StackSize(), 1u);
  Back();
  EXPECT_FALSE(ResultOpen());
  EXPECT_EQ(StackSize(), 0u);
}

// The tests run on a 360 by 640 screen: the body shot has its full size, the head shot is a square
// of its 360 width.
INSTANTIATE_TEST_SUITE_P(Saves, PhotoSize,
                         ::testing::Values(Shot{saves::kBodyShotPath, 360, 640, "BodyBG"},
                                           Shot{saves::kHeadShotPath, 360, 360, "TouBG"}));

// An interface in front of the world (an advert's strip, say) is not part of her photograph.
TEST_F(Photos, APhotoLeavesOutWhatIsDrawnInFrontOfTheWorld) {
  platform::Node* front = platform::SceneManager::active()->CreateRoot("InFront");
  front->AddComponent<platform::Canvas>()->sortingOrder = 30000;
  platform::Node* strip = front->AddChild("Strip");
  strip->AddComponent<platform::RectTransform>()->Stretch();
  auto* red = strip->AddComponent<platform::Image>();
  red->color = {1, 0, 0, 1};
  // The strip is stretched over its whole parent, so it must let touches through or the tap on the
  // camera button would land on it.
  red->raycastTarget = false;
  Wait(0.1);
  TapAndSettle(saves::kBodyShotPath);
  ASSERT_EQ(Pictures().size(), 1u);
  platform::Picture photo = platform::Picture::Decode(Slurp(Pictures()[0]));
  // With the strip covering everything, one pixel near a corner is enough to tell whether it was
  // captured.
  const platform::Color corner = photo.GetPixel(4, 4);
  EXPECT_FALSE(corner.r > 0.9f && corner.g < 0.1f && corner.b < 0.1f) << "the red strip is in the photo";
  EXPECT_TRUE(front->activeSelf()) << "and it is back afterwards";
}

TEST_F(Photos, PicturesTakenInTheSameSecondAreAllKept) {
  // The pinned clock makes all three photos ask for the stem 20240303020509. The first gets the
  // plain name, the second _1, and the third skips _2, held by a directory, and gets _3.
  jietu::now = [] { return LocalTime(2024, 3, 3, 14, 5, 9); };
  TapAndSettle(saves::kBodyShotPath);
  const std::string first = picturesDir + "/20240303020509.png";
  const std::string firstBytes = Slurp(first);
  ASSERT_TRUE(IsPng(firstBytes));
  Back();
  // Anything at all under a name keeps it taken.
  fs::create_directory(picturesDir + "/20240303020509_2.png");
  TapAndSettle(saves::kBodyShotPath);
  Back();
  TapAndSettle(saves::kHeadShotPath);
  EXPECT_EQ(Slurp(first), firstBytes) << "the first picture was not touched";
  EXPECT_TRUE(IsPng(Slurp(picturesDir + "/20240303020509_1.png")));
  EXPECT_TRUE(IsPng(Slurp(picturesDir + "/20240303020509_3.png")));
  EXPECT_EQ(Store().currentScreenPath, picturesDir + "/20240303020509_3.png");
}

TEST_F(Photos, AnOutfitPictureStaysOutOfTheGalleryAndTheShare) {
  const int scans = platform::MediaScanner::scanCount();
  Save();
  EXPECT_TRUE(IsPng(Slurp(SlotPicture(1))));
  EXPECT_TRUE(Pictures().empty());
  EXPECT_EQ(Store().currentScreenPath, "");
  EXPECT_EQ(platform::MediaScanner::scanCount(), scans);
  EXPECT_FALSE(ResultOpen());

  // After a photo, an outfit save leaves the photo as the one to share.
  TapAndSettle(saves::kBodyShotPath);
  Back();
  const std::string photo = Store().currentScreenPath;
  Save();
  EXPECT_EQ(Store().currentScreenPath, photo);
}

TEST_F(Photos, APictureThatCannotBeWrittenIsNeitherSharedNorScanned) {
  // A plain file now stands where the folder was, so no picture can be created under that path and
  // the write has to fail.
  fs::remove_all(picturesDir);
  platform::Files::WriteAtomic(picturesDir, "a file where the folder should be");
  const int scans = platform::MediaScanner::scanCount();
  TapAndSettle(saves::kBodyShotPath);
  EXPECT_EQ(Store().currentScreenPath, "");
  EXPECT_EQ(platform::MediaScanner::scanCount(), scans);
  EXPECT_FALSE(ResultOpen());
  EXPECT_EQ(platform::Toasts::current(), "The picture could not be saved");
  EXPECT_TRUE(At(saves::kOpenRowPath)->activeInHierarchy());
}

TEST_F(Photos, SharingBeforeAnyPictureChangesNothingAndSaysWhy) {
  // A known text on the clipboard shows whether a share that has nothing to send still overwrites
  // it.
  platform::Clipboard::SetText("before");
  Tools::_instance->ShareSprite();
  EXPECT_TRUE(platform::AndroidHelper::sharedFiles().empty());
  EXPECT_EQ(platform::Clipboard::GetText(), "before");
  EXPECT_EQ(platform::Toasts::current(), "Nothing to share yet: take a picture first");
  EXPECT_EQ(Logged("Remain_Share"), 0);
}

TEST_F(Photos, SharingOpensTheLastPhotoAndCopiesTheTitleAndLink) {
  TapAndSettle(saves::kBodyShotPath);
  const std::string photo = Store().currentScreenPath;
  TapAndSettle(saves::kSharePath);
  ASSERT_EQ(platform::AndroidHelper::sharedFiles().size(), 1u);
  EXPECT_EQ(platform::AndroidHelper::sharedFiles()[0], photo);
  EXPECT_EQ(platform::Clipboard::GetText(), std::string("Lumoria ") + DataManager::ShareUrl());
  EXPECT_NE(platform::Toasts::current().find("clipboard"), std::string::npos) << platform::Toasts::current();
  EXPECT_EQ(Logged("Remain_Share"), 1);

  // A photo deleted meanwhile is not sent.
  fs::remove(photo);
  // The count stays at 1 from the share above: the second call adds no file once the photo is gone
  // from disk.
  Tools::_instance->ShareSprite();
  EXPECT_EQ(platform::AndroidHelper::sharedFiles().size(), 1u);
}

}  // namespace
}  // namespace lumoria_test

namespace lumoria_test {
namespace {

// Pixels that differ between two pictures of the same size.
int Differing(const platform::Picture& a, const platform::Picture& b) {
  // Pictures of unequal size return one more than the pixel count of the first, 230401 for 360 by
  // 640, which no real comparison can reach, so a check for 0 fails.
  if (a.width() != b.width() || a.height() != b.height()) return a.width() * a.height() + 1;
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const platform::Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
      // The comparison yields 0 or 1 for each pixel. The three colour differences are summed
      // before the 0.03 limit applies, so 0.01 on each channel is still within rounding distance;
      // alpha is not compared.
      n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.03f;
    }
  return n;
}

class PhotoContent : public Photos {
 protected:
  // Relies on the last entry of Pictures() being the newest. The tests pin the clock for this: the
  // names then run stem.png, stem_1.png, stem_2.png, which is also their order by name, since '.'
  // sorts before '_'.
  platform::Picture Take(const std::string& button) {
    const size_t before = Pictures().size();
    TapAndSettle(button);
    // EXPECT rather than ASSERT, because a fatal assertion returns nothing and cannot be used in a
    // function that returns a picture. The empty case is handled at the return instead.
    EXPECT_EQ(Pictures().size(), before + 1);
    if (At(saves::kResultPath)->activeSelf()) TapAndSettle(saves::kResultClosePath);
    return Pictures().empty() ? platform::Picture() : platform::Picture::Decode(Slurp(Pictures().back()));
  }
};

// A photo shows what the player made: the sticker's text is in it, its frame and handles never are.
TEST_F(PhotoContent, ThePhotoKeepsTheStickersTextAndShowsNoHandle) {
  jietu::now = [] { return LocalTime(2024, 3, 3, 14, 5, 9); };
  FontItem* font = FontItem::_instance;
  ASSERT_NE(font, nullptr);
  font->SetEnable(true);
  font->ChangeToSaveData(dressup::StickerStyles()[3]);
  Wait(0.2);
  RoomItem* sticker = font->node()->GetComponent<RoomItem>();
  // Without this the first two photos could match simply because no handles were showing, and the
  // check for 0 would prove nothing.
  ASSERT_TRUE(sticker->GetState()) << "picked: its frame and handles are on show";
  const platform::Picture picked = Take(saves::kBodyShotPath);
  sticker->DisableLine();
  Wait(0.2);
  const platform::Picture letGo = Take(saves::kBodyShotPath);
  font->SetEnable(false);
  Wait(0.2);
  const platform::Picture without = Take(saves::kBodyShotPath);
  // Between these two photos only the selection changed, so a single differing pixel fails. The
  // next check guards against the opposite mistake, a sticker missing from both, by asking for
  // more than 200 changed pixels once it is switched off.
  EXPECT_EQ(Differing(picked, letGo), 0) << "handle pixels in the photo";
  EXPECT_GT(Differing(letGo, without), 200) << "the sticker's text is not in the photo";
}

TEST_F(PhotoContent, ARoomPhotoLeavesOutThePickedObjectsFrame) {
  jietu::now = [] { return LocalTime(2024, 3, 3, 14, 5, 9); };
  Tap(room::kRoomButtonPath);
  Wait(1);
  RoomItem* picked = nullptr;
  // The loop runs to the end, so the last placed object of this category is the one picked.
  for (RoomItem* item : room::PlacedObjects(room::RoomTransform()))
    if (item->myRoomJsonObject->categoryId == RoomEquipTypeID::家具) picked = item;
  ASSERT_NE(picked, nullptr);
  picked->SelectAsCurrent();
  Wait(0.2);
  // The object must really be selected here, or the framed and plain photos would be equal for the
  // wrong reason.
  ASSERT_TRUE(picked->GetState());
  const platform::Picture framed = Take(saves::kRoomShotPath);
  picked->DisableLine();
  Wait(0.2);
  const platform::Picture plain = Take(saves::kRoomShotPath);
  EXPECT_EQ(Differing(framed, plain), 0) << "the frame is in the room's photo";
}

}  // namespace
}  // namespace lumoria_test
