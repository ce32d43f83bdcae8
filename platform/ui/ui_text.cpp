// Fonts and texts: SDL_ttf with per-glyph fallback (runs per font on a shared baseline), word wrapping
// and alignment. A text is rendered once into a texture and redrawn from it until something changes.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/io/files.h"
#include "platform/io/log.h"
#include "platform/render/render_backend.h"
#include "platform/io/resources.h"
#include "platform/ui/motion.h"
#include "platform/core/routines.h"
#include "platform/ui/font_files.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_internal.h"

namespace platform {

namespace {

std::map<std::pair<std::string, int>, TTF_Font*>& OpenFonts() {
  static std::map<std::pair<std::string, int>, TTF_Font*> fonts;
  return fonts;
}

TTF_Font* Open(const std::string& path, int px) {
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  auto key = std::make_pair(path, px);
  auto& fonts = OpenFonts();
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(path.c_str(), px);
  if (!f) LogWarning() << "cannot open font " << path << ": " << TTF_GetError();
  fonts[key] = f;
  return f;
}

const std::vector<std::string>& FallbackFiles() {
  static std::vector<std::string> files;
  static std::string root_seen = "\x01";
  if (root_seen != Resources::Root()) {
    root_seen = Resources::Root();
    files.clear();
    for (auto& f : {FindFontFile("Font/DroidSansFallbackFull"), FindFontFile("Font/DejaVuSans")})
      if (!f.empty()) files.push_back(f);
  }
  return files;
}

// The last resort, for emoji: after every other font, so letters and symbols they have keep their look,
// and left out of the line's height, so a text's lines stand as they did without it.
const std::string& EmojiFile() {
  static std::string file;
  static std::string root_seen = "\x01";
  if (root_seen != Resources::Root()) {
    root_seen = Resources::Root();
    file = FindFontFile("Font/Symbola");
  }
  return file;
}

// Variation selectors (text or emoji presentation) and the zero-width joiner.
bool IsInvisibleMark(uint32_t cp) {
  return (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0x200D;
}

std::vector<uint32_t> Decode(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    uint32_t cp = 0xFFFD;
    size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 6 && i + 1 < s.size()) {
      cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
      len = 2;
    } else if ((c >> 4) == 14 && i + 2 < s.size()) {
      cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
      len = 3;
    } else if ((c >> 3) == 30 && i + 3 < s.size()) {
      cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
      len = 4;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

void Encode(uint32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

struct Glyph {
  uint32_t cp;
  int font;  // index in the chain
  int advance;
};

struct Line {
  std::vector<Glyph> glyphs;
  int width = 0;
};

// East Asian writing (ideographs, kana, hangul) may break between any two of its characters; forms
// that merely look wide (fullwidth brackets and letters, as in a kaomoji) do not.
bool EastAsian(uint32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x2FFF) || (cp >= 0x3040 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}
// Marks that never start a line: closing brackets and punctuation, East Asian ones included.
bool NoBreakBefore(uint32_t cp) {
  switch (cp) {
    case 0x3001: case 0x3002: case 0xFF0C: case 0xFF0E: case 0xFF01: case 0xFF1F: case 0xFF1A: case 0xFF1B:
    case 0xFF09: case 0x300D: case 0x300F: case 0x3011: case 0x30FB: case 0x30FC: case 0x3009: case 0x300B:
    case ')': case ']': case '}': case '!': case '?': case ',': case '.': case ':': case ';':
      return true;
    default:
      return false;
  }
}
// A line may break between prev and next (next is not a space: breaks at spaces are found apart).
bool BreakBetween(uint32_t prev, uint32_t next) {
  if (NoBreakBefore(next)) return false;
  if (EastAsian(prev) && EastAsian(next)) return true;
  // And after a hyphen or a slash inside a long word.
  return (prev == '-' || prev == '/') && next != ' ';
}

std::function<std::string(const std::string&)>& ShownFilter() {
  static std::function<std::string(const std::string&)> filter;
  return filter;
}
int& ShownFilterGeneration() {
  static int generation = 0;
  return generation;
}

}  // namespace

void CloseFonts() {
  for (auto& [key, f] : OpenFonts())
    if (f) TTF_CloseFont(f);
  OpenFonts().clear();
  if (TTF_WasInit()) TTF_Quit();
}

// ---------------------------------------------------------------- Font

std::shared_ptr<Font> Font::Load(const std::string& pathOrResource) {
  static std::map<std::string, std::weak_ptr<Font>> cache;
  if (auto it = cache.find(pathOrResource); it != cache.end())
    if (auto f = it->second.lock()) return f;
  std::string file;
  if (Files::Exists(pathOrResource) && pathOrResource.find('/') != std::string::npos &&
      pathOrResource.find('.') != std::string::npos)
    file = pathOrResource;
  else
    file = FindFontFile(pathOrResource);
  if (file.empty()) return nullptr;
  auto f = std::make_shared<Font>();
  f->path_ = file;
  std::string base = pathOrResource.substr(pathOrResource.find_last_of('/') + 1);
  f->name_ = base.substr(0, base.find_last_of('.'));
  cache[pathOrResource] = f;
  return f;
}

std::shared_ptr<Font> Font::Default() {
  static std::shared_ptr<Font> def;
  std::string file = FindFontFile("Font/DejaVuSans");
  if (!def || def->path_ != file) {
    def = std::make_shared<Font>();
    def->path_ = file;
    def->name_ = "DejaVuSans";
  }
  return def;
}

// ---------------------------------------------------------------- Text

struct Text::Cache {
  // The picture drawn, and what it was drawn from.
  std::string key;
  std::shared_ptr<Texture> texture;
  int width = 0, height = 0;  // pixels
  int lineHeight = 0;
  int lastLineWidth = 0;
  int lines = 0;
  // The text as shown (through the filter), for the text and filter it was made from.
  std::string shownFrom;
  int shownGeneration = -1;
  std::string shown;
  // The fit at rest, what it was made for, and the shown text broken into its lines.
  std::string fitKey;
  std::string broken;
  TextLayout fitted;
  TextLayout last;
};

Text::Text() : cache_(std::make_unique<Cache>()) {}
Text::~Text() = default;

void Text::text(std::string value) {
  text_ = std::move(value);
}

void SetShownTextFilter(std::function<std::string(const std::string&)> filter) {
  ShownFilter() = std::move(filter);
  ++ShownFilterGeneration();
}

std::string ShownText(const std::string& text) {
  return ShownFilter() ? ShownFilter()(text) : text;
}

namespace {

struct Layout {
  std::vector<Line> lines;
  std::vector<TTF_Font*> chain;
  int ascent = 0, lineHeight = 0;
  // The block reaches from the first line's top to the last line's bottom, as tall as the fonts its
  // glyphs come from: a fallback font's taller line, kept for the spacing of lines, leaves no ink.
  int inkAscent = 0, inkDescent = 0;
  int blockHeight() const {
    return lines.empty() ? 0 : lineHeight * (int(lines.size()) - 1) + inkAscent + inkDescent;
  }
};

// Lays the text out at px, breaking lines to wrapWidth (0: only at line ends). A word wider than the
// line is broken between letters only when breakWords; otherwise its line runs over, and the caller
// shrinks the text instead.
Layout LayOut(const std::string& text, const std::string& primary, int px, float wrapWidth, float spacing,
              bool breakWords = true) {
  Layout L;
  std::vector<std::string> files{primary};
  for (auto& f : FallbackFiles())
    if (f != primary) files.push_back(f);
  for (auto& f : files)
    if (TTF_Font* font = f.empty() ? nullptr : Open(f, px)) L.chain.push_back(font);
  if (L.chain.empty()) return L;
  for (auto* f : L.chain) L.ascent = std::max(L.ascent, TTF_FontAscent(f));
  int descent = 0;
  for (auto* f : L.chain) descent = std::max(descent, -TTF_FontDescent(f));
  if (const std::string& emoji = EmojiFile(); !emoji.empty() && emoji != primary)
    if (TTF_Font* font = Open(emoji, px)) L.chain.push_back(font);
  L.lineHeight = int(std::lround(std::max(TTF_FontLineSkip(L.chain[0]), L.ascent + descent) * spacing));

  Line current;
  int width = 0;       // of current, spaces at its end included
  int lastBreak = -1;  // index in current.glyphs after which a break may go
  auto flush = [&] {
    while (!current.glyphs.empty() && current.glyphs.back().cp == ' ') current.glyphs.pop_back();
    current.width = 0;
    for (auto& g : current.glyphs) current.width += g.advance;
    L.lines.push_back(std::move(current));
    current = Line();
    width = 0;
    lastBreak = -1;
  };
  for (uint32_t cp : Decode(text)) {
    // Carriage returns, and the marks that only pick an emoji's look or join emoji into one (no font
    // here draws them; each would show as an empty box).
    if (cp == '\r' || IsInvisibleMark(cp)) continue;
    if (cp == '\n') {
      flush();
      continue;
    }
    Glyph g{cp, 0, 0};
    for (size_t i = 0; i < L.chain.size(); ++i)
      if (TTF_GlyphIsProvided32(L.chain[i], cp)) {
        g.font = int(i);
        break;
      }
    int minx, maxx, miny, maxy, adv = 0;
    TTF_GlyphMetrics32(L.chain[g.font], cp, &minx, &maxx, &miny, &maxy, &adv);
    g.advance = adv;
    if (!current.glyphs.empty() && cp != ' ' && BreakBetween(current.glyphs.back().cp, cp))
      lastBreak = int(current.glyphs.size()) - 1;
    if (wrapWidth > 0 && width + adv > wrapWidth && !current.glyphs.empty() && cp != ' ') {
      if (lastBreak >= 0) {
        std::vector<Glyph> rest(current.glyphs.begin() + lastBreak + 1, current.glyphs.end());
        current.glyphs.resize(lastBreak + 1);
        flush();
        while (!rest.empty() && rest.front().cp == ' ') rest.erase(rest.begin());
        current.glyphs = std::move(rest);
        for (size_t i = 0; i < current.glyphs.size(); ++i) {
          width += current.glyphs[i].advance;
          if (current.glyphs[i].cp == ' ' ||
              (i + 1 < current.glyphs.size() && BreakBetween(current.glyphs[i].cp, current.glyphs[i + 1].cp)))
            lastBreak = int(i);
        }
      } else if (breakWords) {
        flush();
      }
    }
    current.glyphs.push_back(g);
    width += adv;
    if (cp == ' ') lastBreak = int(current.glyphs.size()) - 1;
  }
  flush();
  for (auto& l : L.lines)
    for (auto& g : l.glyphs) {
      L.inkAscent = std::max(L.inkAscent, TTF_FontAscent(L.chain[g.font]));
      L.inkDescent = std::max(L.inkDescent, -TTF_FontDescent(L.chain[g.font]));
    }
  if (L.inkAscent + L.inkDescent == 0) {  // no glyphs: the primary font's line
    L.inkAscent = TTF_FontAscent(L.chain[0]);
    L.inkDescent = -TTF_FontDescent(L.chain[0]);
  }
  return L;
}

int AlignX(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft:
      return 0;
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      return 1;
    default:
      return 2;
  }
}
int AlignY(TextAnchor a) {
  return int(a) / 3;
}  // 0 top, 1 middle, 2 bottom

}  // namespace

TextBlock RenderTextBlock(const std::string& text, const std::string& fontFile, int px, float wrapPx,
                          TextAnchor alignment, float lineSpacing) {
  TextBlock out;
  Layout L = LayOut(text, fontFile, px, wrapPx, lineSpacing);
  int w = 1;
  for (auto& l : L.lines) w = std::max(w, l.width);
  int h = std::max(1, L.blockHeight());
  out.width = w;
  out.height = h;
  out.lineHeight = L.lineHeight;
  out.lines = int(L.lines.size());
  out.lastLineWidth = L.lines.empty() ? 0 : L.lines.back().width;
  if (L.chain.empty() || text.empty()) return out;
  SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!block) return out;
  SDL_FillRect(block, nullptr, 0);
  int ax = AlignX(alignment);
  for (size_t li = 0; li < L.lines.size(); ++li) {
    const Line& line = L.lines[li];
    int x = ax == 0 ? 0 : ax == 1 ? (w - line.width) / 2 : w - line.width;
    int baseline = int(li) * L.lineHeight + L.inkAscent;
    for (size_t i = 0; i < line.glyphs.size();) {
      // One run per font, all on the line's baseline.
      size_t j = i;
      std::string run;
      int runWidth = 0;
      while (j < line.glyphs.size() && line.glyphs[j].font == line.glyphs[i].font) {
        Encode(line.glyphs[j].cp, run);
        runWidth += line.glyphs[j].advance;
        ++j;
      }
      TTF_Font* rf = L.chain[line.glyphs[i].font];
      if (SDL_Surface* s = TTF_RenderUTF8_Blended(rf, run.c_str(), SDL_Color{255, 255, 255, 255})) {
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        SDL_Rect dst{x, baseline - TTF_FontAscent(rf), s->w, s->h};
        SDL_BlitSurface(s, nullptr, block, &dst);
        SDL_FreeSurface(s);
      }
      x += runWidth;
      i = j;
    }
  }
  Picture pic(w, h);
  for (int y = 0; y < h; ++y)
    std::memcpy(pic.data() + y * w * 4, static_cast<uint8_t*>(block->pixels) + y * block->pitch, w * 4);
  SDL_FreeSurface(block);
  out.texture = Texture::FromPicture(pic);
  return out;
}

namespace {

// The root canvas a node is drawn through: its scale turns canvas pixels into world units.
Canvas* RootCanvas(Node* n) {
  Canvas* root = nullptr;
  for (; n; n = n->parent())
    if (auto* c = n->GetComponent<Canvas>()) root = c;
  return root;
}

std::string Joined(const Layout& L) {
  std::string out;
  for (size_t i = 0; i < L.lines.size(); ++i) {
    if (i) out += '\n';
    for (auto& g : L.lines[i].glyphs) Encode(g.cp, out);
  }
  return out;
}

// Fits shown into plate (canvas pixels) at k target pixels per canvas pixel: wraps when it may, then
// shrinks step by step down to the floor. Returns the layout and the text broken into its lines.
TextLayout Fit(const std::string& shown, const std::string& fontFile, int fontSize, int floorSize, bool shrink,
               bool wrap, float spacing, Vec2 plate, float k, std::string& broken) {
  TextLayout out;
  out.plate = plate;
  const int pxMax = std::max(1, int(std::lround(fontSize * k)));
  const int pxMin = std::min(pxMax, std::max(1, int(std::lround(floorSize * k))));
  const float W = plate.x * k, H = plate.y * k;
  int px = pxMax;
  for (;;) {
    const bool last = !shrink || px <= pxMin;
    Layout L = LayOut(shown, fontFile, px, wrap ? std::max(1.0f, W) : 0, spacing, last);
    int w = 0;
    for (auto& l : L.lines) w = std::max(w, l.width);
    const int h = L.blockHeight();
    // Half a pixel of slack: the plate's edge is rarely on a whole pixel.
    const bool fits = w <= W + 0.5f && h <= H + 0.5f;
    if (fits || last) {
      out.fontSize = px / k;
      out.pixelSize = px;
      out.lines = int(L.lines.size());
      out.size = {w / k, h / k};
      out.fits = fits;
      broken = Joined(L);
      return out;
    }
    px = std::max(pxMin, px - std::max(1, int(px * 0.06f)));
  }
}

}  // namespace

std::vector<std::string> WrapLines(const std::string& text, const std::string& fontFile, int px, float wrapPx) {
  Layout L = LayOut(text, fontFile, px, wrapPx, 1.0f);
  std::vector<std::string> out;
  for (auto& l : L.lines) {
    out.emplace_back();
    for (auto& g : l.glyphs) Encode(g.cp, out.back());
  }
  return out;
}

Vec2 Text::preferredSize() {
  auto f = font ? font : Font::Default();
  Layout L = LayOut(ShownText(text_), f->filePath(), std::max(1, fontSize), 0, lineSpacing);
  int w = 0;
  for (auto& l : L.lines) w = std::max(w, l.width);
  return {float(w), float(L.lineHeight * int(L.lines.size()))};
}

namespace {
int FloorSize(const Text& t) {
  if (t.minFontSize > 0) return std::min(t.minFontSize, t.fontSize);
  return std::min(t.fontSize, std::max(Text::kMinFontFloor, int(t.fontSize * Text::kMinFontShare)));
}
}  // namespace

TextLayout Text::LayoutAt(float outputScale) {
  RectTransform* rt = rectTransform();
  Canvas* canvas = RootCanvas(node());
  const float k = (canvas ? canvas->scaleFactor() : 1.0f) * outputScale;
  if (!rt || k <= 0) return {};
  auto f = font ? font : Font::Default();
  const Rect r = rt->rect();
  std::string broken;
  return Fit(ShownText(text_), f->filePath(), std::max(1, fontSize), FloorSize(*this), shrinkToFit, wrap,
             lineSpacing, {r.width, r.height}, k, broken);
}

const TextLayout& Text::lastLayout() const {
  return cache_->last;
}

Vec2 Text::renderedPixels() const {
  return cache_->texture ? Vec2{float(cache_->width), float(cache_->height)} : Vec2{0, 0};
}

void Text::Draw() {
  RectTransform* rt = rectTransform();
  if (!rt || !backend::Renderer()) return;
  GroupState groups = GroupsOf(node());
  Color c{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * groups.alpha};
  bool caret = TextShowsCaret(this);
  if (c.a <= 0 || (text_.empty() && !caret)) return;
  // Rasterised at the size the text has in the final picture (a large window's own pixels, not the
  // logical screen's), so it stays sharp at any scale.
  const float out = backend::OutputScale();
  float scale = std::abs(node()->lossyScale().y) * backend::CurrentView().ppu * out;
  if (scale <= 0) return;
  Rect r = rt->rect();
  {
    // Far outside the clip (a cell scrolled away): not even laid out in pixels. Text may run past its
    // rect, so the test box is the rect grown by its own size on every side.
    Node* n = node();
    Vec3 box[4] = {n->TransformPoint({r.x - r.width, r.y - r.height, 0}),
                   n->TransformPoint({r.x - r.width, r.y + 2 * r.height, 0}),
                   n->TransformPoint({r.x + 2 * r.width, r.y + 2 * r.height, 0}),
                   n->TransformPoint({r.x + 2 * r.width, r.y - r.height, 0})};
    if (!backend::QuadVisible(box)) return;
  }
  auto f = font ? font : Font::Default();
  Cache& C = *cache_;
  if (C.shownFrom != text_ || C.shownGeneration != ShownFilterGeneration()) {
    C.shownFrom = text_;
    C.shownGeneration = ShownFilterGeneration();
    C.shown = ShownText(text_);
  }
  // The fit is made at rest (the canvas's own scale): a panel popping in scales the picture, not the
  // line breaks or the size chosen.
  Canvas* canvas = RootCanvas(node());
  const float rest =
      canvas ? std::abs(canvas->node()->lossyScale().y) * backend::CurrentView().ppu * out : scale;
  const int floorSize = FloorSize(*this);
  std::string fitKey = C.shown + '\x1f' + f->filePath() + '\x1f' + std::to_string(fontSize) + '\x1f' +
                       std::to_string(floorSize) + '\x1f' + std::to_string(r.width) + '\x1f' +
                       std::to_string(r.height) + '\x1f' + std::to_string(rest) + '\x1f' +
                       std::to_string(int(wrap) + 2 * int(shrinkToFit)) + '\x1f' + std::to_string(lineSpacing);
  if (C.fitKey != fitKey) {
    C.fitKey = std::move(fitKey);
    C.fitted = Fit(C.shown, f->filePath(), std::max(1, fontSize), floorSize, shrinkToFit, wrap, lineSpacing,
                   {r.width, r.height}, rest > 0 ? rest : scale, C.broken);
  }
  C.last = C.fitted;
  int px = std::max(1, int(std::lround(C.fitted.fontSize * scale)));
  std::string key = C.broken + '\x1f' + f->filePath() + '\x1f' + std::to_string(px) + '\x1f' +
                    std::to_string(int(alignment)) + '\x1f' + std::to_string(lineSpacing);
  if (C.key != key) {
    C.key = key;
    TextBlock b = RenderTextBlock(C.broken, f->filePath(), px, 0, alignment, lineSpacing);
    C.texture = b.texture;
    C.width = b.width;
    C.height = b.height;
    C.lineHeight = b.lineHeight;
    C.lines = b.lines;
    C.lastLineWidth = b.lastLineWidth;
  }
  // Place the block in the rect by the alignment, in the node's own space.
  float bw = C.width / scale, bh = C.height / scale;
  float squeeze = 1;
  if (shrinkToFit && C.texture && !C.fitted.fits)
    squeeze = std::min({1.0f, r.width / std::max(C.fitted.size.x, 1e-3f), r.height / std::max(C.fitted.size.y, 1e-3f)});
  bw *= squeeze;
  bh *= squeeze;
  int ax = AlignX(alignment), ay = AlignY(alignment);
  float left = r.x + (r.width - bw) * (ax * 0.5f);
  float top = r.y + r.height - (r.height - bh) * (ay * 0.5f);
  Node* n = node();
  if (C.texture) {
    Vec3 corners[4] = {n->TransformPoint({left, top - bh, 0}), n->TransformPoint({left, top, 0}),
                       n->TransformPoint({left + bw, top, 0}), n->TransformPoint({left + bw, top - bh, 0})};
    backend::DrawQuad(C.texture.get(), {0, 0, float(C.width), float(C.height)}, corners, c, false, false);
  }
  // The caret blinks every half second by showing and hiding, a resting window waking for each change
  // and drawing nothing in between; with motion reduced it stays on.
  // (A frame woken on the boundary counts as past it.)
  double half = std::floor(Time::time() * 2 + 1e-6);
  const bool still = caret && Motion::Reduced();
  if (caret && !still) Engine::Get().WakeAt((half + 1) / 2);
  if (caret && (still || std::fmod(half, 2.0) == 0)) {
    float lh = (C.lineHeight > 0 ? C.lineHeight : px) / scale * squeeze;
    float cx = text_.empty() ? r.x + r.width * (ax * 0.5f) : left + C.lastLineWidth / scale * squeeze;
    float ctop = text_.empty() ? r.y + r.height - (r.height - lh) * (ay * 0.5f) : top - (C.lines - 1) * lh;
    float cw = std::max(2.0f / scale, fontSize * 0.06f);
    Vec3 corners[4] = {n->TransformPoint({cx, ctop - lh, 0}), n->TransformPoint({cx, ctop, 0}),
                       n->TransformPoint({cx + cw, ctop, 0}), n->TransformPoint({cx + cw, ctop - lh, 0})};
    backend::DrawQuad(WhiteTexture().get(), {0, 0, 1, 1}, corners, c, false, false);
  }
}

void Text::DumpFields(FieldWriter& w) const {
  w.Bool("enabled", enabled());
  w.Text("text", text_);
  w.Numbers("color", {color.r, color.g, color.b, color.a});
  w.Number("fontSize", fontSize);
  w.Text("font", font ? font->name() : "DejaVuSans");
}

}  // namespace platform
