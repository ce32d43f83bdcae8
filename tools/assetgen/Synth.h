// The game's music loop and click, synthesized so that no recording is needed.
#pragma once

#include <filesystem>

namespace assetgen {

// A gentle 8-bar music-box loop (C, Am, F, G) that wraps around seamlessly. Mono 16-bit WAV.
void WriteMusicLoop(const std::filesystem::path& file);

// A short soft "pop" for button taps. Mono 16-bit WAV.
void WriteClick(const std::filesystem::path& file);

}  // namespace assetgen
