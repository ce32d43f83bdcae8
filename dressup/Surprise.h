// "Surprise me": a whole random look drawn from what the player owns, put on in one go.
#pragma once
#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "data/BodyJsonObject.h"
#include "data/Enums.h"
#include "platform/core/scene.h"

class BodySmallItem;

namespace dressup {

struct SurprisePick {
  BodyJsonObjectPtr record;
  platform::Ref<BodySmallItem> cell;
};

struct SurpriseLook {
  // One item per layer slot, the background among them.
  std::vector<SurprisePick> picks;
  // Layer slots the look leaves bare (a bag from before comes off).
  std::vector<std::int16_t> bare;
  // Palette rows: both hair layers take hairColour, a coat takes coatColour.
  std::int16_t hairColour = 0, coatColour = 0;
  bool wearsCoat = false;
};

// The cells the player can wear without buying, by category: in a grid and not locked.
std::map<BigEquipTypeID, std::vector<BodySmallItem*>> OwnedCells();

// Draws a look: fringe and back hair, a dress or a top with a skirt or trousers, shoes and a background whenever
// one is owned; often a coat, socks, a bag, face decoration and extras. Body and face stay hers.
SurpriseLook DrawSurprise(std::mt19937& random);

// Puts a look on the main character: bare slots first, then every pick through the hub as a cell tap
// does, the grid showing the picks selected, then the tints.
void WearLook(const SurpriseLook& look);

// Draws and wears a look; the change is the player's.
SurpriseLook SurpriseMe(std::mt19937& random);

}  // namespace dressup
