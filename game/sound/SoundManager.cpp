/*
 * Plays the game's sound effects by id and runs its music, with cross-fades between tracks.
 * Effects are only noted by RegisterEffects, which must run before they can be played; the files
 * are looked up when an effect is first asked for. Music is kept in two slots, the current track
 * and the previous one fading out, each a sound with the voice playing it. PlayMusic moves tracks
 * between the slots, and Update, which has to be called regularly, clears a faded track and
 * follows a finished one with the next.
 */
#include "game/sound/SoundManager.h"

#include <cstring>
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Voice.h"
#include "engine/core/io/Stream.h"
#include "engine/core/string/NameHash.h"
#include "engine/files/MountManager.h"
#include "game/sound/EffectTable.h"

namespace {

qvl::AudioDevice_c* device() {
  return qvl::AudioDevice_c::GetInstance();
}

// Whether the file begins as an Ogg or WAV file does.
bool looksLikeSound(qvl::MountManager_c* mounts, const std::string& file) {
  std::unique_ptr<qvl::Stream_c> stream(mounts->OpenRead(file.c_str(), 0, 0));
  char magic[4] = {};
  if (!stream || stream->Read(magic, 4) != 4) return false;
  return std::memcmp(magic, "OggS", 4) == 0 || std::memcmp(magic, "RIFF", 4) == 0;
}

std::string musicFile(const std::string& name) {
  return std::string(kMusicFolder) + name + ".ogg";
}

}  // namespace

// Remembers the voice together with its generation at this moment, because the device may hand the
// same voice object to another owner later.
void SoundManager_c::HeldVoice_s::Set(qvl::Voice_c* v) {
  voice = v;
  generation = v ? v->GetGeneration() : 0;
}

qvl::Voice_c* SoundManager_c::HeldVoice_s::Get() const {
  // A voice held at generation 5 that has since moved to 6 belongs to someone else and is reported
  // as null. Callers must test the result each time and not keep it.
  return voice && voice->GetGeneration() == generation ? voice : nullptr;
}

SoundManager_c* SoundManager_c::Create() {
  const bool fresh = Instance() == nullptr;
  SoundManager_c* manager = qvl::TSingleton_c<SoundManager_c>::Create();
  // Only a new instance is set up; a repeated Create returns the existing one without making the
  // groups again.
  if (fresh) manager->Init();
  return manager;
}

void SoundManager_c::Destroy() {
  // Gives up effects, sounds and groups while the instance still exists.
  if (SoundManager_c* manager = Instance()) manager->ClearEffects();
  qvl::TSingleton_c<SoundManager_c>::Destroy();
}

void SoundManager_c::Init() {
  qvl::AudioDevice_c* audio = device();
  if (!audio) return;
  audio->SetDistanceParameters(3000.0f, 1.0f, 333.0f);
  audio->SetDistanceModel(2);
  audio->SetDopplerScale(1.0f);
  audio->SetAuxScale(1.0f);
  audio->SetSpeedOfSound(3433000.0f);
  m_sfxGroup = audio->CreateGroup("SFX", 1.0f);
  m_menuMusicGroup = audio->CreateGroup("MENU MUSIC", 0.8f);
  m_gameMusicGroup = audio->CreateGroup("GAME MUSIC", 0.6f);
}

void SoundManager_c::ClearEffects() {
  m_effects.clear();
  m_unresolvedEffects.clear();
  m_playlist.clear();
  m_musicName.clear();
  m_previousMusicSound.Clear();
  m_currentMusicSound.Clear();
  m_previousMusic.Clear();
  m_currentMusic.Clear();
  m_levelOut.Clear();
  m_sfxGroup.Clear();
  m_menuMusicGroup.Clear();
  m_gameMusicGroup.Clear();
}

void SoundManager_c::RegisterEffects() {
  for (const EffectEntry_s& effect : kEffects) {
    const std::uint32_t id = qvl::hashString(effect.name);
    // Dropping a loaded effect makes registration repeatable: its files are looked up afresh at
    // the next use. The pointer stored next refers to the static table and owns nothing.
    m_effects.erase(id);
    m_unresolvedEffects[id] = &effect;
  }
  // Takes only the first 14 names; the remaining three are played by name and stay out of the
  // rotation.
  m_playlist.assign(kMusicTracks, kMusicTracks + kPlaylistLength);
}

