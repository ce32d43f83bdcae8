#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace assetgen {
namespace {

constexpr int kRate = 32000;
constexpr double kBeat = 60.0 / 96.0;  // 96 beats per minute
constexpr double kTwoPi = 6.283185307179586;

double Freq(int midi) {
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Adds one note; samples past the end wrap to the start, so the loop has no seam.
void AddNote(std::vector<double>& buf, double start, double length, int midi, double gain, int voice) {
  const double f = Freq(midi);
  const size_t n = buf.size();
  const size_t first = size_t(start * kRate);
  const size_t count = size_t((length + 1.5) * kRate);
  for (size_t i = 0; i < count; ++i) {
    const double t = double(i) / kRate;
    double v = 0;
    if (voice == 0) {  // music box: bright attack, quick decay, a soft bell partial
      v = std::sin(kTwoPi * f * t) * std::exp(-t * 3.2) +
          0.25 * std::sin(kTwoPi * f * 3.0 * t) * std::exp(-t * 9.0);
      v *= std::min(1.0, t * 400.0);
    } else if (voice == 1) {  // pad: slow swell held for the note, then released
      const double attack = std::min(1.0, t / 0.35);
      const double release = t < length ? 1.0 : std::exp(-(t - length) * 5.0);
      v = (std::sin(kTwoPi * f * t) + 0.3 * std::sin(kTwoPi * f * 2.0 * t + 0.5)) * attack * release;
      v *= 0.8 + 0.2 * std::sin(kTwoPi * 4.5 * t);  // a gentle tremolo
    } else {                                        // bass: rounded triangle with a plucked decay
      const double phase = std::fmod(f * t, 1.0);
      const double tri = 4.0 * std::abs(phase - 0.5) - 1.0;
      v = (0.7 * tri + 0.3 * std::sin(kTwoPi * f * t)) * std::exp(-t * 2.2) * std::min(1.0, t * 200.0);
    }
    buf[(first + i) % n] += v * gain;
  }
}

void WriteWav(const std::filesystem::path& file, const std::vector<double>& samples) {
  double peak = 1e-9;
  for (double s : samples) peak = std::max(peak, std::abs(s));
  const double scale = 0.7 / peak;  // about -3 dBFS
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) pcm[i] = int16_t(std::lround(samples[i] * scale * 32767.0));

  std::filesystem::create_directories(file.parent_path());
  const std::filesystem::path tmp = file.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.put(char(v)).put(char(v >> 8)).put(char(v >> 16)).put(char(v >> 24)); };
    auto u16 = [&](uint16_t v) { out.put(char(v)).put(char(v >> 8)); };
    const uint32_t bytes = uint32_t(pcm.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (int16_t s : pcm) u16(uint16_t(s));
    if (!out) throw std::runtime_error("cannot write " + tmp.string());
  }
  std::filesystem::rename(tmp, file);
}

}  // namespace

void WriteMusicLoop(const std::filesystem::path& file) {
  const int bars = 8;
  std::vector<double> buf(size_t(bars * 4 * kBeat * kRate), 0.0);
  // Chord roots and triads (MIDI): C, Am, F, G, twice.
  const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  const int roots[4] = {36, 33, 29, 31};
  for (int bar = 0; bar < bars; ++bar) {
    const double t0 = bar * 4 * kBeat;
    const auto& ch = chords[bar % 4];
    for (int k = 0; k < 3; ++k) AddNote(buf, t0, 4 * kBeat, ch[k], 0.07, 1);
    AddNote(buf, t0, kBeat, roots[bar % 4], 0.32, 2);
    AddNote(buf, t0 + 2 * kBeat, kBeat, roots[bar % 4] + 7, 0.24, 2);
    // Rolling arpeggio in eighths, an octave up.
    const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    for (int e = 0; e < 8; ++e) AddNote(buf, t0 + e * kBeat / 2, kBeat / 2, ch[pattern[e]] + 12, 0.09, 0);
  }
  // A light tune on top (beat, length in beats, note); the second half answers the first.
  struct N {
    double beat, len;
    int note;
  };
  const N tune[] = {{0, 1, 76},   {1, 1, 79},    {2, 2, 81},  {4, 1, 79},  {5, 1, 76},  {6, 2, 72},
                    {8, 1.5, 74}, {9.5, .5, 76}, {10, 2, 77}, {12, 1, 79}, {13, 1, 77}, {14, 2, 74},
                    {16, 1, 76},  {17, 1, 79},   {18, 2, 84}, {20, 1, 81}, {21, 1, 79}, {22, 2, 76},
                    {24, 1, 77},  {25, 1, 76},   {26, 1, 74}, {27, 1, 71}, {28, 4, 72}};
  for (const auto& n : tune) AddNote(buf, n.beat * kBeat, n.len * kBeat, n.note, 0.16, 0);
  WriteWav(file, buf);
}

void WriteClick(const std::filesystem::path& file) {
  std::vector<double> buf(size_t(0.09 * kRate), 0.0);
  for (size_t i = 0; i < buf.size(); ++i) {
    const double t = double(i) / kRate;
    const double sweep = 1400.0 - 5000.0 * t;  // a quick downward chirp reads as a soft pop
    buf[i] = std::sin(kTwoPi * sweep * t) * std::exp(-t * 55.0) * std::min(1.0, t * 3000.0) +
             0.3 * std::sin(kTwoPi * 2600.0 * t) * std::exp(-t * 120.0);
  }
  WriteWav(file, buf);
}

}  // namespace assetgen
