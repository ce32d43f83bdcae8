// Turns records into resource paths (the one place the path scheme lives) and makes grid cells.
#pragma once
#include <memory>
#include <string>

#include "data/BodyJsonObject.h"
#include "data/RoomJsonObject.h"
#include "data/SingleTon.h"
#include "data/TaoJsonObject.h"

namespace platform {
class Node;
class Sprite;
class Font;
}  // namespace platform

class AssetsManager : public SingleTon<AssetsManager> {
 public:
  static constexpr const char* kDressupPath = "SoureImage/store_dressup_thumb/";
  static constexpr const char* kRoomPath = "SoureImage/store_room_thumb/";
  static constexpr const char* kSuitPath = "SoureImage/tao/";

  // Dress-up item pictures: grid thumbnail, worn picture, outline and tint mask.
  std::shared_ptr<platform::Sprite> GetGridSprite(const BodyJsonObject& json);
  std::shared_ptr<platform::Sprite> GetBodySprite(const BodyJsonObject& json);
  std::shared_ptr<platform::Sprite> GetBodyLine(const BodyJsonObject& json);
  std::shared_ptr<platform::Sprite> GetBodyWhite(const BodyJsonObject& json);
  // Room item pictures: grid thumbnail and the picture in the room.
  std::shared_ptr<platform::Sprite> GetGridSprite(const RoomJsonObject& json);
  std::shared_ptr<platform::Sprite> GetBodySprite(const RoomJsonObject& json);
  // Sprite at any resource path; none when missing.
  std::shared_ptr<platform::Sprite> GetImage(const std::string& path);
  // Whether a template is registered at the path (templates are instantiated by path).
  bool HasTemplate(const std::string& path);
  // "Font/" + name; none when missing.
  std::shared_ptr<platform::Font> GetFontByName(const std::string& name);

  // One grid cell for a dress-up record (isBuy: owned through a suit, listed even when hidden from the
  // store, placed second), a room record (isBuy: placed first) or a suit. Null when no cell is made.
  platform::Node* CreateSmallItem(const BodyJsonObjectPtr& json, bool isBuy);
  platform::Node* CreateSmallItem(const RoomJsonObjectPtr& json, bool isBuy);
  platform::Node* CreateSmallItem(const TaoJsonObjectPtr& json);
};
