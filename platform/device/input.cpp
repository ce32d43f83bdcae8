// Input state built from SDL events once per frame; window events; the pause while minimized.
#include "platform/device/input.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <set>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/core/app.h"
#include "platform/io/log.h"
#include "platform/io/wake.h"

namespace platform {

namespace {

#ifdef __EMSCRIPTEN__
// The page's hidden text area takes the keyboard while a field is open (pre.js).
EM_JS(void, lumoria_js_text_entry, (int on), {
  if (Module["lumoriaText"]) Module["lumoriaText"].want(!!on);
});
#endif

// Marks events made by InjectMouse*: their coordinates are already logical-screen pixels.
constexpr Uint32 kInjected = 0x7FFFFFF0u;

struct InputState {
  SDL_Window* window = nullptr;
  int width = 1080, height = 1920;
  bool down[3] = {false, false, false};
  bool pressed[3] = {false, false, false};
  bool released[3] = {false, false, false};
  Vec2 pos;       // top-left origin
  Vec2 prev_pos;  // at the end of the previous frame
  Vec2 press_delta_base;
  Vec2 wheel;
  std::set<KeyCode> held, went_down, went_up, repeated;
  std::map<KeyCode, std::pair<bool, bool>> down_modifiers;  // Control, Shift when each key went down
  std::string text;
  std::deque<SDL_Event> pending;
  std::vector<bool> focus_events;
  std::vector<bool> pause_events;
  bool minimized = false;
  bool text_input = false;
};
InputState S;

KeyCode FromSdl(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_LEFT:
      return KeyCode::Left;
    case SDLK_RIGHT:
      return KeyCode::Right;
    case SDLK_UP:
      return KeyCode::Up;
    case SDLK_DOWN:
      return KeyCode::Down;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_a:
      return KeyCode::A;
    case SDLK_z:
      return KeyCode::Z;
    case SDLK_q:
      return KeyCode::Q;
    case SDLK_r:
      return KeyCode::R;
    case SDLK_y:
      return KeyCode::Y;
    case SDLK_F11:
      return KeyCode::F11;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return KeyCode::Control;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return KeyCode::Shift;
    case SDLK_PAGEUP:
      return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
      return KeyCode::PageDown;
    default:
      return KeyCode::None;
  }
}

SDL_Keycode ToSdl(KeyCode k) {
  switch (k) {
    case KeyCode::Escape:
      return SDLK_ESCAPE;
    case KeyCode::Space:
      return SDLK_SPACE;
    case KeyCode::Return:
      return SDLK_RETURN;
    case KeyCode::Backspace:
      return SDLK_BACKSPACE;
    case KeyCode::Tab:
      return SDLK_TAB;
    case KeyCode::Left:
      return SDLK_LEFT;
    case KeyCode::Right:
      return SDLK_RIGHT;
    case KeyCode::Up:
      return SDLK_UP;
    case KeyCode::Down:
      return SDLK_DOWN;
    case KeyCode::Delete:
      return SDLK_DELETE;
    case KeyCode::A:
      return SDLK_a;
    case KeyCode::Z:
      return SDLK_z;
    case KeyCode::Q:
      return SDLK_q;
    case KeyCode::R:
      return SDLK_r;
    case KeyCode::Y:
      return SDLK_y;
    case KeyCode::F11:
      return SDLK_F11;
    case KeyCode::Control:
      return SDLK_LCTRL;
    case KeyCode::Shift:
      return SDLK_LSHIFT;
    case KeyCode::PageUp:
      return SDLK_PAGEUP;
    case KeyCode::PageDown:
      return SDLK_PAGEDOWN;
    default:
      return SDLK_UNKNOWN;
  }
}

int ButtonIndex(Uint8 b) {
  return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1;
}

// Event points are logical-screen pixels already: the renderer's logical size maps window points
// (letterbox and pixel density undone) before the event reaches the queue.
Vec2 ToLogical(int x, int y, Uint32) {
  return {float(x), float(y)};
}

// Applies one event; false when it must wait for the next frame (a second change of the same button,
// or a move after a release, would otherwise be lost within one frame).
bool Apply(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION: {
      if (S.released[0]) return false;
      S.pos = ToLogical(e.motion.x, e.motion.y, e.motion.which);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int b = ButtonIndex(e.button.button);
      if (b < 0) return true;
      if (S.pressed[b] || S.released[b]) return false;
      S.pos = ToLogical(e.button.x, e.button.y, e.button.which);
      bool isDown = e.type == SDL_MOUSEBUTTONDOWN;
      if (isDown == S.down[b]) return true;
      S.down[b] = isDown;
      (isDown ? S.pressed : S.released)[b] = true;
      if (b == 0 && isDown) S.prev_pos = S.pos;  // a new touch starts without movement
      return true;
    }
    case SDL_MOUSEWHEEL:
      S.wheel.x += e.wheel.preciseX;
      S.wheel.y += e.wheel.preciseY;
      return true;
    case SDL_KEYDOWN: {
      // Paste arrives as typed text, so every text entry takes it.
      if (e.key.keysym.sym == SDLK_v && (e.key.keysym.mod & KMOD_CTRL) && SDL_HasClipboardText()) {
        if (char* clip = SDL_GetClipboardText()) {
          S.text += clip;
          SDL_free(clip);
        }
        return true;
      }
      KeyCode k = FromSdl(e.key.keysym.sym);
      if (k != KeyCode::None && e.key.repeat && S.held.count(k)) S.repeated.insert(k);
      if (k == KeyCode::None || e.key.repeat) return true;
      if (S.went_down.count(k) || S.went_up.count(k)) return false;
      // A field takes a frame's text before its editing keys: a key after text waits for the next frame,
      // so typing "ab", Backspace, "c" quickly still ends in "ac".
      if (!S.text.empty() && (k == KeyCode::Backspace || k == KeyCode::Return)) return false;
      S.down_modifiers[k] = {(e.key.keysym.mod & KMOD_CTRL) != 0 || S.held.count(KeyCode::Control) > 0,
                             (e.key.keysym.mod & KMOD_SHIFT) != 0 || S.held.count(KeyCode::Shift) > 0};
      S.held.insert(k);
      S.went_down.insert(k);
      return true;
    }
    case SDL_KEYUP: {
      KeyCode k = FromSdl(e.key.keysym.sym);
      if (k == KeyCode::None) return true;
      if (S.went_up.count(k)) return false;
      S.held.erase(k);
      S.went_up.insert(k);
      return true;
    }
    case SDL_TEXTINPUT:
      // Text after a Backspace or Return of this frame waits for the next one (see above).
      if (S.went_down.count(KeyCode::Backspace) || S.went_down.count(KeyCode::Return)) return false;
      S.text += e.text.text;
      return true;
    case SDL_QUIT:
      Engine::Get().QuitFromWindow();
      return true;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          S.focus_events.push_back(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // The button-up will never come: release the press here, so nothing stays held.
          if (S.down[0]) {
            if (S.pressed[0] || S.released[0]) return false;
            S.down[0] = false;
            S.released[0] = true;
          }
          S.focus_events.push_back(false);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          if (!S.minimized) S.pause_events.push_back(true);
          S.minimized = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          // Only a return from minimized resumes: un-maximizing also sends "restored".
          if (S.minimized) S.pause_events.push_back(false);
          S.minimized = false;
          break;
        default:
          break;
      }
      return true;
    default:
      return true;
  }
}

