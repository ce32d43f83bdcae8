// Pictures, textures and sprites.
#include "platform/render/render.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "platform/io/files.h"
#include "platform/io/log.h"
#include "platform/io/wake.h"
#include "platform/render/render_backend.h"
#include "platform/io/resources.h"
#include "platform/core/app.h"
#include "platform/core/routines.h"

namespace platform {

namespace {
// Clamped first, since casting a float outside the byte range is undefined. The added 0.5 rounds
// to nearest: 0.5 becomes 128 and 1.0 becomes 255.
uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Reads a PNG's size from its header so a texture can be sized without decoding it.
bool PngSize(const std::string& path, int& w, int& h) {
  std::ifstream in(path, std::ios::binary);
  // Enough for the 8-byte signature, the length and type of the first chunk, then width at byte 16
  // and height at byte 20. A shorter file fails the read.
  unsigned char header[24];
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (std::memcmp(header, sig, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0) return false;
  w = (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19];
  h = (header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23];
  return w > 0 && h > 0;
}

// s stays the caller's to free; null or a failed conversion gives an empty picture. Surface rows
// may be padded, so each is found by the pitch.
Picture FromSurface(SDL_Surface* s) {
  if (!s) return {};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return {};
  Picture p(rgba->w, rgba->h);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(p.data() + y * rgba->w * 4, static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                rgba->w * 4);
  SDL_FreeSurface(rgba);
  return p;
}

// Weak pointers: the cache never keeps a sprite alive, and an expired entry stays until LoadSprite
// fills it again.
std::map<std::string, std::weak_ptr<Sprite>>& SpriteCache() {
  static std::map<std::string, std::weak_ptr<Sprite>> cache;
  return cache;
}
// Kept apart from the sprites, so a border set before a sprite loads, or after it has died, still
// reaches the next load.
std::map<std::string, std::array<float, 4>>& Borders() {
  static std::map<std::string, std::array<float, 4>> borders;
  return borders;
}
// The textures made by the factories below that are still alive. The pointers are not owned; the
// destructor takes them out.
std::unordered_set<Texture*>& Registry() {
  static std::unordered_set<Texture*> textures;
  return textures;
}
// Finds the texture for a decode result. Serials are not reused, unlike addresses, so a late
// result cannot land on a newer texture.
std::unordered_map<uint64_t, Texture*>& BySerial() {
  static std::unordered_map<uint64_t, Texture*> textures;
  return textures;
}
uint64_t g_next_serial = 0;
// Resident file textures and decoded pictures waiting for their upload, together: a few screens' worth,
// so that hours of play through every screen stay flat.
size_t g_budget = size_t(72) << 20;
size_t g_decoded_bytes = 0;  // decoded pictures waiting for their upload
size_t SurfaceBytes(void* surface) {
  auto* s = static_cast<SDL_Surface*>(surface);
  return s ? size_t(s->h) * size_t(s->pitch) : 0;
}
size_t g_file_bytes = 0;  // renderer memory of resident file textures
}  // namespace

// ---------------------------------------------------------------- Picture

Picture::Picture(int width, int height, bool hasAlpha)
    : width_(std::max(0, width)), height_(std::max(0, height)), has_alpha_(hasAlpha) {
  // Widened before the multiplication so that large sides do not overflow int. Negative sides have
  // become 0 and give an empty picture.
  rgba_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
  if (!hasAlpha)
    for (size_t i = 3; i < rgba_.size(); i += 4) rgba_[i] = 255;
}

Color Picture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const uint8_t* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Picture::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  // A picture without alpha stays opaque whatever c.a says.
  p[3] = has_alpha_ ? ToByte(c.a) : 255;
}

// Finds the size in the header of a PNG or JPEG without decoding. width and height mean something
// only when it returns true.
bool Picture::HeaderSize(std::string_view bytes, int& width, int& height) {
  auto u8 = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  auto be32 = [&](std::size_t i) {
    return (std::uint32_t(u8(i)) << 24) | (std::uint32_t(u8(i + 1)) << 16) | (std::uint32_t(u8(i + 2)) << 8) |
           std::uint32_t(u8(i + 3));
  };
  static const char png[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
  if (bytes.size() >= 24 && bytes.substr(0, 8) == std::string_view(png, 8) && bytes.substr(12, 4) == "IHDR") {
    const std::uint32_t w = be32(16), h = be32(20);
    // The PNG fields are unsigned 32-bit; both must fit the int results.
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return false;
    width = int(w);
    height = int(h);
    return true;
  }
  // JPEG: markers up to the first start-of-frame, which holds the size.
  if (bytes.size() < 4 || u8(0) != 0xFF || u8(1) != 0xD8) return false;
  std::size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (u8(at) != 0xFF) return false;
    const unsigned marker = u8(at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a length
      at += 2;
      continue;
    }
    const std::size_t length = (std::size_t(u8(at + 2)) << 8) | u8(at + 3);
    if (length < 2) return false;
    // C0 to CF are frame headers except C4, C8 and CC, which are a Huffman table, a reserved
    // marker and arithmetic-coding conditioning.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // After the marker come two length bytes and one of precision, then height at 5 and width at
      // 7: bytes 01 E0 are 480.
      if (at + 9 > bytes.size()) return false;
      height = int((unsigned(u8(at + 5)) << 8) | u8(at + 6));
      width = int((unsigned(u8(at + 7)) << 8) | u8(at + 8));
      return width > 0 && height > 0;
    }
    if (marker == 0xDA || marker == 0xD9) return false;  // image data before any frame header
    // The 2 is the marker, which the length leaves out: a segment of length 16 moves on 18 bytes.
    at += 2 + length;
  }
  return false;
}

