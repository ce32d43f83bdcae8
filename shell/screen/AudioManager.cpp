/*
 * Switches the background music on and off from a button, keeps the choice in Prefs and plays the
 * click sound while audio is on.
 */
#include "shell/screen/AudioManager.h"

#include "platform/io/prefs.h"

using namespace platform;

AudioManager* AudioManager::_instance = nullptr;

AudioManager::~AudioManager() {
  // A newer manager may have taken over in Awake, and its pointer must stay.
  if (_instance == this) _instance = nullptr;
}

void AudioManager::Awake() {
  _instance = this;
}

void AudioManager::Start() {
  button = node()->GetComponent<Button>();
  image = node()->GetComponent<Image>();
  if (button) button->onClick.AddListener([this] { OnClickAudioOC(); });
  if (Prefs::HasKey(kAudioKey)) {
    // The stored choice is applied by inverting its opposite once.
    isOpenAudio = Prefs::GetInt(kAudioKey) != 0;
    OnClickAudioOC();
  }
}

void AudioManager::OnClickAudioOC() {
  const bool was = isOpenAudio;
  isOpenAudio = !was;
  if (image) image->sprite = was ? Close : Open;
  // Stored inverted: on is saved as 0, which Start reads as false and flips back to on, saving 0
  // again.
  Prefs::SetInt(kAudioKey, isOpenAudio ? 0 : 1);
  BGM(isOpenAudio);
}

void AudioManager::BGM(bool isPlay) {
  if (!MainAudio) return;
  if (isPlay)
    MainAudio->Play();
  else
    MainAudio->Stop();
}

void AudioManager::ClickPlay() {
  if (isOpenAudio && MainAudio && ClickClip) MainAudio->PlayOneShot(ClickClip);
}
