// The automation interface: `lumoria --headless --script FILE`.
//
// One command per line (blank lines and lines starting with # are skipped): frames N, wait SECONDS,
// tap PATH, tap-at X Y, press X Y, move X Y, release X Y, drag X1 Y1 X2 Y2 FRAMES, key NAME,
// text STRING, focus lost|gained, shot FILE.png, dump FILE.json, quit. Screen coordinates are pixels of
// the logical screen with the origin top-left. Taps go through the same input path as a real mouse.
#pragma once
#include <string>

namespace platform {

// Runs the script with Engine::Get().RunFrame(); 0 when every command succeeded, 1 (with a message
// naming the line on stderr and in the log) otherwise; 2 (naming the file) when the script cannot be read
// at all: missing, not a regular file, or larger than Files::kScriptLimit. No command runs past an hour of
// game time (wait 3600, frames 216000), and dump and shot write only where nothing or a plain file is.
int RunAutomationScript(const std::string& path);
// Runs script text (tests); origin names it in messages.
int RunAutomationText(const std::string& text, const std::string& origin, std::string* error = nullptr);
// Writes the scene dump; false on a write failure.
bool WriteSceneDump(const std::string& filePath);
// The scene dump as JSON text.
std::string SceneDumpText();

}  // namespace platform
