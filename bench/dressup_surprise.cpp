// "Surprise me" against the player putting on the same looks item by item: a drawn look worn in one
// go may cost at most 1.2 times the taps on its cells (and the swatch for the hair) that give the same
// outfit. Both sides run the same 64 looks in turn, and both check after every look that she wears it.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "app/Game.h"
#include "bench/bench_support.h"
#include "data/DataManager.h"
#include "data/EventManager.h"
#include "dressup/BodyItem.h"
#include "dressup/BodySmallItem.h"
#include "dressup/Surprise.h"
#include "platform/core/scene.h"
#include "shell/screen/PlayerManager.h"

using namespace platform;

namespace {

std::string dataDir;
std::vector<dressup::SurpriseLook> looks;

constexpr int kLooks = 64;

void Boot() {
  if (!looks.empty()) return;
  bench::BootGame(dataDir);
  for (unsigned seed = 0; seed < kLooks; ++seed) {
    std::mt19937 random(seed);
    looks.push_back(dressup::DrawSurprise(random));
  }
}

Node* Character() {
  return PlayerManager::Instance->PlayerTransform.get();
}

// She wears every pick of the look on its slot, and its hair tint.
bool Wears(const dressup::SurpriseLook& look) {
  Node* character = Character();
  for (const auto& pick : look.picks) {
    if (pick.record->BigEquipTypeID == BigEquipTypeID::背景) continue;
    bool found = false;
    for (auto& child : character->children()) {
      auto* item = child->GetComponent<BodyItem>();
      if (item && !child->destroyPending() && item->myJsonObject == pick.record) found = true;
    }
    if (!found) return false;
  }
  for (auto& child : character->children())
    if (child->name() == "FrontHair")
      return child->GetComponent<BodyItem>()->myJsonObject->colorId == look.hairColour;
  return false;
}

// The player's way: take off what the look leaves bare, tap each cell not yet on, tap the swatch.
void TapLook(const dressup::SurpriseLook& look) {
  auto& conflicts = DataManager::Instance().BodyGridChongTu();
  for (std::int16_t slot : look.bare)
    if (auto it = conflicts.find(slot); it != conflicts.end() && it->second)
      it->second.As<BodySmallItem>()->OnClickButton();
  for (const auto& pick : look.picks)
    if (!pick.cell->selected()) pick.cell->OnClickButton();
  EventManager& hub = EventManager::Instance();
  hub.BodyColorChange(BigEquipTypeID::刘海, look.hairColour, false);
  hub.BodyColorChange(BigEquipTypeID::后头发, look.hairColour, false);
  if (look.wearsCoat) hub.BodyColorChange(BigEquipTypeID::外套, look.coatColour, false);
}

// A surprise look against wearing the same items by tapping their cells, in turns (target: at most 1.2).
void SurpriseLookVsTapping(benchmark::State& state) {
  Boot();
  for (const auto& look : looks) dressup::WearLook(look);  // every picture loaded once
  for (const auto& look : looks) TapLook(look);
  bool ok = true;
  for (auto _ : state) {
    // The tapping side runs half the looks behind, so neither side ever puts on the look already worn.
    unsigned seed = 0, tapped = kLooks / 2;
    auto [surprise, tapping] = bench::Alternate(
        4 * kLooks,
        [&] {
          std::mt19937 random(seed);
          const dressup::SurpriseLook look = dressup::SurpriseMe(random);
          ok = Wears(look) && ok;
          seed = (seed + 1) % kLooks;
        },
        [&] {
          const dressup::SurpriseLook& look = looks[tapped];
          TapLook(look);
          ok = Wears(look) && ok;
          tapped = (tapped + 1) % kLooks;
        });
    if (!ok) {
      state.SkipWithError("a look is not on her");
      return;
    }
    bench::Report("a surprise look", surprise * 1e6, "us");
    bench::Report("the same items tapped one by one", tapping * 1e6, "us");
    bench::Record("surprise look / tapping", surprise / tapping, "x", 1.2);
  }
}

}  // namespace

BENCHMARK(SurpriseLookVsTapping)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return bench::RunGameBenchmarks(argc, argv, dataDir, "lumoria-bench-surprise");
}
