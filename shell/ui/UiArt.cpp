/*
 * Draws the interface's pictures in code and hands them out as sprites. A builder describes shapes
 * as signed distances in pixels, negative inside, and Fill blends them onto a Picture from back to
 * front, with y running down; Make then wraps the picture in a sprite, with slicing borders where
 * it is meant to stretch. Cached keeps the results for the life of the program, so asking again
 * with the same colours and sizes returns the same shared sprite. For pictures loaded by path,
 * RegisterBorders sets the borders and Or supplies a fallback.
 */
#include "shell/ui/UiArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

using namespace platform;
using namespace style;

namespace ui_art {
namespace {

// Turns a distance into coverage over a one-pixel ramp centred on the edge: 1 at -0.5, a half at
// 0, nothing from 0.5 outwards.
float Cover(float d) {
  return std::clamp(0.5f - d, 0.0f, 1.0f);
}

// Signed distance to a rounded box centred at (cx, cy) with half size (hx, hy).
float RoundBox(float x, float y, float cx, float cy, float hx, float hy, float r) {
  // Measures from an inner box shrunk by r, then takes r off again, which rounds the corners. With
  // half sizes of 10 and r 4, the centre gives -6 - 4 = -10, and the middle of a side gives 0.
  float qx = std::abs(x - cx) - (hx - r), qy = std::abs(y - cy) - (hy - r);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Source-over of c with coverage a onto the pixel.
void Blend(Picture& p, int x, int y, Color c, float a) {
  if (a <= 0) return;
  Color d = p.GetPixel(x, y);
  // Colours are stored unmultiplied, hence the division by the resulting alpha below. On an empty
  // pixel da is 0, so the colour stays whole and only the alpha drops; without the division, soft
  // edges would darken.
  float sa = c.a * a, da = d.a * (1 - sa), oa = sa + da;
  if (oa <= 0) return;
  p.SetPixel(x, y, {(c.r * sa + d.r * da) / oa, (c.g * sa + d.g * da) / oa, (c.b * sa + d.b * da) / oa, oa});
}

using Shape = std::function<float(float, float)>;  // signed distance at a pixel centre
void Fill(Picture& p, const Shape& shape, Color c, float soften = 0) {
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x) {
      float d = shape(x + 0.5f, y + 0.5f);
      // A softened shape fades over soften pixels across its edge and reaches half coverage at the
      // most: with soften 8 it is 0.5 at d = -4, 0.25 on the edge and 0 at d = 4.
      float a = soften > 0 ? std::clamp(0.5f - d / soften, 0.0f, 1.0f) * 0.5f : Cover(d);
      Blend(p, x, y, c, a);
    }
}

// The same border goes on all four sides; 0 leaves the sprite's borders as they were created, for
// pictures that are not sliced.
std::shared_ptr<Sprite> Make(const Picture& p, const std::string& name, float border = 0) {
  auto sprite = Sprite::Create(Texture::FromPicture(p), Rect{0, 0, float(p.width()), float(p.height())},
                               {0.5f, 0.5f}, 100.0f, name);
  if (border > 0) sprite->border[0] = sprite->border[1] = sprite->border[2] = sprite->border[3] = border;
  return sprite;
}

// Entries are never dropped, so each distinct colour and size asked for keeps its picture in
// memory.
std::map<std::string, std::shared_ptr<Sprite>>& Cache() {
  static std::map<std::string, std::shared_ptr<Sprite>> cache;
  return cache;
}

// Colours are written to three decimals, fine enough to tell neighbouring 8-bit steps (about
// 0.004) apart. The builders put sizes, widths or a glyph number in a and b, and a second colour
// in d.
std::string Key(const char* kind, Color c, int a, int b = 0, Color d = {}) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%s/%.3f,%.3f,%.3f,%.3f/%d/%d/%.3f,%.3f,%.3f,%.3f", kind, c.r, c.g, c.b, c.a,
                a, b, d.r, d.g, d.b, d.a);
  return buf;
}

// Calls make only when the key is new, so whatever changes the picture has to be part of the key;
// a parameter left out would return the picture of an earlier call.
template <class F>
std::shared_ptr<Sprite> Cached(const std::string& key, F make) {
  auto& cache = Cache();
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  return cache[key] = make();
}

}  // namespace

