// Saving an outfit slot as the save button does it (outfit file, size numbers, the preview rebuilt a
// frame later, its picture drawn, encoded and written), against its picture alone: the same preview
// camera drawn and encoded as PNG the way the save does it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "data/DataManager.h"
#include "platform/app.h"
#include "platform/capture.h"
#include "platform/files.h"
#include "platform/render.h"
#include "saves/SaveButton.h"
#include "saves/SavePreview.h"
#include "saves/SavesScreen.h"
#include "shell/PlayerManager.h"

using namespace platform;

namespace {

std::string dataDir;

// The game up to its settled dress-up screen, the character wearing a few things.
void Boot() {
  bench::BootGame(dataDir);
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

}  // namespace

int main(int argc, char** argv) {
  return bench::RunGameBenchmarks(argc, argv, dataDir, "lumoria-bench-saves");
}
