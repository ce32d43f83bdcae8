// Eases, code tweens (callbacks, rewind, kill, destroyed targets) and scene tweens.
#include "platform/ui/tween.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

using namespace platform;

namespace {

// The expected values come from the formulas, not from earlier runs. Out-quad at 0.5 is 1 - 0.5 *
// 0.5 = 0.75, and in-out-quad at 0.25 is 2 * 0.0625 = 0.125. Out-back uses t - 1 = -0.5, whose
// cube is -0.125 and square 0.25, giving about 1.088, past the end value.
TEST(EaseTest, ValuesAtChosenTimes) {
  struct Case {
    Ease ease;
    float t, want;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InSine, 1.0f, 1.0f},
      {Ease::OutSine, 0.5f, std::sin(0.785398f)},
      // In-back: (s + 1) t^3 - s t^2 with s = 1.70158.
      {Ease::InBack, 0.42f, 2.70158f * 0.074088f - 1.70158f * 0.1764f},
      {Ease::InBack, 0.8f, 2.70158f * 0.512f - 1.70158f * 0.64f},
      {Ease::OutBack, 0.5f, 1 + 2.70158f * -0.125f + 1.70158f * 0.25f},
  };
  for (auto& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.t), c.want, 1e-4) << int(c.ease) << " at " << c.t;
  // Whatever happens in between, even overshoot, an ease has to begin at 0 and end at 1, or a
  // tween would jump at its ends.
  for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::InBack, Ease::OutBack, Ease::InOutBack, Ease::OutBounce,
                 Ease::InExpo, Ease::OutElastic}) {
    EXPECT_NEAR(EaseValue(e, 0), 0, 1e-5);
    EXPECT_NEAR(EaseValue(e, 1), 1, 1e-5);
  }
  // In-back backs away first: its minimum lies near t = 0.42, below zero.
  float minT = 0, minV = 1;
  // Scans in steps of 0.001. The slope is zero at t = 2 * 1.70158 / (3 * 2.70158), about 0.42,
  // where the value is about -0.1.
  for (int i = 0; i <= 1000; ++i) {
    float t = i / 1000.0f, v = EaseValue(Ease::InBack, t);
    if (v < minV) minV = v, minT = t;
  }
  EXPECT_LT(minV, -0.09f);
  EXPECT_NEAR(minT, 0.42f, 0.01f);
}

class TweenTest : public lumoria_test::EngineFixture {
 protected:
  Node* node = nullptr;
  void SetUp() override {
    // The base fixture has to be set up before a scene can be loaded, and node is null until the
    // scene's builder has run.
    EngineFixture::SetUp();
    LoadScene([&](Scene& s) { node = s.CreateRoot("Thing"); });
  }
};

// At 60 frames a second half a second is 30 frames. After 15 of them the default ease is at 0.75,
// so x is near 2.25.
TEST_F(TweenTest, MoveWithDefaultEaseAndCompletion) {
  int done = 0;
  auto t = Tweens::DOMove(node, {3, 0, 0}, 0.5f);
  t->OnComplete([&] { ++done; });
  EXPECT_EQ(t->ease(), Ease::OutQuad);
  Frames(15);  // a quarter second in
  EXPECT_NEAR(node->position().x, 3 * EaseValue(Ease::OutQuad, 0.5f), 0.01);
  Frames(15);
  EXPECT_NEAR(node->position().x, 3, 1e-4);
  EXPECT_EQ(done, 1);
  Frames(5);
  EXPECT_EQ(done, 1) << "completion runs once";
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, LocalMoveOfOneAxisScaleAndFade) {
  node->localPosition({1, 2, 3});
  // 0.2 s is 12 frames, so the x change after six frames falls in the middle of the tween. Had it
  // written whole positions from its start, x would return to 1.
  Tweens::DOLocalMoveY(node, 50, 0.2f)->SetEase(Ease::Linear);
  // Something else moves x meanwhile: the y tween leaves it alone.
  Frames(6);
  node->localPosition({7, node->localPosition().y, 3});
  Frames(6);
  EXPECT_NEAR(node->localPosition().y, 50, 1e-3);
  EXPECT_NEAR(node->localPosition().x, 7, 1e-5);
  Tweens::DOScale(node, 1.2f, 0.05f);
  Frames(3);
  EXPECT_NEAR(node->localScale().x, 1.2f, 1e-4);
  auto* group = node->AddComponent<CanvasGroup>();
  Tweens::DOFade(group, 0, 0.1f)->SetEase(Ease::Linear);
  Frames(3);
  // Three of six frames with a linear ease: alpha has gone half the way from 1 to 0.
  EXPECT_NEAR(group->alpha, 0.5f, 0.02);
  Frames(3);
  EXPECT_NEAR(group->alpha, 0, 1e-4);
}

