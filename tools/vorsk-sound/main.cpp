// vorsk-sound make-data DIR: writes every sound file the game looks up, as
// Ogg Vorbis, into DIR/Effects, DIR/WorldEffects and DIR/Music.
// vorsk-sound make-fixtures DIR: writes the audio test files into
// DIR/fixtures/audio and the seeds of the sound fuzzers into
// DIR/fuzz/seeds/fuzz_ogg and DIR/fuzz/seeds/fuzz_wav.
// vorsk-sound play NAME: plays an effect (its first file) or a music track
// through the mixer and SDL audio.
// The same tool writes the same bytes on every run.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "game/sound/EffectTable.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/sdl/SdlOutput.h"
#include "tools/vorsk-sound/EffectSounds.h"
#include "tools/vorsk-sound/MusicTracks.h"
#include "tools/vorsk-sound/SoundFiles.h"
#include "tools/vorsk-sound/Synth.h"

namespace {

constexpr float kEffectQuality = 0.3f;
// Vorbis quality runs from -0.1 to 1, so music is encoded at the lowest setting.
constexpr float kMusicQuality = -0.1f;

// Wrong arguments give exit status 2, which sets them apart from the 1 of a command that failed.
int usage() {
  std::fprintf(stderr,
               "usage: vorsk-sound make-data DIR\n"
               "       vorsk-sound make-fixtures DIR\n"
               "       vorsk-sound play NAME\n");
  return 2;
}

// Creates missing parents too. A folder that already exists is no error, so a command can be run
// again over its earlier output.
bool makeFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "vorsk-sound: %s: %s\n", folder.string().c_str(),
                 error.message().c_str());
    return false;
  }
  return true;
}

// Empty bytes are how a failed Ogg encoding arrives here. They are reported without opening the
// path, so a file already there keeps its contents.
bool write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::string error;
  if (bytes.empty()) error = path.string() + ": the sound does not encode";
  if (error.empty() && sound::writeFile(path.string(), bytes, error)) return true;
  std::fprintf(stderr, "vorsk-sound: %s\n", error.c_str());
  return false;
}

// Stops at the first failure with status 1 and leaves the files written so far. The folders come
// first because opening a file for writing does not create them.
int makeData(const std::filesystem::path& root) {
  for (const char* folder : {"Effects", "WorldEffects", "Music"})
    if (!makeFolder(root / folder)) return 1;
  for (const sound::EffectFile& file : sound::effectFiles()) {
    if (!write(root / file.folder / file.file,
               sound::encodeOgg(sound::makeEffect(file), kEffectQuality)))
      return 1;
  }
  // The index picks both the name and the music, so reordering the track table would give each
  // moved name a different tune.
  for (int i = 0; i < kMusicTrackCount; ++i) {
    if (!write(root / "Music" / (std::string(kMusicTracks[i]) + ".ogg"),
               sound::encodeOgg(sound::makeTrack(i), kMusicQuality)))
      return 1;
  }
  return 0;
}

// A tenth of a second of a 1 kHz tone, mono or in stereo (the right side a
// fifth up).
sound::Sound testTone(int channels) {
  sound::Sound tone;
  tone.channels = channels;
  // 4410 frames, which hold 100 whole periods of the 1000 Hz tone and 150 of the 1500 Hz one.
  const std::size_t frames = sound::framesOf(0.1);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = double(i) / sound::kRate;
    tone.samples.push_back(float(0.5 * std::sin(2.0 * sound::kPi * 1000.0 * t)));
    if (channels == 2) tone.samples.push_back(float(0.5 * std::sin(2.0 * sound::kPi * 1500.0 * t)));
  }
  return tone;
}

