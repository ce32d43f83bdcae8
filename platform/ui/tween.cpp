// Eases, tweens and the tween list.
#include "platform/ui/tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/app.h"
#include "platform/io/log.h"
#include "platform/ui/motion.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace platform {

namespace {
constexpr float kBack = 1.70158f;
constexpr float kPi = 3.14159265358979f;

// Four parabolas that meet at 1. Since n is d squared, at t = 1/d the first gives n * t * t = 1
// and the second 0.25 + 0.75 = 1, so the value never jumps where the branch changes.
float OutBounce(float t) {
  const float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) return t -= 1.5f / d, n * t * t + 0.75f;
  if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
  return t -= 2.625f / d, n * t * t + 0.984375f;
}

std::vector<TweenHandle>& List() {
  static std::vector<TweenHandle> list;
  return list;
}
// New tweens wait here until Advance moves them over, so a callback that adds one cannot
// reallocate the list being stepped.
std::vector<TweenHandle>& Incoming() {
  static std::vector<TweenHandle> list;
  return list;
}

// The match runs one way: asking for a node also finds tweens on its components, but asking for a
// component leaves the node's own tweens alone. A destroyed target reads as null and matches
// nothing.
bool Targets(const Tween& t, Object* target) {
  Object* o = t.target();
  if (!o || !target) return false;
  if (o == target) return true;
  // Tweens on a component count as tweens of its node.
  if (auto* c = dynamic_cast<Component*>(o)) return c->node() == target;
  return false;
}

template <class F>
std::vector<TweenHandle> Matching(Object* target, F&& each) {
  // Matches are collected before the first call, because a completion callback run by Kill may add
  // a tween and so grow Incoming() during the loop over it.
  std::vector<TweenHandle> out;
  for (auto* list : {&List(), &Incoming()})
    for (auto& t : *list)
      if (!t->killed() && Targets(*t, target)) out.push_back(t);
  for (auto& t : out) each(*t);
  return out;
}

Vec3 Lerp(Vec3 a, Vec3 b, float k) {
  return a + (b - a) * k;
}
}  // namespace

float EaseValue(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart:
      return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::InExpo:
      // The formula gives 2^-10, about 0.001, at t = 0, so the start is answered apart to be
      // exact.
      return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
      return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t == 0 || t == 1) return t;
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InBack:
      return (kBack + 1) * t * t * t - kBack * t * t;
    // u runs from -1 to 0. The value peaks at about 1.1 near t = 0.58 and then falls back to 1, so
    // setters receive progress beyond the end value.
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      // Each half covers only half the range, which would halve the overshoot; the larger constant
      // brings it back to about 0.1 at both ends.
      const float c2 = kBack * 1.525f;
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    }
    case Ease::InElastic:
      if (t == 0 || t == 1) return t;
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
    case Ease::OutElastic:
      // Without this test t = 1 would give about 1.0005 and the tween would stop just past its end
      // value.
      if (t == 0 || t == 1) return t;
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
  }
  // Reached only by a value that is none of the enumerators, which then eases linearly.
  return t;
}

// ---------------------------------------------------------------- Tween

Tween::Tween(Object* target, float duration, Setter apply)
    : target_(target),
      life_(target ? target->life() : nullptr),
      duration_(std::max(0.0f, duration)),
      apply_(std::move(apply)) {}

// Lifts a pause and nothing else: a tween with completed_ set still does not move, since Step
// returns early for it.
void Tween::Play() {
  playing_ = true;
}
void Tween::Pause() {
  playing_ = false;
}

void Tween::PlayForward() {
  // Already at the end after a forward run: completed_ stays set, so the completion callback does
  // not run a second time.
  if (started_ && !backwards_ && completed_) return;
  backwards_ = false;
  completed_ = false;
  playing_ = true;
}

void Tween::PlayBackwards() {
  // Nothing to play back, so no rewind callback runs. The direction is still recorded, and
  // TweenAnimation::DOPlay goes by it later.
  if (!started_ || position_ <= 0) {
    backwards_ = true;
    playing_ = false;
    return;
  }
  backwards_ = true;
  completed_ = false;
  playing_ = true;
}

void Tween::Rewind() {
  if (!begun_) {
    // Nothing moved yet: only the delay starts over.
    started_ = false;
    delay_left_ = delay_;
    playing_ = false;
    return;
  }
  position_ = 0;
  // Must be zero before ApplyAt: in an odd yoyo loop progress 0 would be flipped to 1 and the node
  // left at the end value. begun_ stays true, so the start value is not read again, though the
  // delay runs again on the next play.
  loop_done_ = 0;
  backwards_ = false;
  completed_ = false;
  delay_left_ = delay_;
  ApplyAt(0);
  playing_ = false;
}

