// Pictures, textures, sprites, sprite renderers, cameras and the presentation (window or headless).
//
// World space: 100 pixels per unit on the 1080 x 1920 reference screen; y points up. Sprites draw by
// sorting order only (higher in front, ties in hierarchy order); canvases (ui.h) join the same order.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/app.h"
#include "platform/core/scene.h"
#include "platform/io/files.h"

namespace platform {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
  bool operator==(const Rect&) const = default;
};

// Pixels in memory, RGBA 8 bits per channel, row 0 at the top.
class Picture {
 public:
  Picture() = default;
  Picture(int width, int height, bool hasAlpha = true);
  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  // False for 24-bit pictures (captures): their alpha is always 255.
  bool hasAlpha() const { return has_alpha_; }
  // (x, y) with y counted from the top row.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  uint8_t* data() { return rgba_.data(); }
  const uint8_t* data() const { return rgba_.data(); }

  // The largest picture we decode, in pixels and per side: the largest the game writes is a full
  // 1080 x 1920 screen; this leaves a wide margin and still bounds a decode to 64 MB.
  static constexpr long long kMaxPixels = 4096LL * 4096;
  static constexpr int kMaxSide = 8192;
  // A picture file larger than this is refused from its size, before any of it is read.
  static constexpr std::size_t kFileLimit = Files::kPictureLimit;
  // The size a PNG or JPEG declares in its header; false for anything else or a header cut short.
  static bool HeaderSize(std::string_view bytes, int& width, int& height);
  // Whether a picture of that size may be decoded; why, when given, receives the reason it may not.
  static bool SizeAllowed(int width, int height, std::string* why = nullptr);
  // Decodes a PNG or JPEG whose header declares a size within the limits; empty on failure.
  static Picture Decode(const std::string& bytes);
  // Reads the file with the picture file limit, then decodes it as Decode does.
  static Picture Load(const std::string& filePath);

 private:
  int width_ = 0, height_ = 0;
  bool has_alpha_ = true;
  std::vector<uint8_t> rgba_;
};

// A picture on the renderer. File textures read only their size until first drawn, and give their
// pixels back when the renderer's memory budget runs out (least recently drawn first); pixel textures are filled by code (SetPixel, Apply);
// render textures are drawn into by cameras.
class Texture {
 public:
  enum class Kind { File, Pixels, RenderTarget };
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // A texture of a PNG file; none when the file is missing or not a picture.
  static std::shared_ptr<Texture> FromFile(const std::string& filePath);
  // A texture filled by code (24-bit when hasAlpha is false). Pixels start black (transparent).
  static std::shared_ptr<Texture> Create(int width, int height, bool hasAlpha = true);
  static std::shared_ptr<Texture> FromPicture(const Picture& picture);
  // An off-screen target for cameras.
  static std::shared_ptr<Texture> CreateRenderTarget(int width, int height);

  Kind kind() const { return kind_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  void name(std::string value) { name_ = std::move(value); }
  const std::string& filePath() const { return path_; }

  // Pixel textures: (x, y) with y counted from the bottom row, as texture coordinates go.
  void SetPixel(int x, int y, Color c);
  Color GetPixel(int x, int y) const;
  // Replaces the picture with decoded bytes (PNG); false when they do not decode. Resizes the texture.
  bool LoadImage(const std::string& bytes);
  // Uploads the pixels set since the last Apply.
  void Apply();
  // The pixels: for a file texture they are read from the file, for a render target from the renderer.
  Picture ReadPixels() const;

  // Whether the renderer holds this texture's pixels now (file textures load on first draw).
  bool resident() const { return native_ != nullptr; }
  // Internal: the renderer texture, loading it if needed.
  void* native(long frame);
  long lastDrawnFrame() const { return last_drawn_; }
  // Internal: a frame shows this texture (kept from eviction, most recently drawn).
  void MarkDrawn(long frame) { last_drawn_ = frame; }
  void Evict();
  // Internal: unique for the life of the program (an address may be reused), and a count of the
  // changes of its pixels; together they tell whether a frame shows the same picture as before.
  uint64_t serial() const { return serial_; }
  uint64_t version() const { return version_; }
  void Changed() { ++version_; }
  // Bytes the renderer holds for this texture now.
  size_t residentBytes() const { return native_ ? size_t(width_) * height_ * 4 : 0; }
  // Internal: file textures decoded on the worker thread wait here (an SDL surface) for their upload.
  void* decoded_ = nullptr;
  bool decodeAsked_ = false;

  // File textures alive, and how many of them hold renderer memory (tests, diagnostics).
  static int LiveCount();
  static int ResidentCount();
  // Renderer memory that file textures may hold; past it the least recently drawn are given back
  // (never one drawn in the current frame). Default 72 MB.
  static void SetMemoryBudget(size_t bytes);
  static size_t MemoryBudget();
  // Renderer memory held by file textures now.
  static size_t ResidentFileBytes();

 private:
  Texture();
  Kind kind_ = Kind::Pixels;
  int width_ = 0, height_ = 0;
  std::string name_;
  std::string path_;
  Picture pixels_;
  bool dirty_ = false;
  void* native_ = nullptr;
  long last_drawn_ = -1;
  uint64_t serial_ = 0;
  uint64_t version_ = 0;
};

// A rectangle of a texture with a pivot, drawn at pixelsPerUnit pixels per world unit.
class Sprite {
 public:
  // rect in texture pixels with y from the bottom; pivot normalized (0,0 bottom-left; 0.5,0.5 centre);
  // border (left, bottom, right, top) in pixels for nine-slice images.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot,
                                        float pixelsPerUnit = 100.0f, std::string name = "");
  const std::string& name() const { return name_; }
  void name(std::string value) { name_ = std::move(value); }
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  Rect rect() const { return rect_; }
  Vec2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return ppu_; }
  // Left, bottom, right, top border for nine-slice drawing (0 = none).
  float border[4] = {0, 0, 0, 0};
  // Size of the whole texture in pixels.
  int textureWidth() const { return texture_ ? texture_->width() : 0; }
  int textureHeight() const { return texture_ ? texture_->height() : 0; }
  // World size in units.
  Vec2 size() const { return {rect_.width / ppu_, rect_.height / ppu_}; }

 private:
  std::string name_;
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vec2 pivot_{0.5f, 0.5f};
  float ppu_ = 100.0f;
};

