// Sprites, sorting, mirroring, colour, off-screen cameras, canvases among sprites, texture lifetime.
#include "platform/render/render.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/render/capture.h"
#include "platform/io/resources.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

using namespace platform;
using lumoria_test::SolidSprite;

namespace {

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

// Screen pixel (origin top-left) of a world point through the main camera.
Color PixelAtWorld(const Picture& screen, float wx, float wy) {
  // The screen point counts y from the bottom while the picture counts rows from the top: on a
  // screen 1920 high, y = 960 becomes row 959.
  Vec3 s = Camera::main()->WorldToScreenPoint({wx, wy, 0});
  return screen.GetPixel(int(s.x), screen.height() - 1 - int(s.y));
}

void ExpectColor(Color got, Color want, const char* what) {
  EXPECT_NEAR(got.r, want.r, 0.02) << what;
  EXPECT_NEAR(got.g, want.g, 0.02) << what;
  EXPECT_NEAR(got.b, want.b, 0.02) << what;
}

// The position is local to the parent, so a sprite under a moved parent moves with it. Tests keep
// the returned renderer to change its order, colour or mirroring between frames.
SpriteRenderer* AddSprite(Node* parent, const std::string& name, std::shared_ptr<Sprite> s, Vec3 pos,
                          int order) {
  Node* n = parent->AddChild(name);
  n->localPosition(pos);
  auto* r = n->AddComponent<SpriteRenderer>();
  r->sprite = std::move(s);
  r->sortingOrder = order;
  return r;
}

class RenderTest : public lumoria_test::EngineFixture {};

// A desktop window on the software renderer (the dummy video driver has no vsync).
class WindowTest : public lumoria_test::EngineFixture {
 protected:
  // Done in the constructor because gtest runs it before SetUp, so the flag and the hint are in
  // place by then. The override priority also beats a video driver set in the environment.
  WindowTest() {
    presentation = false;
    // Its 1024 x 768 display is shorter than the default window.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  }
};

TEST_F(WindowTest, AWindowWithoutVsyncStillKeepsAFramePace) {
  EngineOptions window = options;
  window.headless = false;
  StartPresentation(window);
  LoadScene();
  // One frame ahead of the clock keeps first-frame costs out of the measured time.
  Frames(1);
  auto start = std::chrono::steady_clock::now();
  Frames(30);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // 30 frames at 75 a second take 0.4 s, and 5 ms are allowed for timing error. There is no upper
  // bound, so a slow machine does not fail the test.
  EXPECT_GE(seconds, 30 / 75.0 - 0.005) << "at most 75 frames a second";
}

TEST_F(WindowTest, AWindowTallerThanTheDisplayShrinksToFitKeepingItsShape) {
  EngineOptions window = options;
  window.headless = false;
  window.windowWidth = 540;
  window.windowHeight = 960;
  StartPresentation(window);
  SDL_Rect usable;
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
  if (usable.h >= 960) GTEST_SKIP() << "the display is tall enough for the window";
  // No window may have the keyboard focus; the loop then takes the first existing window among ids
  // 1 to 15.
  SDL_Window* w = SDL_GetKeyboardFocus();
  for (Uint32 id = 1; !w && id < 16; ++id) w = SDL_GetWindowFromID(id);
  ASSERT_TRUE(w);
  int ww = 0, wh = 0;
  SDL_GetWindowSize(w, &ww, &wh);
  EXPECT_LE(wh, usable.h);
  // Keeps a needlessly tiny window from passing. With 768 usable rows the height must lie above
  // 614 and at most at 768, where the matching width is 432.
  EXPECT_GT(wh, usable.h * 0.8);
  EXPECT_NEAR(float(ww) / wh, 540.0f / 960.0f, 0.01f);
}

TEST_F(RenderTest, SortingOrderDecidesOverlapWhateverTheChildOrder) {
  Node* root = nullptr;
  LoadScene([&](Scene& s) { root = s.CreateRoot("World"); });
  // 1 x 1 units each, overlapping on x in [0, 0.5].
  auto* first = AddSprite(root, "first", SolidSprite(100, 100, kRed), {0, 0, 0}, 5);
  // The point x = 0.25 lies in both squares and x = 0.9 in the second alone, so the first probe
  // shows the order and the other shows that both are drawn.
  auto* second = AddSprite(root, "second", SolidSprite(100, 100, kBlue), {0.5f, 0, 0}, 1);
  Frames(1);
  Picture shot = ReadScreen();
  ExpectColor(PixelAtWorld(shot, 0.25f, 0), kRed, "higher order in front though earlier child");
  ExpectColor(PixelAtWorld(shot, 0.9f, 0), kBlue, "second sprite where alone");
  first->sortingOrder = 0;
  Frames(1);
  ExpectColor(PixelAtWorld(ReadScreen(), 0.25f, 0), kBlue, "orders swapped");
  // Equal orders fall back to hierarchy order: the later child draws on top.
  second->sortingOrder = 0;
  // With the old sibling order a tie would show blue, just as before the change. Moving the second
  // sprite to the front of the list makes the expected colour change to red.
  second->node()->SetAsFirstSibling();
  Frames(1);
  ExpectColor(PixelAtWorld(ReadScreen(), 0.25f, 0), kRed, "tie goes to the later sibling");
}

// The two-coloured sprite is one unit wide and centred on x = -2, so -2.25 probes its left half
// and -1.75 its right half.
TEST_F(RenderTest, MirrorColourMultiplyAndAlpha) {
  Node* root = nullptr;
  LoadScene([&](Scene& s) { root = s.CreateRoot("World"); });
  // Left half red, right half green.
  auto tex = Texture::Create(100, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) tex->SetPixel(x, y, x < 50 ? kRed : kGreen);
  tex->Apply();
  auto* mirrored =
      AddSprite(root, "mirrored", Sprite::Create(tex, {0, 0, 100, 100}, {0.5f, 0.5f}), {-2, 0, 0}, 0);
  auto* tinted = AddSprite(root, "tinted", SolidSprite(100, 100, kWhite), {2, 0, 0}, 0);
  auto* faded = AddSprite(root, "faded", SolidSprite(100, 100, kWhite), {0, 3, 0}, 0);
  Frames(1);
  Picture shot = ReadScreen();
  ExpectColor(PixelAtWorld(shot, -2.25f, 0), kRed, "left before mirroring");
  mirrored->flipX = true;
  tinted->color = {1, 0.5f, 0, 1};
  faded->color = {1, 1, 1, 0.5f};
  Frames(1);
  shot = ReadScreen();
  ExpectColor(PixelAtWorld(shot, -2.25f, 0), kGreen, "mirrored left");
  ExpectColor(PixelAtWorld(shot, -1.75f, 0), kRed, "mirrored right");
  ExpectColor(PixelAtWorld(shot, 2, 0), {1, 0.5f, 0, 1}, "white times orange");
  ExpectColor(PixelAtWorld(shot, 0, 3), {0.5f, 0.5f, 0.5f, 1}, "half alpha over black");
  // A negative scale mirrors as well.
  mirrored->flipX = false;
  // flipX has been switched off again, so green on the left can come from the negative scale
  // alone.
  mirrored->node()->localScale({-1, 1, 1});
  Frames(1);
  ExpectColor(PixelAtWorld(ReadScreen(), -2.25f, 0), kGreen, "negative scale mirrors");
}

TEST_F(RenderTest, CameraDrawsItsSubtreeIntoATextureShownByARawImage) {
  Node *world = nullptr, *preview = nullptr, *canvasNode = nullptr;
  LoadScene([&](Scene& s) {
    world = s.CreateRoot("World");
    preview = s.CreateRoot("Preview");
    canvasNode = s.CreateRoot("Canvas");
  });
  // At 100 pixels a unit the main camera sees about 5.4 units to each side, so the preview is out
  // of its view and green on the screen must come through the raw image.
  preview->localPosition({100, 0, 0});
  AddSprite(preview, "green", SolidSprite(200, 200, kGreen), {0, 0, 0}, 0);
  AddSprite(world, "red", SolidSprite(100, 100, kRed), {0, 0, 0}, 0);
  Node* camNode = preview->AddChild("PreviewCamera");
  camNode->localPosition({0, 0, -10});
  auto* cam = camNode->AddComponent<Camera>();
  cam->orthographicSize = 1;  // 2 units tall: the 2-unit green square fills it
  cam->targetTexture = Texture::CreateRenderTarget(64, 64);
  cam->subtree = preview;
  auto* canvas = canvasNode->AddComponent<Canvas>();
  canvas->sortingOrder = 10;
  Node* ri = canvasNode->AddChild("RawImage");
  auto* raw = ri->AddComponent<RawImage>();
  // The image shows the very texture the camera draws into; no pixels are copied by the test.
  raw->texture = cam->targetTexture;
  // At 200 x 200 around canvas (300, 0) the image covers world x from 2 to 4 and leaves the red
  // square at the origin uncovered.
  ri->GetComponent<RectTransform>()->SetSize(200, 200);
  ri->GetComponent<RectTransform>()->anchoredPosition({300, 0});
  Frames(1);
  Picture shot = ReadScreen();
  // The canvas is the 1080 x 1920 screen, so canvas (300, 0) is world (3, 0).
  ExpectColor(PixelAtWorld(shot, 3, 0), kGreen, "raw image shows the preview");
  ExpectColor(PixelAtWorld(shot, 0, 0), kRed, "main camera still shows the world");
  // Reading the target directly tells a camera that drew nothing from a canvas that failed to show
  // it.
  Picture target = cam->targetTexture->ReadPixels();
  ExpectColor(target.GetPixel(32, 32), kGreen, "target texture holds the preview");
}

TEST_F(RenderTest, CanvasSortingOrderPlacesUiAmongSprites) {
  Node *world = nullptr, *canvasNode = nullptr;
  LoadScene([&](Scene& s) {
    world = s.CreateRoot("World");
    canvasNode = s.CreateRoot("Canvas");
  });
  auto* canvas = canvasNode->AddComponent<Canvas>();
  canvas->sortingOrder = 0;
  Node* panel = canvasNode->AddChild("Panel");
  auto* image = panel->AddComponent<Image>();
  image->color = kBlue;
  // The panel spans the screen's width and four world units in height, so it covers both sprites
  // and the sorting order alone decides what is seen.
  panel->GetComponent<RectTransform>()->SetSize(1080, 400);
  AddSprite(world, "behind", SolidSprite(100, 100, kRed), {-2, 0, 0}, -1);
  AddSprite(world, "front", SolidSprite(100, 100, kGreen), {2, 0, 0}, 1);
  Frames(1);
  Picture shot = ReadScreen();
  ExpectColor(PixelAtWorld(shot, -2, 0), kBlue, "sprite below the canvas order is hidden");
  ExpectColor(PixelAtWorld(shot, 2, 0), kGreen, "sprite above the canvas order shows");
  // Now below both sprites, whose orders are -1 and 1.
  canvas->sortingOrder = -5;
  Frames(1);
  ExpectColor(PixelAtWorld(ReadScreen(), -2, 0), kRed, "background canvas behind every sprite");
}

TEST_F(RenderTest, TexturesLoadOnFirstDrawAreSharedAndReleased) {
  // Residency follows drawing, so draw every frame as a window would.
  SetRenderEveryFrame(true);
  namespace fs = std::filesystem;
  std::string root = dataDir + "/Resources";
  fs::create_directories(root + "/Art");
  // Unequal sides let the size checks below catch a swapped width and height.
  Picture pic(40, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) pic.SetPixel(x, y, kRed);
  ASSERT_TRUE(Capture::SavePNG(pic, root + "/Art/lock.png"));
  // The resource root is shared state, so the old one is kept and put back at the end.
  std::string oldRoot = Resources::Root();
  Resources::SetRoot(root);
  Node* world = nullptr;
  LoadScene([&](Scene& s) { world = s.CreateRoot("World"); });
  // Taken after the scene has loaded, so textures that the scene itself holds do not disturb the
  // comparison at the end.
  int before = Texture::LiveCount();
  {
    // Both handles live in this inner block, so they are gone before the final count of live
    // textures.
    auto a = LoadSprite("Art/lock");
    auto b = LoadSprite("Art/lock");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b) << "one sprite shared by every holder";
    EXPECT_EQ(a->name(), "lock");
    EXPECT_EQ(a->textureWidth(), 40);
    EXPECT_EQ(a->textureHeight(), 20);
    EXPECT_FALSE(a->texture()->resident()) << "nothing drawn yet";
    EXPECT_FALSE(LoadSprite("Art/missing"));
    auto* r = AddSprite(world, "s", a, {0, 0, 0}, 0);
    Frames(1);
    EXPECT_TRUE(a->texture()->resident());
    ExpectColor(PixelAtWorld(ReadScreen(), 0, 0), kRed, "drawn from the file");
    // Hidden while the memory budget runs out: the renderer gives the pixels back, and takes them again
    // when shown.
    r->node()->SetActive(false);
    Frames(130);
    EXPECT_TRUE(a->texture()->resident()) << "time alone evicts nothing";
    size_t budget = Texture::MemoryBudget();
    // No frame runs between this call and the check, so lowering the budget has to evict at once.
    // The sprite object stays alive through its handles; the pixels are what goes.
    Texture::SetMemoryBudget(0);
    EXPECT_FALSE(a->texture()->resident());
    // The budget is still zero here, so the texture becomes resident again because it is drawn and
    // not because there is room.
    r->node()->SetActive(true);
    Frames(1);
    EXPECT_TRUE(a->texture()->resident()) << "what a frame draws stays, whatever the budget";
    Texture::SetMemoryBudget(budget);
    // The renderer holds a reference to the sprite too, so its node must go as well before the
    // texture can be released.
    Destroy(r->node());
    Frames(1);
  }
  EXPECT_EQ(Texture::LiveCount(), before) << "released when nothing holds it";
  Resources::SetRoot(oldRoot);
}

}  // namespace

