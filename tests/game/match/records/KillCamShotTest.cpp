// The kill camera's shot scripts: a plain kill seeks back before the last
// shot, cuts to it and closes up on the victim; a claimed follow-up cuts
// behind the shooter at the first kill; a kill outside the watched window
// gives no shot; seeks snap to the nearest turn record.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/encounter/KillLog.h"
#include "game/encounter/WorldObject.h"
#include "game/encounter/WorldState.h"
#include "game/match/KillCamShot.h"
#include "game/sim/TurnRecord.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

using Codes = std::vector<std::int32_t>;

Codes codesOf(const KillCamShot& shot) {
  Codes codes;
  for (const KillCamEvent& e : shot.events) codes.push_back(e.code);
  return codes;
}

// The shooter is fixed at 3; an event lists its time, its code, a value left at 0 here, and the
// kind of kill.
KillLogEntry entryOf(std::int32_t victimId, std::vector<KillLogEvent> events) {
  KillLogEntry entry;
  entry.shooterId = 3;
  entry.victimId = victimId;
  entry.events = std::move(events);
  return entry;
}

class KillCamShotTest : public MatchTest {
 protected:
  // Adds an otherwise empty record, since snapping a seek looks at the times alone.
  void addRecordAt(float time) {
    auto record = std::make_unique<TurnRecord>();
    record->time = time;
    manager->getTurnRecords().add(std::move(record));
  }
};

TEST_F(KillCamShotTest, APlainKillSeeksBackCutsToTheLastShotAndClosesUpOnTheVictim) {
  const KillLogEntry entry = entryOf(5, {{1000.0f, 0, 0.0f, 0}, {2600.0f, 1, 0.0f, 0}});
  KillCamShot shot;
  // The window from 0 to 5000 holds both shots, and the final false leaves the seek unsnapped.
  manager->buildShotScript(entry, shot, 0.0f, 5000.0f, false);
  EXPECT_EQ(codesOf(shot), (Codes{19, 14, 1, 18, 13}));
  // A seek, code 14, carries its target in the cut field: 2600 - 1440 = 1160. On a shot the same
  // field is 1 for a camera jump.
  EXPECT_EQ(shot.events[1].cut, 2600 - 1440) << "the seek's time";
  EXPECT_EQ(shot.events[2].time, 2600.0f);
  EXPECT_EQ(shot.events[2].cut, 1) << "the camera jumps to the last shot";
  EXPECT_EQ(shot.events[3].time, 2600.0f);

  KillCamShot early;
  const KillLogEntry soon = entryOf(5, {{800.0f, 2, 0.0f, 0}});
  manager->buildShotScript(soon, early, 0.0f, 5000.0f, false);
  // 800 - 1440 would be -640, so the target is held at 0.
  EXPECT_EQ(early.events[1].cut, 0) << "never before the match's start";
}

TEST_F(KillCamShotTest, AClaimedFollowUpCutsBehindTheShooterAtTheFirstKill) {
  // An open kill (kind 1) that a shot follows.
  const KillLogEntry entry =
      entryOf(5, {{1000.0f, 0, 0.0f, 0}, {1200.0f, 6, 0.0f, 1}, {1500.0f, 2, 0.0f, 0}});
  KillCamShot shot;
  manager->buildShotScript(entry, shot, 0.0f, 5000.0f, false);
  // The open kill with code 6 appears as 7 once claimed. Code 4, the cut behind the shooter, takes
  // the place of the last shot and stands at 1200, the kill's time, not at 1500.
  EXPECT_EQ(codesOf(shot), (Codes{19, 14, 4, 7, 18, 13}));
  EXPECT_EQ(shot.events[2].time, 1200.0f);
  EXPECT_EQ(shot.events[2].cut, 1);
  EXPECT_EQ(shot.events[3].time, 1200.0f) << "the claimed kill, once: the first kill is the claimed one";
  EXPECT_EQ(entry.events[1].code, 6) << "the log itself is left as it was";
}

