// Checks for what only a programming mistake can break: a builder handed no parent, a component whose
// fields were never wired, a port read before it was set up. Outside input (files, settings, replies) is
// checked and answered, never asserted.
//
//   if (!LUMORIA_ASSERT(canvas)) return;
//
// A failed check aborts with the expression, the file and the line where the tests are built (the
// LUMORIA_ASSERTS build option), so a test run sees every one; elsewhere it logs once per place and
// answers false, and the guard around it carries on as before.
#pragma once

namespace platform {

enum class AssertMode { Abort, LogOnce };
// What a failed check does; starts as the build chose. Tests of the logging switch it for a while.
AssertMode& CurrentAssertMode();
// Reports a failed check at file:line (aborting, or logging once through logged); answers false.
bool AssertFailed(const char* expression, const char* file, int line, bool& logged);

}  // namespace platform

// True when cond holds; otherwise reports it (see above) and is false. One flag per place for the
// log-once mode.
#define LUMORIA_ASSERT(cond)                                                                      \
  (static_cast<bool>(cond) || ::platform::AssertFailed(#cond, __FILE__, __LINE__, []() -> bool& { \
     static bool logged = false;                                                                  \
     return logged;                                                                               \
   }()))
