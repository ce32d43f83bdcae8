#include "shell/screen/PlayerManager.h"

#include <algorithm>
#include <string>

#include "data/Enums.h"
#include "data/EventManager.h"
#include "platform/core/app.h"
#include "platform/render/render.h"
#include "platform/io/file_load.h"
#include "shell/pieces/RoomItem.h"
#include "platform/io/files.h"
#include "platform/device/input.h"
#include "platform/io/log.h"
#include "platform/io/settings.h"
#include "shell/Ports.h"
#include "shell/screen/EventContent.h"
#include "shell/screen/FireBasemgr.h"

using namespace platform;

PlayerManager* PlayerManager::Instance = nullptr;

PlayerManager::~PlayerManager() {
  if (Instance == this) Instance = nullptr;
  if (EventManager::HasInstance()) {
    EventManager& hub = EventManager::Instance();
    hub.OnClickEvent.Unsubscribe(this, &PlayerManager::ChangeBodyImage);
    hub.RoomOnClickEvent.Unsubscribe(this, &PlayerManager::RoomChangeImage);
  }
}

void PlayerManager::Awake() {
  Instance = this;
  EventManager& hub = EventManager::Instance();
  hub.OnClickEvent.Subscribe(this, &PlayerManager::ChangeBodyImage);
  hub.RoomOnClickEvent.Subscribe(this, &PlayerManager::RoomChangeImage);
  Input::simulateMouseWithTouches = true;
}

void PlayerManager::Start() {
  StartCoroutine(StartRoutine());
}

Routine PlayerManager::StartRoutine() {
  Log() << "data folder " << Files::DataPath();
  Application::runInBackground(true);
  co_await WaitSeconds{2};
  FireBasemgr::Instance().FirebaseEvnet(EventContent::Remain_Start, FireBaseEventType::Once);
}

void PlayerManager::Update() {
  if (!Input::GetKeyDown(KeyCode::Escape)) return;
  if (shell::ports.backKeyTaken()) return;
  EventManager::Instance().OnAndroidReturn();
}

void PlayerManager::PlayExitPanel() {
  if (ExitTween) ExitTween->DOPlayForward();
}

void PlayerManager::ChangeBodyImage(BodyJsonObjectPtr J, Node* T, bool isClone) {
  if (!J || !T) return;
  if (J->BigEquipTypeID != BigEquipTypeID::背景) ChildCount = T->childCount();
  shell::ports.bodyWearer(J, T, isClone);
}

void PlayerManager::RoomChangeImage(RoomJsonObjectPtr jsonObject) {
  shell::ports.roomPlacer(jsonObject);
}

Routine PlayerManager::Load(std::string path, int x, int y, Ref<RoomItem> targetImage) {
  return LoadPicture(std::move(path), x, y, [targetImage](std::shared_ptr<Sprite> sprite) {
    if (RoomItem* item = targetImage.get()) item->SetBodyImage(std::move(sprite));
  });
}

Routine PlayerManager::LoadPicture(std::string path, int x, int y,
                                   std::function<void(std::shared_ptr<Sprite>)> use) {
  // Read as a file, whatever its folder's name holds: no address to build, nothing to escape.
  auto load = FileLoad::Start(path, Files::kPictureLimit);
  co_await load;
  if (!load->bytes()) {
    LogError() << "the picture " << path << " cannot be read: " << load->error();
    co_return;
  }
  auto sprite = PictureSprite(*load->bytes(), x, y);
  if (!sprite) {
    LogError() << "the picture " << path << " does not decode";
    co_return;
  }
  use(std::move(sprite));
}

std::shared_ptr<Sprite> PlayerManager::PictureSprite(const std::string& bytes, int x, int y) {
  Picture picture = Picture::Decode(bytes);
  if (picture.empty()) return nullptr;
  Rect rect{0, 0, float(std::min(x, picture.width())), float(std::min(y, picture.height()))};
  return Sprite::Create(Texture::FromPicture(picture), rect, {0, 0}, 100.0f, "body");
}

void PlayerManager::ExitGame() {
  Application::Quit();
}

bool PlayerManager::OnClickOpenStore() {
  return OpenAppStore();
}

bool PlayerManager::OpenAppStore() {
  return Application::OpenURL("market://details?id=" +
                       Settings::Text("applicationId", "com.quarrow.offline.game.dressup"));
}

void PlayerManager::SetColorBodyPos() {
  if (PlayerTransform) Tweens::DOLocalMoveX(PlayerTransform.get(), 250, 0.2f);
}

void PlayerManager::SetColorBodyResetPos() {
  if (PlayerTransform) Tweens::DOLocalMoveX(PlayerTransform.get(), 0, 0.2f);
}
