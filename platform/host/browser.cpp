#include "platform/host/browser.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>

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

double Now() {
  return emscripten_get_now() / 1000.0;
}

// One tick of the page's animation frame loop.
void Tick() {
  platform::Engine& engine = platform::Engine::Get();
  if (engine.quitRequested()) {
    emscripten_cancel_main_loop();
    return;
  }
  const double now = Now();
  const bool input = SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
  // A frame asked for since (RequestFrame, a finished load) shows as no wait at all.
  const bool asked = engine.SecondsUntilNextFrame() <= 0;
  if (!input && !asked && now < g_due) {
    g_rested = true;
    return;
  }
  if (g_rested) engine.CreditRest(now - g_last_frame);
  g_rested = false;
  engine.RunFrame();
  g_last_frame = Now();
  g_due = g_last_frame + engine.SecondsUntilNextFrame();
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
  var blob = new Blob([bytes], {type: "image/png"});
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
    var file = new File([blob], name, {type: "image/png"});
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
  return platform::RunAutomationText(text ? text : "", "page script", &g_script_error);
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
  // 0: the browser's own pace (requestAnimationFrame); main returns and the page keeps the loop.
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
