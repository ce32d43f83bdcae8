// The automation script runner and the scene dump (the one place that builds JSON with nlohmann).
#include "platform/host/automation.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/host/android.h"
#include "platform/core/app.h"
#include "platform/render/capture.h"
#include "platform/io/file_load.h"
#include "platform/io/files.h"
#include "platform/io/ntp.h"
#include "platform/io/web.h"
#include "platform/device/input.h"
#include "platform/io/log.h"
#include "platform/ui/physics.h"
#include "platform/render/render.h"
#include "platform/core/routines.h"
#include "platform/ui/ui.h"

namespace platform {

namespace {

using json = nlohmann::json;

// Runs text scripts line by line against the engine and writes the active scene out as JSON.
// RunAutomationText trims each line and hands it to RunCommand, which injects input and steps
// frames so the game reacts before the next line is read. A command that fails throws, and the
// line loop turns the exception into one message with the origin and line number. The dump walks
// the node tree into a flat array, and components write their own fields through a small JSON
// adapter. Taps and dumps measure nodes with the same function, so a tap lands at the centre of
// the rectangle a dump reports.
class JsonFields : public FieldWriter {
 public:
  explicit JsonFields(json& out) : out_(out) {}
  void Null(std::string_view key) override { out_[std::string(key)] = nullptr; }
  void Bool(std::string_view key, bool value) override { out_[std::string(key)] = value; }
  void Number(std::string_view key, double value) override {
    // JSON has no notation for NaN or infinity; such a value becomes null and the key stays
    // present.
    if (std::isfinite(value))
      out_[std::string(key)] = value;
    else
      out_[std::string(key)] = nullptr;
  }
  void Text(std::string_view key, std::string_view value) override {
    out_[std::string(key)] = std::string(value);
  }
  void Numbers(std::string_view key, const std::vector<double>& values) override {
    json arr = json::array();
    // A non-finite entry turns into null in its own slot, so the entries after it keep their
    // index.
    for (double v : values) arr.push_back(std::isfinite(v) ? json(v) : json(nullptr));
    out_[std::string(key)] = arr;
  }

