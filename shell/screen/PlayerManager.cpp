/*
 * Connects the main scene to the rest of the game: item clicks from the event hub go on to the
 * wearer and placer ports, and the back key goes to the back-key stack. It also turns picture
 * files into sprites: read the bytes, look for a live sprite of the same picture, otherwise decode
 * on a separate thread and build the sprite back in the routine. A table of weak references lets
 * equal pictures share one sprite, and LoadPicture and PictureSprite both go through it.
 */
#include "shell/screen/PlayerManager.h"

#include <atomic>
#include <cstdint>
#include <thread>

#include <tuple>

#include <map>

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
#include "platform/io/assert.h"
#include "platform/io/files.h"
#include "platform/io/log.h"
#include "platform/io/settings.h"
#include "platform/io/web.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "shell/Ports.h"
#include "shell/pieces/RoomItem.h"
#include "shell/screen/EventContent.h"
#include "shell/screen/FireBasemgr.h"
#include "shell/ui/Style.h"

using namespace platform;

PlayerManager* PlayerManager::Instance = nullptr;

PlayerManager::~PlayerManager() {
  // Only the registered instance clears the pointer, so an older controller destroyed late does
  // not wipe out its successor.
  if (Instance == this) Instance = nullptr;
  // Mirrors the two Subscribe calls in Awake; a handler added there needs its pair here.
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
  // A run that ends within these two seconds logs no start event.
  co_await WaitSeconds{2};
  FireBasemgr::Instance().FirebaseEvnet(EventContent::Remain_Start, FireBaseEventType::Once);
}

void PlayerManager::Update() {
  if (!Input::GetKeyDown(KeyCode::Escape)) return;
  // While the player types, Escape ends the typing and nothing else.
  if (InputField* typing = EventSystem::focused()) {
    typing->DeactivateInputField();
    return;
  }
  // The port may claim the key first; only an unclaimed press reaches the back-key stack.
  if (shell::ports.backKeyTaken()) return;
  EventManager::Instance().OnAndroidReturn();
}

void PlayerManager::PlayExitPanel() {
  if (ExitTween) ExitTween->DOPlayForward();
}

void PlayerManager::ChangeBodyImage(BodyJsonObjectPtr J, Node* T, bool isClone) {
  // A missing record trips the assertion, while a missing target is passed over silently.
  if (!LUMORIA_ASSERT(J) || !T) return;
  // Must be read before the wearer runs, which may change the children. A background item leaves
  // the earlier count standing.
  if (J->BigEquipTypeID != BigEquipTypeID::背景) ChildCount = T->childCount();
  shell::ports.bodyWearer(J, T, isClone);
}

void PlayerManager::RoomChangeImage(RoomJsonObjectPtr jsonObject) {
  shell::ports.roomPlacer(jsonObject);
}

