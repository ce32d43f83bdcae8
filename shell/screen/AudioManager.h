// The music switch (remembered under "Audio") and the click sound.
#pragma once
#include <memory>

#include "platform/device/audio.h"
#include "platform/render/render.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class AudioManager : public platform::Component {
 public:
  static AudioManager* _instance;
  static constexpr const char* kAudioKey = "Audio";

  std::shared_ptr<platform::Sprite> Open, Close;  // switch pictures: sound on, sound off
  std::shared_ptr<platform::AudioClip> ClickClip;
  platform::Ref<platform::AudioSource> MainAudio;  // the background music
  bool isOpenAudio = true;

  ~AudioManager() override;
  void Awake() override;
  void Start() override;
  void OnClickAudioOC();
  void BGM(bool isPlay);
  void ClickPlay();

 private:
  platform::Ref<platform::Button> button;
  platform::Ref<platform::Image> image;
};
