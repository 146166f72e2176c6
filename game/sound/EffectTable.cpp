/*
 * Holds the static description of the sound effects in two tables and looks up play settings by
 * id. The first table says where an effect's files lie and how its voices are routed; the second
 * gives volume, voice limit and fade. They are joined only through the hash of the effect's name,
 * so their rows need not line up, and an effect without a settings row gets defaults. The sound
 * manager walks the first table to register the effects and asks for the settings when an effect
 * is first needed.
 */
#include "game/sound/EffectTable.h"

#include <climits>

// The name serves twice: hashed it is the effect's id, and as written it is the stem of its sound
// files. Renaming a row therefore means renaming the files, the callers' strings and the id in the
// settings table. The four flags are independent: BulletUnit lies in the world folder but stays
// off the world bus, while KillAmbient lies in the plain folder and is on that bus, positional and
// looping. Keep kEffectCount equal to the number of rows, since too few rows would leave entries
// with a null name for RegisterEffects to hash.
const EffectEntry_s kEffects[kEffectCount] = {
    {"Adjust", false, false, false, false},
    {"Apply", false, true, false, false},
    {"Back", false, false, false, false},
    {"CWCycle", false, false, false, false},
    {"CWHide", false, false, false, false},
    {"CWLocked", false, false, false, false},
    {"CWMove", false, false, false, false},
    {"CWOpen", false, false, false, false},
    {"CWSelect", false, false, false, false},
    {"Cycle", false, false, false, false},
    {"CycleTurn", false, false, false, false},
    {"Done", false, false, false, false},
    {"Eject", false, true, false, false},
    {"KillAmbient", false, true, true, true},
    {"KillCam", false, false, false, false},
    {"KillDeath", false, true, false, false},
    {"KillWhine", false, true, true, true},
    {"LevelBuild", false, false, false, false},
    {"LevelOut", false, false, false, true},
    {"Pause", false, false, false, false},
    {"Play", false, false, false, false},
    {"Prime", false, true, false, false},
    {"QZoomIn", false, false, false, false},
    {"QZoomOut", false, false, false, false},
    {"Restart", false, false, false, false},
    {"Select", false, false, false, false},
    {"Undo", false, false, false, false},
    {"UnitCycle", false, false, false, false},
    {"WayCycle", false, false, false, false},
    {"SfxSlider", false, false, false, false},
    {"Start", false, false, false, false},
    {"Locked", false, true, false, false},
    {"BqPopup", false, false, false, false},
    {"Alarm", false, true, false, false},
    {"BidOnOff", false, false, false, false},
    {"DataCell", false, true, false, false},
    {"Menu", false, false, false, false},
    {"MenuTrans", false, false, false, false},
    {"Failure", false, false, false, false},
    {"Success", false, false, false, false},
    {"ZoneOn", false, false, false, false},
    {"ZoneOff", false, false, false, false},
    {"RevavarDeath", false, true, false, false},
    {"HumanDeath", false, true, false, false},
    {"NewTurn", false, false, false, false},
    {"LoggedIn", false, false, false, false},
    {"MissionComplete", false, false, false, false},
    {"MissionFailed", false, false, false, false},
    {"MPMissionComplete", false, false, false, false},
    {"MPMissionFailed", false, false, false, false},
    {"systemPrimed", false, false, false, false},
    {"Success_sfx", false, false, false, false},
    {"Failure_sfx", false, false, false, false},
    {"Draw_sfx", false, false, false, false},
    {"FootStepRevavar", true, true, true, false},
    {"FootStepHuman", true, true, true, false},
    {"MachineFire", true, true, true, false},
    {"ShotFire", true, true, true, false},
    {"Explosion", true, true, true, false},
    {"GrenFire", true, true, true, false},
    {"GrenBounce", true, true, true, false},
    {"RocketFire", true, true, true, false},
    {"RocketFlight", true, true, true, false},
    {"SniperFire", true, true, true, false},
    {"BulletWall", true, true, true, false},
    {"BulletUnit", true, false, true, false},
    {"Trigger", true, true, true, false},
    {"TripWire", true, true, false, false},
    {"VIPExit", true, true, true, false},
    {"ZoneReached", true, true, true, false},
    {"RevavarFallBackwards", true, true, true, false},
    {"RevavarFallLeftRight", true, true, true, false},
    {"RevavarFallForwards", true, true, true, false},
    {"HumanFallBackwards", true, true, true, false},
    {"HumanFallLeftRight", true, true, true, false},
    {"HumanFallForwards", true, true, true, false},
    {"GrenadeExplosion", true, true, true, false},
    {"ShotGunReload", true, false, true, false},
};

