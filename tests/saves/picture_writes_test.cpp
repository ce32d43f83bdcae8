// Pictures are taken in the frame and written behind it: the file is the one the frame would have
// written, an outfit's picture reaches the disk before its outfit file, the game does not leave with a
// write under way, a start mends an outfit whose picture does not show it, and one press of a camera
// takes one picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/JsonManager.h"
#include "platform/core/app.h"
#include "platform/device/input.h"
#include "platform/io/write_queue.h"
#include "platform/render/capture.h"
#include "room/RoomScreen.h"
#include "saves/SaveButton.h"
#include "saves/jietu.h"
#include "tests/saves/saves_fixture.h"

namespace lumoria_test {
namespace {

namespace fs = std::filesystem;

class PictureWrites : public SavesScreen {
 protected:
  void SetUp() override {
    SavesScreen::SetUp();
    Boot(kSettled);
  }
  void TearDown() override {
    platform::WriteQueue::Hold(false);
    SavesScreen::TearDown();
  }
  platform::Camera* SlotCamera(int id) {
    for (SaveButton* save : platform::SceneManager::active()->FindObjectsOfType<SaveButton>())
      if (int(save->cameras.size()) >= id && save->cameras[id - 1]) return save->cameras[id - 1].get();
    return nullptr;
  }
};

// Taken on the main thread, encoded and written on the queue: the file holds exactly the bytes the
// main thread's encoder gives for the captured pixels, and nothing is written before the queue runs.
TEST_F(PictureWrites, APictureWrittenBehindTheFrameIsTheFileTheFrameWouldHaveWritten) {
  platform::WriteQueue::Hold(true);
  const platform::Picture photo = jietu::_instance->CaptureCamera(platform::Camera::main(), {0, 0, 360, 640},
                                                                  CameraType::Room, nullptr, 0);
  ASSERT_FALSE(photo.empty());
  Script("frames 3\n");
  EXPECT_TRUE(Pictures().empty()) << "the photo was written in the frame";
  Save();  // slot 1, behind the photo on the queue
  Script("frames 3\n");
  EXPECT_FALSE(fs::exists(SlotPicture(1)));
  platform::WriteQueue::Hold(false);
  SettleRequests();

  ASSERT_EQ(Pictures().size(), 1u);
  EXPECT_EQ(Slurp(Pictures()[0]), platform::Capture::EncodeToPNG(photo));
  // The outfit's picture: the slot camera's pixels, encoded the same way, naming the outfit written.
  const platform::Picture slot = platform::Capture::CaptureCameraWithAlpha(SlotCamera(1), {0, 0, 360, 640});
  const std::string record = Slurp(OutfitFile(1));
  ASSERT_FALSE(record.empty());
  EXPECT_EQ(Slurp(SlotPicture(1)), platform::Capture::WithPngText(platform::Capture::EncodeToPNG(slot),
                                                                  jietu::kStampKeyword,
                                                                  jietu::SlotPictureStamp(record)));
}

// The outfit file waits for its picture: while the picture cannot be written, neither is the outfit
// (the slot and the character show it all the same), and then both are.
TEST_F(PictureWrites, AnOutfitFileIsWrittenOnlyAfterItsPicture) {
  Wear(13, 1301);
  platform::WriteQueue::Hold(true);
  Save();
  Script("frames 10\n");
  EXPECT_FALSE(fs::exists(SlotPicture(1)));
  EXPECT_FALSE(fs::exists(OutfitFile(1)) && Slurp(OutfitFile(1)).find("1301") != std::string::npos)
      << "the outfit reached the disk before its picture";
  EXPECT_TRUE(Wears(PreviewCharacter(1), 1301)) << "the slot shows what was saved at once";
  platform::WriteQueue::Hold(false);
  SettleRequests();
  EXPECT_NE(Slurp(OutfitFile(1)).find("1301"), std::string::npos);
  EXPECT_EQ(jietu::SlotPictureStampOf(SlotPicture(1)), jietu::SlotPictureStamp(Slurp(OutfitFile(1))));
}

// However the game is asked to close while a picture is still being written, it stays until the file is
// there.
TEST_F(PictureWrites, QuittingWhileAPictureIsBeingWrittenWaitsForIt) {
  platform::WriteQueue::Hold(true);
  TapAndSettle(saves::kBodyShotPath);
  ASSERT_TRUE(Pictures().empty());
  platform::Application::Quit();
  platform::Engine& engine = platform::Engine::Get();
  for (int i = 0; i < 60; ++i) engine.RunFrame();
  EXPECT_FALSE(engine.quitRequested()) << "the game left with a photo still to write";
  platform::WriteQueue::Hold(false);
  for (int i = 0; i < 600 && !engine.quitRequested(); ++i) engine.RunFrame();
  EXPECT_TRUE(engine.quitRequested());
  ASSERT_EQ(Pictures().size(), 1u);
  EXPECT_TRUE(IsPng(Slurp(Pictures()[0])));
}

// A save cut short between its two files leaves a picture of another outfit; a slot's picture can
// also be left with no outfit at all. The next start draws the first again from the slot's outfit
// and removes the second; a pair that matches is left as it is.
TEST_F(PictureWrites, AStartMendsAnOutfitPictureThatDoesNotShowItsOutfit) {
  Save();
  SettleRequests();
  const std::string plainRecord = Slurp(OutfitFile(1)), plainPicture = Slurp(SlotPicture(1));
  ASSERT_TRUE(IsPng(plainPicture));
  Wear(13, 1301);
  Save();
  SettleRequests();
  const std::string bagPicture = Slurp(SlotPicture(1));
  ASSERT_NE(bagPicture, plainPicture);
  // The picture of the new save went out, its outfit file did not.
  std::ofstream(OutfitFile(1), std::ios::binary | std::ios::trunc) << plainRecord;
  fs::copy_file(SlotPicture(1), SlotPicture(2));  // a picture with no outfit beside it
  Restart();
  Boot(kSettled);
  SettleRequests();
  EXPECT_EQ(Slurp(OutfitFile(1)), plainRecord) << "the outfit file is the truth and stays";
  EXPECT_EQ(Slurp(SlotPicture(1)), plainPicture) << "the picture shows the outfit again";
  EXPECT_FALSE(fs::exists(SlotPicture(2)));
  // A matching pair is not drawn again.
  const auto written = fs::last_write_time(SlotPicture(1));
  Restart();
  Boot(kSettled);
  SettleRequests();
  EXPECT_EQ(fs::last_write_time(SlotPicture(1)), written);
}

// Three quick presses of the room's camera take one picture; a press after its flash takes the next.
TEST_F(PictureWrites, ThreeQuickPressesOfTheRoomCameraTakeOnePicture) {
  TapAndSettle(room::kRoomButtonPath);
  Wait(0.5);
  const std::string camera = saves::kRoomShotPath;
  Script("tap " + camera + "\ntap " + camera + "\nframes 2\ntap " + camera + "\nframes 1\n");
  SettleRequests();
  EXPECT_EQ(Pictures().size(), 1u);
  Wait(0.5);
  TapAndSettle(camera);
  EXPECT_EQ(Pictures().size(), 2u);
}

}  // namespace
}  // namespace lumoria_test
