#include "economy/GoldAnim.h"

#include <cmath>

#include "platform/ui/tween.h"

using namespace platform;

namespace {

std::vector<Ref<Image>> PicturesOf(Node* level) {
  std::vector<Ref<Image>> out;
  if (!level) return out;
  for (Image* image : level->GetComponentsInChildren<Image>(true)) out.emplace_back(image);
  return out;
}

}  // namespace

void GoldAnim::Awake() {
  Node* n = node();
  Lv1 = n->Find("Lv1");
  Lv2 = n->Find("Lv2");
  Lv3 = n->Find("Lv3");
  Lv4 = n->Find("Lv4");
  Lv5 = n->Find("Lv5");
  images_1 = PicturesOf(Lv1.get());
  images_2 = PicturesOf(Lv2.get());
  images_3 = PicturesOf(Lv3.get());
  images_4 = PicturesOf(Lv4.get());
  images_5 = PicturesOf(Lv5.get());
}

const std::vector<Ref<Image>>& GoldAnim::group(int k) const {
  switch (k) {
    case 1:
      return images_1;
    case 2:
      return images_2;
    case 3:
      return images_3;
    case 4:
      return images_4;
    default:
      return images_5;
  }
}

void GoldAnim::Play(Node* target, Level level) {
  node()->SetActive(true);
  const int lv = static_cast<int>(level);
  auto set = [](const Ref<Node>& n, bool on) {
    if (n) n->SetActive(on);
  };
  set(Lv1, true);
  set(Lv2, lv >= 1);
  set(Lv3, lv >= 2);
  set(Lv4, lv >= 3);
  set(Lv5, lv == 4);
  Ref<Node> destination(target);
  StartCoroutine(Fly(images_1, destination));
  if (lv >= 1) StartCoroutine(Fly(images_2, destination));
  // Group 3 flies at every level; below Lv3 its node is off, so its pictures fly unseen but still pulse
  // the counter when they arrive.
  StartCoroutine(Fly(images_3, destination));
  if (lv >= 3) StartCoroutine(Fly(images_4, destination));
  if (lv == 4) StartCoroutine(Fly(images_5, destination));
}

Routine GoldAnim::Fly(std::vector<Ref<Image>> images, Ref<Node> destination) {
  const Vec3 P = destination ? destination->position() : Vec3{};
  co_await NextFrame{};
  for (std::size_t i = 0; i < images.size(); ++i) {
    if (i > 0) co_await NextFrame{};
    if (images[i]) Launch(images[i]->node(), i % 2 == 1, P, destination);
  }
  co_await WaitSeconds{1};
  EndFlight();
}

namespace {
// A reward picture's flight: out along its curve, then home into the counter, which bumps up and back.
constexpr float kFlightOut = 0.4f, kFlightHome = 0.25f;
constexpr float kBump = 1.2f, kBumpUp = 0.05f, kBumpDown = 0.02f;
}  // namespace

void GoldAnim::Launch(Node* image, bool odd, Vec3 P, Ref<Node> destination) {
  const Vec3 from = image->position();
  const float half = std::abs(P.x - from.x) * 0.5f;
  const float midY = (P.y + from.y) * 0.5f;
  // Odd pictures back away first and swing in from the left; even ones pass just right of the counter.
  const Vec3 via = odd ? Vec3{-half, midY, 0} : Vec3{P.x + 0.7f, P.y * 0.5f, 0};
  Ref<Node> self(image);
  Tweens::DOMove(image, via, kFlightOut)->SetEase(Ease::InBack).OnComplete([self, odd, P, destination] {
    if (!self) return;
    auto home = Tweens::DOMove(self.get(), P, kFlightHome);
    if (odd)
      home->OnComplete([destination] {
        if (destination) Pulse(destination.get());
      });
  });
}

void GoldAnim::Pulse(Node* destination) {
  Tweens::DORewind(destination);
  // Rewound pulses are dropped, so a burst of arrivals leaves no paused tweens behind on the counter.
  Tweens::DOKill(destination);
  Ref<Node> counter(destination);
  Tweens::DOScale(destination, kBump, kBumpUp)->OnComplete([counter] {
    if (counter) Tweens::DOScale(counter.get(), 1.0f, kBumpDown);
  });
}

void GoldAnim::EndFlight() {
  Node* container = node()->parent();
  if (!container) {
    Destroy(node());
    return;
  }
  container->SetActive(false);
  // The hidden container stops every flight in it; none is left to reappear, frozen, with the next one.
  for (const auto& child : container->children())
    if (child->GetComponent<GoldAnim>()) Destroy(child.get());
}