 private:
  json& out_;
};

json Vec(Vec3 v) {
  return json::array({v.x, v.y, v.z});
}

// Screen rectangle (top-left origin) of what a node shows: its UI rect, its sprite, or its collider.
std::optional<Rect> ScreenRectOf(const Node& n) {
  int h = ScreenHeight();
  // A RectTransform counts only below a Canvas; without one the node falls through to its sprite,
  // then its collider.
  if (auto* rt = n.GetComponent<RectTransform>(); rt && n.GetComponentInParent<Canvas>()) {
    Rect r = rt->screenRect();
    // Flips a rectangle measured from the bottom: on a screen 720 high, y 100 with height 50 has
    // its top edge at 720 - 100 - 50 = 570.
    return Rect{r.x, h - r.y - r.height, r.width, r.height};
  }
  auto project = [&](Rect world) {
    Camera* cam = Camera::main();
    Vec3 a = cam->WorldToScreenPoint({world.x, world.y, 0});
    Vec3 b = cam->WorldToScreenPoint({world.x + world.width, world.y + world.height, 0});
    // The projected corners are sorted so that width and height come out non-negative whichever
    // way the corners land.
    float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    return Rect{x0, h - y1, x1 - x0, y1 - y0};
  };
  if (auto* sr = n.GetComponent<SpriteRenderer>())
    if (auto b = sr->worldBounds()) return project(*b);
  if (auto* bc = n.GetComponent<BoxCollider>()) {
    // The bounds start inside out, so the first corner sets all four of them.
    float minx = 1e30f, miny = 1e30f, maxx = -1e30f, maxy = -1e30f;
    for (float sx : {-0.5f, 0.5f})
      for (float sy : {-0.5f, 0.5f}) {
        // Each corner goes through the node's transform, so a turned box gives the upright
        // rectangle around it: an unscaled 2 by 2 box turned 45 degrees measures about 2.83 each
        // way.
        Vec3 p = n.TransformPoint({bc->center.x + sx * bc->size.x, bc->center.y + sy * bc->size.y, 0});
        minx = std::min(minx, p.x);
        maxx = std::max(maxx, p.x);
        miny = std::min(miny, p.y);
        maxy = std::max(maxy, p.y);
      }
    return project({minx, miny, maxx - minx, maxy - miny});
  }
  return std::nullopt;
}

// Adds the node and then its subtree to one flat list, parent before children; path and
// siblingIndex carry the hierarchy. Inactive nodes are included.
void DumpNode(const Node& n, json& nodes) {
  json e;
  e["path"] = n.path();
  e["name"] = n.name();
  e["active"] = n.activeSelf();
  e["activeInHierarchy"] = n.activeInHierarchy();
  e["siblingIndex"] = n.GetSiblingIndex();
  e["tag"] = n.tag();
  e["localPosition"] = Vec(n.localPosition());
  e["position"] = Vec(n.position());
  e["localScale"] = Vec(n.localScale());
  e["rotation"] = Vec(n.localEulerAngles());
  e["worldRotation"] = n.rotationZ();
  // Hundredths of a pixel: enough for a tester, free of float noise.
  auto round = [](float v) { return std::round(double(v) * 100.0) / 100.0; };
  if (auto r = ScreenRectOf(n))
    e["screenRect"] = json::array({round(r->x), round(r->y), round(r->width), round(r->height)});
  else
    e["screenRect"] = nullptr;
  json comps = json::array();
  for (auto& c : n.components()) {
    json cj;
    cj["type"] = c->TypeName();
    // The writer holds a reference to cj, so the fields must be written before cj is moved into
    // the list.
    JsonFields w(cj);
    // A component that throws costs only the rest of its own fields: those already written stay,
    // and the message is stored beside them.
    try {
      c->DumpFields(w);
    } catch (const std::exception& ex) {
      cj["dumpError"] = ex.what();
    }
    // Filled in only when the component did not write the key itself, so its own value wins.
    if (!cj.contains("enabled")) cj["enabled"] = c->enabled();
    comps.push_back(std::move(cj));
  }
  e["components"] = std::move(comps);
  nodes.push_back(std::move(e));
  for (auto& child : n.children()) DumpNode(*child, nodes);
}

// Centre of a node on screen (top-left origin).
Vec2 ScreenCentreOf(const Node& n) {
  if (auto r = ScreenRectOf(n)) return {r->x + r->width * 0.5f, r->y + r->height * 0.5f};
  // A node with nothing to measure is tapped at its own position, flipped to a top-left origin
  // like the rectangles.
  Vec3 s = Camera::main()->WorldToScreenPoint(n.position());
  return {s.x, ScreenHeight() - s.y};
}

// Its base is runtime_error, not logic_error, which keeps it clear of the handler in Num that
// catches what std::stof throws.
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Index 0 is the command word, so i = 1 is the first argument.
float Num(const std::vector<std::string>& a, size_t i) {
  if (i >= a.size()) throw ScriptError("missing argument " + std::to_string(i));
  try {
    size_t used = 0;
    float v = std::stof(a[i], &used);
    // std::stof stops at the first character it cannot use: "12px" gives 12 with used = 2 of 4,
    // which is refused here. It also accepts "inf" and "nan", hence the finite test.
    if (used != a[i].size() || !std::isfinite(v)) throw ScriptError("not a number: " + a[i]);
    return v;
  } catch (const std::logic_error&) {
    throw ScriptError("not a number: " + a[i]);
  }
}

// No command runs longer than an hour of game time: a typo such as "wait 1e9" would otherwise keep a
// test run busy for ever.
constexpr float kMaxSeconds = 3600;
constexpr int kMaxFrames = 3600 * 60;

int Count(const std::vector<std::string>& a, size_t i) {
  float v = Num(a, i);
  if (v < 0 || v != std::floor(v)) throw ScriptError("not a frame count: " + a[i]);
  // Checked before the cast, so the conversion to int stays in range.
  if (v > float(kMaxFrames))
    throw ScriptError(a[i] + " frames is more than an hour of game time (at most " +
                      std::to_string(kMaxFrames) + ")");
  return int(v);
}

// dump and shot write only where nothing is or a plain file is: never through a link or onto a device.
void RequireWritableTarget(const std::string& path) {
  std::string why;
  if (!Files::IsWritableTarget(path, &why)) throw ScriptError("cannot write " + path + ": " + why);
}

void Arity(const std::vector<std::string>& a, size_t n) {
  // The command word is in the list too, hence n + 1.
  if (a.size() != n + 1)
    throw ScriptError(a[0] + " takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s") + ", got " +
                      std::to_string(a.size() - 1));
}

void Frame() {
  Engine::Get().RunFrame();
}

// The pointer moves before the button goes down, and one frame runs with it held. It stays down
// until a Release, so frames can pass in between.
void Press(float x, float y) {
  Input::InjectMouseMove(x, y);
  Input::InjectMouseButton(x, y, true);
  Frame();
}
void Release(float x, float y) {
  Input::InjectMouseButton(x, y, false);
  Frame();
}

std::string Unquote(std::string s) {
  // Only a matching pair is removed. The length test keeps a lone quote from counting as both
  // ends.
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

// Runs one command; false on quit.
bool RunCommand(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> a;
  for (std::string w; in >> w;) a.push_back(w);
  // The caller skips blank lines, so there is at least one word here.
  const std::string& cmd = a[0];
  Engine& e = Engine::Get();
  if (cmd == "frames") {
    Arity(a, 1);
    e.RunFrames(Count(a, 1));
  } else if (cmd == "wait") {
    Arity(a, 1);
    float s = Num(a, 1);
    if (s < 0) throw ScriptError("negative wait");
    if (s > kMaxSeconds)
      throw ScriptError("a wait of " + a[1] + " seconds is more than an hour of game time (at most " +
                        std::to_string(int(kMaxSeconds)) + ")");
    e.RunFor(s);
  } else if (cmd == "settle") {
    Arity(a, 0);
    // Work in the background (web requests, time lookups, file reads) finishes in real time, not in game
    // time: frames run, about sixty a second, until none is under way, for at most half a minute.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    auto busy = [] { return WebRequest::InFlight() > 0 || FileLoad::InFlight() > 0 || NtpQuery::InFlight() > 0; };
    while (busy()) {
      if (std::chrono::steady_clock::now() > deadline) throw ScriptError("background work still under way after 30 s");
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    // The routines waiting on it take their next step.
    e.RunFrames(2);
  } else if (cmd == "tap") {
    if (a.size() < 2) throw ScriptError("tap takes a node path");
    // The path is cut from the raw line, not taken from the split words, so blanks inside a node
    // name survive.
    std::string path = line.substr(line.find("tap") + 3);
    path = Unquote(path.substr(path.find_first_not_of(" \t")));
    while (!path.empty() && (path.back() == ' ' || path.back() == '\t')) path.pop_back();
    Scene* scene = SceneManager::active();
    Node* n = scene ? scene->Find(path) : nullptr;
    if (!n) throw ScriptError("no node at path " + path);
    // The point is taken once, before the press; the release uses it again even if the node moves
    // in the frame between.
    Vec2 c = ScreenCentreOf(*n);
    Press(c.x, c.y);
    Release(c.x, c.y);
  } else if (cmd == "tap-at") {
    Arity(a, 2);
    float x = Num(a, 1), y = Num(a, 2);
    Press(x, y);
    Release(x, y);
  } else if (cmd == "press") {
    Arity(a, 2);
    Press(Num(a, 1), Num(a, 2));
  } else if (cmd == "move") {
    Arity(a, 2);
    Input::InjectMouseMove(Num(a, 1), Num(a, 2));
    Frame();
  } else if (cmd == "release") {
    Arity(a, 2);
    float x = Num(a, 1), y = Num(a, 2);
    Input::InjectMouseMove(x, y);
    Release(x, y);
  } else if (cmd == "drag") {
    Arity(a, 5);
    float x1 = Num(a, 1), y1 = Num(a, 2), x2 = Num(a, 3), y2 = Num(a, 4);
    int frames = Count(a, 5);
    if (frames < 1) throw ScriptError("drag needs at least one frame");
    Press(x1, y1);
    for (int i = 1; i <= frames; ++i) {
      // Press has already run a frame at the start point, so i begins at 1: from x 0 to 100 in 4
      // frames the pointer visits 25, 50, 75 and 100. With press and release that makes six
      // frames.
      float t = float(i) / frames;
      Input::InjectMouseMove(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
      Frame();
    }
    Release(x2, y2);
  } else if (cmd == "key") {
    Arity(a, 1);
    // "ctrl+shift+z": the keys go down in order in one frame and come up together in the next.
    std::vector<KeyCode> keys;
    std::istringstream parts(a[1]);
    for (std::string part; std::getline(parts, part, '+');) {
      KeyCode k = Input::KeyFromName(part);
      // Every name is resolved before the first key goes down, so a bad name cannot leave a key
      // held.
      if (k == KeyCode::None) throw ScriptError("unknown key " + a[1]);
      keys.push_back(k);
    }
    if (keys.empty()) throw ScriptError("unknown key " + a[1]);
    for (KeyCode k : keys) Input::InjectKey(k, true);
    Frame();
    for (KeyCode k : keys) Input::InjectKey(k, false);
    Frame();
  } else if (cmd == "text") {
    if (a.size() < 2) throw ScriptError("text takes a string");
    std::string rest = line.substr(line.find("text") + 4);
    // Unlike a tap path, trailing blanks are kept as part of the text. Leading ones need quotes.
    rest = Unquote(rest.substr(rest.find_first_not_of(" \t")));
    Input::InjectText(rest);
    Frame();
  } else if (cmd == "focus") {
    Arity(a, 1);
    if (a[1] != "lost" && a[1] != "gained") throw ScriptError("focus takes lost or gained");
    // The pointer is cancelled before the game hears that focus is gone.
    if (a[1] == "lost") Input::CancelPointer();
    e.SendFocus(a[1] == "gained");
  } else if (cmd == "shot") {
    Arity(a, 1);
    RequireWritableTarget(a[1]);
    if (!Capture::SavePNG(ReadScreen(), a[1])) throw ScriptError("cannot write " + a[1]);
  } else if (cmd == "dump") {
    Arity(a, 1);
    RequireWritableTarget(a[1]);
    if (!WriteSceneDump(a[1])) throw ScriptError("cannot write " + a[1]);
  } else if (cmd == "quit") {
    Arity(a, 0);
    // As the window's close button does: pending saves finish first.
    e.Quit();
    while (!e.quitRequested()) e.RunFrame();
    // Ends the script as a success; lines after quit are not read.
    return false;
  } else {
    throw ScriptError("unknown command " + cmd);
  }
  return true;
}

}  // namespace

std::string SceneDumpText() {
  json doc;
  doc["frame"] = Time::frameCount();
  doc["time"] = Time::time();
  doc["screen"] = json::array({ScreenWidth(), ScreenHeight()});
  json nodes = json::array();
  if (Scene* scene = SceneManager::active()) {
    doc["scene"] = scene->name();
    // Frames lay out only what shows; the dump shows where everything sits, faded-out panels too.
    LayoutAllCanvases(true);
    // Has to follow the layout pass, because the nodes' screen rectangles are read here.
    for (auto& r : scene->roots()) DumpNode(*r, nodes);
  } else {
    doc["scene"] = nullptr;
  }
  doc["nodes"] = std::move(nodes);
  std::string toast = Toasts::current();
  doc["toast"] = toast.empty() ? json(nullptr) : json(toast);
  // Texts are not checked for valid UTF-8 anywhere; a broken byte must not cost the whole dump.
  return doc.dump(1, ' ', true, json::error_handler_t::replace);
}

bool WriteSceneDump(const std::string& filePath) {
  // The whole text is built before the write begins.
  return Files::WriteAtomic(filePath, SceneDumpText() + "\n");
}

int RunAutomationText(const std::string& text, const std::string& origin, std::string* error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Skipped lines count too, so the number in a message matches the script as an editor shows
    // it.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Every blank counts as space (the command reader splits on all of them).
    size_t start = line.find_first_not_of(" \t\v\f\r\n");
    if (start == std::string::npos || line[start] == '#') continue;
    line = line.substr(start);
    try {
      if (!RunCommand(line)) return 0;
    } catch (const std::exception& ex) {
      std::string message =
          origin + ":" + std::to_string(number) + ": " + ex.what() + " (in \"" + line + "\")";
      LogError() << message;
      std::fprintf(stderr, "lumoria: %s\n", message.c_str());
      if (error) *error = message;
      return 1;
    }
    // The game itself may have asked to quit during the command's frames; the remaining lines are
    // dropped and the run still counts as a success.
    if (Engine::Get().quitRequested()) return 0;
  }
  return 0;
}

int RunAutomationScript(const std::string& path) {
  std::string why;
  auto text = Files::Read(path, Files::kScriptLimit, &why);
  if (!text) {
    std::string message = path + ": cannot read the script: " + why;
    LogError() << message;
    std::fprintf(stderr, "lumoria: %s\n", message.c_str());
    // Kept apart from 1, which means that a command failed.
    return 2;
  }
  return RunAutomationText(*text, path);
}

}  // namespace platform
