/*
 * Synthesises the game's effect sounds from a table of designs instead of recordings.
 * effectFiles() walks the engine's effect table and lists one output file per variant of each
 * effect; makeEffect() then takes one of those entries, finds its design again by name and has
 * render() mix tones, noise and sweeps into a mono buffer. The two calls are joined only by the
 * effect name and variant number, so files can be rendered in any order.
 */
#include "tools/vorsk-sound/EffectSounds.h"

#include <algorithm>
#include <cmath>

#include "game/sound/EffectTable.h"
#include "tools/vorsk-sound/Synth.h"

namespace sound {

namespace {

// Each kind is a recipe in render(). The switch there has no default, so a kind without a case
// would reach the final levelling with an empty buffer.
enum class Kind {
  Blip,       // a short enveloped sine
  TwoTone,    // two blips, the second a fifth up
  Sweep,      // band-passed noise moving from hz to to
  Rising,     // an arpeggio up to hz, held (cues of success)
  Falling,    // a minor arpeggio down from hz (cues of failure)
  Alarm,      // two tones taking turns
  Drone,      // tones that loop without a click
  Gun,        // a noise burst with a crack at its start
  Crack,      // a sharp high crack with a long tail
  Boom,       // a long low rumble
  Rocket,     // a hiss rising, then a thump
  Click,      // a few milliseconds of high noise
  Thud,       // a short low knock
  Step,       // a footstep: a soft low thump
  Fall,       // a body falling: a longer low thump with noise
  Bounce,     // a metallic ping
  Reload,     // two clicks
  Silence,
};

// One row of the table. seconds is the length the recipe divides up, to is the end frequency of a
// Sweep, and variants is the number of files made. What hz controls depends on the kind: the pitch
// of a tone, or a filter setting for Click and Reload.
struct Design {
  const char* name;
  Kind kind;
  double hz;
  double seconds;
  double to = 0.0;
  int variants = 1;
};

// Names are compared with case, and the first matching row wins. The fields are positional, so a
// row that sets variants has to write to as 0 before it.
const Design kDesigns[] = {
    {"Adjust", Kind::Blip, 1200, 0.06},
    {"Apply", Kind::TwoTone, 900, 0.16},
    {"Back", Kind::Blip, 500, 0.08},
    {"CWCycle", Kind::Blip, 1500, 0.04},
    {"CWHide", Kind::Sweep, 3000, 0.15, 800},
    {"CWLocked", Kind::Blip, 220, 0.12},
    {"CWMove", Kind::Blip, 1000, 0.04},
    {"CWOpen", Kind::Sweep, 800, 0.15, 3000},
    {"CWSelect", Kind::Blip, 1300, 0.06},
    {"Cycle", Kind::Blip, 1100, 0.05},
    {"CycleTurn", Kind::TwoTone, 700, 0.12},
    {"Done", Kind::Rising, 660, 0.5},
    {"Eject", Kind::Sweep, 2000, 0.35, 300},
    {"KillAmbient", Kind::Drone, 110, 4.0},
    {"KillCam", Kind::Sweep, 400, 0.6, 2500},
    {"KillDeath", Kind::Silence, 0, 0.1},
    {"KillWhine", Kind::Drone, 1480, 2.0},
    {"LevelBuild", Kind::Sweep, 300, 1.2, 1800},
    {"LevelOut", Kind::Drone, 73.42, 4.0},
    {"Pause", Kind::TwoTone, 600, 0.12},
    {"Play", Kind::TwoTone, 800, 0.12},
    {"Prime", Kind::TwoTone, 1000, 0.2},
    {"QZoomIn", Kind::Sweep, 1000, 0.1, 2500},
    {"QZoomOut", Kind::Sweep, 2500, 0.1, 1000},
    {"Restart", Kind::TwoTone, 500, 0.15},
    {"Select", Kind::Blip, 1000, 0.05},
    {"Undo", Kind::Blip, 700, 0.07},
    {"UnitCycle", Kind::Blip, 1250, 0.05},
    {"WayCycle", Kind::Blip, 1400, 0.05},
    {"SfxSlider", Kind::Blip, 1000, 0.05},
    {"Start", Kind::Rising, 523.25, 0.6},
    {"Locked", Kind::Blip, 180, 0.15},
    {"BqPopup", Kind::TwoTone, 880, 0.12},
    {"Alarm", Kind::Alarm, 900, 1.0},
    {"BidOnOff", Kind::Blip, 1200, 0.05},
    {"DataCell", Kind::TwoTone, 1600, 0.1},
    {"Menu", Kind::Blip, 900, 0.06},
    {"MenuTrans", Kind::Sweep, 600, 0.25, 1600},
    {"Failure", Kind::Falling, 440, 0.8},
    {"Success", Kind::Rising, 587.33, 0.8},
    {"ZoneOn", Kind::TwoTone, 1000, 0.15},
    {"ZoneOff", Kind::TwoTone, 800, 0.15},
    {"RevavarDeath", Kind::Sweep, 900, 0.7, 120},
    {"HumanDeath", Kind::Sweep, 600, 0.6, 90},
    {"NewTurn", Kind::Rising, 739.99, 0.4},
    {"LoggedIn", Kind::Rising, 880, 0.35},
    {"MissionComplete", Kind::Rising, 880, 1.6},
    {"MissionFailed", Kind::Falling, 329.63, 1.6},
    {"MPMissionComplete", Kind::Rising, 493.88, 1.6},
    {"MPMissionFailed", Kind::Falling, 293.66, 1.6},
    {"systemPrimed", Kind::TwoTone, 1200, 0.3},
    {"Success_sfx", Kind::Rising, 659.26, 0.7},
    {"Failure_sfx", Kind::Falling, 392, 0.7},
    {"Draw_sfx", Kind::TwoTone, 600, 0.5},
    {"FootStepRevavar", Kind::Step, 90, 0.09, 0, 4},
    {"FootStepHuman", Kind::Step, 120, 0.08, 0, 4},
    {"MachineFire", Kind::Gun, 2500, 0.12, 0, 3},
    {"ShotFire", Kind::Gun, 1500, 0.35, 0, 2},
    {"Explosion", Kind::Boom, 60, 2.5, 0, 2},
    {"GrenFire", Kind::Thud, 200, 0.25},
    {"GrenBounce", Kind::Bounce, 1800, 0.12},
    {"RocketFire", Kind::Rocket, 90, 0.8},
    {"RocketFlight", Kind::Sweep, 500, 1.2, 1500},
    {"SniperFire", Kind::Crack, 5000, 0.6},
    {"BulletWall", Kind::Click, 4000, 0.04, 0, 3},
    {"BulletUnit", Kind::Thud, 110, 0.1, 0, 2},
    {"Trigger", Kind::Click, 2500, 0.03},
    {"TripWire", Kind::Blip, 2000, 0.08},
    {"VIPExit", Kind::Rising, 783.99, 0.6},
    {"ZoneReached", Kind::Rising, 987.77, 0.5},
    {"RevavarFallBackwards", Kind::Fall, 70, 0.35},
    {"RevavarFallLeftRight", Kind::Fall, 75, 0.35},
    {"RevavarFallForwards", Kind::Fall, 65, 0.35},
    {"HumanFallBackwards", Kind::Fall, 95, 0.3},
    {"HumanFallLeftRight", Kind::Fall, 100, 0.3},
    {"HumanFallForwards", Kind::Fall, 90, 0.3},
    {"GrenadeExplosion", Kind::Boom, 80, 2.0},
    {"ShotGunReload", Kind::Reload, 3000, 0.4},
};

// An effect without a row gets a short 1000 Hz blip in a single variant, so a new entry in the
// engine's table still yields a file. The fallback is static because the caller keeps a reference
// to it.
const Design& designOf(const std::string& effect) {
  for (const Design& design : kDesigns)
    if (effect == design.name) return design;
  static const Design fallback{"", Kind::Blip, 1000, 0.06};
  return fallback;
}

// A cycle count that fits the loop exactly, so the loop has no seam.
double loopable(double hz, double seconds) {
  // LevelOut asks for 73.42 Hz over 4 s, which is 293.68 cycles; rounding to 294 gives 73.5 Hz.
  // The minimum of one cycle keeps a very low frequency from rounding to 0 and falling silent.
  return std::max(1.0, std::round(hz * seconds)) / seconds;
}

Samples render(const Design& design, int variant) {
  Samples out;
  // The seed comes from the name and the variant, so variants of one effect start their noise from
  // different seeds.
  Noise noise(seedOf(design.name) + std::uint32_t(variant) * 7919u);
  // Variants differ a little in pitch and length.
  const double shift = 1.0 + 0.06 * (variant % 2 ? 1.0 : -1.0) * double((variant + 1) / 2);
  // Variant 0 keeps the table's pitch and later ones step away from it, up and down in turn:
  // FootStepHuman at 120 Hz gives 120, 127.2, 112.8 and 134.4 Hz.
  const double hz = design.hz * shift;
  const double s = design.seconds;
  switch (design.kind) {
    case Kind::Blip:
      addTone(out, 0, s, hz, 0.6, 0.003, s / 3);
      // The octave above is quieter and dies sooner, so it colours mainly the start of the blip.
      addTone(out, 0, s, hz * 2, 0.15, 0.003, s / 5);
      break;
    case Kind::TwoTone:
      addTone(out, 0, s / 2, hz, 0.5, 0.003, s / 4);
      addTone(out, s / 2, s / 2, hz * 1.5, 0.5, 0.003, s / 4);
      break;
    case Kind::Sweep:
      // Takes the table's frequencies without the shift, so variants of a sweep would differ only
      // in their noise.
      addSweep(out, noise, s, design.hz, design.to, 1.0);
      break;
    case Kind::Rising: {
      // Up the major chord to hz, whose note is held longest.
      const double notes[] = {hz / 2, hz / 2 * 1.25992, hz / 2 * 1.49831, hz};
      // The first three notes start a step apart but last one and a half, so each overlaps the
      // next. Done, at 660 Hz and 0.5 s, plays about 330, 416 and 494 Hz, then holds 660 Hz from
      // 0.1875 s to the end.
      const double step = s / 8;
      for (int i = 0; i < 3; ++i) addTone(out, step * i, step * 1.5, notes[i], 0.4, 0.005, step);
      addTone(out, step * 3, s - step * 3, hz, 0.5, 0.005, s / 2);
      addTone(out, step * 3, s - step * 3, hz * 2, 0.08, 0.005, s / 4);
      break;
    }
    case Kind::Falling: {
      const double notes[] = {hz, hz / 1.18921, hz / 1.49831, hz / 2};
      // Longer steps than in Rising: the last note starts halfway through. Failure goes from 440
      // Hz through about 370 and 294 to 220 Hz, which begins at 0.4 s of its 0.8.
      const double step = s / 6;
      for (int i = 0; i < 3; ++i) addTone(out, step * i, step * 1.5, notes[i], 0.4, 0.005, step);
      addTone(out, step * 3, s - step * 3, notes[3], 0.5, 0.005, s / 2);
      break;
    }
    case Kind::Alarm:
      // Six equal slices, the even ones at hz and the odd ones at three quarters of it: 900 and
      // 675 Hz for Alarm.
      for (int i = 0; i < 6; ++i)
        addTone(out, s / 6 * i, s / 6, i % 2 ? hz * 0.75 : hz, 0.45, 0.005, 0);
      break;
    case Kind::Drone: {
      // Every partial and the slow swell complete whole cycles in the loop.
      const std::size_t frames = framesOf(s);
      // The loop below adds to samples by index, so the buffer needs its full length first.
      out.assign(frames, 0.0f);
      const double partials[][2] = {{1.0, 0.5}, {1.5, 0.2}, {2.0, 0.15}, {3.0, 0.08}};
      // The swell moves the gain between 0.6 and 1.0. At 0.5 Hz it completes two cycles in a 4 s
      // drone and one in a 2 s drone.
      const double swell = loopable(0.5, s);
      for (const auto& partial : partials) {
        const double f = loopable(hz * partial[0], s);
        for (std::size_t i = 0; i < frames; ++i) {
          const double t = double(i) / kRate;
          const double wave = std::sin(2.0 * kPi * f * t);
          out[i] += float(partial[1] * wave * (0.8 + 0.2 * std::sin(2.0 * kPi * swell * t)));
        }
      }
      normalise(out, 0.6);
      // Leaves before the closing fade, which would put a dip at the loop point on every pass.
      return out;
    }
    case Kind::Gun:
      // A 10 ms burst makes the crack; the longer noise and a low tone near 80 Hz carry the body
      // of the shot.
      addNoise(out, noise, 0, 0.01, 0.9, 0.0005, 0.004, 0);
      addNoise(out, noise, 0, s, 0.8, 0.001, s / 4, design.hz * shift);
      addTone(out, 0, s, 80 * shift, 0.4, 0.001, s / 5);
      break;
    case Kind::Crack:
      addNoise(out, noise, 0, 0.015, 1.0, 0.0002, 0.004, 0);
      addNoise(out, noise, 0, s, 0.5, 0.002, s / 3, 900);
      // Filters run on the whole buffer, so this has to follow both noise layers.
      highPass(out, 150);
      break;
    case Kind::Boom:
      addNoise(out, noise, 0, s, 1.0, 0.004, s / 3, 250 * shift);
      addNoise(out, noise, 0, 0.05, 0.6, 0.001, 0.02, 3000);
      // Explosion's first variant has tones at 60 and 30 Hz, the lower one dying more slowly so
      // that the rumble outlasts the blast.
      addTone(out, 0, s, hz, 0.6, 0.004, s / 4);
      addTone(out, 0, s, hz * 0.5, 0.4, 0.01, s / 3);
      break;
    case Kind::Rocket:
      // The sweep's ends are fixed; hz sets only the tone beneath it, 90 Hz for RocketFire.
      addSweep(out, noise, s, 2000, 400, 1.0);
      addNoise(out, noise, 0, s, 0.5, 0.002, s / 5, 400);
      addTone(out, 0, s, hz, 0.5, 0.002, s / 6);
      break;
    case Kind::Click:
      addNoise(out, noise, 0, s, 0.9, 0.0003, s / 4, 0);
      // The cutoff is half the shifted hz, which is how variants of a click differ in tone:
      // BulletWall uses 2000, 2120 and 1880 Hz.
      highPass(out, design.hz * shift / 2);
      break;
    case Kind::Thud:
      addTone(out, 0, s, hz, 0.8, 0.002, s / 3);
      addNoise(out, noise, 0, s / 2, 0.3, 0.001, s / 6, 800);
      break;
    case Kind::Step:
      addTone(out, 0, s, hz, 0.7, 0.004, s / 3);
      addNoise(out, noise, 0, s, 0.25, 0.002, s / 4, 1200);
      break;
    case Kind::Fall:
      addTone(out, 0, s, hz, 0.7, 0.006, s / 3);
      addNoise(out, noise, 0, s, 0.4, 0.004, s / 3, 600);
      // A second, lower knock at 30 % of the length, as the rest of the body lands; its length of
      // 70 % makes it end with the sound.
      addTone(out, s * 0.3, s * 0.7, hz * 0.8, 0.4, 0.004, s / 4);
      break;
    case Kind::Bounce:
      addTone(out, 0, s, hz, 0.5, 0.001, s / 3);
      // Partials that are not whole multiples of hz make the ping sound like metal rather than a
      // musical note. For GrenBounce they lie at 4968 and 9720 Hz, and the higher one dies faster.
      addTone(out, 0, s, hz * 2.76, 0.25, 0.001, s / 5);
      addTone(out, 0, s, hz * 5.4, 0.12, 0.001, s / 8);
      break;
    case Kind::Reload:
      addNoise(out, noise, 0.0, 0.03, 0.8, 0.0003, 0.008, 0);
      // The second click comes at 55 % of the length, 0.22 s into ShotGunReload, and is made
      // heavier by the 400 Hz tone that starts with it.
      addNoise(out, noise, s * 0.55, 0.04, 0.9, 0.0003, 0.01, 0);
      addTone(out, s * 0.55, 0.1, 400, 0.3, 0.001, 0.03);
      highPass(out, design.hz / 4);
      break;
    case Kind::Silence:
      out.assign(framesOf(s), 0.0f);
      // Returns before the levelling, as silence has no peak to scale.
      return out;
  }
  // Layers add up to different levels, so the finished mix is scaled here, once, for the one-shot
  // sounds. The 4 ms fade then brings the end down to avoid a click where a tone is cut off.
  normalise(out, 0.8);
  fadeOut(out, 0.004);
  return out;
}

}  // namespace

// The list follows the order of kEffects, with the variants of an effect next to each other.
std::vector<EffectFile> effectFiles() {
  std::vector<EffectFile> files;
  for (const EffectEntry_s& entry : kEffects) {
    const Design& design = designOf(entry.name);
    for (int variant = 0; variant < design.variants; ++variant) {
      EffectFile file;
      file.folder = entry.worldFolder ? "WorldEffects" : "Effects";
      file.effect = entry.name;
      file.variant = variant;
      // Variant 0 carries no number: MachineFire gives MachineFire.ogg, MachineFire1.ogg and
      // MachineFire2.ogg.
      file.file = file.effect + (variant ? std::to_string(variant) : "") + ".ogg";
      files.push_back(file);
    }
  }
  return files;
}

// Only effect and variant affect the samples; folder and file merely say where they belong. The
// variant is not compared with the design's count, so callers should pass entries from
// effectFiles().
Sound makeEffect(const EffectFile& file) {
  Sound sound;
  sound.channels = 1;
  sound.samples = render(designOf(file.effect), file.variant);
  return sound;
}

}  // namespace sound