// A rounded box of one colour over its soft shadow, on a square picture padded for the shadow; h is the
// half size of the box and c the picture's centre.
static Picture ShadowedBox(Color colour, int radius, int pad, float& h, float& c) {
  // The 8 extra pixels leave a straight strip between the corners, which is what stretches when
  // the sprite is sliced. With radius 40 and pad 10 the picture is 108 wide, h is 44 and c is 54.
  const int size = radius * 2 + 8 + pad * 2;
  Picture p(size, size);
  h = (size - pad * 2) / 2.0f;
  c = size / 2.0f;
  // The shadow goes first, so that the box covers all but its rim. It sits 4 pixels lower and its
  // soft edge reaches 4 further, 8 in all, which a pad of 10 holds.
  Fill(
      p, [&](float x, float y) { return RoundBox(x, y, c, c + 4, h, h, radius); },
      {0.35f, 0.25f, 0.45f, 0.35f}, 8);
  Fill(
      p, [&](float x, float y) { return RoundBox(x, y, c, c, h, h, radius); }, colour);
  return p;
}

std::shared_ptr<Sprite> Panel(Color fill, int radius) {
  return Cached(Key("panel", fill, radius), [&] {
    const int pad = 10;
    float h, c;
    Picture p = ShadowedBox(fill, radius, pad, h, c);
    // The border takes in the shadow's padding as well as the corner, so neither is stretched: 50
    // on each side of a 108-pixel picture leaves the 8-pixel strip.
    return Make(p, "panel", radius + pad);
  });
}

std::shared_ptr<Sprite> RingPanel(Color fill, Color ring, int radius, int width) {
  return Cached(Key("ringpanel", fill, radius, width, ring), [&] {
    const int pad = 10;
    float h, c;
    // The whole box is painted in the ring's colour and fill is laid over its inside, so a
    // translucent fill lets the ring's colour show through.
    Picture p = ShadowedBox(ring, radius, pad, h, c);
    Fill(
        p,
        [&](float x, float y) {
          // Taking width off the radius too keeps the band equally thick round the corners; the
          // floor of 4 keeps the inner corners rounded when the ring is as wide as the radius.
          return RoundBox(x, y, c, c, h - width, h - width, std::max(4, radius - width));
        },
        fill);
    return Make(p, "ringpanel", radius + pad);
  });
}

std::shared_ptr<Sprite> Frame(Color colour, int radius, int width) {
  return Cached(Key("frame", colour, radius, width), [&] {
    const int size = radius * 2 + 8;
    Picture p(size, size);
    const float h = size / 2.0f, line = 3;
    auto band = [&](float inset, float w, int r) {
      return [=](float x, float y) {
        float d = RoundBox(x, y, h, h, h - 1 - inset, h - 1 - inset, std::max(4, r));
        // Keeps only the points between the edge and w pixels inside it, leaving the middle empty.
        // With w 10, d = -5 gives -5 (in), while d = -12 gives 2 (out).
        return std::max(d, -(d + w));
      };
    };
    Fill(p, band(0, float(width), radius), colour);
    // Starts half a pixel inside the coloured band, so the two softened edges overlap and leave no
    // gap between them.
    Fill(p, band(float(width) - 0.5f, line, radius - width), kWhite);
    return Make(p, "frame", radius + 2);
  });
}

std::shared_ptr<Sprite> Pill(Color fill, int radius) {
  return Cached(Key("pill", fill, radius), [&] {
    // The picture is edge pixels taller than wide to make room for the lip: radius 56 gives 120 by
    // 126.
    const int size = radius * 2 + 8, edge = 6;
    Picture p(size, size + edge);
    float h = size / 2.0f;
    // The darker lip is the same shape moved down by edge; the face drawn next hides all of it but
    // the bottom 6 pixels.
    Fill(
        p, [&](float x, float y) { return RoundBox(x, y, h, h + edge, h, h, radius); }, Shade(fill, 0.22f));
    Fill(
        p, [&](float x, float y) { return RoundBox(x, y, h, h, h, h, radius); }, fill);
    // A soft highlight along the top.
    Fill(p,
         [&](float x, float y) {
           // The highlight's rounded ends fall within the side borders, so stretching the pill
           // only lengthens its straight middle. At radius 56 it runs from x = 28 to 92, with
           // borders of 58 in a width of 120.
           return RoundBox(x, y, h, radius * 0.45f, h - radius * 0.5f, radius * 0.18f, radius * 0.18f);
         },
         {1, 1, 1, 0.35f});
    return Make(p, "pill", radius + 2);
  });
}

