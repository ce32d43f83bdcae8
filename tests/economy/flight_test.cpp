// The reward flight: what a rise of a balance shows, and what a fall does not.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "economy/CoinAnimtion.h"
#include "economy/GoldAnim.h"
#include "tests/economy/economy_fixture.h"

namespace lumoria_test {
namespace {

using platform::Vec3;

bool Near(Vec3 a, Vec3 b) {
  return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f;
}

class Flight : public EconomyScreen {
 protected:
  void SetUp() override {
    EconomyScreen::SetUp();
    Store().Coin(100);
    // Let the flight of this first rise end.
    Wait(2);
    ASSERT_FALSE(CoinAnimtion::_instance->lastFlight());
  }
  platform::Node* Panel() { return CoinAnimtion::_instance->CoinPanel.get(); }
};

TEST_F(Flight, ARiseFliesToTheCounterByTwoPathsAndShowsTheNewBalance) {
  CoinAnimtion* starter = CoinAnimtion::_instance;
  Store().Coin(120);
  GoldAnim* flight = starter->lastFlight();
  ASSERT_TRUE(flight);
  EXPECT_TRUE(Panel()->activeInHierarchy());
  EXPECT_EQ(starter->coinNum->text(), "120");
  EXPECT_EQ(Label("Canvas/CurrencyBar/CoinCounter/Num"), "120");

  const auto images = flight->group(1);
  const int shortest = int(std::min(images.size(), flight->group(3).size()));
  ASSERT_GE(images.size(), 4u);
  platform::Node* counter = starter->target.get();
  const Vec3 P = counter->position();
  std::vector<Vec3> via;
  for (std::size_t i = 0; i < images.size(); ++i) {
    const Vec3 s = images[i]->node()->position();
    const float half = std::abs(P.x - s.x) * 0.5f;
    via.push_back(i % 2 ? Vec3{-half, (P.y + s.y) * 0.5f, 0} : Vec3{P.x + 0.7f, P.y * 0.5f, 0});
  }

  std::vector<bool> passed(images.size(), false);
  std::vector<int> arrived(images.size(), -1);
  std::vector<float> scale;
  int frames = 0;
  while (flight && frames < 200) {
    Frames(1);
    ++frames;
    scale.push_back(counter->localScale().x);
    for (std::size_t i = 0; i < images.size(); ++i) {
      if (!images[i]) continue;
      const Vec3 at = images[i]->node()->position();
      if (Near(at, via[i])) passed[i] = true;
      if (arrived[i] < 0 && Near(at, P)) arrived[i] = frames - 1;
    }
    flight = starter->lastFlight();
  }
  for (std::size_t i = 0; i < images.size(); ++i) {
    EXPECT_TRUE(passed[i]) << "picture " << i << " missed its turning point";
    EXPECT_GE(arrived[i], 0) << "picture " << i << " never reached the counter";
  }
  // The first picture lands a frame before the second and does not pulse the counter; the second one's
  // pulse shows from the frame after its landing.
  ASSERT_GE(arrived[0], 0);
  EXPECT_EQ(arrived[1], arrived[0] + 1);
  const std::size_t first = std::size_t(arrived[0]);
  ASSERT_LT(first + 2, scale.size());
  EXPECT_FLOAT_EQ(scale[first], 1);
  EXPECT_FLOAT_EQ(scale[first + 1], 1);
  EXPECT_GT(scale[first + 2], 1.05f);
  EXPECT_FLOAT_EQ(counter->localScale().x, 1);

  // The shortest running group, launched a picture a frame, plus one second ends the flight.
  EXPECT_NEAR(frames, shortest + 60, 2);
  EXPECT_FALSE(Panel()->activeSelf());
  EXPECT_EQ(Panel()->childCount(), 1) << "only the reward label stays in the container";
}

TEST_F(Flight, AFallStartsNoFlight) {
  Store().Coin(70);
  EXPECT_FALSE(CoinAnimtion::_instance->lastFlight());
  EXPECT_FALSE(Panel()->activeSelf());
  EXPECT_EQ(Label("Canvas/CurrencyBar/CoinCounter/Num"), "70");
  Store().Diamond(5);
  EXPECT_TRUE(CoinAnimtion::_instance->lastFlight());
  EXPECT_EQ(CoinAnimtion::_instance->DiamondNum->text(), "5");
  EXPECT_EQ(Label("Canvas/CurrencyBar/DiamondCounter/Num"), "5");
}

}  // namespace
}  // namespace lumoria_test
