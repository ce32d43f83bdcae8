// Builds the sign-in calendar (its panel, seven day cards, the two sign-in buttons) and the tool button
// that opens it again, on the HUD canvas.
#pragma once
#include <string>

namespace platform {
class Node;
}

namespace signin {

// Paths of what BuildSignInUi makes, below the canvas.
inline constexpr const char* kPanelPath = "SignInPanel";
inline constexpr const char* kOpenButtonPath = "SignInButton";
std::string DayCellPath(int day);  // day 1..7
inline constexpr const char* kSigninPath = "SignInPanel/Card/Signin";
inline constexpr const char* kDoublePath = "SignInPanel/Card/DoubleSignin";
inline constexpr const char* kClosePath = "SignInPanel/Card/Close";
// How long the panel takes to open or close, in seconds.
inline constexpr float kPanelSeconds = 0.3f;

// Call before the economy's panels, so the counters and the reward flight draw over the calendar.
void BuildSignInUi(platform::Node* hudCanvas);

}  // namespace signin
