// Engine-internal drawing helpers shared by the render, UI and overlay modules. Not for game code.
#pragma once
#include <SDL.h>

#include <functional>

#include "platform/render/render.h"

namespace platform {
class Canvas;
}

namespace platform::backend {

// How world points map to the pixels of the current target.
struct View {
  float cx = 0, cy = 0;  // camera position in world units
  float ppu = 100;       // target pixels per world unit
  float width = 1080, height = 1920;
  SDL_FPoint ToPixels(float wx, float wy) const {
    return {(wx - cx) * ppu + width * 0.5f, height * 0.5f - (wy - cy) * ppu};
  }
  Vec2 ToWorld(float px, float py) const {
    return {(px - width * 0.5f) / ppu + cx, (height * 0.5f - py) / ppu + cy};
  }
};

SDL_Renderer* Renderer();
// The desktop window; null when headless.
SDL_Window* NativeWindow();
bool Headless();
// Draws the off-screen cameras when the headless renderer skipped frames since they last drew.
void EnsureTargetsDrawn();
long Frame();
const View& CurrentView();
// The pixels of the final picture per target pixel of the pass being written: a window's own scale
// while its screen is drawn (the logical screen letterboxed into it), 1 otherwise. Texts rasterise at
// it, so they stay sharp in a large window.
float OutputScale();
void SetView(const View& v);
View ViewOf(const Camera* camera, int targetWidth, int targetHeight);
// The logical screen's target texture.
SDL_Texture* ScreenTarget();

// Draws src (texture pixels, origin top-left) of texture onto the quad with world corners bl, tl, tr, br.
void DrawQuad(Texture* texture, SDL_FRect src, const Vec3 corners[4], Color color, bool flipX, bool flipY);
// Draws a nine-slice sprite into an axis-aligned quad.
// borderScale: target pixels per border pixel.
void DrawSliced(const Sprite& sprite, const Vec3 corners[4], Color color, float borderScale);
// Whether anything of the quad (world corners) could show in the current target and clip.
bool QuadVisible(const Vec3 corners[4]);
// Fills an axis-aligned pixel rect of the current target.
void FillRect(SDL_FRect r, Color c);

// Clip stack in target pixels (intersecting).
void PushClip(SDL_Rect r);
void PopClip();

// Renders the scene through a camera into a target of w x h (null target = current).
void RenderView(const Camera* camera, SDL_Texture* target, int w, int h, bool drawCanvases);
// The canvas pass, implemented by the UI module.
void DrawCanvas(Canvas* canvas);
// Called by the UI module before a frame's canvases are drawn.
extern std::function<void()> layoutCanvases;

// Texture registry hooks.
void RegisterTexture(Texture* t);
void UnregisterTexture(Texture* t);
// Gives file textures back, least recently drawn first, until the memory budget holds again.
void EvictToBudget(long frame);
// Whether the pass being drawn may leave a file texture to the worker (see SetBackgroundTextureLoads).
bool BackgroundLoadsNow();
// Asks the worker for a file texture's pixels; `needed` ones (on screen now) go first.
void AskDecode(Texture* t, bool needed);
// Hands decoded pixels to their textures (main thread, once a frame); true when any arrived.
bool CollectDecoded();
void StopDecoder();
void DropAllNativeTextures();

}  // namespace platform::backend
