// SDL_mixer behind clips and sources; silent when there is no device.
#include "platform/device/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/eventloop.h>
#endif

#include "platform/io/files.h"
#include "platform/io/log.h"
#include "platform/io/resources.h"
#include "platform/core/routines.h"

namespace platform {

namespace {
bool g_open = false;
int g_plays = 0;
std::string g_last;

#ifdef __EMSCRIPTEN__
// In the browser the page's audio runs only while something sounds: a running audio context costs the
// browser a few per cent of a core even when it plays silence. pre.js keeps the context to what the
// game asks (after the player's first touch, as browsers require).
EM_JS(void, lumoria_js_sound_wanted, (int wanted), {
  if (Module["lumoriaSound"]) Module["lumoriaSound"].want(!!wanted);
});

bool Sounding() {
  for (int ch = 0, n = Mix_AllocateChannels(-1); ch < n; ++ch)
    if (Mix_Playing(ch) && !Mix_Paused(ch)) return true;
  return false;
}

void CheckSilence(void*) {
  if (g_open && !Sounding()) lumoria_js_sound_wanted(0);
}

// From the mixer, as a channel ends: the check runs after it, outside the mixer's own call.
void ChannelDone(int) {
  emscripten_set_timeout(CheckSilence, 0, nullptr);
}

void SoundStarted() {
  if (g_open) lumoria_js_sound_wanted(1);
}
void SoundStopped() {
  emscripten_set_timeout(CheckSilence, 0, nullptr);
}
#else
void SoundStarted() {}
void SoundStopped() {}
#endif
}  // namespace

bool Audio::Open() {
  if (g_open) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogWarning() << "no audio: " << SDL_GetError();
    return false;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
#ifdef __EMSCRIPTEN__
  // The page mixes on its main thread each time the browser asks for a piece: larger pieces, fewer
  // wake-ups (about 46 ms each).
  const int chunk = 2048;
#else
  const int chunk = 1024;
#endif
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, chunk) != 0) {
    LogWarning() << "no audio device: " << Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(16);
  g_open = true;
#ifdef __EMSCRIPTEN__
  Mix_ChannelFinished(ChannelDone);
  CheckSilence(nullptr);
#endif
  return true;
}

void Audio::Close() {
  if (!g_open) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
}

int Audio::SoundingVolume(const AudioClip& clip) {
  if (!g_open || !clip.native()) return -1;
  int loudest = -1;
  for (int ch = 0, n = Mix_AllocateChannels(-1); ch < n; ++ch)
    if (Mix_Playing(ch) && Mix_GetChunk(ch) == clip.native()) loudest = std::max(loudest, Mix_Volume(ch, -1));
  return loudest;
}

bool Audio::available() {
  return g_open;
}
int Audio::playCount() {
  return g_plays;
}
const std::string& Audio::lastPlayed() {
  return g_last;
}

AudioClip::~AudioClip() {
  if (loader_.joinable()) loader_.join();
  // Freed even when the mixer has closed meanwhile (a clip held past an engine reset): the samples are
  // ours either way.
  if (chunk_) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
}

namespace {
std::string ClipName(const std::string& filePath) {
  std::string base = filePath.substr(filePath.find_last_of('/') + 1);
  return base.substr(0, base.find_last_of('.'));
}
}  // namespace