TEST_F(TweenTest, RewindAndKillByTarget) {
  node->localScale({1, 1, 1});
  auto pulse = Tweens::DOScale(node, 2.0f, 1.0f);
  Frames(30);
  EXPECT_GT(node->localScale().x, 1.2f);
  // The return value is the number of tweens rewound for this target. The scale is restored within
  // the call, with no frame in between.
  EXPECT_EQ(Tweens::DORewind(node), 1);
  EXPECT_NEAR(node->localScale().x, 1, 1e-5) << "back at its start";
  Frames(10);
  EXPECT_NEAR(node->localScale().x, 1, 1e-5) << "rewound tweens wait";
  int done = 0;
  Tweens::DOMove(node, {5, 5, 0}, 0.2f)->OnComplete([&] { ++done; });
  Frames(1);
  // At least one rather than exactly one, since the rewound pulse on the same node may be counted
  // along with the move.
  EXPECT_GE(Tweens::DOKill(node), 1);
  // Twenty frames go past the move's full 12, so a surviving tween would have completed by now.
  Frames(20);
  EXPECT_EQ(done, 0) << "killed tweens do not complete";
  EXPECT_LT(node->position().x, 5);
}

TEST_F(TweenTest, DelayedMoveStartsFromWhereTheNodeIsWhenTheDelayEnds) {
  int done = 0;
  Tweens::DOLocalMove(node, {10, 0, 0}, 0.5f)->SetDelay(0.5f).OnComplete([&] { ++done; });
  Frames(15);
  EXPECT_EQ(node->localPosition().x, 0) << "still waiting";
  node->localPosition({4, 0, 0});  // something else moves it meanwhile
  Frames(15 + 15);                 // the delay ends, then half the move
  // The start is read when the delay ends, so the distance is 10 - 4 = 6 and half the time covers
  // 0.75 of it: 8.5. The tolerance allows for a frame of difference at the hand-over.
  EXPECT_NEAR(node->localPosition().x, 4 + 6 * 0.75f, 0.25f);
  Frames(20);
  EXPECT_NEAR(node->localPosition().x, 10, 1e-4);
  EXPECT_EQ(done, 1);
  // Rewinding a tween still in its delay leaves the node alone and starts the delay over.
  node->localPosition({2, 0, 0});
  Tweens::DOLocalMoveX(node, 8, 0.2f)->SetDelay(0.3f);
  // Six frames are 0.1 s of the 0.3 s delay, so the tween has not yet read a start value that it
  // could restore.
  Frames(6);
  EXPECT_EQ(Tweens::DORewind(node), 1);
  EXPECT_EQ(node->localPosition().x, 2);
  Frames(30);
  EXPECT_EQ(node->localPosition().x, 2) << "rewound tweens wait";
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenWithoutItsCallback) {
  Node* child = node->AddChild("Child");
  int done = 0;
  Tweens::DOLocalMoveX(child, 10, 0.2f)->OnComplete([&] { ++done; });
  Frames(2);
  // Destroyed after two of 12 frames. The tween has to notice that its target is gone, drop out of
  // the active count and skip its completion callback.
  Destroy(child);
  Frames(20);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, SceneTweenPlaysForwardThenBackwardToItsStart) {
  node->localPosition({0, -500, 0});
  auto* anim = node->AddComponent<TweenAnimation>();
  anim->kind = TweenAnimation::Kind::LocalMove;
  anim->endValue = {0, 0, 0};
  anim->duration = 0.3f;
  int completed = 0, rewound = 0;
  anim->onComplete = [&] { ++completed; };
  anim->onRewind = [&] { ++rewound; };
  // Nothing has been played yet, so going backwards has nowhere to go. It must not count as a
  // rewind either, as the single onRewind checked at the end shows.
  anim->DOPlayBackwards();
  Frames(5);
  EXPECT_EQ(node->localPosition().y, -500) << "already at its start";
  anim->DOPlayForward();
  // Nine of 18 frames, so the node is under way and strictly between both ends when it is paused.
  Frames(9);
  EXPECT_GT(node->localPosition().y, -500);
  EXPECT_LT(node->localPosition().y, 0);
  anim->DOPause();
  float paused = node->localPosition().y;
  Frames(10);
  EXPECT_EQ(node->localPosition().y, paused) << "paused";
  anim->DOPlay();
  Frames(20);
  EXPECT_NEAR(node->localPosition().y, 0, 1e-3);
  EXPECT_EQ(completed, 1);
  anim->DOPlayForward();
  Frames(5);
  EXPECT_EQ(completed, 1) << "playing forward at the end does nothing more";
  anim->DOPlayBackwards();
  // Thirty frames exceed the 18 that the way back takes; onRewind fires on arrival at the start.
  Frames(30);
  EXPECT_NEAR(node->localPosition().y, -500, 1e-3) << "back to its start";
  EXPECT_EQ(rewound, 1);
  EXPECT_FALSE(anim->isPlaying());
}