TEST_F(KillCamShotTest, AVictimWithoutAShotGetsItsKillsASeekAndTheShotsAtIt) {
  const KillLogEntry entry = entryOf(
      5, {{1000.0f, 6, 0.0f, 1}, {1100.0f, 7, 0.0f, 2}, {1300.0f, 8, 0.0f, 0}, {1400.0f, 6, 0.0f, 1}});
  KillCamShot shot;
  manager->buildShotScript(entry, shot, 0.0f, 5000.0f, false);
  // None of the events is a shot at the victim, so there is no cut or close-up. The script ends
  // with the shot at 1300, placed behind the seek, and the open kill at 1400 leaves no event.
  EXPECT_EQ(codesOf(shot), (Codes{6, 7, 14, 8}));
  // The claimed kill is the one at 1100, so the seek is due at 1600; its target is 0, the start.
  EXPECT_EQ(shot.events[2].time, 1600.0f) << "500 ms after the claimed kill";
  EXPECT_EQ(shot.events[2].cut, 0);

  KillCamShot log;
  const KillLogEntry nobody = entryOf(-1, {{900.0f, 8, 0.0f, 0}, {5000.0f, 8, 0.0f, 0}});
  manager->buildShotScript(nobody, log, 0.0f, 5000.0f, false);
  // The window's end is exclusive: the event at exactly 5000 is dropped.
  EXPECT_EQ(codesOf(log), (Codes{8})) << "an entry of nobody gives its events inside the window";
}

TEST_F(KillCamShotTest, SeeksSnapToTheNearestTurnRecord) {
  addRecordAt(3000.0f);
  addRecordAt(3600.0f);
  const KillLogEntry entry = entryOf(5, {{5000.0f, 0, 0.0f, 0}});
  KillCamShot shot;
  manager->buildShotScript(entry, shot, 0.0f, 6000.0f, true);
  ASSERT_EQ(shot.events.size(), 5u);
  // 5000 - 1440 = 3560 lies 40 from the record at 3600 and 560 from the one at 3000.
  EXPECT_EQ(shot.events[1].cut, 3600) << "3560 lies nearer to 3600";
}

TEST_F(KillCamShotTest, TheChoiceTakesTheVictimsKillOfTheWatchedTurnOrFails) {
  manager->turnStartTime = 4992.0f;
  manager->playbackTime = 4992.0f;
  EXPECT_FALSE(manager->chooseKillCamShot(1, 5, true, false)) << "an empty log";
  EXPECT_EQ(manager->getKillCamShotIndex(), -1);

  WorldObject shooterObject, victimObject;
  WorldObject* shooter = &shooterObject;
  WorldObject* victim = &victimObject;
  shooter->setId(3);
  victim->setId(5);
  // A hit is logged at the playback time, so the clock goes back to 2000 for the hit and then
  // returns to the turn start.
  manager->playbackTime = 2000.0f;
  world().recordHit(shooter, victim, 0, 0);
  manager->playbackTime = 4992.0f;
  // With the third argument true the window reaches back over the turn before, which holds the hit
  // at 2000.
  ASSERT_TRUE(manager->chooseKillCamShot(1, victim->getId(), true, false));
  ASSERT_NE(manager->getKillCamShot(), nullptr);
  EXPECT_EQ(manager->getKillCamShot()->shooterId, shooter->getId());
  EXPECT_EQ(manager->getKillCamShot()->victimId, victim->getId());
  EXPECT_EQ(codesOf(*manager->getKillCamShot()), (Codes{19, 14, 0, 18, 13}));

  EXPECT_FALSE(manager->chooseKillCamShot(1, victim->getId(), false, false))
      << "the shot lies before the window, which starts at the turn start";
  // A failed choice also drops the shot chosen before it, so a caller must not keep using the old
  // one.
  EXPECT_EQ(manager->getKillCamShot(), nullptr);
  EXPECT_FALSE(manager->chooseKillCamShot(1, shooter->getId(), true, false)) << "nobody shot the shooter";
  EXPECT_TRUE(manager->pickKillCameraSubject(0, 0, true, 0)) << "the camera switch's next kill";
  // Picking the next kill chooses the shot again after the failures above cleared it.
  EXPECT_EQ(manager->getKillCamShotIndex(), 0);
}

}  // namespace