void Tween::Complete() {
  if (killed_) return;
  started_ = true;
  // A tween completed before or during its delay has not read its start yet. The move tweens also
  // work out their end value in on_start_, so it has to run before ApplyAt.
  if (!begun_) {
    begun_ = true;
    if (on_start_) on_start_();
  }
  ApplyAt(backwards_ ? 0 : duration_);
  position_ = backwards_ ? 0 : duration_;
  completed_ = true;
  if (on_complete_ && target_alive()) on_complete_();
  if (auto_kill_) killed_ = true;
}

// Only marks the tween; Advance drops it from the list later. Setting killed_ here also ends
// tweens that have auto-kill off, which Complete leaves alive.
void Tween::Kill(bool complete) {
  if (complete) Complete();
  killed_ = true;
}

bool Tween::isComplete() const {
  return completed_;
}

// A zero duration counts as progress 1, which avoids the division. The yoyo flip comes before
// easing, so the way back retraces the same curve: 0.1 s into the second loop of a 0.4 s tween, t
// = 0.25 becomes 0.75.
void Tween::ApplyAt(float position) {
  if (!apply_ || !target_alive()) return;
  float t = duration_ > 0 ? position / duration_ : 1.0f;
  // A yoyo loop runs the second half of each pair backwards.
  if (loop_type_ == LoopType::Yoyo && (loop_done_ % 2) == 1) t = 1 - t;
  apply_(EaseValue(ease_, t));
}

bool Tween::Step(float dt) {
  if (killed_) return false;
  // Comes before any callback or setter, because those hold plain pointers to the target; the life
  // token tells whether it still exists.
  if (!target_alive()) {
    killed_ = true;
    return false;
  }
  // True keeps a paused or finished tween in the list, so it can be played again.
  if (!playing_ || completed_) return true;
  if (ambient_ && Motion::Reduced()) {
    // Standing still at the start for as long as motion is reduced.
    if (begun_ && (position_ != 0 || loop_done_ != 0)) {
      // With both at zero the test above fails in later frames, so the start value is written once
      // and other code may then change it. The early return also holds the delay still.
      position_ = 0;
      loop_done_ = 0;
      ApplyAt(0);
    }
    return true;
  }
  if (!started_) {
    started_ = true;
    delay_left_ = delay_;
  }
  if (delay_left_ > 0) {
    delay_left_ -= dt;
    if (delay_left_ > 0) return true;
    // The part of the frame left after the delay goes into the motion: with 0.10 s of delay left
    // and a 0.16 s step, the tween moves by 0.06 s.
    dt = -delay_left_;
    delay_left_ = 0;
  }
  // The start value is read when the delay is over, so a delayed move starts where the node is then.
  if (!begun_) {
    begun_ = true;
    if (on_start_) on_start_();
  }
  if (backwards_) {
    position_ -= dt;
    if (position_ <= 0) {
      position_ = 0;
      ApplyAt(0);
      // State is settled before the callback, so a callback may start the tween again and its
      // changes are not overwritten.
      completed_ = true;
      playing_ = false;
      if (on_rewind_) {
        try {
          on_rewind_();
        } catch (const std::exception& e) {
          LogError() << "tween rewind callback failed: " << e.what();
        }
      }
      return !auto_kill_ && !killed_;
    }
    ApplyAt(position_);
    return true;
  }
  position_ += dt;
  while (position_ >= duration_) {
    // loops_ counts whole plays: with 3, loop_done_ reaches 2 and the third pass falls through to
    // completion. A negative count never falls through.
    if (loops_ < 0 || loop_done_ + 1 < loops_) {
      ApplyAt(duration_);
      ++loop_done_;
      // The excess carries into the next loop, so the period does not drift: at 0.35 s of a 0.3 s
      // loop, the next one begins at 0.05 s.
      position_ = duration_ > 0 ? position_ - duration_ : 0;
      // With no duration the loop condition would hold forever, so an endless tween does one loop
      // per step.
      if (duration_ <= 0) return true;
      continue;
    }
    position_ = duration_;
    ApplyAt(duration_);
    completed_ = true;
    playing_ = false;
    if (on_complete_) {
      // Caught here and not in Advance, which would drop the tween: one with auto-kill off stays
      // usable when its callback throws.
      try {
        on_complete_();
      } catch (const std::exception& e) {
        LogError() << "tween completion failed: " << e.what();
      }
    }
    return !auto_kill_ && !killed_;
  }
  ApplyAt(position_);
  return true;
}

