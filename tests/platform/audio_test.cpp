// Sound sources and the mixer channels they borrow.
#include "platform/device/audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/io/resources.h"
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

// Music decoded on its own thread: the clip is there at once, and a source told to play it before its
// samples are in starts sounding once they arrive, looping, at its volume.
TEST_F(AudioTest, MusicDecodedBehindTheFramePlaysOnceItsSamplesArrive) {
  if (!Audio::available()) GTEST_SKIP() << "no audio device, not even the dummy one";
  testing_support::TempDir dir("audio");
  dir.Write("Audio/tune.wav", Wav(4.0f));
  const std::string root0 = Resources::Root();
  Resources::SetRoot(dir.path());
  auto tune = AudioClip::LoadInBackground("Audio/tune");
  Resources::SetRoot(root0);
  ASSERT_TRUE(tune);
  EXPECT_EQ(tune->name(), "tune");
  Node* root = nullptr;
  LoadScene([&](Scene& s) { root = s.CreateRoot("Sounds"); });
  auto* bgm = root->AddChild("bgm")->AddComponent<AudioSource>();
  bgm->clip = tune;
  bgm->loop = true;
  bgm->volume = 0.5f;
  bgm->Play();
  EXPECT_TRUE(bgm->isPlaying());
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (Audio::SoundingVolume(*tune) < 0 && std::chrono::steady_clock::now() < give_up) Frames(1);
  EXPECT_EQ(Audio::SoundingVolume(*tune), 64);
  EXPECT_NEAR(tune->length(), 4.0f, 0.01f);
  bgm->Stop();
  EXPECT_EQ(Audio::SoundingVolume(*tune), -1);

  // A clip whose file is no sound at all: playing it stays silent and nothing waits for ever.
  dir.Write("Audio/noise.wav", "not a sound");
  Resources::SetRoot(dir.path());
  auto noise = AudioClip::LoadInBackground("Audio/noise");
  Resources::SetRoot(root0);
  ASSERT_TRUE(noise);
  bgm->clip = noise;
  bgm->Play();
  give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (noise->loading() && std::chrono::steady_clock::now() < give_up) Frames(1);
  Frames(1);
  EXPECT_FALSE(noise->loading());
  EXPECT_EQ(noise->native(), nullptr);
}

}  // namespace
