// The engine: start-up options, the frame loop and the application services.
//
// Frame order:
//   1. platform events -> input state            (modules: PollEvents)
//   2. pointer events on colliders, UI events     (modules: DeliverPointer)
//   3. first-frame handlers, then per-frame handlers
//   4. due routines, delayed and repeating calls; finished web requests and background loads
//   5. after-frame handlers
//   6. tweens advance; render                     (modules: AdvanceTweens, Render)
//   7. deferred destruction; a pending scene switch
// Focus and pause handlers run between frames.
#pragma once
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/routines.h"
#include "platform/core/scene.h"

namespace platform {

struct EngineOptions {
  bool headless = false;
  bool fixedStep = false;
  int screenWidth = 1080;  // logical screen
  int screenHeight = 1920;
  int windowWidth = 540;  // desktop window
  int windowHeight = 960;
  bool windowSizeGiven = false;  // --window: the saved window size does not apply
  std::string dataDir;
  std::string picturesDir;
  std::string settingsPath;
  std::string scriptPath;
  std::string resourcesDir;
  std::string language;  // --language: a shipped language code, over the preference and the environment
};

// Parsed command line. On --help / --version / an error, exitCode is set and message holds the text.
struct CommandLine {
  EngineOptions options;
  std::optional<int> exitCode;
  std::string message;
};
CommandLine ParseCommandLine(int argc, char** argv);
std::string UsageText();
std::string VersionText();

// A part of the engine that joins the frame loop (window and input, UI, tweens, rendering).
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual void PollEvents() {}
  virtual void DeliverPointer() {}
  virtual void AdvanceTweens(float /*dt*/) {}
  virtual void Render() {}
  // After deferred destruction, before the next frame.
  virtual void EndFrame() {}
  virtual void Shutdown() {}
  // Sleeps until a platform event arrives or the seconds have passed, when this module owns the
  // event queue; returns the seconds it waited (none = not this module's job).
  virtual std::optional<double> WaitForEvents(double /*seconds*/) { return std::nullopt; }
};

class Engine {
 public:
  // The one engine. Init sets the clock, folders and settings up; it does not open a window (the render
  // module does that when it is added).
  static Engine& Get();
  void Init(const EngineOptions& options);
  // Drops every scene, routine, module and registration (tests start from scratch).
  void Reset();
  const EngineOptions& options() const { return options_; }

  void AddModule(std::unique_ptr<EngineModule> module);
  template <class T>
  T* GetModule() const {
    for (auto& m : modules_)
      if (auto* t = dynamic_cast<T*>(m.get())) return t;
    return nullptr;
  }