void SoundManager_c::AddEffect(const char* folder, const char* name, bool worldBus,
                               bool positional, bool looping) {
  qvl::AudioDevice_c* audio = device();
  const std::uint32_t id = qvl::hashString(name);
  const EffectSettings_s settings = findEffectSettings(id);
  auto effect = std::make_unique<SoundEffect_c>(settings.voiceLimit, positional, worldBus, m_sfxGroup);
  std::string base = folder;
  if (!base.empty() && base.back() != '/') base += '/';
  base += name;
  qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
  // Tries name.ogg, name1.ogg, name2.ogg and so on. The unnumbered file may be absent, but the
  // first missing number ends the search: with Back.ogg, Back1.ogg and Back3.ogg, only the first
  // two are found.
  for (int i = 0; audio && mounts; ++i) {
    const std::string file = base + (i == 0 ? "" : std::to_string(i)) + ".ogg";
    if (!mounts->Exists(file.c_str())) {
      if (i == 0) continue;
      break;
    }
    // A file that is no sound at all is left out now; one that fails to
    // decode, when it first plays.
    if (!looksLikeSound(mounts, file)) continue;
    effect->AddVariant(file, looping, settings.volume, settings.fades ? 1000.0f : 0.0f);
  }
  m_effects[id] = std::move(effect);
}

qvl::Voice_c* SoundManager_c::PlayEffect(const PlayRecord_s& record) {
  // Noted before the lookup, so requests for unknown effects count as well.
  m_lastEffect = record.effectId;
  ++m_plays;
  SoundEffect_c* effect = FindEffect(record.effectId);
  return effect ? effect->Play(record.quiet != 0, record.pitch, record.position, record.velocity)
                : nullptr;
}

// Returns the built effect, or builds it from its table entry on first use; an id that was not
// registered gives null.
SoundEffect_c* SoundManager_c::FindEffect(std::uint32_t id) {
  auto found = m_effects.find(id);
  if (found != m_effects.end()) return found->second.get();
  auto unresolved = m_unresolvedEffects.find(id);
  if (unresolved == m_unresolvedEffects.end()) return nullptr;
  // Refers to the static table, not to the map node, so it stays valid after the erase below.
  const EffectEntry_s& effect = *unresolved->second;
  m_unresolvedEffects.erase(unresolved);
  AddEffect(effect.worldFolder ? kWorldEffectsFolder : kEffectsFolder, effect.name,
            effect.worldBus, effect.positional, effect.looping);
  return m_effects[id].get();
}

void SoundManager_c::PlayMusic(const char* name, float volume, bool inGame, bool crossFade,
                               int fadeInMs, int fadeOutMs) {
  // Stored even without a device or when the track fails to start; Update compares this name with
  // the playlist.
  m_musicName = name ? name : "";
  const std::string file = musicFile(m_musicName);
  qvl::AudioDevice_c* audio = device();
  if (!audio) return;
  // The pause callback is optional. While it reports a pause, in-game music starts in the menu
  // group.
  const bool paused = m_inGamePaused && m_inGamePaused();
  qvl::AudioRef_c<qvl::AudioGroup_c> group =
      audio->FindGroup(inGame && !paused ? "GAME MUSIC" : "MENU MUSIC");
  auto start = [&](const qvl::AudioRef_c<qvl::Sound_c>& sound, float startVolume) {
    qvl::PlayDescription_s description;
    description.sound = sound;
    description.group = group;
    description.volume = startVolume;
    return audio->StartVoice(description);
  };

  // The track that plays already: only its volume changes.
  if (m_currentMusicSound && m_currentMusicSound->GetPath() == file.c_str()) {
    qvl::Voice_c* current = m_currentMusic.Get();
    if (current && current->GetState() == qvl::Voice_c::kPlaying) {
      current->SetVolume(volume);
      return;
    }
    // The sound is still held but its voice has ended or been reused, so the same track starts
    // again. Update repeats a single track this way.
    m_currentMusic.Set(start(m_currentMusicSound, volume));
    if (qvl::Voice_c* voice = m_currentMusic.Get()) voice->SetVolume(volume);
    return;
  }

  qvl::AudioRef_c<qvl::Sound_c> sound;
  qvl::Voice_c* voice = nullptr;
  if (m_previousMusicSound && m_previousMusicSound->GetPath() == file.c_str()) {
    // The track fading out comes back.
    sound = m_previousMusicSound;
    voice = m_previousMusic.Get();
    // The returning track must leave the previous slot here, or the stop below would silence it.
    m_previousMusicSound.Clear();
    m_previousMusic.Clear();
  } else {
    sound = audio->LoadSound(file.c_str(), true, false);
    if (sound) {
      sound->priority = 10;
      voice = start(sound, 1.0f);
      // There is no bus 2 in the game: music keeps the master bus.
      if (voice) voice->RouteToBusId(2, 1);
    }
  }
  // Only one outgoing track is kept. If A is fading while B plays and C is requested, A is cut off
  // and B takes over the fading slot.
  if (m_previousMusicSound) {
    audio->StopVoicesUsingSound(m_previousMusicSound.Get());
    m_previousMusicSound.Clear();
    m_previousMusic.Clear();
  }
  if (m_currentMusicSound) {
    if (crossFade) {
      m_previousMusicSound = m_currentMusicSound;
      m_previousMusic = m_currentMusic;
      if (qvl::Voice_c* fading = m_previousMusic.Get()) fading->FadeTo(0.0f, fadeOutMs);
    } else {
      audio->StopVoicesUsingSound(m_currentMusicSound.Get());
    }
    m_currentMusicSound.Clear();
    m_currentMusic.Clear();
    if (voice && crossFade) {
      // Fading in happens only when another track gives way; with an empty current slot the new
      // track starts at full requested volume, even with crossFade set.
      voice->SetVolume(0.0f);
      voice->FadeTo(volume, fadeInMs);
    } else if (voice) {
      voice->SetVolume(volume);
    }
  } else if (voice) {
    voice->SetVolume(volume);
  }
  // Sound and voice are kept or dropped together, so a track that failed to start leaves the
  // current slot empty and Update does not retry it.
  if (!voice) sound.Clear();
  m_currentMusicSound = sound;
  m_currentMusic.Set(voice);
}

