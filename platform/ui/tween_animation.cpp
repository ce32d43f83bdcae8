// Scene tweens: a tween kept on its node that plays forward and backward.
#include <cmath>

#include "platform/render/render.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui.h"

namespace platform {

// The start is taken on the first frame (or the first play, if sooner), so that the fields set right
// after the component was added are in place.
void TweenAnimation::Awake() {}

// A play call before the first frame has already captured the start; taking it again would record
// a value in mid-motion.
void TweenAnimation::Start() {
  if (!captured_) CaptureStart();
  if (autoPlay) DOPlayForward();
}

void TweenAnimation::CaptureStart() {
  Node* n = node();
  captured_ = true;
  switch (kind) {
    case Kind::LocalMove:
      start_ = n->localPosition();
      break;
    case Kind::Move:
      start_ = n->position();
      break;
    case Kind::AnchorPos:
      if (auto* rt = n->GetComponent<RectTransform>())
        start_ = {rt->anchoredPosition().x, rt->anchoredPosition().y, 0};
      break;
    case Kind::Scale:
      start_ = n->localScale();
      break;
    case Kind::LocalRotate:
      start_ = n->localEulerAngles();
      break;
    // The first of CanvasGroup, Graphic and SpriteRenderer found is used. ApplyValue looks in the
    // same order, and the two must agree or the start alpha of one would be written to another.
    case Kind::Fade:
      if (auto* g = n->GetComponent<CanvasGroup>())
        start_alpha_ = g->alpha;
      else if (auto* gr = n->GetComponent<Graphic>())
        start_alpha_ = gr->color.a;
      else if (auto* sr = n->GetComponent<SpriteRenderer>())
        start_alpha_ = sr->color.a;
      break;
  }
}

void TweenAnimation::ApplyValue(float k) {
  Node* n = node();
  if (!n) return;
  // From a start of 100 with endValue 50, k = 0.5 gives 125 when relative (the end is 150) and 75
  // when not.
  Vec3 end = isRelative ? start_ + endValue : endValue;
  Vec3 v = start_ + (end - start_) * k;
  switch (kind) {
    case Kind::LocalMove:
      n->localPosition(v);
      break;
    case Kind::Move:
      n->position(v);
      break;
    case Kind::AnchorPos:
      if (auto* rt = n->GetComponent<RectTransform>()) rt->anchoredPosition({v.x, v.y});
      break;
    case Kind::Scale:
      n->localScale(v);
      break;
    case Kind::LocalRotate:
      n->localEulerAngles(v);
      break;
    case Kind::Fade: {
      float endA = isRelative ? start_alpha_ + endValue.x : endValue.x;
      float a = start_alpha_ + (endA - start_alpha_) * k;
      if (auto* g = n->GetComponent<CanvasGroup>())
        g->alpha = a;
      else if (auto* gr = n->GetComponent<Graphic>())
        gr->color.a = a;
      else if (auto* sr = n->GetComponent<SpriteRenderer>())
        sr->color.a = a;
      break;
    }
  }
}

// Makes the tween at the first play and keeps it for later ones. Duration, ease, delay, loops and
// ambient are copied into it here, so changing those fields afterwards has no effect while this
// tween lives.
void TweenAnimation::Ensure() {
  if (tween_ && !tween_->killed()) return;
  if (!captured_) CaptureStart();
  tween_ = std::make_shared<Tween>(this, duration, [this](float k) { ApplyValue(k); });
  tween_->SetEase(ease).SetDelay(delay).SetLoops(loops, loopType).SetAutoKill(false).SetAmbient(ambient);
  // The field is read when the tween ends, so a handler set after the tween was made still runs.
  tween_->OnComplete([this] {
    if (onComplete) onComplete();
  });
  tween_->OnRewind([this] {
    if (onRewind) onRewind();
  });
  // A new Tween is playing by default; paused, it waits for the caller to choose a direction.
  tween_->Pause();
  Tweens::Add(tween_);
}

void TweenAnimation::DOPlayForward() {
  Ensure();
  tween_->PlayForward();
}

void TweenAnimation::DOPlayBackwards() {
  Ensure();
  tween_->PlayBackwards();
}

// Resumes in the direction last asked for, also after DOPause in mid-motion.
void TweenAnimation::DOPlay() {
  Ensure();
  if (tween_->isBackwards())
    tween_->PlayBackwards();
  else
    tween_->PlayForward();
}

void TweenAnimation::DOPause() {
  if (tween_) tween_->Pause();
}

// Rewind brings back the delay as well, so the node waits at its start before it moves again.
void TweenAnimation::DORestart() {
  Ensure();
  tween_->Rewind();
  tween_->PlayForward();
}

void TweenAnimation::DORewind() {
  if (tween_) tween_->Rewind();
  // Before its first frame the start is what the node has now, not a zero value.
  if (!captured_) CaptureStart();
  // Written directly, because there may be no tween yet, and Rewind leaves the node alone when the
  // tween has not begun.
  ApplyValue(0);
}

void TweenAnimation::DOComplete() {
  Ensure();
  tween_->Complete();
}

// Complete() leaves the playing flag as it was, so completion is asked for separately.
bool TweenAnimation::isPlaying() const {
  return tween_ && tween_->isPlaying() && !tween_->isComplete();
}

bool TweenAnimation::isBackwards() const {
  return tween_ && tween_->isBackwards();
}

// Follows time within the current loop, before easing. A zero duration cannot be divided by, so it
// reads 1 once completed forwards and 0 otherwise.
float TweenAnimation::progress() const {
  if (!tween_ || tween_->duration() <= 0)
    return tween_ && tween_->isComplete() && !tween_->isBackwards() ? 1.0f : 0.0f;
  return tween_->elapsed() / tween_->duration();
}

void TweenAnimation::DumpFields(FieldWriter& w) const {
  w.Bool("enabled", enabled());
  w.Text("id", id);
  w.Bool("isPlaying", isPlaying());
  w.Number("progress", progress());
}

}  // namespace platform
