#include "saves/SaveButton.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "platform/io/files.h"
#include "platform/io/log.h"
#include "platform/io/write_queue.h"
#include "platform/ui/ui.h"
#include "saves/RoomSaveItem.h"
#include "saves/SavesScreen.h"
#include "saves/Ports.h"
#include "saves/SaveItem.h"
#include "saves/SavePreview.h"
#include "saves/SelectBodySave.h"
#include "saves/Unsaved.h"
#include "saves/jietu.h"
#include "shell/screen/EventContent.h"
#include "shell/screen/FireBasemgr.h"
#include "shell/screen/PlayerManager.h"
#include "shell/screen/SmallTools.h"

using namespace platform;

namespace {
// Lowers a "save running" flag however the routine ends (done, failed, or stopped with its button).
struct ClearOnExit {
  bool& flag;
  ~ClearOnExit() { flag = false; }
};
}  // namespace

SaveButton::SaveButton() : rta{0, 0, ScreenWidth(), ScreenHeight()} {}

void SaveButton::Start() {
  if (!savesRoom) StartCoroutine(MendSlotPictures());
  if (auto* button = node()->GetComponent<Button>())
    button->onClick.AddListener([this] {
      if (savesRoom) {
        OnClickSaveRoom();
        return;
      }
      // A slot never keeps what she only tries on.
      Ref<SaveButton> self(this);
      saves::ports.settleTryOns([self] {
        if (self) self->OnClickButton();
      });
    });
}

void SaveButton::OnClickButton() {
  DataManager& store = DataManager::Instance();
  if (waitingBody_ || saving_) return;
  // Until slot 1 is back on her she wears the defaults: saving them would overwrite slot 1. The save
  // runs once she wears her outfit again.
  if (!SelectBodySave::StartUpRestored()) {
    waitingBody_ = true;
    StartCoroutine(SaveOutfitOnceRestored());
    return;
  }
  // The slot the outfit goes to is the one selected now, whatever is tapped while the save runs.
  const int n = store.SelectSaveID;
  if (n < 1 || n > int(cameras.size())) {
    Log() << "outfit save ignored: no slot is selected yet";
    return;
  }
  Node* character = PlayerManager::Instance ? PlayerManager::Instance->PlayerTransform.get() : nullptr;
  if (!character) return;
  store.ResetSaveLine();
  for (auto* renderer : character->GetComponentsInChildren<SpriteRenderer>()) {
    if (!renderer->sprite) continue;
    store.SaveLineXMax = std::max(store.SaveLineXMax, float(renderer->sprite->textureWidth()));
    store.SaveLineYMax = std::max(store.SaveLineYMax, float(renderer->sprite->textureHeight()));
  }
  store.SetLineXY({store.SaveLineXMax, store.SaveLineYMax}, n);
  saving_ = true;
  StartCoroutine(WaitClear(n));
  FireBasemgr::Instance().FirebaseEvnet(EventContent::Remain_Save_Body, FireBaseEventType::Once);
}

Routine SaveButton::SaveOutfitOnceRestored() {
  ClearOnExit done{waitingBody_};
  WaitUntil restored{[] { return SelectBodySave::StartUpRestored(); }};
  co_await restored;
  waitingBody_ = false;
  OnClickButton();
}

Routine SaveButton::WaitClear(int n) {
  ClearOnExit done{saving_};
  ClearOnExit held{SaveItem::tapsHeld};
  SaveItem::tapsHeld = true;
  co_await NextFrame{};
  // A restore started before the tap is let finish: half cleared, the character is not her outfit.
  if (SaveItem::restoring()) {
    WaitUntil restored{[] { return !SaveItem::restoring(); }};
    co_await restored;
  }
  SavePreview* host = nullptr;
  auto& previews = DataManager::Instance().SaveIDAndTargetTransform();
  if (auto it = previews.find(std::int16_t(n)); it != previews.end() && it->second)
    host = it->second->GetComponentInParent<SavePreview>();
  const bool closed = BodySaveGroup && !BodySaveGroup->activeInHierarchy();
  if (closed) BodySaveGroup->SetActive(true);
  JsonManager::Staged staged;
  try {
    // The new outfit is slot n's for every reader at once (its preview starts taking it on); its file is
    // written after its picture.
    staged = JsonManager::StageBodyItemJson(n, saves::OutfitToSave());
    saves::MarkLookSaved();
  } catch (const std::exception& e) {
    LogError() << e.what();
    if (SmallTools::_instance) SmallTools::_instance->ShowToast("The outfit could not be saved", 0);
    if (closed && BodySaveGroup) BodySaveGroup->SetActive(false);
    co_return;
  }
  // The outfit just saved goes back on the character, as a tap on the slot would do it.
  if (closed && SelectBodySave::_instance)
    if (Image* frame = SelectBodySave::_instance->frame(n))
      if (auto* slot = frame->node()->parent()->GetComponent<SaveItem>()) slot->UpdateFun();
  // The picture is the preview's: it is taken once the old layers are gone and the new ones are on.
  co_await NextFrame{};
  // Named, not a temporary: g++ 12 destroys a temporary awaited with captures twice.
  WaitUntil rebuilt{[host = Ref<SavePreview>(host)] { return !host || host->showing().isDone(); }};
  co_await rebuilt;
  if (jietu::_instance && n <= int(cameras.size()) && cameras[n - 1])
    jietu::_instance->CaptureCamera(cameras[n - 1].get(), rta, CameraType::SaveBody, nullptr, n);
  if (closed && BodySaveGroup) BodySaveGroup->SetActive(false);
  // The outfit file goes last, behind its picture on the same queue: a kill between the two leaves a
  // picture that does not name its outfit, which the next start mends.
  auto written = std::make_shared<int>(-1);
  WriteQueue::Post([staged] { return JsonManager::WriteStaged(staged); },
                   [n, staged, written](bool ok) {
                     JsonManager::Unstage(n, staged.text);
                     *written = ok;
                     if (ok) return;
                     LogError() << "cannot write the outfit of slot " << n;
                     if (SmallTools::_instance) SmallTools::_instance->ShowToast("The outfit could not be saved", 0);
                   });
  WaitUntil onDisk{[written] { return *written >= 0; }};
  co_await onDisk;
  if (*written) saves::ports.outfitPictureSaved(n);
}