void SoundManager_c::PlayMenuMusic(int fadeInMs, int fadeOutMs) {
  // LevelOut loops and would otherwise go on under the menu music.
  StopLevelOut();
  PlayMusic("Menu", 0.8f, false, true, fadeInMs, fadeOutMs);
}

void SoundManager_c::PlayDeeperMusic() {
  PlayMusic("Deeper", 0.8f, true, true, 5000, 3000);
}

void SoundManager_c::PlayWelcomeMusic() {
  PlayMusic("Welcome to Vudezo Zidar", 0.8f, true, true, 5000, 3000);
}

void SoundManager_c::PlayPlaylistMusic(int fadeInMs, int fadeOutMs) {
  if (m_playlist.empty()) return;
  PlayMusic(m_playlist[std::size_t(m_playlistIndex)].c_str(), 0.25f, true, true, fadeInMs,
            fadeOutMs);
}

void SoundManager_c::AdvancePlaylist() {
  if (m_playlist.empty()) return;
  // Wraps around: with 14 tracks, index 13 goes to 14 % 14 = 0.
  m_playlistIndex = (m_playlistIndex + 1) % int(m_playlist.size());
}

void SoundManager_c::SetMusicVolume(float volume) {
  if (!device()) return;
  if (qvl::Voice_c* voice = m_currentMusic.Get()) voice->SetVolume(volume);
}

void SoundManager_c::SetLevelOutVolume(float volume) {
  if (!device()) return;
  // One held voice serves repeated calls; a new one is started only when none is held or the old
  // one was reused.
  if (qvl::Voice_c* voice = m_levelOut.Get()) {
    voice->SetVolume(volume);
    return;
  }
  PlayRecord_s record;
  record.effectId = qvl::hashString("LevelOut");
  m_levelOut.Set(PlayEffect(record));
}

void SoundManager_c::StopLevelOut() {
  if (qvl::Voice_c* voice = m_levelOut.Get()) voice->Stop();
  m_levelOut.Clear();
}

void SoundManager_c::Update() {
  if (!device()) return;
  qvl::Voice_c* previous = m_previousMusic.Get();
  // The outgoing track is released once its fade has reached 0 or its voice is no longer ours.
  if (m_previousMusicSound && (!previous || previous->GetVolume() == 0.0f)) {
    device()->StopVoicesUsingSound(m_previousMusicSound.Get());
    m_previousMusicSound.Clear();
    m_previousMusic.Clear();
  }
  // A voice reserved again by another owner finished as ours.
  if (!m_currentMusic.voice) return;
  // Null here means the voice was reused, which counts as finished just like IsFinished.
  qvl::Voice_c* current = m_currentMusic.Get();
  if (current && !current->IsFinished()) return;
  // A finished playlist track moves the index on before the next one plays, so after "Focus" at 13
  // comes "AllTheLost" at 0. Any other track, such as "Deeper", is repeated under its stored name.
  if (!m_playlist.empty() && m_musicName == m_playlist[std::size_t(m_playlistIndex)]) {
    AdvancePlaylist();
    PlayMusic(m_playlist[std::size_t(m_playlistIndex)].c_str(), 0.25f, true, true, 5000, 3000);
  } else {
    PlayMusic(m_musicName.c_str(), 0.8f, true, true, 5000, 3000);
  }
}
