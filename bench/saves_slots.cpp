// Saving an outfit slot as the save button does it (outfit file, size numbers, the preview rebuilt a
// frame later, its picture drawn, encoded and written), against its picture alone: the same preview
// camera drawn and encoded as PNG the way the save does it. And choosing a room slot of 300 objects
// (its file read, the room cleared, a frame, the records placed), against placing those records alone.
// Frames draw only when a picture is read, so neither side pays for drawing the screen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "data/JsonText.h"
#include "platform/core/app.h"
#include "platform/render/capture.h"
#include "platform/io/files.h"
#include "platform/io/prefs.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "room/RoomPlacer.h"
#include "room/RoomScreen.h"
#include "room/RoomSwitch.h"
#include "saves/RoomButtonState.h"
#include "saves/RoomSaveItem.h"
#include "saves/SaveButton.h"
#include "saves/SavePreview.h"
#include "saves/SavesScreen.h"
#include "shell/screen/PlayerManager.h"

using namespace platform;

namespace {

std::string dataDir;

// The game up to its settled dress-up screen, the character wearing a few things.
void Boot() {
  bench::BootGame(dataDir);
  SetRenderEveryFrame(false);
  auto& catalogue = DataManager::Instance().BodyJson();
  for (int id : {801, 901, 1001, 1201})
    PlayerManager::Instance->ChangeBodyImage(catalogue[id], PlayerManager::Instance->PlayerTransform.get(),
                                             false);
  Engine::Get().RunFrame();
}

void BM_SaveOutfitSlotVsItsPictureAlone(benchmark::State& state) {
  Boot();
  Scene* scene = SceneManager::active();
  auto* saver = scene->Find(saves::kSavePath)->GetComponent<SaveButton>();
  SavePreview* preview =
      DataManager::Instance().SaveIDAndTargetTransform()[1]->GetComponentInParent<SavePreview>();
  const RectInt rect{0, 0, ScreenWidth(), ScreenHeight()};
  const std::string picture = DataManager::BodyPngIOPath() + "1.jpg";
  const std::string outfit = dataDir + "/BodyJsonSave/BodySave1.json";
  double save = 0, alone = 0;
  for (auto _ : state) {
    std::filesystem::remove(picture);
    std::filesystem::remove(outfit);
    auto t0 = std::chrono::steady_clock::now();
    saver->OnClickButton();
    int frames = 0;
    while (saver->saving() && frames < 30) {
      Engine::Get().RunFrame();
      ++frames;
    }
    auto t1 = std::chrono::steady_clock::now();
    if (saver->saving() || !Files::Exists(picture) || !Files::Exists(outfit)) {
      state.SkipWithError("the save did not finish");
      break;
    }
    Picture shot = Capture::CaptureCameraWithAlpha(preview->camera.get(), rect);
    const std::string png = Capture::EncodeToPNG(shot);
    auto t2 = std::chrono::steady_clock::now();
    if (shot.empty() || png.empty()) {
      state.SkipWithError("the picture alone failed");
      break;
    }
    benchmark::DoNotOptimize(png.data());
    save += std::chrono::duration<double>(t1 - t0).count();
    alone += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["save_ms"] = save * 1000 / state.iterations();
  state.counters["picture_ms"] = alone * 1000 / state.iterations();
  state.counters["ratio"] = alone > 0 ? save / alone : 0;
  Engine::Get().Reset();
}
BENCHMARK(BM_SaveOutfitSlotVsItsPictureAlone)->Unit(benchmark::kMillisecond)->Iterations(10);

// A room of n objects: copies of one sofa at their own places and orders, allowed n times over.
std::vector<RoomJsonObjectPtr> BigRoom(int n) {
  std::vector<RoomJsonObjectPtr> room;
  const RoomJsonObjectPtr sofa = *DataManager::Instance().RoomJson().TryGet(2201);
  for (int i = 0; i < n; ++i) {
    auto r = sofa->Clone();
    r->repeatLimit = static_cast<std::int16_t>(n + 1);
    r->xPos = -4.0f + 0.027f * float(i);
    r->yPos = -3.0f + 0.02f * float(i % 100);
    r->layerIndex = 10 + i;
    r->myScale = 0.6f;
    r->FlipDir = i % 2;
    room.push_back(r);
  }
  return room;
}

RoomSaveItem* RoomSlot(int id) {
  return SceneManager::active()->Find(saves::RoomSlotPath(id))->GetComponent<RoomSaveItem>();
}

void RunUntil(const std::function<bool()>& done, int frames = 30) {
  for (int i = 0; i < frames && !done(); ++i) Engine::Get().RunFrame();
}

void BM_RestoreRoomSlotVsPlacingAlone(benchmark::State& state) {
  constexpr int kObjects = 300;
  Boot();
  // Slot 2 bought (the slots have started already: show it open).
  Prefs::SetString(DataManager::LockRoom, "2");
  if (RoomButtonState::_instance) RoomButtonState::_instance->InitRoomSelect();
  const auto room = BigRoom(kObjects);
  if (!Files::WriteAtomic(dataDir + "/BodyJsonSave/RoomSave2.json", ToJsonList(room))) {
    state.SkipWithError("the room slot file could not be written");
    return;
  }
  // To the room, the slots started and slot 1 current.
  RoomSwitch::_instance->OnClickRoom();
  Engine::Get().RunFor(1.6);
  if (!RoomSwitch::_instance->roomShown()) {
    state.SkipWithError("the room did not open");
    return;
  }
  RoomSaveItem* small = RoomSlot(1);
  RoomSaveItem* big = RoomSlot(2);
  auto placed = [] { return int(room::PlacedObjects(room::RoomTransform()).size()); };
  double restore = 0, alone = 0;
  for (auto _ : state) {
    // Slot 1 current again, and its room in place, untimed.
    small->UpdateImageState();
    RunUntil([] { return !RoomSaveItem::restoring(); });
    Engine::Get().RunFrame();
    auto t0 = std::chrono::steady_clock::now();
    big->UpdateImageState();
    RunUntil([] { return !RoomSaveItem::restoring(); });
    auto t1 = std::chrono::steady_clock::now();
    if (RoomSaveItem::restoring() || placed() != kObjects) {
      state.SkipWithError(("the slot's room did not come back whole: " + std::to_string(placed()) +
                           " objects, " + std::to_string(big->savedRoom().size()) + " read")
                              .c_str());
      break;
    }
    room::ClearRoomFunction(room::RoomTransform());
    Engine::Get().RunFrame();
    auto t2 = std::chrono::steady_clock::now();
    int made = 0;
    for (const auto& record : room) made += room::RoomChangeImage(record) != nullptr;
    auto t3 = std::chrono::steady_clock::now();
    if (made != kObjects || placed() != kObjects) {
      state.SkipWithError("placing the records alone failed");
      break;
    }
    restore += std::chrono::duration<double>(t1 - t0).count();
    alone += std::chrono::duration<double>(t3 - t2).count();
  }
  state.counters["restore_ms"] = restore * 1000 / state.iterations();
  state.counters["placing_ms"] = alone * 1000 / state.iterations();
  state.counters["ratio"] = alone > 0 ? restore / alone : 0;
  Engine::Get().Reset();
}
BENCHMARK(BM_RestoreRoomSlotVsPlacingAlone)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunGameBenchmarks(argc, argv, dataDir, "lumoria-bench-saves");
}
