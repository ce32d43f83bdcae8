#include "platform/host/browser.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <string>

#include "platform/core/app.h"
#include "platform/core/scene.h"
#include "platform/host/automation.h"
#include "platform/io/log.h"

namespace {

// In assets/web/library.js: links the helpers SDL's JavaScript calls (its audio resumes itself on the
// first touch, click or key).
extern "C" void lumoria_js_link_sdl_helpers();

double g_last_frame = 0;  // emscripten_get_now() of the last frame, in seconds
double g_due = 0;         // when the engine next wants a frame (seconds, same clock)
bool g_rested = false;    // ticks went by without a frame since the last one
bool g_paused = false;    // the animation frame loop is stopped until something wakes it
long g_timer = 0;         // the page timer that wakes a stopped loop when a frame falls due, 0 none

// A frame due within this keeps the animation frame loop going (the next vsync or two); one due later
// stops it and a timer starts it again just before.
constexpr double kKeepPacing = 0.04;
// How early the timer starts the loop again: the frame then runs on the vsync at or after its time.
constexpr double kTimerLead = 0.010;

double Now() {
  return emscripten_get_now() / 1000.0;
}

// Starts the animation frame loop again (an event, a wake, a frame falling due).
void Resume() {
  if (g_timer) {
    emscripten_clear_timeout(g_timer);
    g_timer = 0;
  }
  if (!g_paused) return;
  g_paused = false;
  emscripten_resume_main_loop();
}

void OnTimer(void*) {
  g_timer = 0;
  Resume();
}

// Every event that reaches SDL's queue (a touch, a key, a resize, a worker's wake) is pushed from the
// page's own handler: it starts a stopped loop.
int OnEvent(void*, SDL_Event*) {
  Resume();
  return 1;
}

// Nothing to do before g_due: a frame soon keeps the loop; otherwise the page stops asking for frames
// at all (no animation frame callbacks, no work) until an event or the timer for g_due.
void RestUntilDue(double now) {
  const double wait = g_due - now;
  if (wait < kKeepPacing || g_paused) return;
  g_paused = true;
  g_rested = true;
  emscripten_pause_main_loop();
  if (std::isfinite(wait)) g_timer = emscripten_set_timeout(OnTimer, (wait - kTimerLead) * 1000.0, nullptr);
}

bool EventsWaiting() {
  return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

// One tick of the page's animation frame loop.
void Tick() {
  platform::Engine& engine = platform::Engine::Get();
  if (engine.quitRequested()) {
    emscripten_cancel_main_loop();
    return;
  }
  const double now = Now();
  // A frame asked for since (RequestFrame, a finished load) shows as no wait at all.
  const bool asked = engine.SecondsUntilNextFrame() <= 0;
  if (!EventsWaiting() && !asked && now < g_due) {
    g_rested = true;
    RestUntilDue(now);
    return;
  }
  if (g_rested) engine.CreditRest(now - g_last_frame);
  g_rested = false;
  engine.RunFrame();
  g_last_frame = Now();
  g_due = g_last_frame + engine.SecondsUntilNextFrame();
  if (!EventsWaiting() && !engine.quitRequested()) RestUntilDue(g_last_frame);
}

// After work done outside the loop (a page script, a finished write): the next frame is due when the
// engine says, and the loop runs to see.
void Rearm() {
  g_due = std::min(g_due, Now() + platform::Engine::Get().SecondsUntilNextFrame());
  Resume();
}

std::string g_script_error;
std::string g_text;

EM_JS(void, lumoria_js_offer_file, (const char* path, const char* title, const char* text, int share), {
  var p = UTF8ToString(path);
  var name = p.substring(p.lastIndexOf("/") + 1);
  var bytes;
  try {
    bytes = FS.readFile(p);
  } catch (e) {
    console.error("lumoria: cannot read " + p, e);
    return;
  }
  var type = /[.]jpe?g$/i.test(name) ? "image/jpeg" : "image/png";
  var blob = new Blob([bytes], {type: type});
  var download = function() {
    var url = URL.createObjectURL(blob);
    var a = document.createElement("a");
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
  };
  Module["lumoriaOffered"] = (Module["lumoriaOffered"] || []).concat([name]);
  if (share && typeof File === "function" && navigator.canShare) {
    var file = new File([blob], name, {type: type});
    var data = {files: [file], title: UTF8ToString(title), text: UTF8ToString(text)};
    if (navigator.canShare(data)) {
      navigator.share(data).catch(function(e) {
        // The player closing the sheet is no fault; anything else still gets the picture out.
        if (e && e.name !== "AbortError") download();
      });
      return;
    }
  }
  download();
});

EM_JS(int, lumoria_js_page_width, (), { return Math.max(1, Math.round(window.innerWidth)); });
EM_JS(int, lumoria_js_page_height, (), { return Math.max(1, Math.round(window.innerHeight)); });

}  // namespace

// The page's automation entry points (Module.lumoria in pre.js).
extern "C" {
EMSCRIPTEN_KEEPALIVE int lumoria_web_run_script(const char* text) {
  g_script_error.clear();
  const int code = platform::RunAutomationText(text ? text : "", "page script", &g_script_error);
  // The script's frames ran here: the loop takes over from where they left the game.
  g_last_frame = Now();
  g_rested = false;
  g_due = g_last_frame;
  Resume();
  return code;
}
// Text from the page's text area (typed on a phone, composed, pasted): as SDL's own text events, in
// pieces that fit one event each, cut between characters.
EMSCRIPTEN_KEEPALIVE void lumoria_web_text(const char* text) {
  if (!text || SDL_IsTextInputActive() != SDL_TRUE) return;
  const std::string all(text);
  constexpr std::size_t kRoom = sizeof(SDL_TextInputEvent::text) - 1;
  std::size_t at = 0;
  while (at < all.size()) {
    std::size_t n = std::min(kRoom, all.size() - at);
    // Back off to the start of a character.
    while (n > 0 && at + n < all.size() && (static_cast<unsigned char>(all[at + n]) & 0xC0) == 0x80) --n;
    if (n == 0) break;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::memcpy(e.text.text, all.data() + at, n);
    e.text.text[n] = '\0';
    SDL_PushEvent(&e);
    at += n;
  }
}
// A phone keyboard's backspace, which comes with no key of its own.
EMSCRIPTEN_KEEPALIVE void lumoria_web_backspace() {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = SDLK_BACKSPACE;
  e.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
  SDL_PushEvent(&e);
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}
// The page says something the game may wait on has happened (a write reached IndexedDB).
EMSCRIPTEN_KEEPALIVE void lumoria_web_wake() {
  Rearm();
}
EMSCRIPTEN_KEEPALIVE const char* lumoria_web_script_error() {
  return g_script_error.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* lumoria_web_dump() {
  g_text = platform::SceneDumpText();
  return g_text.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* lumoria_web_scene() {
  platform::Scene* scene = platform::SceneManager::active();
  g_text = scene ? scene->name() : "";
  return g_text.c_str();
}
EMSCRIPTEN_KEEPALIVE int lumoria_web_frame() {
  return platform::Time::frameCount();
}
}

namespace platform {

void Browser::RunMainLoop() {
  lumoria_js_link_sdl_helpers();
  g_last_frame = Now();
  g_due = g_last_frame;
  SDL_AddEventWatch(OnEvent, nullptr);
  // 0: the browser's own pace (requestAnimationFrame) while frames are wanted; main returns and the
  // page keeps the loop.
  emscripten_set_main_loop(Tick, 0, 0);
}

void Browser::SharePicture(const std::string& path, const std::string& title, const std::string& text) {
  lumoria_js_offer_file(path.c_str(), title.c_str(), text.c_str(), 1);
}

void Browser::DownloadPicture(const std::string& path) {
  lumoria_js_offer_file(path.c_str(), "", "", 0);
}

void Browser::PageSize(int* width, int* height) {
  *width = lumoria_js_page_width();
  *height = lumoria_js_page_height();
}

}  // namespace platform

#else

namespace platform {
void Browser::RunMainLoop() {}
void Browser::SharePicture(const std::string&, const std::string&, const std::string&) {}
void Browser::DownloadPicture(const std::string&) {}
void Browser::PageSize(int* width, int* height) {
  *width = 0;
  *height = 0;
}
}  // namespace platform

#endif
