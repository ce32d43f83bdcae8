// What the desktop module keeps between frames: the renderer, the window, the list of drawing operations
// the screen shows and what each off-screen camera drew last. Shared by the files of platform/host that
// draw a frame; not for game code.
#pragma once
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/render/render.h"
#include "platform/render/render_backend.h"

namespace platform::host {

// One drawing operation of a frame. A frame is first written down as a list of these; when the list
// is the one the last frame drew, nothing is drawn or presented.
struct Cmd {
  enum Kind : uint8_t { Copy, Fill, Clip, Unclip, Clear };
  Kind kind = Copy;
  uint8_t flip = 0;
  uint8_t r = 255, g = 255, b = 255, a = 255;
  Texture* texture = nullptr;  // only read while the list is being drawn, in the frame that wrote it
  uint64_t serial = 0, version = 0;
  SDL_Rect src{};
  SDL_FRect dst{};
  double angle = 0;
  bool operator==(const Cmd& o) const {
    return kind == o.kind && flip == o.flip && r == o.r && g == o.g && b == o.b && a == o.a &&
           serial == o.serial && version == o.version && src.x == o.src.x && src.y == o.src.y &&
           src.w == o.src.w && src.h == o.src.h && dst.x == o.dst.x && dst.y == o.dst.y && dst.w == o.dst.w &&
           dst.h == o.dst.h && angle == o.angle;
  }
};
using CmdList = std::vector<Cmd>;

// What an off-screen camera drew last, so an unchanged preview is not drawn again.
struct TargetRecord {
  Ref<Camera> camera;
  uint64_t textureSerial = 0;
  CmdList cmds;
};

// Presents a drawn frame this many times, so every buffer of a double-buffered swap chain holds it.
constexpr int kSwapChainBuffers = 2;

struct Presentation {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // headless back buffer
  SDL_Texture* screen = nullptr;   // the logical screen (headless)
  SDL_Texture* capture = nullptr;  // kept between captures of one size
  int captureW = 0, captureH = 0;
  bool headless = true;
  // Headless runs draw only when a picture is asked for (shot, capture): software drawing of the whole
  // reference screen costs most of a frame, and nobody looks at the frames in between.
  bool everyFrame = false;
  bool stale = true;
  bool targetsFresh = false;
  bool started = false;
  int width = 1080, height = 1920;
  backend::View view;
  std::vector<SDL_Rect> clips;
  // Where drawing goes: a list being written, or (null) straight to the renderer.
  CmdList* record = nullptr;
  // The window's default target is being drawn (letterboxed by the renderer's logical size).
  bool windowPass = false;
  CmdList shown;         // what the screen shows
  bool shownValid = false;
  int presentsLeft = 0;  // presents still owed to the swap chain
  std::vector<TargetRecord> targets;
  RenderStats stats;
  std::chrono::steady_clock::time_point frameStart{};
  bool backgroundLoads = false;  // frames may leave file textures to the worker
  // How the window maps logical pixels to its own while its screen is written down (1 and 0 otherwise):
  // seams of sliced pictures are snapped to the window's pixels.
  float outScale = 1, outX = 0, outY = 0;
  bool screenPass = false;       // the screen's list is being drawn
  bool missing = false;          // a picture of the shown frame is still being decoded
  // An off-screen camera's list is being drawn into its target, and a picture of it was still being
  // decoded (the target is drawn again once it is in).
  bool targetPass = false, targetMissing = false;
  // The kept frame (screen) no longer matches the shown list, or must be drawn whole (an expose, a
  // resize, a picture that arrived late): the next frame draws everything.
  bool redrawAll = true;
  bool regions = true;  // frames that changed a little redraw only what changed
  // The clip in force while a list is drawn, in the target's own pixels; w < 0: none.
  SDL_Rect cut{0, 0, -1, -1};
  // The kept frame's pixels per logical pixel: a window keeps its frame at its own size (1 headless),
  // so a present is a plain copy. keptW x keptH: its size.
  float keptScale = 1;
  int keptW = 0, keptH = 0;
  // The software renderer: its stretched copies need care when a clip cuts them (CutFlatCopy).
  bool software = true;
  // The underlay: the kept frame as the first underCmds of the list draw it, kept while a change goes on
  // over an unchanging start of the list (a panel fading in over the screen beneath it). Such a frame
  // copies the underlay and draws only the rest. changedFrom: where the last drawn list first differed
  // from the one before it.
  SDL_Texture* under = nullptr;
  CmdList underCmds;
  bool underValid = false;
  std::size_t changedFrom = 0;
};
extern Presentation P;


// Runs one written-down operation on the renderer's current target.
void Execute(const Cmd& c);
// Writes an operation down (while a list is being written) or runs it at once.
void Emit(const Cmd& c);
// Draws a written-down list into target (null = the window or the headless screen).
void Replay(const CmdList& cmds, SDL_Texture* target, bool window, bool screen = false);
// Brings the off-screen cameras up to date (only those whose picture changed, or all).
void RenderTargetCameras(bool onlyChanged);
// Headless, on demand: the whole frame straight into the screen texture.
void DrawFrame();

// The parts of the screen a new list changes against the shown one (target pixels). full: draw it all.
struct Damage {
  bool full = false;
  std::vector<SDL_Rect> rects;
};
Damage FindDamage(const CmdList& before, const CmdList& now, int width, int height);
// Draws the list into the kept frame within the given parts only.
void ReplayRegions(const CmdList& cmds, SDL_Texture* target, const std::vector<SDL_Rect>& rects, int width,
                   int height);

// Sets the renderer's clip (logical pixels of the target being drawn) and remembers it in the target's
// own pixels (null: none).
void SetCut(const SDL_Rect* r);
// Makes the window's kept frame the size of the window's picture of the screen (again after a resize);
// true when it was made anew (and must be drawn whole).
bool FitKeptFrame();
// Draws into the kept frame from now on (its scale set).
void TargetKeptFrame();
// Draws a stretched copy of a picture that is flat along the stretch, when the clip in force cuts it,
// as the exact piece inside the clip (the software renderer's own cut of a stretched copy can lose a
// picture of a pixel or two altogether). False when the copy is not such a one and is left to the caller.
bool CutFlatCopy(const Cmd& c, SDL_Texture* tex);

// Stands in when a scene has no camera.
Camera* DefaultCamera();

}  // namespace platform::host