void Push(SDL_Event& e) {
  if (SDL_WasInit(SDL_INIT_EVENTS))
    SDL_PushEvent(&e);
  else
    S.pending.push_back(e);
}

class InputModule : public EngineModule {
 public:
  void PollEvents() override {
    // Minimized: sleep on the event queue instead of drawing frames nobody sees.
    while (S.window && (SDL_GetWindowFlags(S.window) & SDL_WINDOW_MINIMIZED) &&
           !Engine::Get().quitting()) {
      SDL_Event e;
      if (SDL_WaitEventTimeout(&e, 200)) S.pending.push_back(e);
      if (!S.pending.empty() && S.pending.back().type == SDL_QUIT) Engine::Get().Quit();
      if (!(SDL_GetWindowFlags(S.window) & SDL_WINDOW_MINIMIZED)) break;
    }
    Input::BeginFrame();
  }
  // A window sleeps on its event queue; the event that ends the wait is the next frame's first.
  // A worker's wake (a web answer, a decoded picture) arrives as an event of its own.
  std::optional<double> WaitForEvents(double seconds) override {
    if (!S.window || !SDL_WasInit(SDL_INIT_EVENTS)) return std::nullopt;
    auto start = std::chrono::steady_clock::now();
    if (RestUntilWoken(0)) return 0.0;
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, int(std::ceil(std::min(seconds, 60.0) * 1000)))) S.pending.push_back(e);
    RestUntilWoken(0);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  void Shutdown() override { SetMainLoopWaker(nullptr); }
  void EndFrame() override {
    // Focus and pause reach components between frames.
    auto focus = std::move(S.focus_events);
    auto pause = std::move(S.pause_events);
    S.focus_events.clear();
    S.pause_events.clear();
    for (bool f : focus) Engine::Get().SendFocus(f);
    for (bool p : pause) Engine::Get().SendPause(p);
    S.prev_pos = S.pos;
  }
};

}  // namespace