bool Picture::SizeAllowed(int width, int height, std::string* why) {
  // The product is taken in long long so it cannot overflow int. why may be null and is written
  // only on refusal.
  if (width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
      (long long)width * height <= kMaxPixels)
    return true;
  if (why)
    *why = "it declares " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels, more than a picture may have";
  return false;
}

namespace {
// Decodes bytes into a surface once their header shows a picture of fair size; why receives the reason
// when it does not.
SDL_Surface* DecodeSurface(const std::string& bytes, std::string& why) {
  int w = 0, h = 0;
  if (!Picture::HeaderSize(bytes, w, h)) {
    why = "not a PNG or JPEG picture";
    return nullptr;
  }
  if (!Picture::SizeAllowed(w, h, &why)) return nullptr;
  // The stream reads bytes in place, so they must last through the load; the 1 tells IMG_Load_RW
  // to close it, on failure too.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!s) why = IMG_GetError();
  return s;
}

// Reads a picture file with the picture limits (size first, then its header) and decodes it.
SDL_Surface* LoadSurface(const std::string& path, std::string& why) {
  std::optional<std::string> bytes = Files::Read(path, Picture::kFileLimit, &why);
  if (!bytes) return nullptr;
  return DecodeSurface(*bytes, why);
}
}  // namespace

Picture Picture::Decode(const std::string& bytes) {
  std::string why;
  SDL_Surface* s = DecodeSurface(bytes, why);
  if (!s) LogWarning() << "a picture was not decoded: " << why;
  Picture p = FromSurface(s);
  if (s) SDL_FreeSurface(s);
  return p;
}

Picture Picture::Load(const std::string& filePath) {
  std::string why;
  SDL_Surface* s = LoadSurface(filePath, why);
  if (!s) LogWarning() << "cannot load picture " << filePath << ": " << why;
  Picture p = FromSurface(s);
  if (s) SDL_FreeSurface(s);
  return p;
}

// ---------------------------------------------------------------- Texture

Texture::Texture() : serial_(++g_next_serial) {}

Texture::~Texture() {
  // Evict gives back the renderer's texture but not a decoded surface still waiting for upload,
  // which is handled apart.
  Evict();
  if (decoded_) {
    g_decoded_bytes -= std::min(g_decoded_bytes, SurfaceBytes(decoded_));
    SDL_FreeSurface(static_cast<SDL_Surface*>(decoded_));
  }
  backend::UnregisterTexture(this);
}

