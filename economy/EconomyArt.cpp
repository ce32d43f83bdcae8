/*
 * Supplies the economy screens' pictures, taking a shipped sprite where one loads and otherwise
 * painting one in code. Painter collects shapes in a pixel buffer, each drawn over the earlier
 * ones, so the order of the fill calls decides what stays visible; Make then copies the buffer
 * into a texture and sprite. Painted sprites go through Cached, which shares one picture per key
 * while somebody still holds it. Coordinates count y from the bottom, so a shadow is a shape with
 * a smaller y.
 */
#include "economy/EconomyArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

using namespace platform;
using namespace style;

namespace economy::art {
namespace {

constexpr float kPi = 3.14159265f;

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

// Signed distance from p to a rounded box centred at c with half size (hx, hy) and corner radius r.
float BoxDistance(float px, float py, float cx, float cy, float hx, float hy, float r) {
  // q is the offset from the inner box left after taking the radius off each side. For half size
  // 32 x 25 and radius 9, the centre gives q = (-23, -16) and a result of -16 - 9 = -25, the
  // distance to the nearest side.
  float qx = std::abs(px - cx) - (hx - r), qy = std::abs(py - cy) - (hy - r);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Even-odd test: each edge crossed to the right of the point flips the answer. An edge counts only
// if its ends lie on different sides of y, which also keeps the division away from zero on
// horizontal edges.
bool InPolygon(const std::vector<Vec2>& poly, float x, float y) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vec2 &a = poly[i], &b = poly[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// A straight-alpha RGBA canvas with y counted from the bottom, composited "over".
class Painter {
 public:
  Painter(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w * h), Color{1, 1, 1, 0}) {}

  // Coordinates are not checked here; the fill loops keep them inside the canvas.
  void Blend(int x, int y, Color c, float coverage) {
    float a = c.a * Clamp01(coverage);
    // Beyond saving work, this keeps outA above zero for the division in mix. Half coverage over a
    // half-opaque pixel gives 0.5 + 0.5 * 0.5 = 0.75.
    if (a <= 0) return;
    Color& d = px_[static_cast<std::size_t>(y * w_ + x)];
    float outA = a + d.a * (1 - a);
    auto mix = [&](float s, float t) { return (s * a + t * d.a * (1 - a)) / outA; };
    d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), outA};
  }
  // Fills where the signed distance (pixel centres) is negative, with a one-pixel soft edge.
  template <class F>
  void FillDistance(F distance, Color c) {
    // A pixel centre exactly on the outline gets coverage 0.5; half a pixel inside it is full,
    // half a pixel outside it is empty.
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) Blend(x, y, c, 0.5f - distance(x + 0.5f, y + 0.5f));
  }
  // Fills a polygon, 4 x 4 samples per pixel.
  void FillPolygon(const std::vector<Vec2>& poly, Color c) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        int hits = 0;
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx) hits += InPolygon(poly, x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4);
        if (hits) Blend(x, y, c, hits / 16.0f);
      }
  }
  // Any coverage function in [0, 1].
  template <class F>
  void FillCoverage(F coverage, Color c) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) Blend(x, y, c, coverage(x + 0.5f, y + 0.5f));
  }

  std::shared_ptr<Sprite> Make(const std::string& name, float left = 0, float bottom = 0, float right = 0,
                               float top = 0) const {
    auto texture = Texture::Create(w_, h_, true);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) texture->SetPixel(x, y, px_[static_cast<std::size_t>(y * w_ + x)]);
    texture->Apply();
    texture->name(name);
    auto sprite = Sprite::Create(texture, {0, 0, float(w_), float(h_)}, {0.5f, 0.5f}, 100.0f, name);
    sprite->border[0] = left;
    sprite->border[1] = bottom;
    sprite->border[2] = right;
    sprite->border[3] = top;
    return sprite;
  }

 private:
  int w_, h_;
  std::vector<Color> px_;
};

