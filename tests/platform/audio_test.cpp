// Sound sources and the mixer channels they borrow.
#include "platform/device/audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

using namespace platform;

namespace {

// A mono 16-bit WAV of a quiet tone lasting the given seconds.
std::string Wav(float seconds) {
  const int rate = 22050, samples = int(rate * seconds);
  std::vector<int16_t> pcm(samples);
  for (int i = 0; i < samples; ++i) pcm[i] = int16_t((i / 50) % 2 ? 800 : -800);
  auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<char*>(&v), 4); };
  auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<char*>(&v), 2); };
  const uint32_t bytes = uint32_t(samples * 2);
  std::string out = "RIFF" + u32(36 + bytes) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
                    u32(rate * 2) + u16(2) + u16(16) + "data" + u32(bytes);
  out.append(reinterpret_cast<const char*>(pcm.data()), bytes);
  return out;
}

class AudioTest : public lumoria_test::EngineFixture {};

TEST_F(AudioTest, AFinishedSourceLeavesTheChannelItWasGivenToItsNextOwner) {
  if (!Audio::available()) GTEST_SKIP() << "no audio device, not even the dummy one";
  testing_support::TempDir dir("audio");
  auto blip = AudioClip::LoadFile(dir.Write("blip.wav", Wav(0.05f)));
  auto music = AudioClip::LoadFile(dir.Write("music.wav", Wav(3.0f)));
  ASSERT_TRUE(blip && music);
  Node* root = nullptr;
  LoadScene([&](Scene& s) { root = s.CreateRoot("Sounds"); });
  auto* click = root->AddChild("click")->AddComponent<AudioSource>();
  auto* bgm = root->AddChild("bgm")->AddComponent<AudioSource>();
  click->clip = blip;
  bgm->clip = music;
  bgm->loop = true;

  click->Play();
  // The mixer plays in real time on its own thread; wait there for the blip to end.
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (Audio::SoundingVolume(*blip) >= 0 && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(Audio::SoundingVolume(*blip), -1) << "the blip never ended";
  bgm->Play();  // takes the first free channel: the one the blip had
  click->Stop();
  click->volume = 0;
  Frames(2);
  EXPECT_TRUE(bgm->isPlaying());
  // Still sounding at full volume: neither the stop nor the volume of the old owner reached it.
  EXPECT_EQ(Audio::SoundingVolume(*music), 128);
  EXPECT_EQ(Audio::SoundingVolume(*blip), -1);
}

}  // namespace