std::shared_ptr<Sprite> Disc(int d, Color fill, Color ring, int ringWidth) {
  return Cached(Key("disc", fill, d, ringWidth, ring), [&] {
    Picture p(d, d);
    float c = d / 2.0f;
    auto circle = [c](float r) { return [c, r](float x, float y) { return std::hypot(x - c, y - c) - r; }; };
    // The ring is a full disc that the fill then covers, one pixel short of the picture's edge so
    // its softened rim is not cut. With d 100 and ringWidth 6 the radii are 49 and 43.
    if (ringWidth > 0) Fill(p, circle(c - 1), ring);
    Fill(p, circle(c - 1 - ringWidth), fill);
    return Make(p, "disc");
  });
}

std::shared_ptr<Sprite> Ring(int d, Color colour, int width) {
  return Cached(Key("ring", colour, d, width), [&] {
    Picture p(d, d);
    // The band is measured from its centre line: d 100 and width 10 put that at radius 44, so the
    // ring spans 39 to 49.
    const float c = d / 2.0f, middle = c - 1 - width / 2.0f;
    Fill(
        p, [&](float x, float y) { return std::abs(std::hypot(x - c, y - c) - middle) - width / 2.0f; },
        colour);
    return Make(p, "ring");
  });
}

std::shared_ptr<Sprite> Padlock(int s) {
  return Cached(Key("lock", kInk, s), [&] {
    Picture p(s, s);
    float c = s / 2.0f;
    Fill(
        p, [&](float x, float y) { return std::hypot(x - c, y - c) - (c - 1); }, kWhite);
    float bw = s * 0.26f, bh = s * 0.2f, by = c + s * 0.1f;
    // Shackle: a ring clipped to its upper half.
    Fill(
        p,
        [&](float x, float y) {
          float ring = std::abs(std::hypot(x - c, y - (by - bh * 0.6f)) - s * 0.15f) - s * 0.045f;
          // A huge distance means no coverage, which cuts the ring off below by. The body drawn
          // next is centred on by and hides the cut, so it has to come after.
          return y > by ? 1e9f : ring;
        },
        kInk);
    Fill(
        p, [&](float x, float y) { return RoundBox(x, y, c, by, bw, bh, s * 0.06f); }, kInk);
    Fill(
        p, [&](float x, float y) { return std::hypot(x - c, y - by) - s * 0.05f; }, kButter);
    return Make(p, "lock");
  });
}

std::shared_ptr<Sprite> CheckBadge(int s, Color plate) {
  return Cached(Key("check", plate, s), [&] {
    Picture p(s, s);
    float c = s / 2.0f;
    Fill(
        p, [&](float x, float y) { return std::hypot(x - c, y - c) - (c - 1); }, kWhite);
    Fill(
        p, [&](float x, float y) { return std::hypot(x - c, y - c) - (c - 1 - s * 0.08f); }, plate);
    // Two strokes, y down: the short one falls to the bottom of the tick, the long one rises right.
    const float w = s * 0.065f;
    // The tick's three points are fractions of s: at s = 100 it goes from (29, 52) down to (44,
    // 67) and up to (72, 36).
    const float ax = s * 0.29f, ay = s * 0.52f, bx = s * 0.44f, by = s * 0.67f, ex = s * 0.72f, ey = s * 0.36f;
    Fill(
        p,
        [&](float x, float y) {
          float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
          // Projects the pixel onto the stroke and clamps to its ends, so the distance is to the
          // nearest point of the segment and the ends come out round.
          float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
          float first = std::hypot(px - dx * t, py - dy * t) - w;
          px = x - bx, py = y - by, dx = ex - bx, dy = ey - by;
          t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
          // The smaller distance is the union of both strokes. Filling them as one shape avoids
          // blending the softened edge twice where they meet.
          return std::min(first, std::hypot(px - dx * t, py - dy * t) - w);
        },
        kWhite);
    return Make(p, "check");
  });
}

