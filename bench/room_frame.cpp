// A frame of the room while the picked object is dragged, with 1,000 objects against the same frame with
// 10 (targets: at most 16.7 ms, and at most 1.5 times the 10-object frame). The two sides take turns:
// the room is filled with one count, a run of drag frames is timed, then with the other. The frames are
// drawn and presented in a real window (a display is needed: Xvfb does; SDL_RENDER_DRIVER may name the
// renderer); with --headless, on the headless software renderer, for the record only (no targets: the
// figure that counts is the window's). Also reported: how many nodes the 1,000-object room adds per
// object.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/FrameImage.h"
#include "app/Game.h"
#include "bench/bench_support.h"
#include "bench/bench_verdict.h"
#include "data/DataManager.h"
#include "platform/device/input.h"
#include "platform/host/automation.h"
#include "platform/io/prefs.h"
#include "platform/io/resources.h"
#include "platform/io/settings.h"
#include "platform/render/render.h"
#include "room/RoomPlacer.h"
#include "room/RoomSwitch.h"
#include "shell/pieces/RoomItem.h"

using namespace platform;

namespace {

constexpr int kFew = 10, kMany = 1000;
constexpr int kRounds = 6, kFramesPerRun = 40;

std::string dataDir;

bool Boot(bool window) {
  bench::ResetGame(dataDir);
  Files::SetPicturesPath(dataDir + "/pictures");
  EngineOptions o;
  o.headless = !window;
  o.fixedStep = true;
  o.dataDir = dataDir;
  Engine& engine = Engine::Get();
  engine.Init(o);
  StartPresentation(o);
  SetRenderEveryFrame(true);
  Prefs::Open(dataDir + "/prefs.db");
  app::RegisterGame();
  SceneManager::LoadScene(app::kFirstScene);
  for (auto* f : SceneManager::active()->FindObjectsOfType<FrameImage>()) f->sprites.clear();
  while (SceneManager::active()->name() != "Start") engine.RunFrame();
  engine.RunFor(2.5);
  RunAutomationText("tap Canvas/ToRoom\nframes 2\n", "bench");
  // The day's sign-in calendar may be open over it: close it and try again.
  if (!RoomSwitch::_instance->roomShown())
    RunAutomationText("key escape\nframes 20\ntap Canvas/ToRoom\nframes 2\n", "bench");
  return RoomSwitch::_instance && RoomSwitch::_instance->roomShown();
}

size_t SceneNodes() {
  size_t n = 0;
  std::function<void(Node*)> walk = [&](Node* node) {
    ++n;
    for (auto& c : node->children()) walk(c.get());
  };
  for (auto& r : SceneManager::active()->roots()) walk(r.get());
  return n;
}

// Saved records of every placeable catalogue item, round and round, spread over the room.
std::vector<RoomJsonObjectPtr> Records(int count) {
  std::vector<RoomJsonObjectPtr> out, items;
  for (auto& [id, r] : DataManager::Instance().RoomJson())
    if (r->categoryId != RoomEquipTypeID::墙面 && r->categoryId != RoomEquipTypeID::地板) items.push_back(r);
  for (int i = 0; int(out.size()) < count; ++i) {
    auto r = items[size_t(i) % items.size()]->Clone();
    r->repeatLimit = std::int16_t(count);
    r->xPos = float(i % 20) * 0.5f - 5;
    r->yPos = float((i / 20) % 15) * 0.4f - 4;
    r->layerIndex = i + 1;
    out.push_back(r);
  }
  return out;
}

// Empties the room, fills it with count objects and picks the last; false when that failed.
bool Fill(int count) {
  room::ClearRoomFunction(room::RoomTransform());
  Engine::Get().RunFrame();
  Node* last = nullptr;
  for (auto& r : Records(count))
    if (!(last = room::RoomChangeImage(r))) return false;
  Engine::Get().RunFrames(2);  // first frames: the last one placed is picked
  return DataManager::Instance().CurrentRaySelect.get() == last;
}

// Median seconds of a drag frame over one run; negative when the drag did not move the object.
double DragRun() {
  Node* picked = DataManager::Instance().CurrentRaySelect.get();
  const float x0 = 540, y0 = 300;  // top of the wall: no object and no panel there
  Input::InjectMouseMove(x0, y0);
  Input::InjectMouseButton(x0, y0, true);
  Engine::Get().RunFrame();
  std::vector<double> times;
  float step = 2;
  for (int i = 0; i < kFramesPerRun; ++i) {
    const float before = picked->localPosition().x;
    Input::InjectMouseMove(x0 + step, y0);
    auto begin = std::chrono::steady_clock::now();
    Engine::Get().RunFrame();
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    if (picked->localPosition().x == before) return -1;
    step = -step;
  }
  Input::InjectMouseButton(x0, y0, false);
  Engine::Get().RunFrame();
  return bench::Median(times);
}

}  // namespace

int main(int argc, char** argv) {
  bool window = true;
  for (int i = 1; i < argc; ++i) window &= std::strcmp(argv[i], "--headless") != 0;
  bench::ProgramName() = window ? "room_frame (window)" : "room_frame (headless)";
  dataDir = bench::ScratchFolder("lumoria-bench-room");
  Resources::SetRoot(std::string(LUMORIA_BUILD_DIR) + "/Resources");
  Settings::Load(Resources::Root() + "/settings.json");
  int status = 1;
  if (window && !std::getenv("DISPLAY")) {
    bench::Failed("room drag", "no display for a window");
  } else if (!Boot(window)) {
    bench::Failed("room drag", "the room did not open");
  } else {
    bool ok = true;
    // Nodes the room adds per object (the objects and everything they bring).
    room::ClearRoomFunction(room::RoomTransform());
    Engine::Get().RunFrame();
    const size_t empty = SceneNodes();
    ok &= Fill(kMany);
    bench::Report("scene nodes per room object", double(SceneNodes() - empty) / kMany, "nodes");
    std::vector<double> few, many;
    for (int round = 0; round < kRounds && ok; ++round) {
      // Sides in turns: few first in rounds 0 and 3, many first in 1 and 2, and so on.
      const bool fewFirst = round % 4 == 0 || round % 4 == 3;
      for (int side = 0; side < 2 && ok; ++side) {
        const bool isFew = (side == 0) == fewFirst;
        ok &= Fill(isFew ? kFew : kMany);
        if (!ok) std::fprintf(stderr, "the room of %d was not filled\n", isFew ? kFew : kMany);
        const double t = ok ? DragRun() : -1;
        ok &= t >= 0;
        (isFew ? few : many).push_back(t);
      }
    }
    if (!ok) {
      bench::Failed("room drag", "a room was not filled or the drag did not move the picked object");
    } else {
      const double tFew = bench::Median(few), tMany = bench::Median(many);
      bench::Report("drag frame, 10 objects", tFew * 1e3, "ms");
      if (window) {
        bench::Record("drag frame, 1000 objects", tMany * 1e3, "ms", 16.7);
        bench::Record("drag frame 1000 / 10 objects", tMany / tFew, "x", 1.5);
      } else {
        bench::Report("drag frame, 1000 objects", tMany * 1e3, "ms");
        bench::Report("drag frame 1000 / 10 objects", tMany / tFew, "x");
      }
    }
    status = bench::Verdict();
  }
  Engine::Get().Reset();
  Prefs::Close();
  bench::RemoveFolder(dataDir);
  return status;
}
