// A 1080 x 1920 capture encoded as PNG (render, read back, encode), against IMG_SavePNG of an equal
// surface alone.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <tuple>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <random>

#include "bench/bench_verdict.h"

#include "bench/bench_support.h"
#include "platform/core/app.h"
#include "platform/render/capture.h"
#include "platform/io/files.h"
#include "platform/io/log.h"
#include "platform/render/render.h"

using namespace platform;

namespace {

// Fills the view with 60 opaque squares of random noise, 128 pixels a side, which PNG compresses
// poorly, so the encoder has real work to do.
void StartScene() {
  bench::StartHeadlessEngine();
  SceneManager::Register("Shot", [](Scene& s) {
    Node* root = s.CreateRoot("World");
    // The fixed seed repeats the same positions and colours on each run, so runs of one build
    // encode the same scene.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> x(-5, 5), y(-9, 9), c(0, 1);
    for (int i = 0; i < 60; ++i) {
      auto t = Texture::Create(128, 128);
      for (int py = 0; py < 128; ++py)
        for (int px = 0; px < 128; ++px) t->SetPixel(px, py, {c(rng), c(rng), c(rng), 1});
      t->Apply();
      Node* n = root->AddChild("s");
      n->localPosition({x(rng), y(rng), 0});
      n->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(t, {0, 0, 128, 128}, {0.5f, 0.5f});
    }
  });
  SceneManager::LoadScene("Shot");
  Engine::Get().RunFrames(2);
}

void BM_CaptureToPngVsSavePngAlone(benchmark::State& state) {
  StartScene();
  // Both sides write their file into a folder of their own, made here.
  const std::string dir = bench::ScratchFolder("lumoria-bench-capture");
  std::error_code ec;
  const std::string oursFile = dir + "/ours.png", referenceFile = dir + "/reference.png";
  // The reference: the same picture as a surface, saved by SDL_image alone.
  Picture reference = Capture::CaptureCamera(nullptr, {0, 0, 1080, 1920});
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 24, SDL_PIXELFORMAT_RGB24);
  if (reference.width() != 1080 || reference.height() != 1920 || !surface) {
    state.SkipWithError("no reference picture");
    if (surface) SDL_FreeSurface(surface);
    return;
  }
  for (int yy = 0; yy < 1920; ++yy) {
    // Rows are stepped by the surface's pitch, since SDL may pad a row beyond its 1080 * 3 bytes.
    auto* row = static_cast<uint8_t*>(surface->pixels) + yy * surface->pitch;
    // The capture holds four bytes a pixel and the surface three, so the fourth is dropped: at yy
    // = 1, xx = 2 the bytes at 4328 to 4330 go to row + 6.
    for (int xx = 0; xx < 1080; ++xx) std::memcpy(row + xx * 3, reference.data() + (yy * 1080 + xx) * 4, 3);
  }
  bool failed = false;
  double ours = 0, alone = 0;
  for (auto _ : state) {
    // Each side runs eight times and goes first in four of them; ours and alone are the median
    // seconds.
    std::tie(ours, alone) = bench::Alternate(
        8,
        [&] {
          // The game's road: render and read back, encode, write the file.
          Picture pic = Capture::CaptureCamera(nullptr, {0, 0, 1080, 1920});
          // The old value of failed comes last, so a capture still runs after an earlier failure
          // and that failure is kept. A picture of the wrong size is not saved.
          failed = !(pic.width() == 1080 && pic.height() == 1920 && Capture::SavePNG(pic, oursFile)) || failed;
        },
        [&] { failed = IMG_SavePNG(surface, referenceFile.c_str()) != 0 || failed; });
  }
  // The second lambda reads the surface in each round, so it is freed only after the loop.
  SDL_FreeSurface(surface);
  if (failed || std::filesystem::file_size(oursFile, ec) == 0 || std::filesystem::file_size(referenceFile, ec) == 0) {
    state.SkipWithError("a side failed to write its PNG");
    bench::RemoveFolder(dir);
    Engine::Get().Reset();
    return;
  }
  bench::Report("capture of the screen to PNG", ours * 1e3, "ms");
  bench::Report("IMG_SavePNG of the same picture", alone * 1e3, "ms");
  // The ratio has no unit of time: 55 ms against 50 ms gives 1.1 and passes, 65 ms gives 1.3 and
  // makes the program exit with 1.
  bench::Record("capture to PNG / IMG_SavePNG", ours / alone, "x", 1.2);
  bench::RemoveFolder(dir);
  Engine::Get().Reset();
}
// One iteration is enough, as its body already holds all the rounds.
BENCHMARK(BM_CaptureToPngVsSavePngAlone)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunBenchmarks(argc, argv, "capture_png");
}
