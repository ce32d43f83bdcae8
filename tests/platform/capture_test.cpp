// Captures: a camera rendered off-screen at a given size, read back, encoded as 24-bit PNG.
#include "platform/render/capture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "platform/io/files.h"
#include "platform/render/render.h"
#include "tests/support/engine_fixture.h"

using namespace platform;
using lumoria_test::SolidSprite;

namespace {

class CaptureTest : public lumoria_test::EngineFixture {};

// A picture with alpha still makes a plain 24-bit JPEG: the colours survive, within its loss.
TEST_F(CaptureTest, AJpegIsTwentyFourBitWithItsColours) {
  Picture pic(64, 48, true);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) pic.SetPixel(x, y, x < 32 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 0.5f});
  const std::string jpeg = Capture::EncodeToJPG(pic);
  ASSERT_GT(jpeg.size(), 3u);
  EXPECT_EQ(jpeg.substr(0, 3), "\xFF\xD8\xFF");
  SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(jpeg.data(), int(jpeg.size())), 1);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->w, 64);
  EXPECT_EQ(s->h, 48);
  EXPECT_EQ(s->format->BytesPerPixel, 3);
  SDL_FreeSurface(s);
  Picture back = Picture::Decode(jpeg);
  EXPECT_NEAR(back.GetPixel(8, 24).r, 1, 0.06);
  EXPECT_NEAR(back.GetPixel(8, 24).b, 0, 0.06);
  EXPECT_NEAR(back.GetPixel(56, 24).b, 1, 0.06);
  EXPECT_TRUE(Capture::EncodeToJPG(Picture{}).empty());
}

TEST_F(CaptureTest, CaptureDecodesAsPngOfTheRequestedSizeWithTheExpectedPixels) {
  Node* world = nullptr;
  LoadScene([&](Scene& s) { world = s.CreateRoot("World"); });
  Node* camNode = world->AddChild("Main Camera");
  camNode->tag("MainCamera");
  camNode->localPosition({0, 0, -10});
  auto* cam = camNode->AddComponent<Camera>();
  cam->backgroundColor = {0, 0, 1, 1};
  Node* red = world->AddChild("Red");
  red->localPosition({-1, 0, 0});
  red->AddComponent<SpriteRenderer>()->sprite = SolidSprite(100, 100, {1, 0, 0, 0.5f});
  Frames(1);

  // A square of the screen width: the camera keeps its height of 19.2 units, so 1 unit is 56.25 pixels.
  Picture pic = Capture::CaptureCamera(cam, {0, 0, 1080, 1080});
  ASSERT_EQ(pic.width(), 1080);
  ASSERT_EQ(pic.height(), 1080);
  std::string png = Capture::EncodeToPNG(pic);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  SDL_RWops* rw = SDL_RWFromConstMem(png.data(), int(png.size()));
  SDL_Surface* s = IMG_Load_RW(rw, 1);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->w, 1080);
  EXPECT_EQ(s->h, 1080);
  EXPECT_EQ(s->format->BytesPerPixel, 3) << "24-bit colour, no alpha";
  SDL_FreeSurface(s);

  Picture back = Picture::Decode(png);
  auto px = [&](int x, int y) { return back.GetPixel(x, y); };
  Color corner = px(5, 5);
  EXPECT_NEAR(corner.b, 1, 0.01) << "background";
  EXPECT_NEAR(corner.r, 0, 0.01);
  // Red at half alpha over blue, centred 56 pixels left of the middle.
  Color mid = px(540 - 56, 540);
  EXPECT_NEAR(mid.r, 0.5, 0.02);
  EXPECT_NEAR(mid.b, 0.5, 0.02);
  EXPECT_NEAR(mid.a, 1, 0.001) << "opaque picture";
  EXPECT_NEAR(px(540 - 56 - 20, 540).r, 0.5, 0.02) << "inside the half-unit";
  EXPECT_NEAR(px(540 - 56 - 35, 540).r, 0, 0.02) << "outside it";

  // Reading part of the target: the rectangle counts rows from the bottom.
  Picture part = Capture::CaptureCamera(cam, 200, 100, {0, 50, 200, 50});
  EXPECT_EQ(part.width(), 200);
  EXPECT_EQ(part.height(), 50);

  std::string file = dataDir + "/shot.jpg";
  ASSERT_TRUE(Capture::SavePNG(pic, file));
  EXPECT_EQ(Picture::Load(file).width(), 1080);
}

// A cut-out keeps what covers each pixel: clear where nothing is drawn, the colour and its coverage
// where a half-clear picture lies, and a half-clear picture over an opaque one is opaque again.
TEST_F(CaptureTest, ACaptureWithAlphaKeepsTheColourAndCoverageOfWhatItDraws) {
  Node* world = nullptr;
  LoadScene([&](Scene& s) { world = s.CreateRoot("World"); });
  Node* camNode = world->AddChild("Main Camera");
  camNode->tag("MainCamera");
  camNode->localPosition({0, 0, -10});
  auto* cam = camNode->AddComponent<Camera>();
  cam->backgroundColor = {0, 0, 1, 1};
  Node* green = world->AddChild("Green");
  green->localPosition({1, 0, 0});
  green->AddComponent<SpriteRenderer>()->sprite = SolidSprite(100, 100, {0, 1, 0, 1});
  Node* red = world->AddChild("Red");
  red->localPosition({0.5f, 0, -1});
  auto* redImage = red->AddComponent<SpriteRenderer>();
  redImage->sprite = SolidSprite(100, 100, {1, 0, 0, 0.5f});
  redImage->sortingOrder = 1;
  Frames(1);

  // 1 unit is 56.25 pixels; the red square spans x 0..1 units, the green one 0.5..1.5.
  const Picture pic = Capture::CaptureCameraWithAlpha(cam, {0, 0, 1080, 1080});
  ASSERT_EQ(pic.width(), 1080);
  ASSERT_TRUE(pic.hasAlpha());
  const Color clear = pic.GetPixel(5, 5);
  EXPECT_NEAR(clear.a, 0, 0.001) << "the background is left out";
  const Color half = pic.GetPixel(540 + 14, 540);
  EXPECT_NEAR(half.a, 0.5, 0.01);
  EXPECT_NEAR(half.r, 1, 0.02);
  EXPECT_NEAR(half.g, 0, 0.02);
  const Color over = pic.GetPixel(540 + 42, 540);
  EXPECT_NEAR(over.a, 1, 0.001);
  EXPECT_NEAR(over.r, 0.5, 0.02);
  EXPECT_NEAR(over.g, 0.5, 0.02);
  const Color opaque = pic.GetPixel(540 + 70, 540);
  EXPECT_NEAR(opaque.a, 1, 0.001);
  EXPECT_NEAR(opaque.g, 1, 0.01);
  EXPECT_EQ(cam->backgroundColor.b, 1) << "the camera keeps its own background";
}

TEST_F(CaptureTest, OffScreenCaptureLeavesTheScreenAlone) {
  Node* world = nullptr;
  LoadScene([&](Scene& s) { world = s.CreateRoot("World"); });
  world->AddComponent<SpriteRenderer>()->sprite = SolidSprite(100, 100, {0, 1, 0, 1});
  Frames(1);
  Picture before = ReadScreen();
  Picture pic = RenderCameraToPicture(nullptr, 64, 64);
  EXPECT_EQ(pic.width(), 64);
  Picture after = ReadScreen();
  EXPECT_EQ(std::vector<uint8_t>(before.data(), before.data() + 4 * 1080 * 1920),
            std::vector<uint8_t>(after.data(), after.data() + 4 * 1080 * 1920));
}

}  // namespace