Color Shade(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

// The key must tell apart everything make depends on, because a live sprite under the same key is
// returned without calling make.
std::shared_ptr<Sprite> Cached(const std::string& key, const std::function<std::shared_ptr<Sprite>()>& make) {
  // Weak, so the pictures go with the scenes that show them (the renderer may be rebuilt in between).
  static std::map<std::string, std::weak_ptr<Sprite>> cache;
  auto& slot = cache[key];
  auto sprite = slot.lock();
  // The local sprite keeps the new picture alive until the caller holds it; the slot alone would
  // let it go at once.
  if (!sprite) slot = sprite = make();
  return sprite;
}

std::shared_ptr<Sprite> DrawnCoin() {
  return Cached("coin", [] {
    const int n = 128;
    const float c = n / 2.0f;
    Painter p(n, n);
    auto disc = [&](float r, float dy = 0) {
      return [=](float x, float y) { return std::hypot(x - c, y - c - dy) - r; };
    };
    // The dark disc sits 4 pixels lower and reaches down to 64 - 4 - 58 = 2, still on the canvas.
    // The later discs leave it showing as a lower edge, and the rim as a ring from radius 47 to
    // 58.
    p.FillDistance(disc(58, -4), Shade(kButterDark, 0.78f));
    p.FillDistance(disc(58), kButterDark);
    p.FillDistance(disc(47), kButter);
    // A five-point star stamped in the middle.
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
      // Outer and inner points alternate every 36 degrees, starting straight up: i = 0 lands at
      // (64, 94).
      float r = i % 2 ? 14.0f : 32.0f, a = kPi / 2 + i * kPi / 5;
      star.push_back({c + r * std::cos(a), c - 2 + r * std::sin(a)});
    }
    p.FillPolygon(star, kButterDark);
    // Shine on the upper left of the rim.
    p.FillCoverage(
        [&](float x, float y) {
          // An arc inside the rim, from about 109 to 166 degrees.
          float d = std::hypot(x - c, y - c), a = std::atan2(y - c, x - c);
          return (d > 49 && d < 55 && a > 1.9f && a < 2.9f) ? 0.9f : 0.0f;
        },
        kWhite);
    return p.Make("Gold");
  });
}

std::shared_ptr<Sprite> DrawnDiamond() {
  return Cached("diamond", [] {
    const int n = 128;
    Painter p(n, n);
    const std::vector<Vec2> gem{{14, 84}, {38, 110}, {90, 110}, {114, 84}, {64, 14}};
    std::vector<Vec2> shadow;
    for (auto v : gem) shadow.push_back({v.x, v.y - 4});
    p.FillPolygon(shadow, Shade(kSkyDark, 0.75f));
    p.FillPolygon(gem, kSkyDark);
    // Inset from the gem below it, so the darker colour remains as an outline.
    p.FillPolygon({{20, 84}, {40, 104}, {88, 104}, {108, 84}, {64, 24}}, kSky);
    // Crown facets, lighter, and a bright table.
    p.FillPolygon({{20, 84}, {40, 104}, {88, 104}, {108, 84}}, Color{0.78f, 0.92f, 1, 1});
    p.FillPolygon({{44, 84}, {54, 104}, {74, 104}, {84, 84}}, kWhite);
    p.FillPolygon({{44, 84}, {84, 84}, {64, 28}}, Color{0.62f, 0.85f, 1, 1});
    p.FillPolygon({{26, 92}, {32, 98}, {46, 70}, {40, 66}}, Color{1, 1, 1, 0.7f});
    return p.Make("Diamond");
  });
}

std::shared_ptr<Sprite> DrawnShine() {
  return Cached("shine", [] {
    const int n = 512;
    const float c = n / 2.0f;
    Painter p(n, n);
    p.FillCoverage(
        [&](float x, float y) {
          // Normalised so that 1 is the circle touching the canvas edges; beyond it nothing is
          // drawn.
          float r = std::hypot(x - c, y - c) / c;
          if (r >= 1) return 0.0f;
          float a = std::atan2(y - c, x - c);
          // The cosine gives twelve rays, and cubing narrows them: halfway between peak and gap
          // the value is 0.125, not 0.5.
          float ray = std::pow(0.5f + 0.5f * std::cos(a * 12), 3.0f);
          float fade = (1 - r) * (1 - r);
          // Near the centre this can reach (0.35 + 0.45) * 1.6 = 1.28; Blend clamps it.
          return (0.35f * ray + 0.45f * std::exp(-r * r * 9)) * fade * 1.6f;
        },
        kWhite);
    return p.Make("shine");
  });
}

std::shared_ptr<Sprite> DrawnSparkle() {
  return Cached("sparkle", [] {
    const int n = 48;
    const float c = n / 2.0f;
    Painter p(n, n);
    p.FillCoverage(
        [&](float x, float y) {
          // The square roots pull the sides inwards into four points. Along an axis the shape
          // reaches 22 pixels, but on the diagonal it ends at u = v = 0.25, or 5.5 pixels each
          // way. The factor 12 sharpens the edge.
          float u = std::abs(x - c) / (c - 2), v = std::abs(y - c) / (c - 2);
          return Clamp01((1.0f - std::sqrt(u) - std::sqrt(v)) * 12);
        },
        kWhite);
    return p.Make("sparkle");
  });
}