// ---------------------------------------------------------------- Tweens

void Tweens::Add(const TweenHandle& t) {
  Incoming().push_back(t);
}

void Tweens::Advance(float dt) {
  auto& list = List();
  for (auto& t : Incoming()) list.push_back(t);
  Incoming().clear();
  // Steps may add tweens (completion callbacks); those wait for the next frame.
  size_t n = list.size();
  std::vector<bool> keep(n, true);
  bool ended = false;
  for (size_t i = 0; i < n; ++i) {
    TweenHandle t = list[i];
    // Noted before the step, so that a change from running to ended, paused or dropped can be seen
    // after it.
    const bool running = !t->ambient() && t->isPlaying() && !t->isComplete();
    try {
      keep[i] = t->Step(dt);
    } catch (const std::exception& e) {
      LogError() << "tween failed: " << e.what();
      keep[i] = false;
    }
    if (running && (!keep[i] || t->isComplete() || !t->isPlaying())) ended = true;
  }
  // What follows a tween's value in its Update (a button fading with a panel) reads the end value in
  // the next frame, and a tween a completion started begins there: one more frame for them.
  if (ended || !Incoming().empty()) Engine::Get().RequestFrame();
  // killed() is asked again because a later tween's callback may have killed one that had already
  // stepped and was to be kept.
  std::vector<TweenHandle> next;
  next.reserve(n);
  for (size_t i = 0; i < n; ++i)
    if (keep[i] && !list[i]->killed()) next.push_back(list[i]);
  list.swap(next);
}

// Lets go of the handles without running callbacks or marking the tweens killed.
void Tweens::Reset() {
  List().clear();
  Incoming().clear();
}

int Tweens::ActiveCount() {
  int n = 0;
  for (auto* l : {&List(), &Incoming()})
    for (auto& t : *l) n += !t->killed();
  return n;
}

// Incoming() counts too: a tween added since the last Advance needs the frame that first steps it.
bool Tweens::AnyPlaying() {
  for (auto* l : {&List(), &Incoming()})
    for (auto& t : *l)
      if (t->isPlaying() && !t->isComplete()) return true;
  return false;
}

bool Tweens::AnyPlayerPlaying() {
  for (auto* l : {&List(), &Incoming()})
    for (auto& t : *l)
      if (!t->ambient() && t->isPlaying() && !t->isComplete()) return true;
  return false;
}

bool Tweens::AnyAmbientPlaying() {
  if (Motion::Reduced()) return false;
  for (auto* l : {&List(), &Incoming()})
    for (auto& t : *l) {
      if (!t->ambient() || !t->isPlaying() || t->isComplete()) continue;
      // One on a closed panel moves nothing anybody sees.
      Object* target = t->target();
      // For a target that is neither node nor component, or is destroyed, node stays null and the
      // tween counts as visible. Frames then keep coming, and Step can drop it if its target is
      // gone.
      const Node* node = dynamic_cast<Node*>(target);
      if (auto* c = dynamic_cast<Component*>(target)) node = c->node();
      if (!node || CanShow(*node)) return true;
    }
  return false;
}

std::vector<TweenHandle> Tweens::TweensOf(Object* target) {
  return Matching(target, [](Tween&) {});
}

int Tweens::DORewind(Object* target) {
  return int(Matching(target, [](Tween& t) { t.Rewind(); }).size());
}

int Tweens::DOKill(Object* target, bool complete) {
  return int(Matching(target, [complete](Tween& t) { t.Kill(complete); }).size());
}

int Tweens::DOPause(Object* target) {
  return int(Matching(target, [](Tween& t) { t.Pause(); }).size());
}

int Tweens::DOPlay(Object* target) {
  return int(Matching(target, [](Tween& t) { t.Play(); }).size());
}

namespace {
TweenHandle MakeVec(Node* node, float duration, std::function<Vec3()> get, std::function<void(Vec3)> set,
                    std::function<Vec3(Vec3)> end) {
  if (!node) return nullptr;
  // Shared by the two lambdas: OnStart fills both values when the delay is over, and the setter
  // reads them on each step. A null node gives a null handle, so callers must check before
  // chaining.
  auto from = std::make_shared<Vec3>();
  auto to = std::make_shared<Vec3>();
  auto t = std::make_shared<Tween>(node, duration, [from, to, set](float k) { set(Lerp(*from, *to, k)); });
  t->OnStart([from, to, get, end] {
    *from = get();
    *to = end(*from);
  });
  Tweens::Add(t);
  return t;
}
}  // namespace

