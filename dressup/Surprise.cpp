#include "dressup/Surprise.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "data/ConstNumber.h"
#include "data/DataManager.h"
#include "data/EventManager.h"
#include "dressup/BodyColorCtr.h"
#include "dressup/BodyItem.h"
#include "dressup/BodySmallItem.h"
#include "dressup/ClearDressup.h"
#include "dressup/HtmlColor.h"
#include "dressup/OutfitHistory.h"
#include "shell/screen/PlayerManager.h"

using namespace platform;

namespace dressup {

namespace {

using C = BigEquipTypeID;

// Categories a look may add now and then, with how often.
struct Extra {
  C category;
  float chance;
};
constexpr Extra kExtras[] = {
    {C::外套, 0.6f}, {C::袜子, 0.5f}, {C::包包, 0.5f}, {C::脸上装饰, 0.35f}, {C::装扮, 0.45f},
};

// Categories that are always the doll's own choice, never part of a look.
bool Untouched(C c) {
  return c == C::身体 || c == C::五官 || c == C::背景;
}

float Chance(std::mt19937& random) {
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
}

template <class T>
const T& OneOf(std::mt19937& random, const std::vector<T>& list) {
  return list[std::uniform_int_distribution<size_t>(0, list.size() - 1)(random)];
}

float Hue(const Color& c) {
  float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  if (mx - mn < 1e-4f) return -1;  // grey has no hue
  float h;
  if (mx == c.r)
    h = std::fmod((c.g - c.b) / (mx - mn), 6.0f);
  else if (mx == c.g)
    h = (c.b - c.r) / (mx - mn) + 2;
  else
    h = (c.r - c.g) / (mx - mn) + 4;
  h *= 60;
  return h < 0 ? h + 360 : h;
}

// Palette rows that tint (the no-tint and see-through rows do not), with their colours.
std::vector<std::pair<std::int16_t, Color>> Tints() {
  std::vector<std::pair<std::int16_t, Color>> out;
  for (auto& [id, colour] : DataManager::Instance().ColorData()) {
    if (!colour || colour->type != 0 || id == ConstNumber::DefaultColor || id == ConstNumber::ClearHand)
      continue;
    if (auto c = ParseHtmlColor("#" + colour->colorLabel.value_or(""))) out.emplace_back(id, *c);
  }
  return out;
}

// The coat goes with the hair: the palette colour nearest in hue to it, other than the hair's own.
std::int16_t Matching(const std::vector<std::pair<std::int16_t, Color>>& tints, std::int16_t hair) {
  auto it = std::find_if(tints.begin(), tints.end(), [&](auto& t) { return t.first == hair; });
  if (it == tints.end()) return hair;
  const float h = Hue(it->second);
  std::int16_t best = hair;
  float bestDistance = 1e9f;
  for (auto& [id, colour] : tints) {
    if (id == hair) continue;
    float other = Hue(colour);
    float d;
    if (h < 0 || other < 0) {
      d = (h < 0 && other < 0) ? 0.0f : 360.0f;  // greys go with greys
    } else {
      d = std::abs(h - other);
      d = std::min(d, 360.0f - d);
    }
    if (d < bestDistance) {
      bestDistance = d;
      best = id;
    }
  }
  return best;
}

SurprisePick Pick(std::mt19937& random, const std::vector<BodySmallItem*>& cells) {
  BodySmallItem* cell = OneOf(random, cells);
  return {cell->MyDataFormJson, Ref<BodySmallItem>(cell)};
}

Node* MainCharacter() {
  return PlayerManager::Instance ? PlayerManager::Instance->PlayerTransform.get() : nullptr;
}

// Takes a slot off the character as a second tap on its cell would: worn layers go, a coat on the
// fixed coat layer leaves it see-through.
void Bare(Node* character, std::int16_t slot) {
  // Outside a frame a layer goes at once: pick them all out before any goes.
  std::vector<Node*> doomed;
  const int count = character->childCount();
  for (int i = 0; i < count; ++i) {
    Node* child = character->GetChild(i);
    auto* item = child->GetComponent<BodyItem>();
    if (child->destroyPending() || !item || !item->myJsonObject || item->myJsonObject->SmallEquipType != slot)
      continue;
    if (i >= ClearDressup::kFixedLayers) {
      doomed.push_back(child);
    } else if (auto* ctr = child->GetComponent<BodyColorCtr>();
               ctr && item->myJsonObject->BigEquipTypeID == C::外套 &&
               item->myJsonObject->dressupID != ConstNumber::transparencyID) {
      ctr->ChangeColor(C::外套, ConstNumber::ClearHand, false);
    }
  }
  for (Node* layer : doomed) Destroy(layer);
  auto& conflicts = DataManager::Instance().BodyGridChongTu();
  if (auto it = conflicts.find(slot); it != conflicts.end() && it->second)
    it->second.As<BodySmallItem>()->SetSelected(false);
}

}  // namespace

std::map<BigEquipTypeID, std::vector<BodySmallItem*>> OwnedCells() {
  std::map<BigEquipTypeID, std::vector<BodySmallItem*>> out;
  for (auto& [category, content] : DataManager::Instance().GridEquipToTransform) {
    if (!content) continue;
    for (auto& child : content->children()) {
      auto* cell = child->GetComponent<BodySmallItem>();
      if (!cell || !cell->MyDataFormJson || cell->locked() || child->destroyPending()) continue;
      // The see-through coat is how "no coat" looks, not a coat to draw.
      if (cell->MyDataFormJson->dressupID == ConstNumber::transparencyID) continue;
      out[category].push_back(cell);
    }
  }
  return out;
}

SurpriseLook DrawSurprise(std::mt19937& random) {
  SurpriseLook look;
  auto owned = OwnedCells();
  auto has = [&](C c) { return owned.count(c) && !owned[c].empty(); };
  std::set<std::int16_t> filled;
  auto add = [&](SurprisePick pick) {
    if (!pick.record || !filled.insert(pick.record->SmallEquipType).second) return;
    look.picks.push_back(std::move(pick));
  };

  for (C c : {C::刘海, C::后头发, C::鞋子, C::背景})
    if (has(c)) add(Pick(random, owned[c]));
  // A dress is a top that sits on the skirts' and trousers' slot: either a dress, or a top with a
  // skirt or trousers (whichever the coin says when both are owned).
  std::set<std::int16_t> bottomSlots;
  for (auto& [id, record] : DataManager::Instance().BodyJson())
    if (record && (record->BigEquipTypeID == C::半身裙 || record->BigEquipTypeID == C::裤子))
      bottomSlots.insert(record->SmallEquipType);
  std::vector<BodySmallItem*> tops, dresses;
  for (BodySmallItem* cell : owned[C::上衣])
    (bottomSlots.count(cell->MyDataFormJson->SmallEquipType) ? dresses : tops).push_back(cell);
  std::vector<C> bottoms;
  for (C c : {C::半身裙, C::裤子})
    if (has(c)) bottoms.push_back(c);
  if (!dresses.empty() && (tops.empty() || bottoms.empty() || Chance(random) < 0.35f)) {
    add(Pick(random, dresses));
  } else {
    if (!tops.empty()) add(Pick(random, tops));
    if (!bottoms.empty()) add(Pick(random, owned[OneOf(random, bottoms)]));
  }

  for (const Extra& extra : kExtras) {
    if (!has(extra.category)) continue;
    // Extras sit on several slots of their own (a hat, a necklace): each one is a draw of its own.
    std::map<std::int16_t, std::vector<BodySmallItem*>> bySlot;
    for (BodySmallItem* cell : owned[extra.category]) bySlot[cell->MyDataFormJson->SmallEquipType].push_back(cell);
    for (auto& [slot, cells] : bySlot) {
      if (Chance(random) >= extra.chance) continue;
      add(Pick(random, cells));
      if (extra.category == C::外套) look.wearsCoat = true;
    }
  }

  // Every slot the grids dress that the look leaves empty comes off (hair cannot be taken off).
  std::set<std::int16_t> bare;
  for (auto& [id, record] : DataManager::Instance().BodyJson()) {
    if (!record || Untouched(record->BigEquipTypeID) || record->BigEquipTypeID == C::刘海 ||
        record->BigEquipTypeID == C::后头发)
      continue;
    if (!filled.count(record->SmallEquipType)) bare.insert(record->SmallEquipType);
  }
  look.bare.assign(bare.begin(), bare.end());

  auto tints = Tints();
  if (!tints.empty()) {
    look.hairColour = OneOf(random, tints).first;
    look.coatColour = Matching(tints, look.hairColour);
  } else {
    look.hairColour = look.coatColour = ConstNumber::DefaultColor;
  }
  return look;
}

void WearLook(const SurpriseLook& look) {
  Node* character = MainCharacter();
  if (!character) return;
  EventManager& hub = EventManager::Instance();
  for (std::int16_t slot : look.bare) Bare(character, slot);
  for (const SurprisePick& pick : look.picks) {
    hub.CreateBodyItemAtTransform(pick.record, character, false);
    if (pick.cell) pick.cell->SetSelected(true);
  }
  hub.BodyColorChange(C::刘海, look.hairColour, false);
  hub.BodyColorChange(C::后头发, look.hairColour, false);
  if (look.wearsCoat) hub.BodyColorChange(C::外套, look.coatColour, false);
}

SurpriseLook SurpriseMe(std::mt19937& random) {
  SurpriseLook look = DrawSurprise(random);
  WearLook(look);
  OutfitHistory::MarkPlayerChange();
  return look;
}

}  // namespace dressup