std::shared_ptr<Texture> Texture::FromFile(const std::string& filePath) {
  if (!Files::IsRegularFile(filePath)) return nullptr;  // a FIFO would hold the loader for ever
  int w = 0, h = 0;
  // A PNG's header is enough for the size. Any other picture is decoded once to learn it and the
  // pixels are dropped; they are loaded again when it is drawn.
  if (!PngSize(filePath, w, h)) {
    Picture probe = Picture::Load(filePath);
    if (probe.empty()) return nullptr;
    w = probe.width();
    h = probe.height();
  }
  // Refused from its header, before a byte of its pixels is decoded.
  if (std::string why; !Picture::SizeAllowed(w, h, &why)) {
    LogWarning() << "cannot load picture " << filePath << ": " << why;
    return nullptr;
  }
  std::shared_ptr<Texture> t(new Texture());
  t->kind_ = Kind::File;
  t->width_ = w;
  t->height_ = h;
  t->path_ = filePath;
  // With no slash, npos + 1 is 0 and the whole path is kept. For art/tree.v2.png the name becomes
  // tree.v2.
  std::string base = filePath.substr(filePath.find_last_of('/') + 1);
  t->name_ = base.substr(0, base.find_last_of('.'));
  backend::RegisterTexture(t.get());
  return t;
}

std::shared_ptr<Texture> Texture::Create(int width, int height, bool hasAlpha) {
  std::shared_ptr<Texture> t(new Texture());
  t->kind_ = Kind::Pixels;
  t->width_ = std::max(1, width);
  t->height_ = std::max(1, height);
  t->pixels_ = Picture(t->width_, t->height_, hasAlpha);
  t->dirty_ = true;
  backend::RegisterTexture(t.get());
  return t;
}

std::shared_ptr<Texture> Texture::FromPicture(const Picture& picture) {
  if (picture.empty()) return nullptr;
  auto t = Create(picture.width(), picture.height(), picture.hasAlpha());
  t->pixels_ = picture;
  return t;
}

std::shared_ptr<Texture> Texture::CreateRenderTarget(int width, int height) {
  std::shared_ptr<Texture> t(new Texture());
  t->kind_ = Kind::RenderTarget;
  t->width_ = std::max(1, width);
  t->height_ = std::max(1, height);
  backend::RegisterTexture(t.get());
  return t;
}

void Texture::SetPixel(int x, int y, Color c) {
  if (kind_ != Kind::Pixels) return;
  // Texture y counts from the bottom and picture rows from the top: in a height of 10, y 0 is row
  // 9.
  pixels_.SetPixel(x, height_ - 1 - y, c);
  dirty_ = true;
  ++version_;
}

Color Texture::GetPixel(int x, int y) const {
  if (kind_ == Kind::Pixels) return pixels_.GetPixel(x, height_ - 1 - y);
  // Reads the whole picture for one pixel, from disk or from the renderer. For many pixels, call
  // ReadPixels once.
  return ReadPixels().GetPixel(x, height_ - 1 - y);
}

bool Texture::LoadImage(const std::string& bytes) {
  // Decoded before anything changes, so bad bytes leave the texture as it was.
  Picture p = Picture::Decode(bytes);
  if (p.empty()) return false;
  // Must come before kind_ changes: Evict uses the old kind to take a file texture out of
  // g_file_bytes, and the old native texture has the old size.
  Evict();
  kind_ = Kind::Pixels;
  width_ = p.width();
  height_ = p.height();
  pixels_ = std::move(p);
  dirty_ = true;
  ++version_;
  return true;
}

void Texture::Apply() {
  dirty_ = true;
  ++version_;
}

Picture Texture::ReadPixels() const {
  switch (kind_) {
    case Kind::Pixels:
      return pixels_;
    case Kind::File:
      return Picture::Load(path_);
    case Kind::RenderTarget: {
      backend::EnsureTargetsDrawn();
      SDL_Renderer* r = backend::Renderer();
      auto* tex = static_cast<SDL_Texture*>(native_);
      if (!r || !tex) return Picture(width_, height_);
      SDL_Texture* old = SDL_GetRenderTarget(r);
      SDL_SetRenderTarget(r, tex);
      Picture p(width_, height_);
      SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, p.data(), width_ * 4);
      SDL_SetRenderTarget(r, old);
      return p;
    }
  }
  return {};
}