TweenHandle Tweens::DOMove(Node* node, Vec3 world, float duration) {
  return MakeVec(
      node, duration, [node] { return node->position(); }, [node](Vec3 v) { node->position(v); },
      [world](Vec3) { return world; });
}

TweenHandle Tweens::DOLocalMove(Node* node, Vec3 local, float duration) {
  return MakeVec(
      node, duration, [node] { return node->localPosition(); }, [node](Vec3 v) { node->localPosition(v); },
      [local](Vec3) { return local; });
}

TweenHandle Tweens::DOLocalMoveX(Node* node, float x, float duration) {
  // Only x is animated: the other axes stay free for anything else that moves the node.
  auto from = std::make_shared<float>();
  auto t = std::make_shared<Tween>(node, duration, [node, from, x](float k) {
    Vec3 p = node->localPosition();
    // From 10 to 30, k = 0.5 gives 20, and an overshooting k of 1.1 gives 32.
    p.x = *from + (x - *from) * k;
    node->localPosition(p);
  });
  t->OnStart([node, from] { *from = node->localPosition().x; });
  Add(t);
  return t;
}

TweenHandle Tweens::DOLocalMoveY(Node* node, float y, float duration) {
  auto from = std::make_shared<float>();
  auto t = std::make_shared<Tween>(node, duration, [node, from, y](float k) {
    Vec3 p = node->localPosition();
    p.y = *from + (y - *from) * k;
    node->localPosition(p);
  });
  t->OnStart([node, from] { *from = node->localPosition().y; });
  Add(t);
  return t;
}

TweenHandle Tweens::DOMoveX(Node* node, float x, float duration) {
  auto from = std::make_shared<float>();
  auto t = std::make_shared<Tween>(node, duration, [node, from, x](float k) {
    Vec3 p = node->position();
    p.x = *from + (x - *from) * k;
    node->position(p);
  });
  t->OnStart([node, from] { *from = node->position().x; });
  Add(t);
  return t;
}

TweenHandle Tweens::DOMoveY(Node* node, float y, float duration) {
  auto from = std::make_shared<float>();
  auto t = std::make_shared<Tween>(node, duration, [node, from, y](float k) {
    Vec3 p = node->position();
    p.y = *from + (y - *from) * k;
    node->position(p);
  });
  t->OnStart([node, from] { *from = node->position().y; });
  Add(t);
  return t;
}

TweenHandle Tweens::DOScale(Node* node, Vec3 scale, float duration) {
  return MakeVec(
      node, duration, [node] { return node->localScale(); }, [node](Vec3 v) { node->localScale(v); },
      [scale](Vec3) { return scale; });
}

TweenHandle Tweens::DOScale(Node* node, float scale, float duration) {
  return DOScale(node, Vec3{scale, scale, scale}, duration);
}

// The start is given and not read, so there is no OnStart. A null target counts as destroyed, so
// set is then never called.
TweenHandle Tweens::To(Object* target, float from, float to, float duration, std::function<void(float)> set) {
  auto t =
      std::make_shared<Tween>(target, duration, [from, to, set](float k) { set(from + (to - from) * k); });
  Add(t);
  return t;
}

namespace {
// The component itself is the target, so destroying it ends the fade, while DOKill on its node
// still finds the tween through Targets.
TweenHandle Fade(Object* target, std::function<float()> get, std::function<void(float)> set, float alpha,
                 float duration) {
  auto from = std::make_shared<float>();
  auto t = std::make_shared<Tween>(target, duration,
                                   [from, set, alpha](float k) { set(*from + (alpha - *from) * k); });
  t->OnStart([from, get] { *from = get(); });
  Tweens::Add(t);
  return t;
}
}  // namespace

TweenHandle Tweens::DOFade(CanvasGroup* g, float alpha, float duration) {
  if (!g) return nullptr;
  return Fade(
      g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, alpha, duration);
}

TweenHandle Tweens::DOFade(Graphic* g, float alpha, float duration) {
  if (!g) return nullptr;
  return Fade(
      g, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, alpha, duration);
}

TweenHandle Tweens::DOFade(SpriteRenderer* r, float alpha, float duration) {
  if (!r) return nullptr;
  return Fade(
      r, [r] { return r->color.a; }, [r](float a) { r->color.a = a; }, alpha, duration);
}

}  // namespace platform
