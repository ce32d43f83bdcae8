// The longest frame while a picture is taken or a save is written: a photo of the character, an outfit
// saved with its slot row closed, a room saved. The game runs in a real window on the real clock (frames
// are not held for the writes), drawing what changes; each action is repeated and its longest frame, from
// the press until its files are on disk, is recorded against 33 ms, beside the longest idle frame and
// what taking, encoding and writing a picture costs the thread that does it. With --headless, on the
// headless software renderer instead (figures for the record, no targets).
//   bench_picture_frames [--repeats N] [--headless]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "data/EventManager.h"
#include "platform/core/app.h"
#include "platform/device/input.h"
#include "platform/io/files.h"
#include "platform/io/prefs.h"
#include "platform/io/write_queue.h"
#include "platform/render/capture.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "room/RoomScreen.h"
#include "saves/SaveButton.h"
#include "saves/SavesScreen.h"

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kTargetMs = 33.0;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// One frame, timed.
double Frame() {
  const auto t0 = Clock::now();
  Engine::Get().RunFrame();
  return Ms(Clock::now() - t0);
}

void Press(const std::string& path) {
  Node* node = SceneManager::active()->Find(path);
  const Rect r = node->GetComponent<RectTransform>()->screenRect();
  const float x = r.x + r.width * 0.5f, y = float(ScreenHeight()) - r.y - r.height * 0.5f;
  Input::InjectMouseButton(x, y, true);
  Engine::Get().RunFrame();
  Input::InjectMouseButton(x, y, false);
}

// The longest frame from the release of the press until done() holds and the write queue is idle, and
// a few frames after.
double LongestUntil(const std::function<bool()>& done) {
  double longest = Frame();
  for (int i = 0; i < 600 && !(done() && !WriteQueue::Busy()); ++i) longest = std::max(longest, Frame());
  for (int i = 0; i < 5; ++i) longest = std::max(longest, Frame());
  return longest;
}

}  // namespace