std::shared_ptr<Sprite> HeartBadge(int s, Color heart, bool plate) {
  // Whether there is a plate is told by the kind, so the bare heart and the one on a plate of the
  // same colour and size stay separate entries.
  return Cached(Key(plate ? "heart" : "bareheart", heart, s), [&] {
    Picture p(s, s);
    float c = s / 2.0f;
    if (plate)
      Fill(
          p, [&](float x, float y) { return std::hypot(x - c, y - c) - (c - 1); }, kWhite);
    // Two round lobes over a point: the union of two discs and the square turned on its corner below them.
    const float r = s * 0.17f, lobeY = s * 0.40f, lobeX = s * 0.155f;
    Fill(
        p,
        [&](float x, float y) {
          float left = std::hypot(x - (c - lobeX), y - lobeY) - r;
          float right = std::hypot(x - (c + lobeX), y - lobeY) - r;
          // The point: a diamond whose upper sides meet the lobes.
          const float k = 0.70710678f, cy = s * 0.50f, half = s * 0.225f;
          // u and v are the axes turned by 45 degrees, which makes the square stand on its corner.
          // At s = 100 its centre is at y = 50 and its lower tip about 32 pixels below, near y =
          // 82.
          float u = ((x - c) + (y - cy)) * k, v = ((x - c) - (y - cy)) * k;
          float diamond = std::max(std::abs(u), std::abs(v)) - half;
          return std::min({left, right, diamond});
        },
        heart);
    return Make(p, "heart");
  });
}

std::shared_ptr<Sprite> NoTint(int s) {
  return Cached(Key("notint", kInk, s), [&] {
    Picture p(s, s);
    float c = s / 2.0f, w = s * 0.06f;
    // The ring's centre line lies w + 2 inside the edge, leaving a 2-pixel margin: at s = 100 the
    // band runs from radius 36 to 48.
    Fill(
        p, [&](float x, float y) { return std::abs(std::hypot(x - c, y - c) - (c - w - 2)) - w; }, kPink);
    Fill(
        p,
        [&](float x, float y) {
          float k = 0.70710678f, along = ((x - c) + (y - c)) * k, across = ((x - c) - (y - c)) * k;
          // The bar runs from top left to bottom right and stops at the ring's centre line, so its
          // square ends disappear into the band of the same colour.
          return std::max(std::abs(across) - w, std::abs(along) - (c - w - 2));
        },
        kPink);
    return Make(p, "notint");
  });
}

std::shared_ptr<Sprite> Wash(Color top, Color bottom) {
  // The two zeros fill the unused size slots, as the picture's size is fixed.
  return Cached(Key("wash", top, 0, 0, bottom), [&] {
    Picture p(4, 256);
    for (int y = 0; y < 256; ++y) {
      // Runs from 0 on the top row to 1 on the last, so both end colours appear exactly. The alpha
      // is set to 1 whatever the two colours carry.
      float t = y / 255.0f;
      Color c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
              1};
      for (int x = 0; x < 4; ++x) p.SetPixel(x, y, c);
    }
    return Make(p, "wash");
  });
}

namespace {
float Seg(float x, float y, float ax, float ay, float bx, float by, float r) {
  float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  // The lower bound on the squared length avoids dividing by zero when both ends coincide; the
  // shape is then a disc of radius r.
  float t = std::clamp((px * dx + py * dy) / std::max(dx * dx + dy * dy, 1e-6f), 0.0f, 1.0f);
  return std::hypot(px - dx * t, py - dy * t) - r;
}
}  // namespace

