// A unit's death: the one road by which bullets, explosions and the suicide
// order kill. The scripts hear of it through "onPlayerKilled", the kill goes
// into the world's kill log, trophies are granted on a turn's first playback,
// and the match manager takes the unit out of play where it stands: the death
// place is always the simulated position, never a model's.
#include <cmath>
#include <string>

#include "game/campaign/GameAwardSystem.h"
#include "game/campaign/TutorialManager.h"
#include "game/encounter/Explosion.h"
#include "game/encounter/Geometry.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/sim/MatchRules.h"
#include "game/units/Bullet.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "game/units/UnitImpact.h"
#include "platform/script/Console.h"

namespace {

// Kill categories of the kill log: gun kills by the shotgun and machine gun,
// sniper kills, and blasts (or deaths without a killer).
constexpr std::int32_t kGunKill = 0;
constexpr std::int32_t kSniperKill = 1;
constexpr std::int32_t kBlastKill = 2;
// The weapon class of snipers.
constexpr std::int32_t kSniperClass = 4;
constexpr int kThrownKillTrophy = 26;
constexpr int kSniperStreakTrophy = 25;
constexpr int kSquadKillTrophy = 28;
constexpr std::int32_t kSniperStreak = 3;
constexpr std::int32_t kSquadKillCount = 4;

struct WeaponKill {
  std::int32_t code = 0;
  std::int32_t category = kBlastKill;
};

// Weapon code and kill category from the killer's weapon type.
WeaponKill weaponKillOf(const Player* killer) {
  if (killer == nullptr) return {};
  const PlayerData* data = killer->getPlayerData();
  const StringTableEntry weapon = data != nullptr ? data->weaponType : nullptr;
  if (weapon == nullptr) return {0, kGunKill};
  if (weapon == StringTable::insert("ShotGun")) return {1, kGunKill};
  if (weapon == StringTable::insert("Sniper")) return {2, kSniperKill};
  if (weapon == StringTable::insert("rocket")) return {3, kBlastKill};
  if (weapon == StringTable::insert("grenade")) return {4, kBlastKill};
  if (weapon == StringTable::insert("machinegun")) return {5, kGunKill};
  return {0, kGunKill};
}

const char* nameOf(StringTableEntry name) {
  return name != nullptr ? name : "";
}

const char* typeNameOf(const Player* unit) {
  const PlayerData* data = unit != nullptr ? unit->getPlayerData() : nullptr;
  return data != nullptr ? nameOf(data->name) : "";
}

const char* friendlyFlag(const Player* unit) {
  if (unit == nullptr) return "0";
  const PlayerData* data = unit->getPlayerData();
  return unit->sideUnit != 0 || (data != nullptr && data->friendlyAI) ? "1" : "0";
}

// The conditions every trophy of a kill needs, but the friendly-unit test.
bool trophyWindowOpen(const VorskManager& match, const Player* killer) {
  const TutorialManager_c* tutorial = getTutorialManager();
  return match.isPastTurnFirstPlayback() && (tutorial == nullptr || !tutorial->IsInTutorial()) &&
         !match.playingReplayTheatre && killer != nullptr && killer->getTeam() == match.activeTeam;
}

void unlockTrophy(int trophy) {
  if (GameAwardSystem_c* awards = getGameAwardSystem()) awards->UnlockTrophy(trophy);
}

}  // namespace

void Player::tellScriptsOfDeath(const VorskManager& match, const Player* killer,
                                std::int32_t weaponCode) const {
  const float turnLength = match.turnEndTime - match.turnStartTime;
  const bool countable =
      match.onLoadRunThrough && match.playbackTime > match.turnStartTime - turnLength;
  Con::executef("onPlayerKilled", std::to_string(m_id),
                std::to_string(killer != nullptr ? killer->getId() : -1),
                std::to_string(weaponCode), std::to_string(m_team),
                std::to_string(killer != nullptr ? killer->getTeam() : -1), countable ? "1" : "0",
                nameOf(secondName), killer != nullptr ? nameOf(killer->secondName) : "",
                typeNameOf(this), typeNameOf(killer), friendlyFlag(this), friendlyFlag(killer),
                std::to_string(collectedBoxIds.Count()));
}

bool Player::onKilled(WorldState& world, std::int32_t /*damage*/, WorldObject* source,
                      Player* killer) {
  VorskManager* match = VorskManager::getInstance();
  if (match == nullptr) return false;
  if (m_team == 1 && matchRules().noDeathTeam1) return false;
  const WeaponKill kill = weaponKillOf(killer);

  if (alive != 0) {
    tellScriptsOfDeath(*match, killer, kill.code);
    if (kill.category == kBlastKill)
      world.recordHitResolvingVictim(killer, this, kBlastKill, kill.code);
    else
      world.recordHit(killer, this, kill.category, kill.code);
  }

  const bool trophies = trophyWindowOpen(*match, killer);
  Vec2 direction{0.0f, 0.0f};
  const auto* explosion = dynamic_cast<const Explosion*>(source);
  if (explosion != nullptr) {
    direction = {m_position.x - explosion->getPosition().x,
                 m_position.y - explosion->getPosition().y};
    // A blast right on the unit throws it backwards from where it faces.
    if (direction.x == 0.0f && direction.y == 0.0f) {
      const Vec2 facing = headingToVectorNormalised(m_heading);
      direction = {-facing.x, -facing.y};
    }
    if (explosion->getKind() == Explosion::kKindThrown && trophies && killer->getTeam() != m_team)
      unlockTrophy(kThrownKillTrophy);
  } else if (const auto* bullet = dynamic_cast<const Bullet*>(source)) {
    direction = bullet->getFlightDirection();
  }
  if (trophies && !killer->isActiveTeamFriendlyAI()) {
    if (killer->weaponClass == kSniperClass && killer->hitUnitIds.Count() >= kSniperStreak)
      unlockTrophy(kSniperStreakTrophy);
    if (killer->hitUnitIds.Count() >= kSquadKillCount &&
        world.countUnitsOfTeam(m_team) >= kSquadKillCount)
      unlockTrophy(kSquadKillTrophy);
  }

  match->killUnit(this, false, direction, kill.code);

  if (explosion != nullptr && world.hasObjectIds()) {
    if (auto* impact = new (std::nothrow) UnitImpact) {
      impact->start(world, match->playbackTime, m_id, {m_position.x, 0.0f, m_position.y},
                    {direction.x, 0.0f, direction.y}, UnitImpact::kFromExplosion);
    }
  }
  return true;
}
