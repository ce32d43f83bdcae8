// The frame of a character sized from its outfit slot's saved size, on the reference screen.
#include <gtest/gtest.h>

#include "shell/pieces/SelectionFrame.h"
#include "tests/room/room_fixture.h"

namespace lumoria_test {
namespace {

class RoomOnAFullScreen : public RoomFixture {
 protected:
  RoomOnAFullScreen() {
    options.screenWidth = 1080;
    options.screenHeight = 1920;
  }
  // The store takes the screen size once; this screen differs from the other tests'.
  void SetUp() override {
    DataManager::wide = DataManager::height = 0;
    RoomFixture::SetUp();
  }
  void TearDown() override {
    RoomFixture::TearDown();
    DataManager::wide = DataManager::height = 0;
  }
};

TEST_F(RoomOnAFullScreen, ACharacterFrameTakesTheSavedSizeOfItsSlot) {
  EmptyRoom();
  Store().SetLineXY({400, 1200}, 2);
  auto record = std::make_shared<RoomJsonObject>();
  record->categoryId = RoomEquipTypeID::Body;
  record->ratio = 2;
  record->repeatLimit = 3;
  record->myScale = 0.5f;
  RoomItem* body = Place(record);
  ASSERT_NE(body, nullptr);
  EXPECT_FLOAT_EQ(Corner(body, SpriteAngleType::左上)->localPosition().x, -2);
  EXPECT_FLOAT_EQ(Corner(body, SpriteAngleType::左上)->localPosition().y, 6);
  EXPECT_FLOAT_EQ(Corner(body, SpriteAngleType::右下)->localPosition().x, 2);
  EXPECT_FLOAT_EQ(Corner(body, SpriteAngleType::右下)->localPosition().y, -6);
  platform::Node* holder = body->node()->GetChild(0);
  EXPECT_FLOAT_EQ(holder->localPosition().x, 5.3f);
  EXPECT_FLOAT_EQ(holder->localPosition().y, 9.5f);
  EXPECT_FLOAT_EQ(body->collider()->center.x, 5.3f);
  EXPECT_FLOAT_EQ(body->collider()->center.y, 9.5f);
  EXPECT_FLOAT_EQ(body->collider()->size.x, 3.8f);
  EXPECT_FLOAT_EQ(body->collider()->size.y, 11.8f);
}

}  // namespace
}  // namespace lumoria_test
