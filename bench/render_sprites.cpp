// Sprites per frame on the headless software renderer, against a bare SDL loop drawing the same
// textures in the same order; and how the sorted sprite pass grows with the sprite count.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "bench/bench_verdict.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "bench/bench_support.h"
#include "platform/core/app.h"
#include "platform/io/files.h"
#include "platform/io/log.h"
#include "platform/render/render.h"
#include "platform/render/render_backend.h"

using namespace platform;

namespace {

std::vector<std::shared_ptr<Sprite>> Textures(int count) {
  std::vector<std::shared_ptr<Sprite>> out;
  for (int i = 0; i < count; ++i) {
    auto t = Texture::Create(64, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        t->SetPixel(x, y, {i / float(count), (x ^ y) / 64.0f, 0.5f, (x + y) < 100 ? 1.0f : 0.5f});
    t->Apply();
    out.push_back(Sprite::Create(t, {0, 0, 64, 64}, {0.5f, 0.5f}));
  }
  return out;
}

// An engine with n sprites scattered over the screen (or far off it, to time only the sorted pass).
std::vector<SpriteRenderer*> StartEngine(int n, bool offScreen) {
  bench::StartHeadlessEngine();
  static std::vector<SpriteRenderer*> renderers;
  renderers.clear();
  SceneManager::Register("Bench", [n, offScreen](Scene& s) {
    auto sprites = Textures(8);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-5, 5), y(-9, 9);
    std::uniform_int_distribution<int> order(-1000, 1000);
    Node* root = s.CreateRoot("World");
    Node* cam = s.CreateRoot("Main Camera");
    cam->localPosition({0, 0, -10});
    // Without the clear the off-screen case times only the walk, the sort and the culling.
    cam->AddComponent<Camera>()->clearColor = !offScreen;
    for (int i = 0; i < n; ++i) {
      Node* node = root->AddChild("s");
      node->localPosition({x(rng) + (offScreen ? 1000.0f : 0.0f), y(rng), 0});
      auto* r = node->AddComponent<SpriteRenderer>();
      r->sprite = sprites[i % sprites.size()];
      r->sortingOrder = order(rng);
      renderers.push_back(r);
    }
  });
  SceneManager::LoadScene("Bench");
  SetRenderEveryFrame(true);  // headless runs otherwise draw only when a picture is read
  Engine::Get().RunFrames(2);
  return renderers;
}

// The same draws without the engine: precomputed rectangles in sorted order.
struct BareDraw {
  SDL_Texture* tex;
  SDL_FRect dst;
  Uint8 r, g, b, a;
};

std::vector<BareDraw> BareList(const std::vector<SpriteRenderer*>& renderers) {
  std::vector<SpriteRenderer*> sorted = renderers;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<BareDraw> out;
  backend::View v = backend::ViewOf(Camera::main(), ScreenWidth(), ScreenHeight());
  for (auto* r : sorted) {
    Vec3 p = r->node()->position();
    SDL_FPoint c = v.ToPixels(p.x, p.y);
    auto* tex = static_cast<SDL_Texture*>(r->sprite->texture()->native(0));
    out.push_back({tex, {c.x - 32, c.y - 32, 64, 64}, 255, 255, 255, 255});
  }
  return out;
}

bool BareFrame(const std::vector<BareDraw>& draws) {
  SDL_Renderer* ren = backend::Renderer();
  bool ok = SDL_SetRenderTarget(ren, backend::ScreenTarget()) == 0;
  ok = SDL_SetRenderDrawColor(ren, 0, 0, 0, 0) == 0 && ok;
  ok = SDL_RenderClear(ren) == 0 && ok;
  SDL_Rect src{0, 0, 64, 64};
  for (auto& d : draws) {
    ok = SDL_SetTextureColorMod(d.tex, d.r, d.g, d.b) == 0 && ok;
    ok = SDL_SetTextureAlphaMod(d.tex, d.a) == 0 && ok;
    ok = SDL_RenderCopyF(ren, d.tex, &src, &d.dst) == 0 && ok;
  }
  return SDL_RenderFlush(ren) == 0 && ok;
}

void BM_EngineFrameVsBareLoop(benchmark::State& state) {
  auto renderers = StartEngine(int(state.range(0)), false);
  auto bare = BareList(renderers);
  bool ok = true;
  long drawnBefore = GetRenderStats().framesDrawn;
  long iterations = 0;
  Node* moved = renderers.front()->node();
  double engine = 0, loop = 0;
  for (auto _ : state) {
    // One sprite moves by a pixel, so the engine draws the frame again as the bare loop does.
    auto [e, l] = bench::Alternate(
        200,
        [&] {
          Vec3 p = moved->localPosition();
          moved->localPosition({p.x + (iterations++ % 2 ? -0.01f : 0.01f), p.y, p.z});
          Engine::Get().RunFrame();
        },
        [&] { ok = BareFrame(bare) && ok; });
    engine = e;
    loop = l;
  }
  if (!ok || GetRenderStats().framesDrawn - drawnBefore < iterations) {
    state.SkipWithError("a frame was not drawn on one side");
    Engine::Get().Reset();
    return;
  }
  bench::Report("engine frame, 2,000 sprites", engine * 1e3, "ms");
  bench::Report("bare SDL loop, same draws", loop * 1e3, "ms");
  bench::Record("sprite frame / bare SDL loop", engine / loop, "x", 1.3);
  Engine::Get().Reset();
}
BENCHMARK(BM_EngineFrameVsBareLoop)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Sprites off screen draw nothing, so the frame is the walk, the sort and the culling.
void BM_SortedPass(benchmark::State& state) {
  StartEngine(int(state.range(0)), true);
  for (auto _ : state) Engine::Get().RunFrame();
  state.SetComplexityN(state.range(0));
  Engine::Get().Reset();
}
BENCHMARK(BM_SortedPass)
    ->RangeMultiplier(2)
    ->Range(500, 8000)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunBenchmarks(argc, argv, "render_sprites");
}
