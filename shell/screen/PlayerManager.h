// The main scene's controller: the character and room nodes, the wear routine, the back key and the exit.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/BodyJsonObject.h"
#include "data/RoomJsonObject.h"
#include "platform/core/routines.h"
#include "platform/core/scene.h"
#include "platform/ui/tween.h"

class RoomItem;
namespace platform {
class Sprite;
}

class PlayerManager : public platform::Component {
 public:
  static PlayerManager* Instance;

  // The character node; its children are the worn layers (0 to 3 fixed).
  platform::Ref<platform::Node> PlayerTransform;
  // Parents of the dress-up and room suits' shop entries (none until the shop exists).
  platform::Ref<platform::Node> TaoTransform;
  platform::Ref<platform::Node> RoomTaoTransform;
  // The room node; placed room objects live below it (none until the room screen exists).
  platform::Ref<platform::Node> RoomTransform;
  // Child count of the target at the start of the latest wear.
  int ChildCount = 0;
  // Shows the exit confirmation when played forward.
  platform::Ref<platform::TweenAnimation> ExitTween;

  ~PlayerManager() override;
  void Awake() override;
  void Start() override;
  void Update() override;

  // Wears one item on a target node (the main character or a slot preview), through the wearer port.
  void ChangeBodyImage(BodyJsonObjectPtr jsonObject, platform::Node* CreateTargetTransform, bool isClone);
  // Places a room item (through the room placer port).
  void RoomChangeImage(RoomJsonObjectPtr jsonObject);
  // Loads a character picture (a file in the data folder, by its path) as the x × y picture of target; a
  // picture that cannot be read is logged, one that arrives after target was removed is dropped.
  platform::Routine Load(std::string path, int x, int y, platform::Ref<RoomItem> targetImage);
  // The loading behind every character picture: reads the file (with the picture size limit) on a worker,
  // decodes it and hands the x × y sprite to use, or logs why there is none.
  static platform::Routine LoadPicture(std::string path, int x, int y,
                                       std::function<void(std::shared_ptr<platform::Sprite>)> use);
  // A sprite of an encoded screen-sized picture: its rectangle (0, 0, x, y), no larger than the picture,
  // pivot bottom left, 100 pixels per unit. None when the bytes do not decode.
  static std::shared_ptr<platform::Sprite> PictureSprite(const std::string& bytes, int x, int y);

  void ExitGame();
  // Opens the game's store page; false when it could not be opened.
  bool OnClickOpenStore();
  bool OpenAppStore();
  // Shifts the character right while the palette is open, and back.
  void SetColorBodyPos();
  void SetColorBodyResetPos();
  // Plays the exit question in (the back key with nothing left to close).
  void PlayExitPanel();

 private:
  platform::Routine StartRoutine();
};