// Encodes everything before writing anything. The two plain tones go both to the fixtures and to
// the Ogg seeds, and the WAV seeds include one with the extra chunk before its format.
int makeFixtures(const std::filesystem::path& root) {
  const std::filesystem::path fixtures = root / "fixtures" / "audio";
  const std::filesystem::path oggSeeds = root / "fuzz" / "seeds" / "fuzz_ogg";
  const std::filesystem::path wavSeeds = root / "fuzz" / "seeds" / "fuzz_wav";
  for (const auto& folder : {fixtures, oggSeeds, wavSeeds})
    if (!makeFolder(folder)) return 1;
  const std::vector<std::uint8_t> mono = sound::encodeOgg(testTone(1), kEffectQuality);
  const std::vector<std::uint8_t> stereo = sound::encodeOgg(testTone(2), kEffectQuality);
  // The first half of the mono file, a stream that breaks off before its end.
  const std::vector<std::uint8_t> cut(mono.begin(), mono.begin() + std::ptrdiff_t(mono.size() / 2));
  // The output name is given in the write below, so the file name stays empty here.
  sound::EffectFile click;
  click.folder = "WorldEffects";
  click.effect = "BulletWall";
  const std::vector<std::uint8_t> effect = sound::encodeOgg(sound::makeEffect(click), kEffectQuality);
  // The chain stops at the first write that fails, so later files are then not written and the
  // status is 1.
  return write(fixtures / "tone_mono.ogg", mono) && write(fixtures / "tone_stereo.ogg", stereo) &&
                 write(oggSeeds / "tone_mono.ogg", mono) &&
                 write(oggSeeds / "tone_stereo.ogg", stereo) && write(oggSeeds / "cut.ogg", cut) &&
                 write(oggSeeds / "bullet_wall.ogg", effect) &&
                 write(wavSeeds / "tone_mono.wav", sound::encodeWav(testTone(1), false)) &&
                 write(wavSeeds / "tone_stereo.wav", sound::encodeWav(testTone(2), false)) &&
                 write(wavSeeds / "list_first.wav", sound::encodeWav(testTone(1), true))
             ? 0
             : 1;
}

// Effects are searched before music, so an effect would win over a track of the same name. Names
// must match exactly, case included, and only variant 0 of an effect can be found. On false, found
// is left untouched.
bool findSound(const std::string& name, sound::Sound& found) {
  for (const sound::EffectFile& file : sound::effectFiles()) {
    if (file.effect == name && file.variant == 0) {
      found = sound::makeEffect(file);
      return true;
    }
  }
  for (int i = 0; i < kMusicTrackCount; ++i) {
    if (name == kMusicTracks[i]) {
      found = sound::makeTrack(i);
      return true;
    }
  }
  return false;
}

// Converts the sound to 16 bits, queues it on a voice, and only then opens the device that plays
// the mixer. The calling thread sleeps until the sound should be over.
int play(const std::string& name) {
  sound::Sound found;
  if (!findSound(name, found)) {
    std::fprintf(stderr, "vorsk-sound: %s is no effect or music track\n", name.c_str());
    return 1;
  }
  std::vector<std::int16_t> pcm;
  for (float sample : found.samples)
    pcm.push_back(std::int16_t(std::lround(std::fmax(-1.0f, std::fmin(1.0f, sample)) * 32767.0f)));
  audio::Mixer mixer;
  audio::SourceVoice* voice =
      mixer.CreateSourceVoice(std::uint32_t(found.channels), 44100, nullptr);
  audio::AudioBuffer buffer;
  // This points into the vector's storage, so pcm must be complete by now: adding to it later
  // could move the samples.
  buffer.samples = pcm.data();
  // The length is in frames, not samples: 88,200 stereo samples make 44,100 frames, or one second.
  buffer.playLength = std::uint32_t(pcm.size() / std::size_t(found.channels));
  voice->Submit(buffer);
  voice->Start();
  // Declared after the mixer and so destroyed before it, on the early return as well.
  audio::SdlOutput output;
  if (!output.Open(mixer)) {
    std::fprintf(stderr, "vorsk-sound: no audio device opens\n");
    return 1;
  }
  // Nothing here asks the voice whether it has finished; the wait is the sound's length plus a
  // margin, so one second of sound takes 1.25 s.
  const double seconds = double(buffer.playLength) / sound::kRate + 0.25;
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  output.Close();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Every command takes exactly one argument, so any other count shows the usage.
  if (argc != 3) return usage();
  if (std::strcmp(argv[1], "make-data") == 0) return makeData(argv[2]);
  if (std::strcmp(argv[1], "make-fixtures") == 0) return makeFixtures(argv[2]);
  if (std::strcmp(argv[1], "play") == 0) return play(argv[2]);
  return usage();
}
