// Room slots as a player uses them: bought in any order, saving and rebuilding the room, slot 1 at
// every start, and the outfits that come into the room as characters.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/host/android.h"
#include "platform/io/file_load.h"
#include "platform/io/web.h"
#include "room/RoomPlacer.h"
#include "room/RoomScreen.h"
#include "saves/RoomSaveItem.h"
#include "shell/screen/BGCtr.h"
#include "shell/pieces/RoomItem.h"
#include "tests/saves/saves_fixture.h"

namespace lumoria_test {
namespace {

using platform::Prefs;

class RoomSlots : public SavesScreen {
 protected:
  // The room's slots start when the room is first shown; slot 1 is current 1.3 s later.
  static constexpr double kRoomSettled = 1.6;
  static constexpr int kSofa = 2201;

  void StartInRoom() {
    Boot(kSettled);
    OpenRoom();
    Wait(kRoomSettled);
  }
  void OpenRoom() {
    Tap(room::kRoomButtonPath);
    Script("frames 2\n");
  }
  void OpenRoomRow() { TapAndSettle(saves::kOpenRoomRowPath); }
  void TapRoomSlot(int id) { TapAndSettle(saves::RoomSlotPath(id)); }
  void SaveRoom() {
    Tap(saves::kSaveRoomPath);
    Wait(0.2);
  }
  std::string RoomFrame(int id) {
    auto* image = At(saves::RoomSlotPath(id))->GetComponent<platform::Image>();
    return image && image->sprite ? image->sprite->name() : "(none)";
  }
  std::string Price() { return PayController::_instance->PriceText->text(); }
  std::vector<RoomItem*> Objects() { return room::PlacedObjects(room::RoomTransform()); }
  std::vector<int> ObjectIds() {
    std::vector<int> ids;
    for (RoomItem* item : Objects()) ids.push_back(item->myRoomJsonObject->dressupId);
    return ids;
  }
  void EmptyRoom() {
    room::ClearRoomFunction(room::RoomTransform());
    Script("frames 1\n");
  }
  RoomItem* Place(int id) {
    platform::Node* n = room::RoomChangeImage((*Store().RoomJson().TryGet(id))->Clone());
    Script("frames 1\n");
    return n ? n->GetComponent<RoomItem>() : nullptr;
  }
  std::string RoomFile(int id) { return dataDir + "/BodyJsonSave/RoomSave" + std::to_string(id) + ".json"; }
  platform::Node* Container(int id) { return Store().RoomIDAndTargetParent()[std::int16_t(id)].get(); }
};

// Any locked slot is for sale; a diamond slot raises the coin price as a coin slot does.
TEST_F(RoomSlots, SlotsSellInAnyOrderAndEveryPurchaseRaisesTheCoinPrice) {
  StartInRoom();
  Store().Coin(1000);
  Store().Diamond(20);
  OpenRoomRow();
  EXPECT_EQ(RoomFrame(1), "pressdown") << "slot 1 is current from the start";
  for (int id = 2; id <= saves::kRoomSlots; ++id) EXPECT_EQ(RoomFrame(id), "lock") << id;

  struct Step {
    int slot;
    const char* price;
    const char* lockRoom;
    int nextPrice;
  } steps[] = {{3, "50", "3", 100}, {5, "20", "3_5", 150}, {2, "150", "3_5_2", 200}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.slot);
    TapRoomSlot(s.slot);
    ASSERT_TRUE(Open("PayPanel"));
    EXPECT_EQ(Price(), s.price);
    ConfirmOffer();
    EXPECT_EQ(Prefs::GetString("LockRoom"), s.lockRoom);
    EXPECT_EQ(Prefs::GetInt("RoomSavePrice"), s.nextPrice);
    EXPECT_EQ(RoomFrame(s.slot), "bg") << "open, not current";
    Back();  // the success panel
  }
  EXPECT_EQ(Store().Diamond(), 0);
  EXPECT_EQ(Store().Coin(), 1000 - 50 - 150);
  EXPECT_EQ(RoomFrame(1), "pressdown");
}

TEST_F(RoomSlots, SlotsBoughtEarlierOpenAtStartAndNamesOfNoSlotAreSkipped) {
  Prefs::SetString("LockRoom", "2_x_5_9_-3");
  StartInRoom();
  OpenRoomRow();
  EXPECT_EQ(RoomFrame(2), "bg");
  EXPECT_EQ(RoomFrame(5), "bg");
  EXPECT_EQ(RoomFrame(3), "lock");
  EXPECT_EQ(RoomFrame(4), "lock");
}

// Saved mirrored at 0.8, shown in the preview unmirrored at 0.5, and back as saved when chosen again.
TEST_F(RoomSlots, AMirroredObjectIsStoredAndRestoredAsItWas) {
  Prefs::SetString("LockRoom", "2");
  StartInRoom();
  EmptyRoom();
  RoomItem* sofa = Place(kSofa);
  ASSERT_TRUE(sofa);
  sofa->MyImage()->flipX = true;
  sofa->node()->localScale({0.8f, 0.8f, 0.8f});
  SaveRoom();
  const std::string file = Slurp(RoomFile(1));
  EXPECT_NE(file.find("\"dressupId\":2201,"), std::string::npos) << file;
  EXPECT_NE(file.find("\"myScale\":0.8"), std::string::npos) << file;
  EXPECT_NE(file.find("\"FlipDir\":1,"), std::string::npos) << file;
  auto previews = room::PlacedObjects(Container(1));
  ASSERT_EQ(previews.size(), 1u);
  EXPECT_FLOAT_EQ(previews[0]->node()->localScale().x, 0.5f);
  EXPECT_FALSE(previews[0]->MyImage()->flipX);

  // A bought slot never saved: an empty room with the default wall and floor.
  OpenRoomRow();
  TapRoomSlot(2);
  EXPECT_TRUE(Objects().empty());
  EXPECT_EQ(BGCtr::_instance->CurrentRoomBGJsonObject, BGCtr::_instance->DefaultRoomBGObject);
  EXPECT_EQ(RoomFrame(2), "pressdown");
  EXPECT_EQ(RoomFrame(1), "bg");

  TapRoomSlot(1);
  ASSERT_EQ(ObjectIds(), std::vector<int>{kSofa});
  RoomItem* back = Objects()[0];
  EXPECT_TRUE(back->MyImage()->flipX);
  EXPECT_NEAR(back->node()->localScale().x, 0.8f, 1e-5);
  // The current slot again: nothing happens, the room stays as it is.
  Place(kSofa);
  TapRoomSlot(1);
  EXPECT_EQ(Objects().size(), 2u);
}

TEST_F(RoomSlots, SlotOneIsTheRoomAtEveryStart) {
  StartInRoom();
  EmptyRoom();
  Place(kSofa);
  SaveRoom();
  Restart();
  StartInRoom();
  EXPECT_EQ(ObjectIds(), std::vector<int>{kSofa});
}

// A slot chosen before slot 1's delayed call keeps being the current one.
TEST_F(RoomSlots, ASlotChosenEarlyStaysCurrent) {
  Prefs::SetString("LockRoom", "2");
  Boot(kSettled);
  OpenRoom();
  OpenRoomRow();
  TapRoomSlot(2);
  ASSERT_EQ(Store().SelectRoomSaveID, 2);
  Wait(kRoomSettled);
  EXPECT_EQ(Store().SelectRoomSaveID, 2);
  EXPECT_EQ(RoomFrame(2), "pressdown");
  EXPECT_EQ(RoomFrame(1), "bg");
  EXPECT_TRUE(At(saves::kRoomRowPath)->activeInHierarchy()) << "opened by the player, it stays open";
}

TEST_F(RoomSlots, ASaveBeforeAnySlotIsCurrentWritesNothing) {
  Boot(kSettled);
  const std::string first = Slurp(RoomFile(1));
  OpenRoom();
  EmptyRoom();
  Tap(saves::kSaveRoomPath);
  Wait(0.2);
  EXPECT_EQ(Slurp(RoomFile(1)), first);
  EXPECT_FALSE(platform::Files::Exists(RoomFile(-1)));
}

class RoomSaveAndSlotInOneFrame : public RoomSlots, public ::testing::WithParamInterface<bool> {};

// The heart and another slot in one frame, either order: slot 1 never gets a half-rebuilt room.
TEST_P(RoomSaveAndSlotInOneFrame, NoSlotIsEmptiedByASaveDuringARebuild) {
  const bool saveFirst = GetParam();
  Prefs::SetString("LockRoom", "2");
  StartInRoom();
  EmptyRoom();
  Place(kSofa);
  SaveRoom();
  OpenRoomRow();
  auto* save = At(saves::kSaveRoomPath)->GetComponent<platform::Button>();
  auto* slot2 = At(saves::RoomSlotPath(2))->GetComponent<platform::Button>();
  if (saveFirst) {
    save->onClick.Invoke();
    slot2->onClick.Invoke();
  } else {
    slot2->onClick.Invoke();
    save->onClick.Invoke();
  }
  Wait(0.3);
  EXPECT_NE(Slurp(RoomFile(1)).find("\"dressupId\":2201,"), std::string::npos) << Slurp(RoomFile(1));
  if (!saveFirst) {
    EXPECT_EQ(Slurp(RoomFile(2)).find("2201"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Saves, RoomSaveAndSlotInOneFrame, ::testing::Values(true, false));

// An outfit saved on the dress-up screen unlocks its character button in the room, with the picture
// just taken; that picture comes into the room as a character.
TEST_F(RoomSlots, ASavedOutfitComesIntoTheRoomAsACharacter) {
  Boot(kSettled);
  Wear(8, 801);
  Save();
  OpenRoom();
  Wait(0.5);
  SettleRequests();  // the button reads the new picture on a worker, in real time
  auto* picture = At(room::CharacterButtonPath(1) + "/Picture")->GetComponent<platform::Image>();
  ASSERT_TRUE(picture->sprite);
  EXPECT_NE(picture->sprite->name(), "lock");
  const platform::Rect rect = picture->sprite->rect();
  EXPECT_LE(rect.width, float(picture->sprite->textureWidth()));
  EXPECT_LE(rect.height, float(picture->sprite->textureHeight()));
  EXPECT_EQ(At(room::CharacterButtonPath(2) + "/Picture")->GetComponent<platform::Image>()->sprite->name(),
            "lock");
  Wait(kRoomSettled);
  EmptyRoom();
  auto characters = [&] {
    int n = 0;
    for (RoomItem* item : Objects())
      if (item->myRoomJsonObject->categoryId == RoomEquipTypeID::Body) {
        ++n;
        EXPECT_EQ(item->myRoomJsonObject->ratio, 1);
      }
    return n;
  };
  TapAndSettle(room::CharacterButtonPath(1));
  EXPECT_EQ(characters(), 1);
  // At most three stand in the room.
  for (int i = 0; i < 3; ++i) TapAndSettle(room::CharacterButtonPath(1));
  EXPECT_EQ(characters(), 3);
  EXPECT_EQ(platform::Toasts::history().back(), "Create a ceiling （*>.<*）");
}

// Slot pictures that are not pictures: the character buttons stay locked and the game goes on.
TEST_F(RoomSlots, AnOutfitPictureThatIsNotAFileIsNotRead) {
  std::filesystem::create_directories(dataDir + "/BodyPng");
  std::filesystem::create_symlink("/dev/zero", dataDir + "/BodyPng/BodyPng1.jpg");
  ASSERT_EQ(::mkfifo((dataDir + "/BodyPng/BodyPng2.jpg").c_str(), 0644), 0);
  std::filesystem::create_directory(dataDir + "/BodyPng/BodyPng3.jpg");
  StartInRoom();
  for (int slot : {1, 2, 3})
    EXPECT_EQ(
        At(room::CharacterButtonPath(slot) + "/Picture")->GetComponent<platform::Image>()->sprite->name(),
        "lock")
        << slot;
  EXPECT_EQ(platform::WebRequest::InFlight(), 0) << "nothing is being read from them";
  EXPECT_EQ(platform::FileLoad::InFlight(), 0) << "nothing is being read from them";
}

}  // namespace
}  // namespace lumoria_test
