// The room with 300 placed objects: one frame while the selected object is dragged, against the same
// frame with the room idle (an idle frame that changes nothing is not drawn again), and the same two
// without drawing, where the per-object work each frame is the scale clamp either way; and placing
// 300 saved records, as a room restore does, against making 300 bare sprites of the same pictures.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "data/DataManager.h"
#include "platform/host/automation.h"
#include "platform/device/input.h"
#include "platform/io/prefs.h"
#include "platform/render/render.h"
#include "room/RoomPlacer.h"
#include "room/RoomSwitch.h"
#include "shell/screen/AssetsManager.h"
#include "shell/pieces/RoomItem.h"

using namespace platform;

namespace {

std::string dataDir;
bool booted = false;
constexpr int kObjects = 300;

void Boot() {
  if (booted) return;
  booted = true;
  bench::BootGame(dataDir);
  RunAutomationText("tap Canvas/ToRoom\nframes 2\n", "bench");
  // The day's sign-in calendar may be open over it: close it and try again.
  if (!RoomSwitch::_instance->roomShown())
    RunAutomationText("key escape\nframes 20\ntap Canvas/ToRoom\nframes 2\n", "bench");
}

bool RoomShown() {
  return RoomSwitch::_instance && RoomSwitch::_instance->roomShown();
}

// Saved records of every placeable catalogue item, round and round, with orders of their own.
std::vector<RoomJsonObjectPtr> Records() {
  std::vector<RoomJsonObjectPtr> out;
  std::vector<RoomJsonObjectPtr> items;
  for (auto& [id, r] : DataManager::Instance().RoomJson())
    if (r->categoryId != RoomEquipTypeID::墙面 && r->categoryId != RoomEquipTypeID::地板) items.push_back(r);
  for (int i = 0; out.size() < kObjects; ++i) {
    auto r = items[i % items.size()]->Clone();
    r->repeatLimit = kObjects;  // room for all of them in their category
    r->xPos = float(i % 20) * 0.5f - 5;
    r->yPos = float(i / 20) * 0.8f - 6;
    r->layerIndex = i + 1;
    out.push_back(r);
  }
  return out;
}

// Empties the room and fills it with the records; false when one was not placed.
bool FillRoom(const std::vector<RoomJsonObjectPtr>& records) {
  room::ClearRoomFunction(room::RoomTransform());
  Engine::Get().RunFrame();
  for (auto& r : records)
    if (!room::RoomChangeImage(r)) return false;
  return true;
}

void FrameWithRoom(benchmark::State& state, bool dragging, bool drawing = true) {
  Boot();
  SetRenderEveryFrame(drawing);
  if (!RoomShown()) {
    state.SkipWithError("the room did not open");
    return;
  }
  if (!FillRoom(Records())) {
    state.SkipWithError("a record was not placed");
    return;
  }
  Engine::Get().RunFrames(2);  // every object has had its first frame; the last placed is selected
  Node* selected = DataManager::Instance().CurrentRaySelect.get();
  if (!selected) {
    state.SkipWithError("nothing is selected");
    return;
  }
  const float x0 = 540, y0 = 300;  // top of the wall: no object and no panel there
  Input::InjectMouseMove(x0, y0);
  if (dragging) Input::InjectMouseButton(x0, y0, true);
  Engine::Get().RunFrame();
  float step = 1;
  for (auto _ : state) {
    const Vec3 before = selected->localPosition();
    if (dragging) Input::InjectMouseMove(x0 + step, y0);
    Engine::Get().RunFrame();
    const bool moved = selected->localPosition().x != before.x;
    if (moved != dragging) {
      state.SkipWithError(dragging ? "the drag did not move the selection" : "the idle room moved");
      break;
    }
    step = -step;
  }
  if (dragging) Input::InjectMouseButton(x0, y0, false);
  Engine::Get().RunFrame();
  SetRenderEveryFrame(true);
}

void RoomFrameDragging(benchmark::State& state) {
  FrameWithRoom(state, true);
}

void RoomFrameIdle(benchmark::State& state) {
  FrameWithRoom(state, false);
}

// The same two frames without drawing: the game's own per-frame work.
void RoomUpdateDragging(benchmark::State& state) {
  FrameWithRoom(state, true, false);
}

void RoomUpdateIdle(benchmark::State& state) {
  FrameWithRoom(state, false, false);
}

void PlaceSavedRecords(benchmark::State& state) {
  Boot();
  auto records = Records();
  for (auto _ : state) {
    state.PauseTiming();
    room::ClearRoomFunction(room::RoomTransform());
    Engine::Get().RunFrame();
    state.ResumeTiming();
    for (auto& r : records)
      if (!room::RoomChangeImage(r)) {
        state.SkipWithError("a record was not placed");
        return;
      }
  }
}

// The same pictures as bare sprites at the same places and orders: a node and a renderer each.
void CreateBareSprites(benchmark::State& state) {
  Boot();
  auto records = Records();
  Node* holder = SceneManager::active()->CreateRoot("BareSprites");
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& child : holder->children()) Destroy(child.get());
    Engine::Get().RunFrame();
    state.ResumeTiming();
    for (auto& r : records) {
      Node* n = holder->AddChild("Sprite");
      auto* sr = n->AddComponent<SpriteRenderer>();
      sr->sprite = AssetsManager::Instance().GetBodySprite(*r);
      if (!sr->sprite) {
        state.SkipWithError("a picture is missing");
        return;
      }
      sr->sortingOrder = r->layerIndex;
      n->localPosition({r->xPos, r->yPos, RoomItem::DepthOf(r->layerIndex)});
      n->localScale({r->myScale, r->myScale, r->myScale});
      sr->flipX = r->FlipDir != 0;
    }
  }
  Destroy(holder);
  Engine::Get().RunFrame();
}

}  // namespace

BENCHMARK(RoomFrameDragging)->Unit(benchmark::kMillisecond);
BENCHMARK(RoomFrameIdle)->Unit(benchmark::kMillisecond);
BENCHMARK(RoomUpdateDragging)->Unit(benchmark::kMillisecond);
BENCHMARK(RoomUpdateIdle)->Unit(benchmark::kMillisecond);
BENCHMARK(PlaceSavedRecords)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(CreateBareSprites)->Iterations(20)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return bench::RunGameBenchmarks(argc, argv, dataDir, "lumoria-bench-room");
}
