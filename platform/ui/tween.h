// Tweens: code tweens of position, scale and alpha with easing and completion callbacks, and scene
// tweens (TweenAnimation) that play forward and backward. Tweens advance after the frame's handlers,
// right before drawing; a tween whose target is destroyed ends without its callback.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/scene.h"

namespace platform {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InBounce,
  OutBounce,
};

// Eased value at t in [0, 1]; Back eases overshoot by 1.70158.
float EaseValue(Ease ease, float t);

enum class LoopType { Restart, Yoyo };

class Tween {
 public:
  using Setter = std::function<void(float)>;  // eased progress 0..1 (may overshoot)
  Tween(Object* target, float duration, Setter apply);

  Tween& SetEase(Ease e) {
    ease_ = e;
    return *this;
  }
  Tween& SetDelay(float seconds) {
    delay_ = seconds;
    return *this;
  }
  // -1 = forever.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart) {
    loops_ = loops;
    loop_type_ = type;
    return *this;
  }
  Tween& OnComplete(std::function<void()> call) {
    on_complete_ = std::move(call);
    return *this;
  }
  // Called when a backward play reaches the start.
  Tween& OnRewind(std::function<void()> call) {
    on_rewind_ = std::move(call);
    return *this;
  }
  // Kept after completion so it can play backward (scene tweens).
  Tween& SetAutoKill(bool value) {
    auto_kill_ = value;
    return *this;
  }
  // Called once when the delay is over, before the first step: captures the start value (a move starts
  // where the node is then).
  Tween& OnStart(std::function<void()> call) {
    on_start_ = std::move(call);
    return *this;
  }
  // An endless decorative motion nobody asked for (a pulse, a shine): it is drawn at the ambient rate
  // (Engine::kAmbientFrameRate), and while "Reduce motion" is on it rests at its start value.
  Tween& SetAmbient(bool value = true) {
    ambient_ = value;
    return *this;
  }
  bool ambient() const { return ambient_; }

  void Play();
  void Pause();
  // Towards the end value; nothing when it is already there.
  void PlayForward();
  // Towards the start value; nothing when it is already there.
  void PlayBackwards();
  // Back to the start value, paused.
  void Rewind();
  // Jumps to the end value (with the callback when complete is true) and ends.
  void Complete();
  void Kill(bool complete = false);

  bool isPlaying() const { return playing_ && !killed_; }
  bool isComplete() const;
  bool killed() const { return killed_; }
  bool isBackwards() const { return backwards_; }
  float elapsed() const { return position_; }
  float duration() const { return duration_; }
  Object* target() const { return target_alive() ? target_ : nullptr; }
  Ease ease() const { return ease_; }

  // Internal: advances by dt; false when it is finished and should be dropped.
  bool Step(float dt);
  bool target_alive() const { return life_ && life_->alive; }

 private:
  void ApplyAt(float position);
  Object* target_;
  std::shared_ptr<LifeToken> life_;
  float duration_;
  Setter apply_;
  Ease ease_ = Ease::OutQuad;
  float delay_ = 0, delay_left_ = 0;
  int loops_ = 1, loop_done_ = 0;
  LoopType loop_type_ = LoopType::Restart;
  std::function<void()> on_complete_, on_start_, on_rewind_;
  bool auto_kill_ = true;
  // started_: the first step ran (the delay began); begun_: the delay is over and the start is taken.
  bool playing_ = true, killed_ = false, backwards_ = false, started_ = false, completed_ = false;
  bool begun_ = false;
  bool ambient_ = false;
  float position_ = 0;
};

using TweenHandle = std::shared_ptr<Tween>;

class Graphic;
class CanvasGroup;
class SpriteRenderer;

// Code tweens. Each starts at once (its start value is read on the first step).
class Tweens {
 public:
  static TweenHandle DOMove(Node* node, Vec3 world, float duration);
  static TweenHandle DOLocalMove(Node* node, Vec3 local, float duration);
  static TweenHandle DOLocalMoveX(Node* node, float x, float duration);
  static TweenHandle DOLocalMoveY(Node* node, float y, float duration);
  static TweenHandle DOMoveX(Node* node, float x, float duration);
  static TweenHandle DOMoveY(Node* node, float y, float duration);
  static TweenHandle DOScale(Node* node, Vec3 scale, float duration);
  static TweenHandle DOScale(Node* node, float scale, float duration);
  static TweenHandle DOFade(CanvasGroup* group, float alpha, float duration);
  static TweenHandle DOFade(Graphic* graphic, float alpha, float duration);
  static TweenHandle DOFade(SpriteRenderer* renderer, float alpha, float duration);
  // Any value (target = whose destruction ends it).
  static TweenHandle To(Object* target, float from, float to, float duration, std::function<void(float)> set);

  // Every tween on a target (a node, or a component on it): rewind to start / kill.
  static int DORewind(Object* target);
  static int DOKill(Object* target, bool complete = false);
  static int DOPause(Object* target);
  static int DOPlay(Object* target);
  static std::vector<TweenHandle> TweensOf(Object* target);
  static int ActiveCount();
  // Whether any tween is playing (delays included): frames must keep coming.
  static bool AnyPlaying();
  // Whether a tween that is not ambient is playing: frames come at the full rate.
  static bool AnyPlayerPlaying();
  // Whether an ambient tween is moving (none while motion is reduced): frames at the ambient rate.
  static bool AnyAmbientPlaying();

  // Internal.
  static void Add(const TweenHandle& tween);
  static void Advance(float dt);
  static void Reset();
};

// A tween set up in the scene: plays forward (towards the end value) and backward (to the start),
// can be paused. The start value is what the node has on the component's first frame (or at its first
// play, if that comes sooner); CaptureStart takes it again.
class TweenAnimation : public Component {
 public:
  enum class Kind { LocalMove, Move, AnchorPos, Scale, Fade, LocalRotate };
  Kind kind = Kind::LocalMove;
  Vec3 endValue;
  // When set, endValue is added to the start value.
  bool isRelative = false;
  // For Fade: the CanvasGroup or Graphic on the node (endValue.x is the alpha).
  float duration = 0.3f;
  float delay = 0;
  Ease ease = Ease::OutQuad;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool autoPlay = false;
  // An endless decoration (see Tween::SetAmbient).
  bool ambient = false;
  std::string id;
  std::function<void()> onComplete;
  std::function<void()> onRewind;

  void DOPlayForward();
  void DOPlayBackwards();
  void DOPlay();
  void DOPause();
  void DORestart();
  void DORewind();
  void DOComplete();
  bool isPlaying() const;
  // Last played backwards (towards the start value).
  bool isBackwards() const;
  // 0 at the start value, 1 at the end value.
  float progress() const;
  // Moves the start to the current value (after the scene changes the node).
  void CaptureStart();

  void Awake() override;
  void Start() override;
  void DumpFields(FieldWriter& w) const override;

 private:
  void Ensure();
  void ApplyValue(float eased);
  Vec3 start_;
  float start_alpha_ = 1;
  bool captured_ = false;
  TweenHandle tween_;
};

}  // namespace platform
