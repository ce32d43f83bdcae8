/*
 * Shows the new balance, then launches a picture from a template towards the counter of its
 * currency. The balance label and panel are set before the template is needed, so they still
 * change when no flight can start.
 */
#include "economy/CoinAnimtion.h"

#include <string>

#include "economy/GoldAnim.h"
#include "platform/io/log.h"

using namespace platform;

CoinAnimtion* CoinAnimtion::_instance = nullptr;

CoinAnimtion::~CoinAnimtion() {
  // Cleared only by the registered instance, so an old one going late does not wipe its successor.
  if (_instance == this) _instance = nullptr;
}

void CoinAnimtion::Awake() {
  _instance = this;
}

void CoinAnimtion::ShowCoin(int coinSum, CoinType type) {
  const bool diamond = type == CoinType::Diamond;
  const char* path = diamond ? "Prefabs/DiamondAnim" : "Prefabs/GoldAnim";
  Ref<Node> destination = diamond ? targetDiamond : target;
  Ref<Text> label = diamond ? DiamondNum : coinNum;
  Ref<Text> other = diamond ? coinNum : DiamondNum;
  if (label) {
    label->text(std::to_string(coinSum));
    label->node()->SetActive(true);
  }
  // Only the label of the currency in flight is shown.
  if (other) other->node()->SetActive(false);
  if (CoinPanel) CoinPanel->SetActive(true);
  Node* container = node()->childCount() > 0 ? node()->GetChild(0) : nullptr;
  Node* flight = container ? Templates::Instantiate(path, container) : nullptr;
  if (!flight) {
    LogWarning() << "no flight template " << path;
    return;
  }
  flight->localPosition({0, 0, 0});
  GoldAnim* anim = flight->GetComponent<GoldAnim>();
  // Without a GoldAnim on the template this becomes empty, and nothing is played.
  lastFlight_ = anim;
  if (anim) anim->Play(destination.get(), GoldAnim::Level::Lv1);
}