std::shared_ptr<Sprite> IconButton(Glyph glyph, int s) {
  return Cached(Key("icon", kInk, s, static_cast<int>(glyph)), [&] {
    // The 8 extra rows hold the lip and shadow under the plate. At s = 132, R is 60, so the
    // shadow's disc ends at y = 132 and its soft edge at 135, within the 140 rows.
    Picture p(s, s + 8);
    float c = s / 2.0f, R = c - 6, u = s / 132.0f, w = 7 * u;
    // Glyphs are laid out in units of a 132-pixel button, as offsets from the plate's centre with
    // y down. At s = 66, u is 0.5 and (-12, 24) lands on (27, 45).
    auto at = [&](float fx, float fy) { return std::pair<float, float>{c + fx * u, c + fy * u}; };
    Fill(
        p, [&](float x, float y) { return std::hypot(x - c, y - c - 6) - R; }, {0.35f, 0.25f, 0.45f, 0.4f},
        6);
    Fill(
        p, [&](float x, float y) { return std::hypot(x - c, y - c - 5) - R; }, Shade(kLilac, 0.1f));
    Fill(
        p, [&](float x, float y) { return std::hypot(x - c, y - c) - R; }, kWhite);
    auto line = [&](float ax, float ay, float bx, float by, Color col, float width) {
      const auto x0y0 = at(ax, ay);
      const float x0 = x0y0.first, y0 = x0y0.second;
      const auto x1y1 = at(bx, by);
      const float x1 = x1y1.first, y1 = x1y1.second;
      Fill(
          p, [=](float x, float y) { return Seg(x, y, x0, y0, x1, y1, width); }, col);
    };
    switch (glyph) {
      case Glyph::MusicOn:
      case Glyph::MusicOff: {
        const auto hxhy = at(-12, 24);
        const float hx = hxhy.first, hy = hxhy.second;
        // Dividing x by 1.3 widens the disc into an oval note head, 15.6 by 12 units in half size.
        Fill(
            p, [=](float x, float y) { return std::hypot((x - hx) / 1.3f, y - hy) - 12 * u; }, kInk);
        const auto gxgy = at(26, 14);
        const float gx = gxgy.first, gy = gxgy.second;
        Fill(
            p, [=](float x, float y) { return std::hypot((x - gx) / 1.3f, y - gy) - 12 * u; }, kInk);
        line(2, 24, 2, -28, kInk, 4.5f * u);
        line(40, 14, 40, -38, kInk, 4.5f * u);
        line(2, -28, 40, -38, kInk, 7 * u);
        // Drawn last, so the pink stroke crosses over the finished notes.
        if (glyph == Glyph::MusicOff) line(-34, -34, 34, 34, kPink, w);
        break;
      }
      case Glyph::Clear: {
        // An eraser: a tilted bar, pink working end.
        const float k = 0.70710678f;
        auto box = [&](float off, float len) {
          return [=](float x, float y) {
            // Turns the pixel by 45 degrees into layout units with the bar lying along rx. The
            // result is multiplied by u again, so that Fill still gets pixels and the edge keeps
            // its one-pixel ramp.
            float rx = ((x - c) * k + (y - c) * k) / u, ry = ((x - c) * -k + (y - c) * k) / u;
            return RoundBox(rx, ry, off, 0, len, 16, 6) * u;
          };
        };
        // The ink bar reaches 34 each way. The blue part covers -32 to 8 and the pink 6 to 32, so
        // ink shows only at the two ends, and the pink lies over the seam.
        Fill(p, box(0, 34), kInk);
        Fill(p, box(-12, 20), kSky);
        Fill(p, box(19, 13), kPink);
        line(-30, 36, 30, 36, kInk, 3.5f * u);
        break;
      }
      case Glyph::Reset: {
        const auto oxoy = at(0, 0);
        const float ox = oxoy.first, oy = oxoy.second;
        Fill(
            p,
            [=](float x, float y) {
              float a = std::atan2(y - oy, x - ox);
              float ring = std::abs(std::hypot(x - ox, y - oy) - 28 * u) - 5 * u;
              // With y down, straight up is about -1.57 radians, so this opens a gap at the top of
              // the ring, where the two strokes below form the arrow's head.
              return (a > -1.9f && a < -1.1f) ? 1e9f : ring;
            },
            kInk);
        line(-12, -38, 4, -26, kInk, 5 * u);
        line(-10, -14, 4, -26, kInk, 5 * u);
        const auto dxdy = at(0, 0);
        const float dx = dxdy.first, dy = dxdy.second;
        Fill(
            p, [=](float x, float y) { return std::hypot(x - dx, y - dy) - 7 * u; }, kPink);
        break;
      }
      case Glyph::Back:
        line(-26, 0, 28, 0, kInk, w);
        line(-26, 0, -4, -22, kInk, w);
        line(-26, 0, -4, 22, kInk, w);
        break;
      case Glyph::Close:
        line(-22, -22, 22, 22, kInk, w);
        line(-22, 22, 22, -22, kInk, w);
        break;
      case Glyph::FoldDown:
        // Since y runs down, the tip at 14 lies below the arms at -10 and the chevron points down.
        line(-24, -10, 0, 14, kInk, w);
        line(24, -10, 0, 14, kInk, w);
        break;
      case Glyph::FoldUp:
        line(-24, 12, 0, -12, kInk, w);
        line(24, 12, 0, -12, kInk, w);
        break;
      case Glyph::Undo:
      case Glyph::Redo: {
        // An arch with its head at one end pointing down: undo on the left, redo on the right.
        const float side = glyph == Glyph::Undo ? -1.0f : 1.0f;
        const auto oxoy = at(0, 10);
        const float ox = oxoy.first, oy = oxoy.second;
        Fill(
            p,
            [=](float x, float y) {
              float ring = std::abs(std::hypot(x - ox, y - oy) - 24 * u) - 4.5f * u;
              // Leaves the upper half of the ring only; the short stub below carries one end on
              // into the arrow's head.
              return y > oy ? 1e9f : ring;
            },
            kInk);
        line(side * 24, 10, side * 24, 14, kInk, 4.5f * u);
        // For undo, side is -1: the tip is at (-24, 28) and the barbs rise to (-38, 10) and (-10,
        // 10). Redo mirrors this.
        line(side * 24, 28, side * 38, 10, kInk, 4.5f * u);
        line(side * 24, 28, side * 10, 10, kInk, 4.5f * u);
        break;
      }
      case Glyph::Sparkle: {
        // Two four-pointed stars: the big one pink, a small one beside it.
        auto star = [&](float fx, float fy, float r, Color col) {
          const auto sxsy = at(fx, fy);
          const float sx = sxsy.first, sy = sxsy.second;
          Fill(
              p,
              [=](float x, float y) {
                float dx = std::abs(x - sx) / (r * u), dy = std::abs(y - sy) / (r * u);
                // The edge is where the two roots add up to 1, which curves inwards between four
                // tips. With r 36 the tips lie 36 units out, but on the diagonal the edge is only
                // 9 along each axis. The scaling brings the value back to roughly pixels for Fill.
                return (std::sqrt(dx) + std::sqrt(dy) - 1) * r * u * 0.5f;
              },
              col);
        };
        star(-6, 4, 36, kPink);
        star(26, -24, 16, kSky);
        break;
      }
      case Glyph::Gear: {
        // A cog of eight rounded teeth around a pink hub.
        const auto oxoy = at(0, 0);
        const float ox = oxoy.first, oy = oxoy.second;
        Fill(
            p,
            [=](float x, float y) {
              const float a = std::atan2(y - oy, x - ox), r = std::hypot(x - ox, y - oy);
              // The cosine peaks eight times a turn; amplifying and clamping it flattens the peaks
              // and valleys into teeth and gaps with short slopes.
              const float wave = std::clamp(std::cos(a * 8) * 2.2f, -1.0f, 1.0f);
              const float outer = r - (29 + 7 * wave) * u;
              // The rim swings between 22 and 36 units, and the second term cuts a hole of radius
              // 13. The hub of radius 8 leaves a ring of white plate showing around it.
              return std::max(outer, -(r - 13 * u));
            },
            kInk);
        Fill(
            p, [=](float x, float y) { return std::hypot(x - ox, y - oy) - 8 * u; }, kPink);
        break;
      }
    }
    return Make(p, "icon");
  });
}