namespace {
// The same picture shown many times (a saved character placed again and again, the chooser's button) is
// one texture while any of them shows it, not a screen-sized copy each.
struct PictureKey {
  // The requested size belongs to the key because the same bytes cut to another rectangle make a
  // different sprite. Hash and length stand in for the bytes, which are not compared.
  std::uint64_t hash;
  std::size_t size;
  int x, y;
  bool operator<(const PictureKey& o) const { return std::tie(hash, size, x, y) < std::tie(o.hash, o.size, o.x, o.y); }
};
// Weak references let a texture go once nothing shows it. The table has no lock, so keep it off
// the decoding thread.
std::map<PictureKey, std::weak_ptr<Sprite>>& Shown() {
  static std::map<PictureKey, std::weak_ptr<Sprite>> shown;
  return shown;
}
PictureKey KeyOf(const std::string& bytes, int x, int y) {
  std::uint64_t hash = 1469598103934665603ull;
  // Reading as unsigned char keeps bytes from 128 up from being sign-extended into the upper bits
  // of the hash.
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  return {hash, bytes.size(), x, y};
}
std::shared_ptr<Sprite> ShownSprite(const PictureKey& key) {
  auto& shown = Shown();
  if (auto it = shown.find(key); it != shown.end())
    if (auto sprite = it->second.lock()) return sprite;
  // A miss is also the moment to sweep out entries whose sprites are gone, so dead keys do not
  // pile up.
  for (auto it = shown.begin(); it != shown.end();) it = it->second.expired() ? shown.erase(it) : std::next(it);
  return nullptr;
}
std::shared_ptr<Sprite> MakeSprite(const PictureKey& key, const Picture& picture) {
  if (picture.empty()) return nullptr;
  // Asking for 1080 × 1920 of a 720 × 1280 picture gives 720 × 1280; a larger picture is cut, not
  // scaled. The key keeps the size asked for, so the same request finds the sprite again.
  Rect rect{0, 0, float(std::min(key.x, picture.width())), float(std::min(key.y, picture.height()))};
  auto sprite = Sprite::Create(Texture::FromPicture(picture), rect, {0, 0}, 100.0f, "body");
  Shown()[key] = sprite;
  return sprite;
}
// A picture decoded on a thread of its own; awaited by polling.
struct Decoding {
  // Set after the picture is written; the atomic store makes sure that whoever sees true also sees
  // the finished picture.
  std::atomic<bool> done{false};
  Picture picture;
  bool isDone() const { return done; }
};
}  // namespace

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
  const std::string bytes = *load->bytes();
  const PictureKey key = KeyOf(bytes, x, y);
  std::shared_ptr<Sprite> sprite = ShownSprite(key);
  if (!sprite) {
    // A screen-sized picture takes longer to decode than a frame lasts: off the frame, unless the run
    // is a fixed-step replay, which keeps to the same frames by decoding at once.
    auto decoding = std::make_shared<Decoding>();
    if (Engine::Get().options().fixedStep) {
      decoding->picture = Picture::Decode(bytes);
      decoding->done = true;
    } else {
      // The thread holds its own copy of the bytes and a share of the result, so it can finish
      // even if the routine is gone by then.
      std::thread([decoding, bytes] {
        decoding->picture = Picture::Decode(bytes);
        decoding->done = true;
      }).detach();
    }
    co_await decoding;
    // The texture and the table entry are made here, after the wait, so the thread handles nothing
    // but the decoded picture.
    sprite = MakeSprite(key, decoding->picture);
  }
  if (!sprite) {
    LogError() << "the picture " << path << " does not decode";
    co_return;
  }
  // Reached only with a sprite in hand; on failure the callback is not called and the log is the
  // only sign.
  use(std::move(sprite));
}

std::shared_ptr<Sprite> PlayerManager::PictureSprite(const std::string& bytes, int x, int y) {
  const PictureKey key = KeyOf(bytes, x, y);
  if (auto sprite = ShownSprite(key)) return sprite;
  // Decodes at once on the caller's thread, unlike LoadPicture, so a miss costs the full decoding
  // time.
  return MakeSprite(key, Picture::Decode(bytes));
}

void PlayerManager::ExitGame() {
  Application::Quit();
}

bool PlayerManager::OnClickOpenStore() {
  return OpenAppStore();
}

bool PlayerManager::OpenAppStore() {
  // The market scheme is Android's link to a store page; the literal id applies when the settings
  // have none.
  return Application::OpenURL("market://details?id=" +
                       Settings::Text("applicationId", "com.quarrow.offline.game.dressup"));
}

void PlayerManager::SetColorBodyPos() {
  // The target is a fixed x, not an offset, so repeated calls do not push the character further.
  if (PlayerTransform) Tweens::DOLocalMoveX(PlayerTransform.get(), 250, style::motion::kShift);
}

void PlayerManager::SetColorBodyResetPos() {
  if (PlayerTransform) Tweens::DOLocalMoveX(PlayerTransform.get(), 0, style::motion::kShift);
}