std::shared_ptr<Sprite> DrawnShopBag() {
  return Cached("shopbag", [] {
    const int n = 96;
    Painter p(n, n);
    p.FillCoverage(
        [&](float x, float y) {
          // The handle is drawn first and runs down to y = 56, so the bag, whose top is at 62,
          // covers its ends.
          float d = std::hypot(x - 48, y - 62);
          return (y > 56 && d > 15 && d < 22) ? 1.0f : 0.0f;
        },
        kInk);
    p.FillDistance([&](float x, float y) { return BoxDistance(x, y, 48, 34, 34, 28, 10); }, kPinkDark);
    // Both boxes end at y = 62, but this one starts at 12 instead of 6, leaving a dark lip below
    // and 2 pixels at each side.
    p.FillDistance([&](float x, float y) { return BoxDistance(x, y, 48, 37, 32, 25, 9); }, kPink);
    p.FillDistance([&](float x, float y) { return std::hypot(x - 48, y - 36) - 8; }, kButter);
    return p.Make("shopbag");
  });
}

std::shared_ptr<Sprite> Or(const char* path, std::shared_ptr<Sprite> (*fallback)()) {
  // A sprite that loads bypasses Cached; the painter runs only when loading gives null.
  if (auto sprite = LoadSprite(path)) return sprite;
  return fallback();
}

}  // namespace

std::shared_ptr<Sprite> CurrencyIcon(CoinType type) {
  return type == CoinType::Diamond ? Or("StaticImage/Diamond", &DrawnDiamond)
                                   : Or("StaticImage/Gold", &DrawnCoin);
}

std::shared_ptr<Sprite> FlyIcon(CoinType type) {
  // A missing flight picture falls back to the counter's icon, which may itself be painted.
  if (auto sprite = LoadSprite(type == CoinType::Diamond ? "UI/Fly/diamond" : "UI/Fly/coin")) return sprite;
  return CurrencyIcon(type);
}

std::shared_ptr<Sprite> Banner(int w, int h, Color face) {
  const std::string key = "banner" + std::to_string(w) + "x" + std::to_string(h) + "_" +
                          std::to_string(int(face.r * 255)) + std::to_string(int(face.g * 255)) +
                          std::to_string(int(face.b * 255));
  return Cached(key, [=] {
    const int lip = 8;
    Painter p(w, h);
    // The radius equals the half height, giving round ends. With h = 88, r is 40: the dark pill
    // spans 0 to 80 and the face 8 to 88, so 8 pixels of lip show below.
    const float r = (h - lip) / 2.0f, hx = w / 2.0f;
    p.FillDistance([&](float x, float y) { return BoxDistance(x, y, hx, r, hx, r, r); }, Shade(face, 0.8f));
    p.FillDistance([&](float x, float y) { return BoxDistance(x, y, hx, lip + r, hx, r, r); }, face);
    p.FillDistance(
        [&](float x, float y) {
          return BoxDistance(x, y, hx, h - r * 0.45f, hx - r * 0.7f, r * 0.16f, r * 0.16f);
        },
        Color{1, 1, 1, 0.35f});
    return p.Make("banner");
  });
}

std::shared_ptr<Sprite> Shine() {
  return Or("UI/Fly/shine", &DrawnShine);
}

// Drawn: the shipped "UI/Fly/sparkle" reads back fully transparent.
std::shared_ptr<Sprite> Sparkle() {
  return DrawnSparkle();
}

std::shared_ptr<Sprite> ShopIcon() {
  return Or("UI/Icon/shop", &DrawnShopBag);
}

}  // namespace economy::art

namespace economy::art {

std::shared_ptr<Sprite> Star() {
  return Cached("star", [] {
    const int n = 96;
    const float c = n / 2.0f;
    Painter p(n, n);
    // dy moves the whole star, and outer and inner set how deep its notches are. The same shape
    // thus serves for the lowered shadow, the rim and the smaller face.
    auto points = [&](float outer, float inner, float dy) {
      std::vector<Vec2> star;
      for (int i = 0; i < 10; ++i) {
        float r = i % 2 ? inner : outer, a = kPi / 2 + i * kPi / 5;
        star.push_back({c + r * std::cos(a), c + dy + r * std::sin(a)});
      }
      return star;
    };
    p.FillPolygon(points(44, 20, -3), Shade(kButterDark, 0.8f));
    p.FillPolygon(points(44, 20, 0), kButterDark);
    p.FillPolygon(points(35, 16, 0), kButter);
    return p.Make("Star");
  });
}

}  // namespace economy::art
