// The colour square, its handle and the hue bar.
#include <gtest/gtest.h>

#include "dressup/ColorCircle.h"
#include "dressup/ColorPanel.h"
#include "dressup/ColorRGB.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace lumoria_test {
namespace {

using platform::Color;

// Builds the colour square, its handle and the hue bar in a small scene, without booting the game,
// and checks the pixels they paint and the positions they report. The fixture connects the images
// and the handle, then runs one frame, after which the tests expect the textures to exist. Colours
// are compared within one 8-bit step per channel, and alpha is left out.
void ExpectPixel(const platform::Texture& t, int x, int y, Color want) {
  Color got = t.GetPixel(x, y);
  EXPECT_NEAR(got.r, want.r, 1.0 / 255) << x << "," << y;
  EXPECT_NEAR(got.g, want.g, 1.0 / 255) << x << "," << y;
  EXPECT_NEAR(got.b, want.b, 1.0 / 255) << x << "," << y;
}

class Widgets : public EngineFixture {
 protected:
  ColorPanel* square = nullptr;
  ColorCircle* handle = nullptr;
  ColorRGB* hue = nullptr;
  void SetUp() override {
    EngineFixture::SetUp();
    LoadScene([this](platform::Scene& s) {
      platform::Node* canvas = s.CreateRoot("Canvas");
      canvas->AddComponent<platform::Canvas>();
      platform::Node* sq = canvas->AddChild("Square");
      sq->AddComponent<platform::RectTransform>()->SetSize(256, 256);
      auto* raw = sq->AddComponent<platform::RawImage>();
      square = sq->AddComponent<ColorPanel>();
      square->ri = raw;
      platform::Node* h = sq->AddChild("Handle");
      auto* hr = h->AddComponent<platform::RectTransform>();
      // Anchored to the square's lower left corner, so the handle's anchoredPosition reads as a
      // pixel of the 256 by 256 square.
      hr->anchorMin = hr->anchorMax = {0, 0};
      hr->SetSize(40, 40);
      handle = h->AddComponent<ColorCircle>();
      square->circleRect = hr;
      platform::Node* bar = canvas->AddChild("Hue");
      bar->AddComponent<platform::RectTransform>()->SetSize(16, 256);
      hue = bar->AddComponent<ColorRGB>();
      hue->ri = bar->AddComponent<platform::RawImage>();
    });
    Frames(1);
  }
};

TEST_F(Widgets, SquareCornersAreBlackWhiteAndTheEndColour) {
  ASSERT_TRUE(square->tex2d);
  EXPECT_EQ(square->ri->texture, square->tex2d);
  ExpectPixel(*square->tex2d, 0, 0, {0, 0, 0, 1});
  ExpectPixel(*square->tex2d, 255, 0, {0, 0, 0, 1});
  ExpectPixel(*square->tex2d, 0, 255, {1, 1, 1, 1});
  ExpectPixel(*square->tex2d, 255, 255, {1, 0, 0, 1});
  // The square starts out with red as its end colour. A new one changes the top right corner,
  // while the top left stays white and the bottom row black.
  square->SetColorPanel({0.2f, 0.6f, 1.0f, 1});
  ExpectPixel(*square->tex2d, 255, 255, {0.2f, 0.6f, 1.0f, 1});
  ExpectPixel(*square->tex2d, 0, 255, {1, 1, 1, 1});
  ExpectPixel(*square->tex2d, 128, 0, {0, 0, 0, 1});
  // Middle of the top row: halfway between white and the end colour.
  Color mid = square->GetColorByPosition({255.9f, 127.5f});
  // The position is cut to column 255, row 127: the right edge, 127/255 of the way up from black
  // to the end colour. Green is therefore 0.6 * 127 / 255, about 0.299.
  EXPECT_NEAR(mid.g, 0.6f * 127 / 255, 1.0 / 255);
}

TEST_F(Widgets, HueBarRunsRedGreenBlueRed) {
  ASSERT_TRUE(hue->tex2d);
  ExpectPixel(*hue->tex2d, 0, 0, {1, 0, 0, 1});
  // Pure colours sit at thirds of 255: rows 0, 85, 170 and 255. The columns differ from check to
  // check because the colour should depend on the row alone.
  ExpectPixel(*hue->tex2d, 7, 85, {0, 1, 0, 1});
  ExpectPixel(*hue->tex2d, 15, 170, {0, 0, 1, 1});
  ExpectPixel(*hue->tex2d, 3, 255, {1, 0, 0, 1});
  Color between = hue->GetColorBySliderValue(0.5f);  // row 127: between green and blue
  EXPECT_GT(between.b, 0.4f);
  EXPECT_GT(between.g, 0.4f);
  EXPECT_NEAR(between.r, 0, 1.0 / 255);
}

TEST_F(Widgets, HandleStaysInsideTheSquare) {
  auto* rt = handle->node()->GetComponent<platform::RectTransform>();
  struct Case {
    platform::Vec2 in, out;
  } cases[] = {{{-40, 300}, {0, 255}}, {{400, -3}, {255, 0}}, {{10, 20}, {10, 20}}, {{255, 255}, {255, 255}}};
  // Each axis is held to 0 … 255 on its own, so (-40, 300) becomes (0, 255). The upper bound is
  // 255, not 256, because that is the last pixel.
  for (auto c : cases) {
    rt->anchoredPosition(c.in);
    handle->Clamp();
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, c.out.x);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, c.out.y);
  }
  // Static, because the plain function in Sink cannot reach an ordinary local. It starts at -1,
  // outside the square, so a report that never came would show.
  static platform::Vec2 reported{-1, -1};
  struct Sink {
    static void Got(platform::Vec2 p) { reported = p; }
  };
  handle->getPos.Subscribe(&Sink::Got);
  rt->anchoredPosition({12, 34});
  handle->setShowColor();
  EXPECT_FLOAT_EQ(reported.x, 12);
  EXPECT_FLOAT_EQ(reported.y, 34);
}

}  // namespace
}  // namespace lumoria_test