void* Texture::native(long frame) {
  // Noted even when null is returned below, so that EvictToBudget treats the texture as in use
  // this frame.
  last_drawn_ = frame;
  SDL_Renderer* r = backend::Renderer();
  if (!r) return nullptr;
  if (!native_) {
    SDL_Texture* tex = nullptr;
    if (kind_ == Kind::File) {
      if (decoded_) {
        // Decoded on the worker: only the upload is left for the frame.
        auto* surface = static_cast<SDL_Surface*>(decoded_);
        g_decoded_bytes -= std::min(g_decoded_bytes, SurfaceBytes(surface));
        decoded_ = nullptr;
        tex = SDL_CreateTextureFromSurface(r, surface);
        SDL_FreeSurface(surface);
      } else if (backend::BackgroundLoadsNow()) {
        // The answer is null until CollectDecoded attaches the surface; a later call then does the
        // upload.
        if (!decodeAsked_) backend::AskDecode(this, true);
        return nullptr;
      } else {
        std::string why;
        if (SDL_Surface* surface = LoadSurface(path_, why)) {
          tex = SDL_CreateTextureFromSurface(r, surface);
          SDL_FreeSurface(surface);
          if (!tex) why = SDL_GetError();
        }
        if (!tex) LogWarning() << "cannot load picture " << path_ << ": " << why;
      }
    } else if (kind_ == Kind::Pixels) {
      tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width_, height_);
      // A new texture holds no pixels yet, so the upload below has to run even if nothing changed.
      dirty_ = true;
    } else {
      tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
      if (tex) {
        // A new target's contents are undefined, so it is cleared to transparent before anything
        // draws to it or reads it.
        SDL_Texture* old = SDL_GetRenderTarget(r);
        SDL_SetRenderTarget(r, tex);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderClear(r);
        SDL_SetRenderTarget(r, old);
      }
    }
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // A window draws the reference screen scaled to its own pixels: filter, or thin lines break up.
    if (!backend::Headless()) SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    native_ = tex;
    if (kind_ == Kind::File) {
      // Counted once, when the texture is created; Evict takes it off again. This texture has
      // frame as its last draw, so the eviction below cannot pick it.
      g_file_bytes += residentBytes();
      if (g_file_bytes + g_decoded_bytes > g_budget) backend::EvictToBudget(frame);
    }
  }
  if (kind_ == Kind::Pixels && dirty_) {
    SDL_UpdateTexture(static_cast<SDL_Texture*>(native_), nullptr, pixels_.data(), width_ * 4);
    dirty_ = false;
  }
  return native_;
}

void Texture::Evict() {
  // Counted before native_ is cleared. The min keeps the unsigned total from wrapping below 0.
  if (native_ && kind_ == Kind::File) g_file_bytes -= std::min(g_file_bytes, residentBytes());
  // With the renderer gone the handle is only dropped, since SDL destroys a renderer's textures
  // along with it.
  if (native_ && backend::Renderer()) SDL_DestroyTexture(static_cast<SDL_Texture*>(native_));
  native_ = nullptr;
  if (kind_ == Kind::Pixels) dirty_ = true;
}

int Texture::LiveCount() {
  int n = 0;
  for (auto* t : Registry()) n += t->kind_ == Kind::File;
  return n;
}

int Texture::ResidentCount() {
  int n = 0;
  for (auto* t : Registry()) n += t->kind_ == Kind::File && t->native_ != nullptr;
  return n;
}

void backend::RegisterTexture(Texture* t) {
  Registry().insert(t);
  BySerial()[t->serial()] = t;
}
void backend::UnregisterTexture(Texture* t) {
  Registry().erase(t);
  BySerial().erase(t->serial());
}

// ---------------------------------------------------------------- the decoding worker