std::shared_ptr<Sprite> Clear() {
  // Nothing is drawn into the picture, and with no parameters to tell apart a fixed word serves as
  // the key.
  return Cached("clear", [] { return Make(Picture(4, 4), "clear"); });
}

void RegisterBorders() {
  // These borders belong to pictures found by path, which do not pass through Make. The lists are
  // explicit, so a picture added under these folders gets no border here until its name is added.
  for (const char* colour : {"butter", "grey", "lilac", "mint", "pink", "pink_pressed", "sky"})
    SetSpriteBorder(std::string("UI/Button/") + colour, 48, 44, 48, 40);
  for (const char* name : {"frame", "selected"})
    SetSpriteBorder(std::string("UI/Cell/") + name, 40, 40, 40, 40);
  for (const char* name : {"cream", "lilac", "pink", "white"})
    SetSpriteBorder(std::string("UI/Panel/") + name, 40, 40, 40, 40);
  SetSpriteBorder("UI/Panel/toast", 48, 48, 48, 48);
  for (const char* name : {"bar_fill", "bar_track"})
    SetSpriteBorder(std::string("UI/Loading/") + name, 24, 22, 24, 22);
}

// The fallback is an argument, so a caller that passes a builder's result has it drawn and cached
// even when the picture at path exists.
std::shared_ptr<Sprite> Or(const std::string& path, std::shared_ptr<Sprite> fallback) {
  auto sprite = LoadSprite(path);
  return sprite ? sprite : fallback;
}

}  // namespace ui_art
