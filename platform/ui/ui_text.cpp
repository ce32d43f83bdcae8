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

// East Asian characters can break anywhere.
bool BreaksAnywhere(uint32_t cp) {
  return cp >= 0x2E80;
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
  std::string key;
  std::shared_ptr<Texture> texture;
  int width = 0, height = 0;  // pixels
  int lineHeight = 0;
  int lastLineWidth = 0;
  int lines = 0;
};

Text::Text() : cache_(std::make_unique<Cache>()) {}
Text::~Text() = default;

void Text::text(std::string value) {
  text_ = std::move(value);
}

namespace {

struct Layout {
  std::vector<Line> lines;
  std::vector<TTF_Font*> chain;
  int ascent = 0, lineHeight = 0;
};

Layout LayOut(const std::string& text, const std::string& primary, int px, float wrapWidth, float spacing) {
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
  int lastBreak = -1;  // index in current.glyphs after which a break may go
  auto flush = [&] {
    current.width = 0;
    for (auto& g : current.glyphs) current.width += g.advance;
    L.lines.push_back(std::move(current));
    current = Line();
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
    int width = 0;
    for (auto& q : current.glyphs) width += q.advance;
    if (wrapWidth > 0 && width + adv > wrapWidth && !current.glyphs.empty() && cp != ' ') {
      if (BreaksAnywhere(cp) || lastBreak < 0) {
        flush();
      } else {
        std::vector<Glyph> rest(current.glyphs.begin() + lastBreak + 1, current.glyphs.end());
        current.glyphs.resize(lastBreak + 1);
        while (!current.glyphs.empty() && current.glyphs.back().cp == ' ') current.glyphs.pop_back();
        flush();
        current.glyphs = std::move(rest);
      }
    }
    current.glyphs.push_back(g);
    if (cp == ' ' || BreaksAnywhere(cp)) lastBreak = int(current.glyphs.size()) - 1;
  }
  flush();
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
  int h = std::max(1, L.lineHeight * int(L.lines.size()));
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
    int baseline = int(li) * L.lineHeight + L.ascent;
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

Vec2 Text::preferredSize() {
  auto f = font ? font : Font::Default();
  Layout L = LayOut(text_, f->filePath(), std::max(1, fontSize), 0, lineSpacing);
  int w = 0;
  for (auto& l : L.lines) w = std::max(w, l.width);
  return {float(w), float(L.lineHeight * int(L.lines.size()))};
}

void Text::Draw() {
  RectTransform* rt = rectTransform();
  if (!rt || !backend::Renderer()) return;
  GroupState groups = GroupsOf(node());
  Color c{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * groups.alpha};
  bool caret = TextShowsCaret(this);
  if (c.a <= 0 || (text_.empty() && !caret)) return;
  // Render at the size the text has on the target so it stays sharp at any scale.
  float scale = std::abs(node()->lossyScale().y) * backend::CurrentView().ppu;
  if (scale <= 0) return;
  int px = std::max(1, int(std::lround(fontSize * scale)));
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
  float wrapPx = wrap ? r.width * scale : 0;
  auto f = font ? font : Font::Default();
  std::string key = text_ + '\x1f' + f->filePath() + '\x1f' + std::to_string(px) + '\x1f' +
                    std::to_string(int(wrapPx)) + '\x1f' + std::to_string(int(alignment)) + '\x1f' +
                    std::to_string(lineSpacing);
  Cache& C = *cache_;
  if (C.key != key) {
    C.key = key;
    TextBlock b = RenderTextBlock(text_, f->filePath(), px, wrapPx, alignment, lineSpacing);
    C.texture = b.texture;
    C.width = b.width;
    C.height = b.height;
    C.lineHeight = b.lineHeight;
    C.lines = b.lines;
    C.lastLineWidth = b.lastLineWidth;
  }
  // Place the block in the rect by the alignment, in the node's own space.
  float bw = C.width / scale, bh = C.height / scale;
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
    float lh = (C.lineHeight > 0 ? C.lineHeight : px) / scale;
    float cx = text_.empty() ? r.x + r.width * (ax * 0.5f) : left + C.lastLineWidth / scale;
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
