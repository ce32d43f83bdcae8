// Sound: clips loaded from Resources, sources that play music in a loop or one-shot clips. Without an
// audio device (or with the dummy driver) everything works silently.
#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/core/scene.h"

namespace platform {

class AudioClip {
 public:
  ~AudioClip();
  // "<Resources>/<path>" with .ogg, .wav or .mp3; none when missing or undecodable.
  static std::shared_ptr<AudioClip> Load(const std::string& resourcePath);
  static std::shared_ptr<AudioClip> LoadFile(const std::string& filePath);
  // Like Load, with the samples decoded on a thread of their own (a long piece of music need not hold
  // up the frame that asks for it): the clip is there at once, its samples (native, length) once
  // decoded; a source told to play it meanwhile starts when they arrive.
  static std::shared_ptr<AudioClip> LoadInBackground(const std::string& resourcePath);
  const std::string& name() const { return name_; }
  float length() const { return ready_.load() ? length_ : 0; }
  void* native() const { return ready_.load() ? chunk_ : nullptr; }
  // Samples are still being decoded.
  bool loading() const { return loader_.joinable() && !ready_.load() && !failed_.load(); }

 private:
  void Decode(const std::string& filePath);
  std::string name_;
  float length_ = 0;
  void* chunk_ = nullptr;
  std::atomic<bool> ready_{false}, failed_{false};
  std::thread loader_;
};

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;
  float volume = 1;

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Plays a clip once on its own channel; the source's own clip keeps playing.
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);
  bool isPlaying() const;

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  void DumpFields(FieldWriter& w) const override;

 private:
  // Whether the mixer channel it was given still plays its clip: a finished channel goes to whoever
  // plays next, and must not be stopped or turned down on their behalf.
  bool OwnsChannel() const;
  int channel_ = -1;
  // Told to play while its clip was still decoding: its channel starts when the samples arrive.
  bool waiting_ = false;
  bool playing_ = false;
  bool paused_ = false;
  double ends_at_ = 0;
};

class Audio {
 public:
  // Opens the mixer (called by StartPresentation); false when no device could be opened.
  static bool Open();
  static void Close();
  static bool available();
  // Clips started since start-up (tests read it; counts also when no device is open).
  static int playCount();
  static const std::string& lastPlayed();
  // The loudest mixer volume (0 … 128) of a channel playing the clip now, or -1 when none does (tests).
  static int SoundingVolume(const AudioClip& clip);
};

}  // namespace platform
