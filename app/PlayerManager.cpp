/*
 * Puts chosen pieces on the character and gathers what it wears for saving. Choices arrive as
 * events from the EventManager hub: dress-up ones go to ChangeBodyImage, room ones are passed to
 * roomPlacer. The worn state lives in the BodyItem children of the character and in BGCtr, so
 * BodyCurrentSaveJson reads it from there. The back key also goes through the hub, which can call
 * back to open the exit panel.
 */
#include "app/PlayerManager.h"

#include <string>

#include "data/Enums.h"
#include "data/EventManager.h"
#include "dressup/AssetsManager.h"
#include "dressup/BGCtr.h"
#include "dressup/BodyColorCtr.h"
#include "dressup/BodyItem.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "services/EventContent.h"
#include "services/FireBasemgr.h"

using namespace platform;

PlayerManager* PlayerManager::Instance = nullptr;

PlayerManager::~PlayerManager() {
  // A newer manager may already have taken over Instance, so it is cleared only when it still
  // points here.
  if (Instance == this) Instance = nullptr;
  if (EventManager::HasInstance()) {
    EventManager& hub = EventManager::Instance();
    // The hub holds this object's pointer and a lambda that captures it; both must go before the
    // object does, or a later event would call into freed memory.
    hub.OnClickEvent.Unsubscribe(this, &PlayerManager::ChangeBodyImage);
    hub.RoomOnClickEvent.Unsubscribe(this, &PlayerManager::RoomChangeImage);
    hub.exitPanelOpener = nullptr;
  }
}

void PlayerManager::Awake() {
  Instance = this;
  EventManager& hub = EventManager::Instance();
  hub.OnClickEvent.Subscribe(this, &PlayerManager::ChangeBodyImage);
  hub.RoomOnClickEvent.Subscribe(this, &PlayerManager::RoomChangeImage);
  hub.exitPanelOpener = [this] { PlayExitPanel(); };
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
  if (Input::GetKeyDown(KeyCode::Escape)) EventManager::Instance().OnAndroidReturn();
}

void PlayerManager::PlayExitPanel() {
  if (ExitTween) ExitTween->DOPlayForward();
}

// A background goes to BGCtr. Any other piece replaces the first layer of the same SmallEquipType,
// or gets a new layer when none matches, so putting on a second piece of a type swaps the first
// instead of stacking on it.
void PlayerManager::ChangeBodyImage(BodyJsonObjectPtr J, Node* T, bool isClone) {
  if (!J || !T) return;
  AssetsManager& assets = AssetsManager::Instance();
  std::shared_ptr<Sprite> S =
      assets.GetImage(std::string(AssetsManager::kDressupPath) + std::to_string(J->dressupID) + "img");

  if (J->BigEquipTypeID == BigEquipTypeID::背景) {
    if (BGCtr::_instance) BGCtr::_instance->ChangeBodyBG(S, J);
    return;
  }

  ChildCount = T->childCount();
  for (int i = 0; i < ChildCount; ++i) {
    Node* child = T->GetChild(i);
    BodyItem* item = child->GetComponent<BodyItem>();
    // Children without a BodyItem or a record are passed over, as they have no type to compare.
    if (!item || !item->myJsonObject || item->myJsonObject->SmallEquipType != J->SmallEquipType) continue;
    item->ChangeMyImageSprite(S);
    item->myJsonObject = J;
    if (auto* r = child->GetComponent<SpriteRenderer>()) r->sortingOrder = J->layerIndex01;

    const char* named = nullptr;
    BigEquipTypeID colourType = J->BigEquipTypeID;
    switch (J->BigEquipTypeID) {
      // 身体 shares the 外套 case: both recolour the "clothes" layer, and both are passed on as 外套.
      case BigEquipTypeID::身体:
      case BigEquipTypeID::外套:
        named = "clothes";
        colourType = BigEquipTypeID::外套;
        break;
      case BigEquipTypeID::刘海:
        named = "FrontHair";
        break;
      case BigEquipTypeID::后头发:
        named = "backHair";
        break;
      default:
        break;
    }
    if (named) {
      Node* layer = T->Find(named);
      if (BodyColorCtr* ctr = layer ? layer->GetComponent<BodyColorCtr>() : nullptr)
        ctr->ChangeColor(colourType, J->colorId, isClone);
    }
    return;
  }

  // No layer of this type is worn yet. Unlike the swap above, which colours by colorId, a new hair
  // layer takes the red, green and blue stored in its record.
  Node* layer = Templates::Instantiate("Prefabs/BodyItem", T);
  if (!layer) {
    LogError() << "the worn-layer template is missing";
    return;
  }
  auto* renderer = layer->GetComponent<SpriteRenderer>();
  auto* item = layer->GetComponent<BodyItem>();
  renderer->sprite = assets.GetBodySprite(*J);
  layer->localScale({1, 1, 1});
  layer->localPosition({0, 0, 0});
  renderer->sortingOrder = J->layerIndex01;
  item->myJsonObject = J;
  if (J->BigEquipTypeID == BigEquipTypeID::刘海 || J->BigEquipTypeID == BigEquipTypeID::后头发)
    item->SetColor({J->colorR, J->colorG, J->colorB, 1});
}

// Rebuilds and returns a member list, so the next call overwrites what an earlier reference shows.
// The entries are the very records the layers hold, not copies.
const std::vector<BodyJsonObjectPtr>& PlayerManager::BodyCurrentSaveJson() {
  bodyCurrentSaveJson.clear();
  if (PlayerTransform) {
    for (BodyItem* item : PlayerTransform->GetComponentsInChildren<BodyItem>()) {
      const BodyJsonObjectPtr& record = item->myJsonObject;
      if (!record) continue;
      // Hair may have been tinted since it was put on, so the colour now on the renderer is
      // written back into the record before it is listed.
      if (record->BigEquipTypeID == BigEquipTypeID::刘海 || record->BigEquipTypeID == BigEquipTypeID::后头发) {
        if (SpriteRenderer* base = item->Image()) {
          record->colorR = base->color.r;
          record->colorG = base->color.g;
          record->colorB = base->color.b;
        }
      }
      bodyCurrentSaveJson.push_back(record);
    }
  }
  // The background is no child of the character, so it is added last; dressupID 0 is left out.
  if (BGCtr::_instance && BGCtr::_instance->CurrentBGJsonObject &&
      BGCtr::_instance->CurrentBGJsonObject->dressupID != 0)
    bodyCurrentSaveJson.push_back(BGCtr::_instance->CurrentBGJsonObject);
  return bodyCurrentSaveJson;
}

void PlayerManager::RoomChangeImage(RoomJsonObjectPtr jsonObject) {
  if (roomPlacer) roomPlacer(jsonObject);
}

void PlayerManager::ExitGame() {
  Application::Quit();
}

void PlayerManager::OnClickOpenStore() {
  OpenAppStore();
}

void PlayerManager::OpenAppStore() {
  Application::OpenURL("market://details?id=" +
                       Settings::Text("applicationId", "com.quarrow.offline.game.dressup"));
}

// Slides the character to x = 250 in 0.2 s; SetColorBodyResetPos brings it back to 0.
void PlayerManager::SetColorBodyPos() {
  if (PlayerTransform) Tweens::DOLocalMoveX(PlayerTransform.get(), 250, 0.2f);
}

void PlayerManager::SetColorBodyResetPos() {
  if (PlayerTransform) Tweens::DOLocalMoveX(PlayerTransform.get(), 0, 0.2f);
}