// Decodes the file into samples in the mixer's format (any thread: the mixer's channels are not touched).
void AudioClip::Decode(const std::string& filePath) {
  // The stream is ours to close: the mixer leaves it open when the file is no sound it knows.
  SDL_RWops* rw = SDL_RWFromFile(filePath.c_str(), "rb");
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!chunk) {
    LogWarning() << "cannot load sound " << filePath << ": " << Mix_GetError();
    failed_ = true;
    return;
  }
  // The converter leaves the samples in a buffer sized for its widest step (several times what they
  // take once converted): keep only what they take.
  if (chunk->allocated && chunk->alen > 0)
    if (void* fitted = SDL_realloc(chunk->abuf, chunk->alen)) chunk->abuf = static_cast<Uint8*>(fitted);
  chunk_ = chunk;
  int freq = 44100, channels = 2;
  Uint16 format = MIX_DEFAULT_FORMAT;
  Mix_QuerySpec(&freq, &format, &channels);
  int bytesPerSample = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
  if (bytesPerSample > 0 && freq > 0) length_ = float(chunk->alen) / bytesPerSample / freq;
  ready_ = true;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& filePath) {
  if (!Files::IsRegularFile(filePath)) return nullptr;  // a FIFO would hold the loader for ever
  if (!g_open) {
    // Without a device the clip still exists (so game logic runs the same) but holds no samples.
    SDL_RWops* rw = SDL_RWFromFile(filePath.c_str(), "rb");
    if (!rw) return nullptr;
    SDL_RWclose(rw);
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->name_ = ClipName(filePath);
    return clip;
  }
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->name_ = ClipName(filePath);
  clip->Decode(filePath);
  if (clip->failed_) return nullptr;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& resourcePath) {
  static std::map<std::string, std::weak_ptr<AudioClip>> cache;
  if (auto it = cache.find(resourcePath); it != cache.end())
    if (auto c = it->second.lock()) return c;
  auto file = Resources::Resolve(resourcePath, {".ogg", ".wav", ".mp3"});
  if (!file) return nullptr;
  auto clip = LoadFile(*file);
  if (clip) cache[resourcePath] = clip;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadInBackground(const std::string& resourcePath) {
  auto file = Resources::Resolve(resourcePath, {".ogg", ".wav", ".mp3"});
  if (!file || !Files::IsRegularFile(*file)) return nullptr;
  if (!g_open) return LoadFile(*file);
#ifdef __EMSCRIPTEN__
  // The browser build has no threads: the page's files are in memory, decoded at once.
  return LoadFile(*file);
#else
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->name_ = ClipName(*file);
  // The thread works on the clip, which joins it before it goes.
  clip->loader_ = std::thread([raw = clip.get(), path = *file] {
    raw->Decode(path);
    // SDL keeps this thread's error text in thread-local storage it frees only for its own threads.
    SDL_TLSCleanup();
  });
  return clip;
#endif
}

void AudioSource::Play() {
  Stop();
  if (!clip) return;
  ++g_plays;
  g_last = clip->name();
  playing_ = true;
  paused_ = false;
  ends_at_ = loop ? 1e300 : Time::time() + clip->length();
  waiting_ = g_open && !mute && clip->loading();
  if (g_open && clip->native() && !mute) {
    channel_ = Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(clip->native()), loop ? -1 : 0);
    if (channel_ >= 0) {
      Mix_Volume(channel_, int(volume * MIX_MAX_VOLUME));
      SoundStarted();
    }
  }
}

bool AudioSource::OwnsChannel() const {
  return channel_ >= 0 && g_open && clip && Mix_Playing(channel_) && Mix_GetChunk(channel_) == clip->native();
}

void AudioSource::Stop() {
  if (OwnsChannel()) Mix_HaltChannel(channel_);
  channel_ = -1;
  waiting_ = false;
  playing_ = false;
  paused_ = false;
}

void AudioSource::Pause() {
  if (!playing_) return;
  paused_ = true;
  if (OwnsChannel()) {
    Mix_Pause(channel_);
    SoundStopped();
  }
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  if (OwnsChannel()) {
    Mix_Resume(channel_);
    SoundStarted();
  }
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale) {
  if (!shot) return;
  ++g_plays;
  g_last = shot->name();
  if (mute || !g_open || !shot->native()) return;
  int ch = Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(shot->native()), 0);
  if (ch >= 0) {
    Mix_Volume(ch, int(volume * volumeScale * MIX_MAX_VOLUME));
    SoundStarted();
  }
}

bool AudioSource::isPlaying() const {
  return playing_ && !paused_;
}

void AudioSource::Start() {
  if (playOnAwake) Play();
}

void AudioSource::Update() {
  if (waiting_ && clip && !clip->loading()) {
    // The samples arrived (or never will): the play asked for meanwhile starts now.
    waiting_ = false;
    if (playing_ && g_open && clip->native() && !mute) {
      if (!loop) ends_at_ = Time::time() + clip->length();
      channel_ = Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(clip->native()), loop ? -1 : 0);
      if (channel_ >= 0) Mix_Volume(channel_, int(volume * MIX_MAX_VOLUME));
      if (paused_ && channel_ >= 0) Mix_Pause(channel_);
    }
  }
  if (playing_ && !paused_ && !loop && Time::time() >= ends_at_) playing_ = false;
  if (!OwnsChannel()) {
    channel_ = -1;
    return;
  }
  Mix_Volume(channel_, mute ? 0 : int(volume * MIX_MAX_VOLUME));
}

void AudioSource::OnDisable() {
  Stop();
}
void AudioSource::OnDestroy() {
  Stop();
}

void AudioSource::DumpFields(FieldWriter& w) const {
  w.Bool("enabled", enabled());
  if (clip)
    w.Text("clip", clip->name());
  else
    w.Null("clip");
  w.Bool("isPlaying", isPlaying());
  w.Bool("loop", loop);
  w.Bool("mute", mute);
}

}  // namespace platform