Routine SaveButton::MendSlotPictures() {
  // Once every slot has built its preview from its file and the slots have taken their places.
  co_await WaitSeconds{0.5f};
  if (saving_ || !jietu::_instance) co_return;
  ClearOnExit done{saving_};
  saving_ = true;
  auto& previews = DataManager::Instance().SaveIDAndTargetTransform();
  for (int n = 1; n <= int(cameras.size()); ++n) {
    const std::string picture = DataManager::BodyPngIOPath() + std::to_string(n) + ".jpg";
    const std::optional<std::string> record = JsonManager::BodyItemText(n);
    if (!record) {
      // A picture without its outfit shows nothing that is kept.
      if (Files::Exists(picture)) {
        LogWarning() << "outfit slot " << n << " has a picture but no outfit; the picture is removed";
        Files::Delete(picture);
      }
      continue;
    }
    if (jietu::SlotPictureStampOf(picture) == jietu::SlotPictureStamp(*record)) continue;
    LogWarning() << "the picture of outfit slot " << n << " does not show its outfit; it is drawn again";
    auto it = previews.find(std::int16_t(n));
    SavePreview* host = it != previews.end() && it->second ? it->second->GetComponentInParent<SavePreview>() : nullptr;
    const bool closed = BodySaveGroup && !BodySaveGroup->activeInHierarchy();
    if (closed) BodySaveGroup->SetActive(true);
    co_await NextFrame{};
    WaitUntil rebuilt{[host = Ref<SavePreview>(host)] { return !host || host->showing().isDone(); }};
    co_await rebuilt;
    if (jietu::_instance && cameras[n - 1])
      jietu::_instance->CaptureCamera(cameras[n - 1].get(), rta, CameraType::SaveBody, nullptr, n);
    if (closed && BodySaveGroup) BodySaveGroup->SetActive(false);
    // The room's character buttons show the mended picture once it is written.
    WriteQueue::Post([] { return true; }, [n](bool) { saves::ports.outfitPictureSaved(n); });
  }
}

namespace {
Node* CurrentRoomSlot() {
  auto& containers = DataManager::Instance().RoomIDAndTargetParent();
  auto it = containers.find(DataManager::Instance().SelectRoomSaveID);
  return it == containers.end() ? nullptr : it->second.get();
}
}  // namespace

void SaveButton::OnClickSaveRoom() {
  if (savingRoom_ || waitingRoom_) return;
  const int n = DataManager::Instance().SelectRoomSaveID;
  Node* container = CurrentRoomSlot();
  if (!container) {
    // The slots make slot 1 current a little after start: the save runs then.
    waitingRoom_ = true;
    StartCoroutine(SaveRoomOnceReady());
    return;
  }
  // The old preview goes first, so that its objects no longer count against the placement limits.
  saves::ports.clearRoomObjects(container);
  savingRoom_ = true;
  // Run by the scene controller: a save tapped just before leaving the room still finishes (and says so)
  // after the room's buttons are hidden.
  if (PlayerManager::Instance)
    PlayerManager::Instance->StartCoroutine(SaveRoom(n));
  else
    StartCoroutine(SaveRoom(n));
  FireBasemgr::Instance().FirebaseEvnet(EventContent::Remain_Save_Room, FireBaseEventType::Once);
}

Routine SaveButton::SaveRoomOnceReady() {
  ClearOnExit done{waitingRoom_};
  const double until = Time::time() + kRoomSlotsWait;
  WaitUntil ready{[until] { return CurrentRoomSlot() || Time::time() >= until; }};
  co_await ready;
  waitingRoom_ = false;
  if (!CurrentRoomSlot()) {
    Log() << "room save dropped: no room slot became current";
    if (SmallTools::_instance) SmallTools::_instance->ShowToast(kRoomSlotsLateToast, 1);
    co_return;
  }
  OnClickSaveRoom();
}

Routine SaveButton::SaveRoom(int n) {
  ClearOnExit done{savingRoom_};
  ClearOnExit held{RoomSaveItem::tapsHeld};
  RoomSaveItem::tapsHeld = true;
  co_await NextFrame{};
  // A room being rebuilt is not yet the room: let the rebuild finish first.
  if (RoomSaveItem::restoring()) {
    WaitUntil rebuilt{[] { return !RoomSaveItem::restoring(); }};
    co_await rebuilt;
  }
  try {
    JsonManager::WriteRoomItemJson(n, saves::RoomToSave());
    saves::MarkRoomSaved();
    if (SmallTools::_instance) SmallTools::_instance->ShowToast("Room saved", 0);
  } catch (const SaveFileError& e) {
    LogError() << e.what();
    if (SmallTools::_instance) SmallTools::_instance->ShowToast("The room could not be saved", 0);
    // The slot keeps its old room: show that again.
    auto& containers = DataManager::Instance().RoomIDAndTargetParent();
    if (auto it = containers.find(std::int16_t(n)); it != containers.end() && it->second)
      if (Node* slot = it->second->parent())
        if (auto* item = slot->GetComponent<RoomSaveItem>()) item->InitSave(n);
  }
}