namespace {
// Decodes picture files into surfaces ready for upload, off the main thread. Results are matched to their
// textures by serial, so a texture that died meanwhile simply finds nothing.
class Decoder {
 public:
  // Carries the path by value, so the worker never touches a Texture, which may die while it
  // decodes.
  struct Job {
    uint64_t serial;
    std::string path;
  };
  ~Decoder() { Stop(); }
  // Keeps at most one waiting job per serial. With A, B, C waiting, asking for C as needed gives
  // C, A, B; asking for D ahead of need then gives C, A, B, D.
  void Ask(uint64_t serial, const std::string& path, bool needed) {
    std::lock_guard lock(m_);
#ifndef __EMSCRIPTEN__
    // Started on the first request, and again on a request after Stop, which is why stop_ is
    // cleared first.
    if (!worker_.joinable()) {
      stop_ = false;
      worker_ = std::thread([this] { Loop(); });
    }
#endif
    auto same = [&](const Job& j) { return j.serial == serial; };
    if (auto it = std::find_if(jobs_.begin(), jobs_.end(), same); it != jobs_.end()) {
      if (!needed) return;
      jobs_.erase(it);  // on screen now: to the front
    }
    if (needed)
      jobs_.push_front({serial, path});
    else
      jobs_.push_back({serial, path});
    cv_.notify_one();
#ifdef __EMSCRIPTEN__
    Engine::Get().RequestFrame();  // the next frame decodes it
#endif
  }
  // The caller takes over the surfaces and must free them. A null surface marks a picture that
  // failed to load.
  std::vector<std::pair<uint64_t, SDL_Surface*>> Take() {
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: the frame decodes what waits, for a few milliseconds at most.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(8);
    // The clock is checked between pictures, so one slow decode can run past the limit; the rest
    // wait for the next frame.
    while (!jobs_.empty() && std::chrono::steady_clock::now() < until) {
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      done_.push_back({job.serial, DecodeFile(job.path)});
    }
    if (!jobs_.empty()) Engine::Get().RequestFrame();
#endif
    std::lock_guard lock(m_);
    std::vector<std::pair<uint64_t, SDL_Surface*>> out;
    out.swap(done_);
    return out;
  }
  void Stop() {
    {
      std::lock_guard lock(m_);
      stop_ = true;
      jobs_.clear();
      cv_.notify_all();
    }
    // Joined outside the lock, because the worker needs m_ to see stop_ and return. After that no
    // worker is left to add to done_.
    if (worker_.joinable()) worker_.join();
    for (auto& [serial, surface] : done_) SDL_FreeSurface(surface);
    done_.clear();
  }

 private:
  static SDL_Surface* DecodeFile(const std::string& path) {
    std::string why;
    SDL_Surface* surface = LoadSurface(path, why);
    if (!surface) LogWarning() << "cannot load picture " << path << ": " << why;
    // Converted here, so with threads the cost stays off the main thread. A failed conversion
    // gives null like a failed load.
    if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
      SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(surface);
      surface = converted;
    }
    return surface;
  }
  void Loop() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(m_);
        cv_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
        // Stopping wins over any job still waiting.
        if (stop_) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      // Runs unlocked, so Ask and Take do not wait for a decode.
      SDL_Surface* surface = DecodeFile(job.path);
      {
        std::lock_guard lock(m_);
        if (stop_) {
          if (surface) SDL_FreeSurface(surface);
          return;
        }
        done_.push_back({job.serial, surface});
      }
      // Wakes a resting frame loop: a picture it waits for is ready.
      WakeMainLoop();
    }
  }
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<Job> jobs_;
  std::vector<std::pair<uint64_t, SDL_Surface*>> done_;
  std::thread worker_;
  bool stop_ = false;
};
Decoder& TheDecoder() {
  static Decoder decoder;
  return decoder;
}
}  // namespace

void backend::AskDecode(Texture* t, bool needed) {
  if (t->kind() != Texture::Kind::File || t->resident() || t->decoded_) return;
  // A repeated request passes only when needed, to move the job to the front. If the worker has
  // already taken it, a second job is queued and CollectDecoded sorts out the extra result.
  if (t->decodeAsked_ && !needed) return;
  t->decodeAsked_ = true;
  TheDecoder().Ask(t->serial(), t->filePath(), needed);
}

