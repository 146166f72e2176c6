// SoundManager_c: the game's front door to audio. It makes the groups "SFX",
// "MENU MUSIC" and "GAME MUSIC", registers every sound effect under the
// FNV-1 hash of its short name, plays effects for game code, and runs the
// music: a named track, or the playlist whose tracks follow one another with
// cross-fades. With no audio device every call does nothing.
//
// The voices it keeps (music, "LevelOut") are held with their generation:
// a voice reserved again by someone else counts as finished.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioRef.h"
#include "engine/audio/AudioResource.h"
#include "engine/audio/Sound.h"
#include "engine/core/memory/Singleton.h"
#include "game/sound/SoundEffect.h"

struct EffectEntry_s;

namespace qvl {
class Voice_c;
}

struct PlayRecord_s {
  std::uint32_t effectId = 0;
  std::uint32_t quiet = 0;
  float pitch = 1.0f;
  float position[4] = {0, 0, 0, 0};
  float velocity[4] = {0, 0, 0, 0};
};

class SoundManager_c : public qvl::TSingleton_c<SoundManager_c> {
 public:
  static SoundManager_c* GetInstance() { return Instance(); }
  // Makes the manager and sets the device's distance settings and groups.
  static SoundManager_c* Create();
  static void Destroy();

  // The in-game pause flag of the match, read when music starts; unset
  // reads as clear.
  using PauseQuery_t = bool (*)();
  void SetInGamePauseQuery(PauseQuery_t query) { m_inGamePaused = query; }

  // Registers every effect and fills the playlist. An effect's variants are
  // found when it is first looked up (a start that plays nothing reads no
  // sound file).
  void RegisterEffects();
  qvl::Voice_c* PlayEffect(const PlayRecord_s& record);
  SoundEffect_c* FindEffect(std::uint32_t id);

  void PlayMusic(const char* name, float volume, bool inGame, bool crossFade, int fadeInMs,
                 int fadeOutMs);
  void PlayMenuMusic(int fadeInMs, int fadeOutMs);
  void PlayDeeperMusic();
  void PlayWelcomeMusic();
  void PlayPlaylistMusic(int fadeInMs, int fadeOutMs);
  void AdvancePlaylist();
  void SetMusicVolume(float volume);
  void SetLevelOutVolume(float volume);
  void StopLevelOut();
  void Update();

  // Effect requests since start-up, played or not: what the match's tests
  // read to see that sounds are asked for only while a turn is watched.
  std::uint32_t GetLastEffectId() const { return m_lastEffect; }
  int GetPlayCount() const { return m_plays; }

  const std::vector<std::string>& GetPlaylist() const { return m_playlist; }
  int GetPlaylistIndex() const { return m_playlistIndex; }
  const std::string& GetMusicName() const { return m_musicName; }
  // The current and the fading music voices, null when none (or when the
  // voice was reserved again by another owner).
  qvl::Voice_c* GetCurrentMusicVoice() const { return m_currentMusic.Get(); }
  qvl::Voice_c* GetPreviousMusicVoice() const { return m_previousMusic.Get(); }
  qvl::Sound_c* GetCurrentMusicSound() const { return m_currentMusicSound.Get(); }
  qvl::Voice_c* GetLevelOutVoice() const { return m_levelOut.Get(); }

 private:
  friend class qvl::TSingleton_c<SoundManager_c>;
  SoundManager_c() = default;
  ~SoundManager_c() = default;

  // A voice pointer and the generation it had when it was ours.
  struct HeldVoice_s {
    qvl::Voice_c* voice = nullptr;
    std::uint32_t generation = 0;
    void Set(qvl::Voice_c* v);
    qvl::Voice_c* Get() const;
    void Clear() { voice = nullptr; }
  };

  void Init();
  void ClearEffects();
  void AddEffect(const char* folder, const char* name, bool worldBus, bool positional,
                 bool looping);

  qvl::AudioRef_c<qvl::AudioGroup_c> m_sfxGroup;
  qvl::AudioRef_c<qvl::AudioGroup_c> m_menuMusicGroup;
  qvl::AudioRef_c<qvl::AudioGroup_c> m_gameMusicGroup;
  qvl::AudioRef_c<qvl::Sound_c> m_previousMusicSound;
  HeldVoice_s m_previousMusic;
  qvl::AudioRef_c<qvl::Sound_c> m_currentMusicSound;
  HeldVoice_s m_currentMusic;
  std::string m_musicName;
  HeldVoice_s m_levelOut;
  std::vector<std::string> m_playlist;
  int m_playlistIndex = 0;
  std::map<std::uint32_t, std::unique_ptr<SoundEffect_c>> m_effects;
  // Registered effects whose variants are not looked for yet.
  std::map<std::uint32_t, const EffectEntry_s*> m_unresolvedEffects;
  PauseQuery_t m_inGamePaused = nullptr;
  std::uint32_t m_lastEffect = 0;
  int m_plays = 0;
};