TEST_F(TweenTest, SceneTweenRewoundBeforeItsFirstFrameKeepsTheNodeWhereItIs) {
  // A panel's creation handler may rewind its tween before the tween's first frame.
  node->localPosition({0, -500, 0});
  node->localScale({0.5f, 0.5f, 1});
  auto* move = node->AddComponent<TweenAnimation>();
  move->kind = TweenAnimation::Kind::LocalMove;
  move->endValue = {0, 0, 0};
  auto* grow = node->AddComponent<TweenAnimation>();
  grow->kind = TweenAnimation::Kind::Scale;
  grow->endValue = {1, 1, 1};
  // Neither tween has run a frame, so the rewind must take the node's present values as the start
  // instead of writing back unset ones.
  move->DORewind();
  grow->DORewind();
  EXPECT_EQ(node->localPosition().y, -500);
  EXPECT_EQ(node->localScale().x, 0.5f);
  move->DOPlayForward();
  Frames(30);
  EXPECT_NEAR(node->localPosition().y, 0, 1e-3);
  move->DOPlayBackwards();
  Frames(30);
  EXPECT_NEAR(node->localPosition().y, -500, 1e-3) << "its start is where it was when rewound";
}

TEST_F(TweenTest, LoopingSceneTweenCanBePaused) {
  auto* anim = node->AddComponent<TweenAnimation>();
  anim->kind = TweenAnimation::Kind::Scale;
  anim->endValue = {1.2f, 1.2f, 1};
  anim->duration = 0.5f;
  // With -1 the tween does not stop after a set number of rounds, and yoyo makes every second
  // round run backwards.
  anim->loops = -1;
  anim->loopType = LoopType::Yoyo;
  anim->autoPlay = true;
  Frames(45);  // 0.75 s: on the way back down
  EXPECT_TRUE(anim->isPlaying());
  float s = node->localScale().x;
  // The first 0.5 s go up to 1.2 and the next 0.25 s half the way back, so the scale must lie
  // strictly between 1 and 1.2.
  EXPECT_GT(s, 1.0f);
  EXPECT_LT(s, 1.2f);
  anim->DOPause();
  Frames(30);
  EXPECT_EQ(node->localScale().x, s);
}

}  // namespace
