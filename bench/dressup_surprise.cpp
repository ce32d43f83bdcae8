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

void SurpriseLook(benchmark::State& state) {
  Boot();
  for (const auto& look : looks) dressup::WearLook(look);  // every picture loaded once
  unsigned seed = 0;
  for (auto _ : state) {
    std::mt19937 random(seed);
    const dressup::SurpriseLook look = dressup::SurpriseMe(random);
    if (!Wears(look)) {
      state.SkipWithError("the surprise look is not on her");
      break;
    }
    seed = (seed + 1) % kLooks;
  }
}

void SameItemsOneByOne(benchmark::State& state) {
  Boot();
  for (const auto& look : looks) TapLook(look);
  unsigned seed = 0;
  for (auto _ : state) {
    const dressup::SurpriseLook& look = looks[seed];
    TapLook(look);
    if (!Wears(look)) {
      state.SkipWithError("the tapped look is not on her");
      break;
    }
    seed = (seed + 1) % kLooks;
  }
}

}  // namespace

BENCHMARK(SurpriseLook)->Unit(benchmark::kMicrosecond);
BENCHMARK(SameItemsOneByOne)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  return bench::RunGameBenchmarks(argc, argv, dataDir, "lumoria-bench-surprise");
}
