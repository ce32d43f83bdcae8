// Registers the game's scenes and templates with the engine.
#pragma once

namespace app {

// Registers "Loading", "Start" and every template the game folders own.
void RegisterGame();
// The scene the app opens on.
inline constexpr const char* kFirstScene = "Loading";

}  // namespace app