// "<Resources>/<path>.png" as a sprite of the whole picture, pivot in the centre, named after the file
// (without extension). Shared while anything holds it; none when missing.
std::shared_ptr<Sprite> LoadSprite(const std::string& resourcePath);
// A sprite of a picture file anywhere (slot pictures in the data folder); none when unreadable.
std::shared_ptr<Sprite> LoadSpriteFromFile(const std::string& filePath, Vec2 pivot = {0.5f, 0.5f});
// A sprite of encoded bytes (a picture file read whole); none when they do not decode.
std::shared_ptr<Sprite> SpriteFromBytes(const std::string& bytes, Rect rect, Vec2 pivot,
                                        const std::string& name = "");
// Nine-slice borders for sprites loaded by path (left, bottom, right, top), applied on load.
void SetSpriteBorder(const std::string& resourcePath, float left, float bottom, float right, float top);

// Draws a sprite at its node.
class SpriteRenderer : public Component {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color;
  int sortingOrder = 0;
  bool flipX = false;
  bool flipY = false;

  void DumpFields(FieldWriter& w) const override;
  // World bounds (min x, min y, width, height) in units; none without a sprite.
  std::optional<Rect> worldBounds() const;
};

// An orthographic camera: orthographicSize is half the visible height in world units (9.6 = 100 px per
// unit on a 1920-pixel screen). Without targetTexture it draws the screen (the main camera); with one it
// draws into that texture each frame before the screen, showing only its subtree when set, and only
// the layers in cullingMask.
class Camera : public Component {
 public:
  float orthographicSize = 9.6f;
  Color backgroundColor{0, 0, 0, 0};
  bool clearColor = true;
  uint32_t cullingMask = 0xffffffffu;
  // Draw order among cameras with targets (lower first).
  float depth = 0;
  std::shared_ptr<Texture> targetTexture;
  // Draws only this subtree when set (slot previews).
  Ref<Node> subtree;
  // Whether canvases are drawn too (a canvas draws through the main camera unless it names another).
  bool drawCanvases = true;

  // The camera tagged "MainCamera" in the active scene, else the first camera without a target; when the
  // scene has none, a default camera at (0, 0, -10).
  static Camera* main();

  // Target size in pixels (the logical screen without a target).
  int pixelWidth() const;
  int pixelHeight() const;
  // Screen pixels (origin bottom-left, y up) <-> world.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // Camera position (the node's, or (0, 0, -10) for the default camera).
  Vec3 viewPosition() const;
  void DumpFields(FieldWriter& w) const override;

  Camera();
  ~Camera() override;
  void Awake() override;
  // Every camera alive, in creation order (a frame looks for its off-screen cameras here instead of
  // walking the whole scene).
  static const std::vector<Camera*>& all();
};

// The logical screen in pixels (--screen, default 1080 x 1920).
int ScreenWidth();
int ScreenHeight();

// Opens the window (or the headless renderer) and adds the window, input, UI, tween, render and overlay
// modules to the engine. Call after Engine::Init. Without --headless, a system that cannot show a window
// (no display) throws NoWindowError with SDL's reason, and nothing is started.
struct NoWindowError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
void StartPresentation(const EngineOptions& options);
// Whether a presentation is up.
bool PresentationStarted();

// Renders camera (the main camera when null) and, for the main camera, the canvases and overlays into a
// new picture of width x height pixels: 24-bit, or with keepAlpha what the camera's clear leaves
// uncovered stays transparent (the clear's own colour is then left out).
Picture RenderCameraToPicture(Camera* camera, int width, int height, bool includeOverlays = false,
                              bool keepAlpha = false);
// The logical screen as it is now (headless runs draw it on demand).
Picture ReadScreen();
// Headless runs draw only when a picture is read (ReadScreen, captures); this makes them draw every
// frame, as a window does (texture residency tests, render benchmarks).
void SetRenderEveryFrame(bool value);

// What the presentation did since start-up (or the last reset): frames drawn and presented, and draw
// calls sent to the renderer for them. A frame that shows what the last one showed draws nothing.
struct RenderStats {
  long framesDrawn = 0;
  long drawCalls = 0;
  // Frames of those that redrew only the parts that changed, and the screen pixels redrawn in all.
  long regionFrames = 0;
  long long pixelsDrawn = 0;
  // Whole frames that copied an unchanged start of the screen (what lies under a fading panel) instead
  // of drawing it again.
  long underlayFrames = 0;
};
RenderStats GetRenderStats();
void ResetRenderStats();

// Whether a frame that changed part of the screen redraws only that part into the kept frame (on by
// default; off draws every changed frame whole).
void SetRegionRedraw(bool value);

// Whether frames drawn by the loop decode file textures on a worker thread (shown once uploaded, a frame
// or two later) instead of stalling the frame. On in a window; headless runs load at once unless asked.
// Pictures read on demand (captures, screenshots) always load what they show.
void SetBackgroundTextureLoads(bool value);

}  // namespace platform