bool Input::simulateMouseWithTouches = true;

std::unique_ptr<EngineModule> MakeInputModule(SDL_Window* window, int logicalW, int logicalH) {
  S = InputState();
  S.window = window;
  S.width = logicalW;
  S.height = logicalH;
  // SDL starts with text input on; it stays off until a field takes the keyboard.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
  if (window) {
    static const Uint32 wake = SDL_RegisterEvents(1);
    SetMainLoopWaker([] {
      if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
      SDL_Event e{};
      e.type = wake;
      SDL_PushEvent(&e);
    });
  }
  return std::make_unique<InputModule>();
}

void Input::BeginFrame() {
  for (int b = 0; b < 3; ++b) S.pressed[b] = S.released[b] = false;
  S.went_down.clear();
  S.went_up.clear();
  S.repeated.clear();
  S.down_modifiers.clear();
  S.text.clear();
  S.wheel = {};
  if (SDL_WasInit(SDL_INIT_EVENTS)) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) S.pending.push_back(e);
  }
  while (!S.pending.empty()) {
    if (!Apply(S.pending.front())) break;
    S.pending.pop_front();
  }
}

void Input::SetTextInput(bool on) {
  if (S.text_input == on) return;
  S.text_input = on;
#ifdef __EMSCRIPTEN__
  lumoria_js_text_entry(on ? 1 : 0);
#endif
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}
bool Input::textInputOn() {
  return S.text_input;
}

void Input::Reset() {
  SetTextInput(false);
  SDL_Window* w = S.window;
  int width = S.width, height = S.height;
  S = InputState();
  S.window = w;
  S.width = width;
  S.height = height;
}

bool Input::GetMouseButtonDown(int button) {
  return button >= 0 && button < 3 && S.pressed[button];
}
bool Input::GetMouseButton(int button) {
  return button >= 0 && button < 3 && S.down[button];
}
bool Input::GetMouseButtonUp(int button) {
  return button >= 0 && button < 3 && S.released[button];
}
Vec2 Input::mousePosition() {
  return {S.pos.x, float(S.height) - S.pos.y};
}
Vec2 Input::mouseScrollDelta() {
  return S.wheel;
}

int Input::touchCount() {
  return (S.down[0] || S.released[0]) ? 1 : 0;
}