namespace {

// Big-endian, as PNG stores its integers: 1080 is 0x438 and becomes the bytes 00 00 04 38.
std::string Be32(std::uint32_t v) {
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// A PNG of a few hundred bytes whose header declares the size given (its pixel data is a stub).
std::string DeclaredPng(std::uint32_t width, std::uint32_t height) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  // The length 13 is four bytes of width, four of height and the five that follow. Those five need
  // an explicit count because they contain nuls.
  png += Be32(13) + "IHDR" + Be32(width) + Be32(height) + std::string("\x08\x06\x00\x00\x00", 5) + Be32(0);
  png += Be32(16) + "IDAT" + std::string(16, '\0') + Be32(0);
  png += Be32(0) + "IEND" + Be32(0xAE426082);
  return png;
}

// A JPEG start that declares the size given in its frame header, after an application segment.
std::string DeclaredJpeg(unsigned width, unsigned height) {
  std::string jpeg("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xC0\x00\x11\x08", 13);
  // JPEG puts height before width, in two bytes each: 640 x 480 gives 01 E0 02 80. A reader
  // reaches this frame header by stepping over the application segment by its declared length.
  jpeg += {char(height >> 8), char(height), char(width >> 8), char(width), '\x03'};
  jpeg += std::string(9, '\x01');
  return jpeg;
}

TEST(PictureLimits, HeadersAreReadAndABombIsRefusedBeforeDecoding) {
  // For a header that cannot be read, known is false and the sizes are not compared; allowed is
  // false too, so decoding must give an empty picture.
  struct Case {
    const char* name;
    std::string bytes;
    bool known;
    int width, height;
    bool allowed;
  };
  // 30000 x 30000 is 900 million pixels, or 3.6 GB at four bytes each. 100000 x 1 has fewer pixels
  // than the allowed 1080 x 1920, so a limit on the pixel count alone would let it through. The
  // cut PNG keeps 20 bytes: signature, chunk length, chunk name and width, but no height.
  const Case cases[] = {
      {"a screen-sized PNG", DeclaredPng(1080, 1920), true, 1080, 1920, true},
      {"a PNG of 30000 x 30000", DeclaredPng(30000, 30000), true, 30000, 30000, false},
      {"a PNG one pixel high and far too wide", DeclaredPng(100000, 1), true, 100000, 1, false},
      {"a JPEG of 640 x 480", DeclaredJpeg(640, 480), true, 640, 480, true},
      {"a JPEG of 60000 x 60000", DeclaredJpeg(60000, 60000), true, 60000, 60000, false},
      {"a PNG cut inside its header", DeclaredPng(10, 10).substr(0, 20), false, 0, 0, false},
      {"a GIF", "GIF89a\x10\x00\x10\x00", false, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int w = 0, h = 0;
    ASSERT_EQ(Picture::HeaderSize(c.bytes, w, h), c.known);
    if (c.known) {
      EXPECT_EQ(w, c.width);
      EXPECT_EQ(h, c.height);
      EXPECT_EQ(Picture::SizeAllowed(w, h), c.allowed);
    }
    // Allowed cases are not decoded, since their pixel data is a stub and proves nothing about the
    // limits.
    if (!c.allowed) {
      EXPECT_TRUE(Picture::Decode(c.bytes).empty());
    }
  }
}

TEST_F(RenderTest, APictureFileTooLargeInPixelsOrBytesIsRefusedAndAFairOneLoads) {
  testing_support::TempDir dir("picture-limits");
  const std::string bomb = dir.File("bomb.png"), huge = dir.File("huge.png"), fair = dir.File("fair.png");
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // anything reads or resizes it.
  std::ofstream(bomb, std::ios::binary) << DeclaredPng(30000, 30000);
  Picture small(8, 4);
  small.SetPixel(1, 1, kRed);
  const std::string smallPng = Capture::EncodeToPNG(small);
  std::ofstream(fair, std::ios::binary) << smallPng;
  // 3 GiB that cost no disk: a whole, fair PNG and then a hole, which a decoder would never reach.
  std::ofstream(huge, std::ios::binary) << smallPng;
  // The ull suffix matters: 3 << 30 is 3221225472, more than a 32-bit int can hold.
  std::filesystem::resize_file(huge, 3ull << 30);

  EXPECT_EQ(Texture::FromFile(bomb), nullptr);
  EXPECT_TRUE(Picture::Load(bomb).empty());
  EXPECT_TRUE(Picture::Load(huge).empty()) << "a 3 GiB file was read as a picture";
  Picture loaded = Picture::Load(fair);
  // Stops the test if loading failed, so that the pixel is not read from an empty picture.
  ASSERT_EQ(loaded.width(), 8);
  ExpectColor(loaded.GetPixel(1, 1), kRed, "the fair picture's pixel");
}

}  // namespace
