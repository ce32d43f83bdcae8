// Every call the dress-up screens make to their neighbours, one function object each with a safe
// default; app/Wiring.cpp connects them at start and is the only file that sets them (one comment line
// per member, for the table of ports in docs/ARCHITECTURE.md).
#pragma once

#include <optional>
#include <string>

#include "data/Ports.h"

class ReturnButton;

namespace dressup {

struct Ports {
  // The purchase dialog's decline button, pushed on the back-key stack with a locked cell's offer (default:
  // none).
  Port<ReturnButton*()> noBuyButton = []() -> ReturnButton* { return nullptr; };
  // Hides the suit preview that a suit's offer showed, when a cell's offer follows (default: nothing to
  // hide).
  Port<void()> hideSuitPreview = [] {};
  // Today as the sign-in knows it from the network, "yyyy-mm-dd", for the daily styling challenge (default:
  // none, and the challenge waits for it).
  Port<std::optional<std::string>()> challengeDay = [] { return std::optional<std::string>(); };
  // Asks the network for today again, as the calendar does when it opens without it (default: nothing).
  Port<void()> askForDay = [] {};
};
inline Ports ports;

}  // namespace dressup