  // Runs one frame.
  void RunFrame();
  // Runs n frames.
  void RunFrames(int n);
  // Runs frames for the given seconds of game time.
  void RunFor(double seconds);
  // Runs frames until Quit (the desktop main loop). Between frames that nothing needs it sleeps until
  // the next platform event or the next due routine, delayed call or wake-up.
  void Run();
  // Asks for the next frame at once (a tween runs, a picture is still being presented, ...). Cleared
  // when a frame begins.
  void RequestFrame() { frame_requested_ = true; }
  // Asks for a frame no later than the given game time (a caret blink, a toast's end).
  void WakeAt(double time);
  // Asks for the next frame of an endless decorative motion (a pulse, a shine, a sparkle): it comes at
  // most kAmbientFrameRate times a second, sooner only when something else needs a frame. The time
  // between two such frames counts into the next frame's delta, so the motion keeps its speed.
  void RequestAmbientFrame();
  static constexpr double kAmbientFrameRate = 30;
  // The share of one core that ambient motion may take: where a frame costs more than that allows at
  // the full ambient rate (a software renderer, a big shine), its frames come less often.
  static constexpr double kAmbientCoreShare = 0.10;
  // Seconds between two ambient frames now.
  double ambientInterval() const { return ambient_interval_; }
  // How often a routine waiting on a condition is looked at while nothing else runs a frame.
  static constexpr double kConditionChecksPerSecond = 10;
  // Game seconds until a frame is due: 0 = at once; infinity = only a platform event needs one.
  double SecondsUntilNextFrame() const;
  // Waits (through the module that owns the event queue, or by sleeping) up to the given seconds and
  // counts the time waited into the clock of the next frame. Returns the seconds waited.
  double WaitForNextFrame(double seconds);
  // Time a loop that is not the engine's (the browser's page loop) rested without a frame: it counts
  // into the clock as a sleep does.
  void CreditRest(double seconds) { slept_ += std::max(0.0, seconds); }
  // Asks to quit, as the exit panel, the window's close button and Ctrl+Q do: the loop ends once no
  // quit guard is busy (a save still waiting for its frame), or a few seconds on at the latest.
  void Quit();
  // True once the loop is to end.
  bool quitRequested() const { return quit_; }
  // True from the ask until the loop ends.
  bool quitting() const { return quit_asked_; }
  // Work that must be finished before the game quits; the function answers true while it is busy.
  void AddQuitGuard(std::function<bool()> busy);
  // Asked when the window's close button or Ctrl+Q would quit: it answers true when it put a question
  // to the player instead (who quits through Quit() if she says so). None: they quit at once.
  void SetQuitQuestion(std::function<bool()> ask) { quit_question_ = std::move(ask); }
  // The window's close button and Ctrl+Q: the quit question first, then Quit().
  void QuitFromWindow();
  bool inFrame() const { return in_frame_; }

  // Focus and pause, delivered to every active component between frames.
  void SendFocus(bool hasFocus);
  void SendPause(bool paused);

  // Wall-clock delta for the next frame when the fixed step is off (the render module measures it).
  void SetFrameDelta(float seconds) { next_delta_ = seconds; }
  // Lets a running test or script advance the clock without frames (e.g. time away from the app).
  void AdvanceClock(double seconds);

  // Internal hooks used by nodes, components and routines.
  void RegisterComponent(Component* component);
  void QueueDestroy(Object* object);
  void StartRoutine(Component* owner, Routine::Handle handle);
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  Engine();
  ~Engine();
  void DestroyPending();
  EngineOptions options_;
  std::vector<std::unique_ptr<EngineModule>> modules_;
  std::unique_ptr<Impl> impl_;
  void CheckQuit();
  bool quit_ = false;
  bool quit_asked_ = false;
  std::chrono::steady_clock::time_point quit_deadline_;
  std::vector<std::function<bool()>> quit_guards_;
  std::function<bool()> quit_question_;
  bool window_quit_ = false;
  bool in_frame_ = false;
  bool frame_requested_ = true;
  double wake_at_ = 0;
  bool ambient_requested_ = false;
  double ambient_interval_ = 1.0 / kAmbientFrameRate;
  double ambient_cost_ = 0;  // processor seconds an ambient frame takes (a running mean)
  double slept_ = 0;
  float next_delta_ = Time_kFixed;
  static constexpr int kFixedRate = 60;
  static constexpr float Time_kFixed = 1.0f / kFixedRate;
};

// Application services the game calls.
class Application {
 public:
  static void Quit();
  // Opens a URL with the desktop's handler (an argument vector, never a shell string). market:// links
  // go to the store host's web page. Returns at once: false when the handler could not be started
  // (headless: true, nothing is started).
  static bool OpenURL(const std::string& url);
  // Replaces the desktop's handler when set (tests); it gets the web address and says whether it opened.
  static inline std::function<bool(const std::string& target)> urlHandler;
  // Every URL asked to open (tests read it).
  static const std::vector<std::string>& openedUrls();
  static void runInBackground(bool value);
  static bool runInBackground();
  // "Android", "Editor" or "Desktop".
  static std::string platformName();
};

}  // namespace platform