Touch Input::GetTouch(int index) {
  Touch t;
  if (index != 0 || touchCount() == 0) return t;
  t.fingerId = 0;
  t.position = mousePosition();
  t.deltaPosition = {S.pos.x - S.prev_pos.x, -(S.pos.y - S.prev_pos.y)};
  if (S.pressed[0])
    t.phase = TouchPhase::Began;
  else if (S.released[0])
    t.phase = TouchPhase::Ended;
  else
    t.phase = (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) ? TouchPhase::Moved : TouchPhase::Stationary;
  return t;
}

bool Input::GetKeyDown(KeyCode key) {
  return S.went_down.count(key) > 0;
}
bool Input::GetKey(KeyCode key) {
  return S.held.count(key) > 0;
}
bool Input::GetKeyRepeat(KeyCode key) {
  return S.went_down.count(key) > 0 || S.repeated.count(key) > 0;
}
bool Input::GetKeyUp(KeyCode key) {
  return S.went_up.count(key) > 0;
}
bool Input::anyKeyDown() {
  return !S.went_down.empty();
}
bool Input::GetShortcutDown(KeyCode key, bool control, bool shift) {
  auto it = S.down_modifiers.find(key);
  return it != S.down_modifiers.end() && it->second.first == control && it->second.second == shift;
}
const std::string& Input::inputString() {
  return S.text;
}

void Input::InjectMouseMove(float x, float y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = kInjected;
  e.motion.x = int(std::lround(x));
  e.motion.y = int(std::lround(y));
  Push(e);
}

void Input::InjectMouseButton(float x, float y, bool down, int button) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.which = kInjected;
  e.button.button = button == 1 ? SDL_BUTTON_RIGHT : button == 2 ? SDL_BUTTON_MIDDLE : SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = int(std::lround(x));
  e.button.y = int(std::lround(y));
  Push(e);
}

void Input::InjectWheel(float dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.which = kInjected;
  e.wheel.y = int(dy);
  e.wheel.preciseY = dy;
  Push(e);
}

void Input::InjectKey(KeyCode key, bool down, bool repeat) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = down && repeat ? 1 : 0;
  e.key.keysym.sym = ToSdl(key);
  Push(e);
}

void Input::InjectText(const std::string& utf8) {
  // SDL carries at most 31 bytes per event; split on code point boundaries.
  size_t i = 0;
  while (i < utf8.size()) {
    size_t n = 0;
    while (i + n < utf8.size()) {
      size_t len = 1;
      unsigned char c = utf8[i + n];
      if (c >= 0xF0)
        len = 4;
      else if (c >= 0xE0)
        len = 3;
      else if (c >= 0xC0)
        len = 2;
      len = std::min(len, utf8.size() - i - n);  // a cut-off character at the end is sent as it is
      if (n + len > 28) break;
      n += len;
    }
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::memcpy(e.text.text, utf8.data() + i, std::min(n, sizeof(e.text.text) - 1));
    Push(e);
    i += n;
  }
}

void Input::CancelPointer() {
  if (S.down[0]) InjectMouseButton(S.pos.x, S.pos.y, false);
}

KeyCode Input::KeyFromName(const std::string& name) {
  static const std::pair<const char*, KeyCode> names[] = {
      {"escape", KeyCode::Escape}, {"back", KeyCode::Escape},  {"space", KeyCode::Space},
      {"return", KeyCode::Return}, {"enter", KeyCode::Return}, {"backspace", KeyCode::Backspace},
      {"tab", KeyCode::Tab},       {"left", KeyCode::Left},    {"right", KeyCode::Right},
      {"up", KeyCode::Up},         {"down", KeyCode::Down},    {"delete", KeyCode::Delete},
      {"a", KeyCode::A},           {"z", KeyCode::Z},          {"q", KeyCode::Q},
      {"r", KeyCode::R},           {"y", KeyCode::Y},          {"f11", KeyCode::F11},
      {"ctrl", KeyCode::Control},  {"control", KeyCode::Control}, {"shift", KeyCode::Shift},
      {"pageup", KeyCode::PageUp}, {"pagedown", KeyCode::PageDown}};
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (auto& [n, k] : names)
    if (lower == n) return k;
  return KeyCode::None;
}

}  // namespace platform