bool backend::CollectDecoded() {
  bool any = false;
  for (auto& [serial, surface] : TheDecoder().Take()) {
    auto it = BySerial().find(serial);
    Texture* t = it == BySerial().end() ? nullptr : it->second;
    // The texture may have died or been loaded another way meanwhile, or the decode failed.
    // Clearing decodeAsked_ lets it be asked for again.
    if (!t || t->resident() || t->decoded_ || !surface) {
      if (t) t->decodeAsked_ = false;
      if (surface) SDL_FreeSurface(surface);
      continue;
    }
    // The texture owns the surface from here, until native uploads it, or EvictToBudget,
    // StopDecoder or the destructor frees it.
    t->decoded_ = surface;
    g_decoded_bytes += SurfaceBytes(surface);
    t->decodeAsked_ = false;
    any = true;
  }
  // Pictures decoded ahead of need count against the budget like resident ones.
  if (any && g_file_bytes + g_decoded_bytes > g_budget) EvictToBudget(Time::frameCount());
  return any;
}

void backend::StopDecoder() {
  // The worker is joined first, so no result is left to arrive; then the surfaces already attached
  // are dropped and the textures can be asked for afresh.
  TheDecoder().Stop();
  for (auto* t : Registry()) {
    if (t->decoded_) SDL_FreeSurface(static_cast<SDL_Surface*>(t->decoded_));
    t->decoded_ = nullptr;
    g_decoded_bytes = 0;
    t->decodeAsked_ = false;
  }
}

void Texture::SetMemoryBudget(size_t bytes) {
  g_budget = bytes;
  backend::EvictToBudget(Time::frameCount());
}
size_t Texture::MemoryBudget() {
  return g_budget;
}
size_t Texture::ResidentFileBytes() {
  return g_file_bytes;
}

void backend::EvictToBudget(long frame) {
  if (g_file_bytes + g_decoded_bytes <= g_budget) return;
  // Only file textures can come back by themselves; the others hold pixels nobody else has. What this
  // frame draws stays, whatever it costs.
  std::vector<Texture*> candidates;
  for (auto* t : Registry())
    if (t->kind() == Texture::Kind::File && (t->resident() || t->decoded_) && t->lastDrawnFrame() < frame)
      candidates.push_back(t);
  std::sort(candidates.begin(), candidates.end(), [](Texture* a, Texture* b) {
    // Longest unused first. Equal frames go by serial, because the set's own order is not fixed:
    // last draws 5, 3, 5 for serials 1, 2, 3 give 2, 1, 3.
    return a->lastDrawnFrame() != b->lastDrawnFrame() ? a->lastDrawnFrame() < b->lastDrawnFrame()
                                                      : a->serial() < b->serial();
  });
  for (Texture* t : candidates) {
    if (g_file_bytes + g_decoded_bytes <= g_budget) break;
    if (t->decoded_) {
      g_decoded_bytes -= std::min(g_decoded_bytes, SurfaceBytes(t->decoded_));
      SDL_FreeSurface(static_cast<SDL_Surface*>(t->decoded_));
      t->decoded_ = nullptr;
      t->decodeAsked_ = false;
    }
    t->Evict();
  }
}

void backend::DropAllNativeTextures() {
  // File textures load again and pixel textures upload again at a later native call; a render
  // target comes back cleared.
  for (auto* t : Registry()) t->Evict();
}

// ---------------------------------------------------------------- Sprites

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot,
                                       float pixelsPerUnit, std::string name) {
  if (!texture) return nullptr;
  auto s = std::make_shared<Sprite>();
  s->texture_ = std::move(texture);
  s->rect_ = rect;
  s->pivot_ = pivot;
  // Must stay positive, because worldBounds divides by it.
  s->ppu_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  // Asks s->texture_ because texture was moved from above and is null now.
  s->name_ = name.empty() ? s->texture_->name() : std::move(name);
  return s;
}

