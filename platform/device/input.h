// Keyboard, mouse and touch state for the current frame. The mouse acts as touch 0 while its primary
// button is held. Screen points are logical-screen pixels with the origin bottom-left and y up (the
// automation script's top-left coordinates are converted on the way in).
#pragma once
#include <string>

#include "platform/core/scene.h"

namespace platform {

// Control and Shift stand for either side's key.
enum class KeyCode {
  None, Escape, Space, Return, Backspace, Tab, Left, Right, Up, Down, Delete, A, Z,
  Q, R, Y, F11, Control, Shift, PageUp, PageDown
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  // Movement since the previous frame, in pixels.
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // Primary (0), secondary (1), middle (2) button.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition();
  // Wheel movement this frame (y > 0 = away from the user).
  static Vec2 mouseScrollDelta();

  static int touchCount();
  static Touch GetTouch(int index);

  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // Went down this frame, or came again from the system's key repeat while held (walking, nudging).
  static bool GetKeyRepeat(KeyCode key);
  // Whether any key went down this frame.
  static bool anyKeyDown();
  // Whether the key went down this frame with Control and Shift held as given (a shortcut; a quick
  // press may be over within one frame, so this reads the modifiers of the moment it went down).
  static bool GetShortcutDown(KeyCode key, bool control, bool shift);
  // Text typed this frame (UTF-8).
  static const std::string& inputString();
  // The system's text input (and with it an on-screen keyboard or an input method) is on only while a
  // text field is being typed into; the event system switches it.
  static void SetTextInput(bool on);
  static bool textInputOn();

  // Whether touches are turned into pointer events (always on here; the flag is kept for callers).
  static bool simulateMouseWithTouches;

  // Synthetic input (automation, tests): queued as platform events and read by the next frame's event
  // step, exactly like a real mouse. Coordinates are screen pixels with the origin top-left.
  static void InjectMouseMove(float x, float y);
  // button: primary (0), secondary (1), middle (2).
  static void InjectMouseButton(float x, float y, bool down, int button = 0);
  static void InjectWheel(float dy);
  // repeat: a repeat of a held key, as the system sends while it stays down.
  static void InjectKey(KeyCode key, bool down, bool repeat = false);
  static void InjectText(const std::string& utf8);
  // Lets go of a held primary button at the pointer (a lost window focus must not leave a press held);
  // the release is read by the next frame.
  static void CancelPointer();
  // Key names of scripts ("Escape", "Space", "Return", ...); None when unknown.
  static KeyCode KeyFromName(const std::string& name);

  // Internal: the event step of the frame.
  static void BeginFrame();
  static void Reset();
};

}  // namespace platform