int main(int argc, char** argv) {
  int repeats = 5;
  bool window = true;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--repeats" && i + 1 < argc) repeats = std::max(1, std::atoi(argv[++i]));
    if (std::string(argv[i]) == "--headless") window = false;
  }
  bench::ProgramName() = window ? "picture_frames (window)" : "picture_frames (headless)";
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (window && (!std::getenv("DISPLAY") || (driver && std::string(driver) == "dummy"))) {
    bench::Failed("longest frame around pictures", "no display for a window");
    return bench::Verdict();
  }
  const std::string scratch = bench::ScratchFolder("lumoria-bench-picture-frames");
  const std::string dataDir = scratch + "/data";
  Resources::SetRoot(std::string(LUMORIA_BUILD_DIR) + "/Resources");
  Settings::Load(Resources::Root() + "/settings.json");
  bench::BootGame(dataDir, 2.5, window);
  Prefs::SetInt("SignIn", 0);
  Prefs::SetString("SingIntime", "9999-12-31T23:59:59");
  // From here on the real clock: a write that takes long shows in no frame but its own.
  EngineOptions o = Engine::Get().options();
  o.fixedStep = false;
  Engine::Get().Init(o);
  // Frames draw what changed, as the window does; a still screen costs next to nothing.
  SetRenderEveryFrame(false);
  Engine::Get().RunFor(1.0);
  // The day's calendar opens on a fresh start: closed, as a player would, before anything is timed.
  for (int i = 0; i < 3 && !EventManager::Instance().androidBack.empty(); ++i) {
    Input::InjectKey(KeyCode::Escape, true);
    Engine::Get().RunFrame();
    Input::InjectKey(KeyCode::Escape, false);
    Engine::Get().RunFor(0.6);
  }

  Scene* scene = SceneManager::active();
  auto* saver = scene->Find(saves::kSavePath)->GetComponent<SaveButton>();
  auto* roomSaver = scene->Find(saves::kSaveRoomPath)->GetComponent<SaveButton>();
  struct Row {
    const char* what;
    double longest = 0;
  };
  Row idle{"idle dress-up screen"}, photo{"photo of the character"}, outfit{"outfit saved, row closed"},
      room{"room saved"};
  for (int r = 0; r < repeats; ++r) {
    for (int i = 0; i < 30; ++i) idle.longest = std::max(idle.longest, Frame());
    Press(saves::kBodyShotPath);
    photo.longest = std::max(photo.longest, LongestUntil([] { return true; }));
    Engine::Get().RunFor(0.5);
    if (Node* close = scene->Find(saves::kResultClosePath)) {
      (void)close;
      Press(saves::kResultClosePath);
      Engine::Get().RunFor(0.5);
    }
    Press(saves::kSavePath);
    outfit.longest = std::max(outfit.longest, LongestUntil([saver] { return !saver->saving(); }));
    Engine::Get().RunFor(0.3);
  }
  Press(room::kRoomButtonPath);
  Engine::Get().RunFor(1.0);
  for (int r = 0; r < repeats; ++r) {
    Press(saves::kSaveRoomPath);
    room.longest = std::max(room.longest, LongestUntil([roomSaver] { return !roomSaver->saving(); }));
    Engine::Get().RunFor(0.3);
  }

  // What the picture costs the thread that encodes and writes it (the worker now, the frame before).
  const Picture screen = Capture::CaptureCamera(Camera::main(), {0, 0, ScreenWidth(), ScreenHeight()});
  double capture = 0, captureAlpha = 0, decode = 0;
  for (int r = 0; r < repeats; ++r) {
    auto t0 = Clock::now();
    Picture p = Capture::CaptureCamera(Camera::main(), {0, 0, ScreenWidth(), ScreenHeight()});
    capture = std::max(capture, Ms(Clock::now() - t0));
    t0 = Clock::now();
    Picture q = Capture::CaptureCameraWithAlpha(Camera::main(), {0, 0, ScreenWidth(), ScreenHeight()});
    captureAlpha = std::max(captureAlpha, Ms(Clock::now() - t0));
    const std::string png = Capture::EncodeToPNG(q);
    t0 = Clock::now();
    Picture back = Picture::Decode(png);
    decode = std::max(decode, Ms(Clock::now() - t0));
  }
  double encodeWrite = 0;
  for (int r = 0; r < repeats; ++r) {
    const auto t0 = Clock::now();
    Files::WriteAtomic(dataDir + "/probe.png", Capture::EncodeToPNG(screen));
    encodeWrite = std::max(encodeWrite, Ms(Clock::now() - t0));
  }

  // Every action really happened: one photo per repeat, the outfit and the room on disk.
  int photos = 0;
  if (std::filesystem::exists(dataDir + "/pictures"))
    for (auto& entry : std::filesystem::directory_iterator(dataDir + "/pictures")) photos += entry.is_regular_file();
  const bool happened = photos == repeats && Files::Exists(dataDir + "/BodyPng/BodyPng1.jpg") &&
                        Files::Exists(dataDir + "/BodyJsonSave/BodySave1.json") &&
                        Files::Exists(dataDir + "/BodyJsonSave/RoomSave1.json");
  std::printf("%d of %d photos written; outfit picture, outfit and room %s\n", photos, repeats,
              happened ? "written" : "NOT all written");
  const bool ok = happened;
  if (!ok) bench::Failed("longest frame around pictures", "not every photo and save was written");
  for (const Row* row : {&idle, &photo, &outfit, &room}) {
    const std::string name = std::string("longest frame, ") + row->what;
    if (row == &idle || !window)
      bench::Report(name, row->longest, "ms");
    else
      bench::Record(name, row->longest, "ms", kTargetMs);
  }
  // What each step costs the thread that runs it: encoding and writing run on the write queue, the
  // capture (drawing and reading the pixels back) in the frame.
  bench::Report("encode + write one picture (worker)", encodeWrite, "ms");
  bench::Report("capture of the screen (in the frame)", capture, "ms");
  bench::Report("capture with alpha (in the frame)", captureAlpha, "ms");
  bench::Report("decode of one picture", decode, "ms");
  Engine::Get().Reset();
  Prefs::Close();
  bench::RemoveFolder(scratch);
  return bench::Verdict();
}