namespace {

// Each row is id, volume, voice limit and fade; the name beside it is only a comment, and the id
// alone decides the match. The limit applies to each variant of an effect: with 1, as for the
// footsteps, a variant that is still sounding is not started a second time. The fade flag, set for
// KillAmbient, KillWhine, LevelBuild and LevelOut, becomes a fade time of 1000 in AddEffect. Some
// registered effects, such as CWLocked, TripWire and VIPExit, have no row and play with the
// defaults.
const EffectSettings_s kSettings[] = {
    {0x648574B0u, 0.7f, 100, false},  // Adjust
    {0x842D522Bu, 0.6f, 100, false},  // Apply
    {0xBF8466A8u, 0.25f, 100, false},  // Back
    {0x0548424Fu, 0.15f, 100, false},  // CWCycle
    {0x9EEE82CBu, 0.3f, 100, false},  // CWHide
    {0xD7575208u, 0.5f, 100, false},  // CWMove
    {0xB124ECC7u, 0.3f, 100, false},  // CWOpen
    {0x094FEC1Bu, 0.35f, 100, false},  // CWSelect
    {0x391F8575u, 0.45f, 100, false},  // Cycle
    {0x5E076124u, 0.4f, 100, false},  // CycleTurn
    {0xD1784429u, 0.6f, 100, false},  // Done
    {0x9FFD020Cu, 0.6f, 100, false},  // Eject
    {0x87FCF0B3u, 0.5f, 100, true},  // KillAmbient
    {0xAD323012u, 0.75f, 100, false},  // KillCam
    {0x415FF1C1u, 0.0f, 100, false},  // KillDeath
    {0xFFA4925Au, 1.0f, 100, true},  // KillWhine
    {0xC63F3A97u, 0.3f, 100, true},  // LevelBuild
    {0xC440378Bu, 0.25f, 100, true},  // LevelOut
    {0x388302C5u, 0.6f, 100, false},  // Pause
    {0xAD6AB99Fu, 0.7f, 100, false},  // Play
    {0xCAE38E26u, 1.0f, 100, false},  // Prime
    {0x77836306u, 0.15f, 100, false},  // QZoomIn
    {0x44E41709u, 0.15f, 100, false},  // QZoomOut
    {0xFB1F0315u, 0.25f, 100, false},  // Select
    {0xAB45B253u, 0.25f, 100, false},  // Undo
    {0x26D72FA3u, 0.8f, 100, false},  // UnitCycle
    {0xC117A558u, 0.9f, 100, false},  // WayCycle
    {0xCC932DD7u, 1.0f, 100, false},  // Start
    {0xB05F7B83u, 0.85f, 100, false},  // Locked
    {0x2E9C937Cu, 1.0f, 100, false},  // BqPopup
    {0xB327663Cu, 0.6f, 100, false},  // Alarm
    {0x0E8B60C0u, 0.3f, 100, false},  // BidOnOff
    {0x04BD1E29u, 0.6f, 100, false},  // DataCell
    {0x0072B950u, 0.35f, 100, false},  // Menu
    {0xBAF9E3CEu, 0.35f, 100, false},  // MenuTrans
    {0x00CCB3BDu, 0.8f, 100, false},  // Failure
    {0x4A662756u, 0.8f, 100, false},  // Success
    {0xA20D5D68u, 0.3f, 100, false},  // ZoneOn
    {0x7B09FE46u, 0.3f, 100, false},  // ZoneOff
    {0xFE04DA3Eu, 0.2f, 100, false},  // RevavarDeath
    {0xE6E88AA2u, 0.67f, 100, false},  // HumanDeath
    {0x807B1234u, 0.4f, 100, false},  // NewTurn
    {0xC16EFBE9u, 1.0f, 100, false},  // systemPrimed
    {0x2CF58FF6u, 0.8f, 100, false},  // Success_sfx
    {0x826B663Du, 0.8f, 100, false},  // Failure_sfx
    {0x80094AB3u, 0.8f, 100, false},  // Draw_sfx
    {0x20253B46u, 0.15f, 1, false},  // FootStepRevavar
    {0x3F74F86Eu, 0.15f, 1, false},  // FootStepHuman
    {0x860DE220u, 1.0f, 100, false},  // MachineFire
    {0xD3769C09u, 1.0f, 100, false},  // ShotFire
    {0xFD1DF5C2u, 1.0f, 100, false},  // Explosion
    {0xE20C91CBu, 1.0f, 100, false},  // GrenFire
    {0xC4291847u, 0.75f, 100, false},  // GrenBounce
    {0x1DABC6C9u, 1.0f, 100, false},  // RocketFire
    {0x7E39FE07u, 1.0f, 100, false},  // RocketFlight
    {0x81121CC8u, 1.0f, 100, false},  // SniperFire
    {0x4C2CF2E1u, 0.9f, 100, false},  // BulletWall
    {0x1C5DB6D7u, 0.35f, 100, false},  // BulletUnit
    {0xA8EB925Bu, 0.3f, 100, false},  // Trigger
    {0x21E7297Bu, 1.0f, 100, false},  // ZoneReached
    {0x51BBF123u, 0.42f, 100, false},  // RevavarFallBackwards
    {0x298579B2u, 0.42f, 100, false},  // RevavarFallLeftRight
    {0x18DE063Du, 0.42f, 100, false},  // RevavarFallForwards
    {0xF8F005F7u, 0.42f, 100, false},  // HumanFallBackwards
    {0x91DB8606u, 0.42f, 100, false},  // HumanFallLeftRight
    {0xC66F0BA9u, 0.42f, 100, false},  // HumanFallForwards
    {0xB03B1102u, 1.0f, 100, false},  // GrenadeExplosion
    {0x0E595846u, 0.4f, 100, false},  // ShotGunReload
    {0, 1.0f, INT_MAX, false},
};

}  // namespace

// Returns a copy, so the caller may change or keep it without touching the table. If an id
// appeared twice, the earlier row would win. The scan is linear, which costs little because
// AddEffect asks once for each effect it builds, not at every play.
EffectSettings_s findEffectSettings(std::uint32_t id) {
  // The loop ends at the row with id 0 and knows no array length. That row must stay last: rows
  // after it would not be reached, and without it an unknown id would run past the end of the
  // table. An id of 0 finds no row and gets the defaults.
  for (const EffectSettings_s* row = kSettings; row->id != 0; ++row)
    if (row->id == id) return *row;
  // The asked id comes back with the default values. INT_MAX as the limit means the voice count
  // test in SoundEffect_c::Play does not refuse in practice. VIPExit, for example, ends up here
  // and gets volume 1.0 and no fade.
  return {id, 1.0f, INT_MAX, false};
}