std::shared_ptr<Sprite> LoadSprite(const std::string& resourcePath) {
  auto& cache = SpriteCache();
  auto it = cache.find(resourcePath);
  // A sprite still held somewhere is shared. Failures are not cached, so a missing file is looked
  // up again at the next call.
  if (it != cache.end())
    if (auto s = it->second.lock()) return s;
  auto file = Resources::Resolve(resourcePath, {".png"});
  if (!file) return nullptr;
  auto tex = Texture::FromFile(*file);
  if (!tex) return nullptr;
  auto s = Sprite::Create(tex, {0, 0, float(tex->width()), float(tex->height())}, {0.5f, 0.5f});
  auto b = Borders().find(resourcePath);
  if (b != Borders().end()) std::copy(b->second.begin(), b->second.end(), s->border);
  // An expired entry has to be assigned, as emplace leaves an existing key alone.
  if (it != cache.end())
    it->second = s;
  else
    cache.emplace(resourcePath, s);
  return s;
}

std::shared_ptr<Sprite> LoadSpriteFromFile(const std::string& filePath, Vec2 pivot) {
  auto tex = Texture::FromFile(filePath);
  if (!tex) return nullptr;
  return Sprite::Create(tex, {0, 0, float(tex->width()), float(tex->height())}, pivot);
}

std::shared_ptr<Sprite> SpriteFromBytes(const std::string& bytes, Rect rect, Vec2 pivot,
                                        const std::string& name) {
  Picture p = Picture::Decode(bytes);
  if (p.empty()) return nullptr;
  auto tex = Texture::FromPicture(p);
  tex->name(name);
  return Sprite::Create(tex, rect, pivot, 100.0f, name);
}

void SetSpriteBorder(const std::string& resourcePath, float left, float bottom, float right, float top) {
  // Stored for later loads; the lines below also change a sprite that is already alive.
  Borders()[resourcePath] = {left, bottom, right, top};
  auto it = SpriteCache().find(resourcePath);
  if (it != SpriteCache().end())
    if (auto s = it->second.lock()) {
      s->border[0] = left;
      s->border[1] = bottom;
      s->border[2] = right;
      s->border[3] = top;
    }
}

// ---------------------------------------------------------------- SpriteRenderer

void SpriteRenderer::DumpFields(FieldWriter& w) const {
  w.Bool("enabled", enabled());
  if (sprite)
    w.Text("sprite", sprite->name());
  else
    w.Null("sprite");
  w.Number("sortingOrder", sortingOrder);
  w.Bool("flipX", flipX);
  w.Numbers("color", {color.r, color.g, color.b, color.a});
}

std::optional<Rect> SpriteRenderer::worldBounds() const {
  if (!sprite || !node()) return std::nullopt;
  Rect r = sprite->rect();
  float ppu = sprite->pixelsPerUnit();
  // A 200 by 100 pixel rect at 100 pixels per unit with pivot 0.5, 0.5 runs from -1 to 1 in x and
  // -0.5 to 0.5 in y.
  float x0 = -sprite->pivot().x * r.width / ppu, y0 = -sprite->pivot().y * r.height / ppu;
  float x1 = x0 + r.width / ppu, y1 = y0 + r.height / ppu;
  Vec3 c[4] = {node()->TransformPoint({x0, y0, 0}), node()->TransformPoint({x0, y1, 0}),
               node()->TransformPoint({x1, y1, 0}), node()->TransformPoint({x1, y0, 0})};
  // All four corners are needed, since rotation can make any of them the extreme: turned a
  // quarter, that sprite is 1 wide and 2 high. Starting from a corner, not 0, keeps the origin out
  // of the bounds.
  float minx = c[0].x, maxx = c[0].x, miny = c[0].y, maxy = c[0].y;
  for (auto& p : c) {
    minx = std::min(minx, p.x);
    maxx = std::max(maxx, p.x);
    miny = std::min(miny, p.y);
    maxy = std::max(maxy, p.y);
  }
  return Rect{minx, miny, maxx - minx, maxy - miny};
}

}  // namespace platform
