// Which parts of the screen a frame changed, found by comparing its list of drawing operations with the
// list the screen shows, and the redraw of just those parts into the kept frame.
//
// A pixel outside every changed operation's box is made by the same operations, in the same order and
// under the same clips, in both frames, so it keeps its colour. The one catch is the software renderer's
// stretched copies: clipping one moves its sampling grid, so a stretched picture cut by a region would
// not match the same picture drawn whole. A region grows over such a picture instead, unless the part
// drawn is flat along the stretch (a plain fill, the middle of a panel), which no sampling can change.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "platform/host/presentation.h"

namespace platform::host {

namespace {

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out{0, 0, 0, 0};
  if (!SDL_IntersectRect(&a, &b, &out)) return {0, 0, 0, 0};
  return out;
}

bool Empty(const SDL_Rect& r) {
  return r.w <= 0 || r.h <= 0;
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

long Area(const SDL_Rect& r) {
  return Empty(r) ? 0 : long(r.w) * r.h;
}

// The pixels an operation can touch, with a pixel to spare for rounding.
SDL_Rect BoxOf(const Cmd& c, const SDL_Rect& screen) {
  if (c.kind == Cmd::Clear) return screen;
  float x0 = c.dst.x, y0 = c.dst.y, x1 = c.dst.x + c.dst.w, y1 = c.dst.y + c.dst.h;
  if (c.kind == Cmd::Copy && c.angle != 0) {
    // Turned about its middle.
    float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    double a = c.angle * M_PI / 180.0;
    float hw = c.dst.w * 0.5f, hh = c.dst.h * 0.5f;
    float ex = float(std::abs(hw * std::cos(a)) + std::abs(hh * std::sin(a)));
    float ey = float(std::abs(hw * std::sin(a)) + std::abs(hh * std::cos(a)));
    x0 = cx - ex, x1 = cx + ex, y0 = cy - ey, y1 = cy + ey;
  }
  int ix0 = int(std::floor(x0)) - 1, iy0 = int(std::floor(y0)) - 1;
  int ix1 = int(std::ceil(x1)) + 1, iy1 = int(std::ceil(y1)) + 1;
  return Intersect({ix0, iy0, ix1 - ix0, iy1 - iy0}, screen);
}

// Whether the texels of src are the same along the stretched directions (so any sampling of them gives
// the same colours). Asked once per picture, part and direction.
bool FlatAlong(const Cmd& c, bool alongX, bool alongY) {
  Texture* t = c.texture;
  if (!t || t->kind() == Texture::Kind::RenderTarget) return false;
  using Key = std::tuple<uint64_t, uint64_t, int, int, int, int, int>;
  static std::map<Key, bool> known;
  Key key{c.serial, c.version, c.src.x, c.src.y, c.src.w, c.src.h, (alongX ? 1 : 0) | (alongY ? 2 : 0)};
  if (auto it = known.find(key); it != known.end()) return it->second;
  if (known.size() > 4096) known.clear();
  bool flat = false;
  // A picture file is read again for this (once per picture, each of its parts asked of one reading);
  // a large one is taken as not flat unread: photographs and backdrops in files seldom are.
  if (t->kind() == Texture::Kind::File && long(t->width()) * t->height() > 512L * 512L) {
    known[key] = false;
    return false;
  }
  static uint64_t readSerial = 0, readVersion = 0;
  static Picture read;
  if (readSerial != c.serial || readVersion != c.version || read.empty()) {
    read = t->ReadPixels();
    readSerial = c.serial;
    readVersion = c.version;
  }
  const Picture& p = read;
  SDL_Rect s = Intersect(c.src, {0, 0, p.width(), p.height()});
  if (!Empty(s) && s.w == c.src.w && s.h == c.src.h) {
    flat = true;
    const uint8_t* d = p.data();
    auto at = [&](int x, int y) {
      const uint8_t* q = d + (size_t(y) * p.width() + x) * 4;
      return uint32_t(q[0]) | uint32_t(q[1]) << 8 | uint32_t(q[2]) << 16 | uint32_t(q[3]) << 24;
    };
    for (int y = s.y; y < s.y + s.h && flat; ++y)
      for (int x = s.x; x < s.x + s.w && flat; ++x) {
        uint32_t v = at(x, y);
        if (alongX && v != at(s.x, y)) flat = false;
        if (alongY && v != at(x, s.y)) flat = false;
      }
  }
  known[key] = flat;
  return flat;
}

// The target pixels a copy covers, as the renderer rounds them at k target pixels a logical one.
SDL_Rect Covered(const Cmd& c, float k) {
  if (k == 1.0f) return {int(c.dst.x), int(c.dst.y), int(c.dst.w), int(c.dst.h)};
  return {int(c.dst.x * k), int(c.dst.y * k), int(c.dst.w * k), int(c.dst.h * k)};
}

// A copy onto exact target pixels.
void CopyAtPixels(SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& dst, float k) {
  if (k != 1.0f) SDL_RenderSetScale(P.renderer, 1, 1);
  SDL_RenderCopy(P.renderer, tex, &src, &dst);
  if (k != 1.0f) SDL_RenderSetScale(P.renderer, k, k);
  ++P.stats.drawCalls;
}

// Whether the operation draws the same pixels when a region cuts it as when it is drawn whole. A GPU
// samples each pixel from the quad alone, so a cut never matters there. Neither does it in a software
// window's kept frame, where every copy is stretched by the window's scale: a region that grew over
// every picture it touched would be the whole screen, so there a cut picture may take its texels from
// at most one texel over (a flat one is still cut exactly, CutFlatCopy).
bool CutSafe(const Cmd& c, float k) {
  if (c.kind != Cmd::Copy || !P.software || k != 1.0f) return true;
  SDL_Rect covered = Covered(c, k);
  bool stretchX = c.src.w != covered.w, stretchY = c.src.h != covered.h;
  if (c.angle != 0 || c.flip != 0) return FlatAlong(c, true, true);
  if (!stretchX && !stretchY) return true;
  if (FlatAlong(c, stretchX, stretchY)) return true;
  // Drawn in flat bands (CutFlatCopy).
  return (stretchY && FlatAlong(c, true, false)) || (stretchX && FlatAlong(c, false, true));
}

struct Entry {
  const Cmd* cmd;
  SDL_Rect box;   // what it can touch, inside its clip
  SDL_Rect clip;  // the clip in force (the screen when none)
  bool operator==(const Entry& o) const {
    return *cmd == *o.cmd && clip.x == o.clip.x && clip.y == o.clip.y && clip.w == o.clip.w &&
           clip.h == o.clip.h;
  }
};

std::vector<Entry> Entries(const CmdList& cmds, const SDL_Rect& screen) {
  std::vector<Entry> out;
  out.reserve(cmds.size());
  SDL_Rect clip = screen;
  for (const Cmd& c : cmds) {
    switch (c.kind) {
      case Cmd::Clip:
        clip = Intersect(c.src, screen);
        break;
      case Cmd::Unclip:
        clip = screen;
        break;
      case Cmd::Clear:
        // Clearing ignores the clip.
        out.push_back({&c, screen, screen});
        break;
      default:
        out.push_back({&c, Intersect(BoxOf(c, screen), clip), clip});
        break;
    }
  }
  return out;
}

// Joins overlapping boxes, and the closest ones while there are too many.
void Merge(std::vector<SDL_Rect>& rects, size_t most) {
  std::erase_if(rects, Empty);
  bool joined = true;
  while (joined) {
    joined = false;
    for (size_t i = 0; i < rects.size() && !joined; ++i)
      for (size_t j = i + 1; j < rects.size() && !joined; ++j) {
        SDL_Rect u = Union(rects[i], rects[j]);
        // Touching or overlapping, or cheaper drawn as one.
        if (SDL_HasIntersection(&rects[i], &rects[j]) || Area(u) <= Area(rects[i]) + Area(rects[j])) {
          rects[i] = u;
          rects.erase(rects.begin() + long(j));
          joined = true;
        }
      }
  }
  while (rects.size() > most) {
    size_t bi = 0, bj = 1;
    long best = -1;
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j) {
        long cost = Area(Union(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
        if (best < 0 || cost < best) best = cost, bi = i, bj = j;
      }
    rects[bi] = Union(rects[bi], rects[bj]);
    rects.erase(rects.begin() + long(bj));
    Merge(rects, most);
  }
}

}  // namespace

void SetCut(const SDL_Rect* r) {
  if (!r) {
    P.cut = {0, 0, -1, -1};
    SDL_RenderSetClipRect(P.renderer, nullptr);
    return;
  }
  // Set in the target's own pixels, rounded outwards, so what the clip holds is known to the pixel.
  const float k = P.screenPass ? P.keptScale : 1.0f;
  if (k == 1.0f) {
    P.cut = *r;
    SDL_RenderSetClipRect(P.renderer, r);
    return;
  }
  int x0 = int(std::floor(r->x * k)), y0 = int(std::floor(r->y * k));
  int x1 = int(std::ceil((r->x + r->w) * k)), y1 = int(std::ceil((r->y + r->h) * k));
  P.cut = {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
  SDL_RenderSetScale(P.renderer, 1, 1);
  SDL_RenderSetClipRect(P.renderer, &P.cut);
  SDL_RenderSetScale(P.renderer, k, k);
}

bool CutFlatCopy(const Cmd& c, SDL_Texture* tex) {
  if (!P.software || P.windowPass || c.angle != 0 || c.flip != 0) return false;
  const float k = P.screenPass ? P.keptScale : 1.0f;
  SDL_Rect covered = Covered(c, k);
  bool stretchX = c.src.w != covered.w, stretchY = c.src.h != covered.h;
  if ((!stretchX && !stretchY) || Empty(covered)) return false;
  const SDL_Rect cut = P.cut.w < 0 ? SDL_Rect{0, 0, 1 << 20, 1 << 20} : P.cut;
  SDL_Rect piece = Intersect(covered, cut);
  if (FlatAlong(c, stretchX, stretchY)) {
    if (Contains(cut, covered)) return false;
    if (Empty(piece)) return true;
    SDL_Rect src = c.src;
    // Along a direction that is not stretched the texels keep their places.
    if (!stretchX) src.x += piece.x - covered.x, src.w = piece.w;
    if (!stretchY) src.y += piece.y - covered.y, src.h = piece.h;
    CopyAtPixels(tex, src, piece, k);
    return true;
  }
  // Stretched both ways and flat along one only (a gradient filling the screen): drawn as bands of one
  // source line each, every band flat, so a cut cannot move its sampling.
  bool bandsAreRows = stretchY && FlatAlong(c, true, false);
  bool bandsAreColumns = !bandsAreRows && stretchX && FlatAlong(c, false, true);
  if (!bandsAreRows && !bandsAreColumns) return false;
  if (Empty(piece)) return true;
  const int n = bandsAreRows ? covered.h : covered.w;
  const int lines = bandsAreRows ? c.src.h : c.src.w;
  const uint32_t step = (uint32_t(lines) << 16) / uint32_t(n);
  const int from = bandsAreRows ? piece.y - covered.y : piece.x - covered.x;
  const int to = from + (bandsAreRows ? piece.h : piece.w);
  int i = from;
  while (i < to) {
    int line = int((step / 2 + uint32_t(i) * step) >> 16);
    int j = i + 1;
    while (j < to && int((step / 2 + uint32_t(j) * step) >> 16) == line) ++j;
    SDL_Rect src = c.src, dst = piece;
    if (bandsAreRows) {
      src.y = c.src.y + line, src.h = 1;
      dst.y = covered.y + i, dst.h = j - i;
    } else {
      src.x = c.src.x + line, src.w = 1;
      dst.x = covered.x + i, dst.w = j - i;
    }
    CopyAtPixels(tex, src, dst, k);
    i = j;
  }
  return true;
}

Damage FindDamage(const CmdList& before, const CmdList& now, int width, int height) {
  const SDL_Rect screen{0, 0, width, height};
  Damage d;
  std::vector<Entry> a = Entries(before, screen), b = Entries(now, screen);
  std::vector<SDL_Rect> rects;
  if (a.size() == b.size()) {
    for (size_t i = 0; i < a.size(); ++i)
      if (!(a[i] == b[i])) {
        rects.push_back(a[i].box);
        rects.push_back(b[i].box);
      }
  } else {
    size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
    size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
      ++tail;
    for (size_t i = head; i < a.size() - tail; ++i) rects.push_back(a[i].box);
    for (size_t i = head; i < b.size() - tail; ++i) rects.push_back(b[i].box);
  }
  Merge(rects, 8);
  // Grow each region over what it would cut unsafely, until nothing is cut so.
  for (int round = 0; round < 16; ++round) {
    bool grew = false;
    for (const Entry& e : b) {
      if (Empty(e.box)) continue;
      for (SDL_Rect& r : rects) {
        if (!SDL_HasIntersection(&r, &e.box) || Contains(r, e.box)) continue;
        if (CutSafe(*e.cmd, P.keptScale)) break;
        r = Union(r, e.box);
        grew = true;
      }
    }
    if (!grew) break;
    Merge(rects, 8);
    if (round == 15) rects = {screen};
  }
  long area = 0;
  for (auto& r : rects) area += Area(r);
  d.rects = std::move(rects);
  // Past half the screen one whole redraw is cheaper than several pieces.
  d.full = area * 2 > long(width) * height;
  if (d.full) d.rects = {screen};
  return d;
}

void ReplayRegions(const CmdList& cmds, SDL_Texture* target, const std::vector<SDL_Rect>& rects, int width,
                   int height) {
  const SDL_Rect screen{0, 0, width, height};
  std::vector<Entry> entries = Entries(cmds, screen);
  if (target == P.screen)
    TargetKeptFrame();
  else
    SDL_SetRenderTarget(P.renderer, target);
  P.screenPass = true;
  P.missing = false;
  for (const SDL_Rect& region : rects) {
    SetCut(&region);
    size_t e = 0;
    for (const Cmd& c : cmds) {
      switch (c.kind) {
        case Cmd::Clip: {
          SDL_Rect r = Intersect(Intersect(c.src, screen), region);
          if (Empty(r)) r = {-10, -10, 1, 1};  // SDL takes an empty clip for none
          SetCut(&r);
          break;
        }
        case Cmd::Unclip:
          SetCut(&region);
          break;
        case Cmd::Clear: {
          // A clear would wipe the whole target: fill the region instead.
          SDL_SetRenderDrawBlendMode(P.renderer, SDL_BLENDMODE_NONE);
          SDL_SetRenderDrawColor(P.renderer, c.r, c.g, c.b, c.a);
          if (P.keptScale != 1.0f) SDL_RenderSetScale(P.renderer, 1, 1);
          SDL_RenderFillRect(P.renderer, &P.cut);
          if (P.keptScale != 1.0f) SDL_RenderSetScale(P.renderer, P.keptScale, P.keptScale);
          ++P.stats.drawCalls;
          ++e;
          break;
        }
        default:
          if (SDL_HasIntersection(&entries[e].box, &region)) Execute(c);
          ++e;
          break;
      }
    }
    P.stats.pixelsDrawn += Area(region);
  }
  SetCut(nullptr);
  P.screenPass = false;
  SDL_RenderSetScale(P.renderer, 1, 1);
}

}  // namespace platform::host
