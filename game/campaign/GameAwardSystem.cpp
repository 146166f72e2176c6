/*
 * Loads award definitions from XML into the award manager and passes each achieved award on to the
 * trophy manager. ParseAwards walks the Award elements, builds an object of the matching kind and
 * attaches OnAwardAchieved as its listener, which links an award to its trophy. Update runs the
 * timed checks and writes the preferences after results have changed. The console functions at the
 * end skip the awards and go to the trophy manager directly. All time is read through m_clock, so
 * its two function pointers must be set before anything asks for the time.
 */
#include "game/campaign/GameAwardSystem.h"

#include <tinyxml.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/core/string/NameHash.h"
#include "engine/files/MountManager.h"
#include "engine/files/XmlHelper.h"
#include "engine/online/TrophyManager.h"
#include "game/campaign/AwardManager.h"
#include "game/campaign/ConsoleRegistration.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/campaign/StatisticsManager.h"
#include "game/match/VorskManager.h"
#include "platform/os/DebugLog.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerGameAwardSystem);

namespace {

std::uint32_t performanceTicksMs() {
  return static_cast<std::uint32_t>(qvl::getPerformanceTimeMs());
}

// The child's attribute as an unsigned 32-bit number, or the default when
// the child is absent. A child without the attribute, or with a value that
// is no such number, records the reader's error.
std::uint32_t readUintChild(qvl::XmlHelper_c& xml, const char* child, std::uint32_t fallback) {
  if (!xml.EnterChild(child)) return fallback;
  const char* text = xml.GetRequiredString("Uint");
  // Stays at the fallback if the attribute is missing or malformed; the caller learns of that only
  // through xml.IsOk().
  std::uint32_t value = fallback;
  if (xml.IsOk()) {
    char* end = nullptr;
    // strtoull sets errno on overflow but never clears it, so an old value would look like a
    // failure here.
    errno = 0;
    const unsigned long long parsed = std::strtoull(text, &end, 10);
    // Rejects text without digits, trailing characters ("12a" stops at the "a") and values above
    // 32 bits such as 4294967296. The minus needs its own test because strtoull accepts one and
    // wraps the result.
    if (end == text || *end != '\0' || errno != 0 || parsed > 0xFFFFFFFFull || *text == '-') {
      xml.SetError("an id is not an unsigned 32-bit number");
    } else {
      value = static_cast<std::uint32_t>(parsed);
    }
  }
  // Runs after an error too, since each successful EnterChild must be matched by one PopElement to
  // bring the reader back to the parent.
  xml.PopElement();
  return value;
}

// The child's "Double" attribute, read as a 32-bit float; 0 when absent.
double readDoubleChild(qvl::XmlHelper_c& xml, const char* child) {
  if (!xml.EnterChild(child)) return 0.0;
  const double value = xml.GetRequiredFloat("Double");
  xml.PopElement();
  return value;
}

// The hash of the child's "String" attribute; the hash of "" when absent.
std::uint32_t readStatisticChild(qvl::XmlHelper_c& xml) {
  if (!xml.EnterChild("Statistic")) return qvl::kFnv1OffsetBasis;
  // Without its attribute the reader records the error and gives no text.
  const char* name = xml.GetRequiredString("String");
  const std::uint32_t id = name ? qvl::hashString(name) : qvl::kFnv1OffsetBasis;
  xml.PopElement();
  return id;
}

// Builds the award of the kind element the reader stands in.
qvl::Award_c* readAwardKind(qvl::XmlHelper_c& xml, const char* kind) {
  // A view makes the comparisons below compare characters; comparing the bare pointers would
  // compare addresses.
  const std::string_view name(kind);
  // The goals first: the walk over the watched statistics starts after the
  // child entered last, and the id may stand anywhere.
  std::vector<qvl::AwardStatisticGroup_c::Goal_s> goals;
  if (name == "AwardStatisticGroup") {
    while (xml.NextChild("StatisticToWatch")) {
      qvl::AwardStatisticGroup_c::Goal_s goal;
      goal.statisticId = readStatisticChild(xml);
      goal.initialValue = readDoubleChild(xml, "InitialValue");
      goal.goalValue = readDoubleChild(xml, "GoalValue");
      goals.push_back(goal);
      // Leaves this StatisticToWatch, so that NextChild looks for the next one among its siblings
      // and not inside it.
      xml.PopElement();
    }
  }
  const auto id = readUintChild(xml, "ID", 0);
  // An absent TrophyID becomes 0xFFFFFFFF and so -1 after the cast, the value OnAwardAchieved
  // takes as "no trophy".
  const auto trophy = static_cast<std::int32_t>(readUintChild(xml, "TrophyID", 0xFFFFFFFFu));
  if (name == "AwardStatistic") {
    const std::uint32_t statistic = readStatisticChild(xml);
    const double initial = readDoubleChild(xml, "InitialValue");
    const double goal = readDoubleChild(xml, "GoalValue");
    // Errors are checked only after every child has been read and before anything is allocated, so
    // a malformed element yields no award and leaves nothing to free.
    if (!xml.IsOk()) return nullptr;
    return new qvl::AwardStatistic_c(id, trophy, statistic, initial, goal);
  }
  if (name == "AwardStatisticGroup") {
    if (!xml.IsOk()) return nullptr;
    return new qvl::AwardStatisticGroup_c(id, trophy, std::move(goals));
  }
  if (!xml.IsOk()) return nullptr;
  return new qvl::Award_c(id, trophy);
}

}  // namespace

GameAwardSystem_c::GameAwardSystem_c() {
  m_clock.ticksMs = &performanceTicksMs;
  m_clock.localTime = &qvl::getLocalDateTime;
  // Needs ticksMs from the lines above. The first check therefore comes a full interval after
  // construction.
  m_intervalStart = m_clock.ticksMs();
}

GameAwardSystem_c* GameAwardSystem_c::Create() {
  GameAwardSystem_c* system = new GameAwardSystem_c();
  if (qvl::StatisticsManager_c* statistics = qvl::StatisticsManager_c::GetInstance()) {
    statistics->LoadStatistics(kStatisticsPath);
  }
  system->LoadAwards(kAwardsPath);
  // Set whatever LoadAwards returned: it tells that loading has run, not that the file was
  // complete.
  system->m_loaded = true;
  system->Register(true);
  return system;
}

bool GameAwardSystem_c::LoadAwards(const char* path) {
  qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
  if (!mounts || !path) return false;
  // Starts as null so that the delete[] below does nothing if the read supplies no buffer.
  char* text = nullptr;
  const std::int64_t size = mounts->ReadFile(path, &text, true);
  // An empty file counts as unreadable, and ParseAwards is not called for it. The buffer is freed
  // only after parsing has finished.
  const bool read = size > 0 && ParseAwards(text, path);
  if (size <= 0) os::debugLogLine("%s: the awards file cannot be read", path);
  delete[] text;
  return read;
}

bool GameAwardSystem_c::ParseAwards(const char* text, const char* fileName) {
  qvl::AwardManager_c* awards = qvl::AwardManager_c::GetInstance();
  TiXmlDocument document;
  if (!awards || !text || !qvl::parseXmlDocument(document, text)) {
    os::debugLogLine("%s: the awards file is not XML", fileName);
    return false;
  }
  qvl::XmlHelper_c xml(&document, fileName);
  // The element names tried in each Award, in this order. The first one present decides the kind,
  // and the break below ignores any further one.
  static const char* const kKinds[] = {"AwardBasic", "AwardStatistic", "AwardStatisticGroup"};
  while (xml.NextChild("Award")) {
    for (const char* kind : kKinds) {
      if (!xml.EnterChild(kind)) continue;
      if (qvl::Award_c* award = readAwardKind(xml, kind)) {
        // The listener is attached before the award is handed to the manager, so no achievement
        // can come between the two steps.
        award->AddListener(this, &GameAwardSystem_c::OnAwardAchieved);
        awards->AddAward(award);
      }
      xml.PopElement();
      break;
    }
    xml.PopElement();
  }
  // Awards added before an error stay in the manager, so false means that the file was not read
  // whole, not that nothing was loaded.
  if (!xml.IsOk()) os::debugLogLine("%s: %s", fileName, xml.GetError());
  return xml.IsOk();
}

void GameAwardSystem_c::Update(float /*dt*/) {
  CheckClock();
  if (m_resultsChanged) {
    // However many results set the flag during a frame, the file is saved once.
    if (QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance()) prefs->SavePrefsFile(false);
    m_resultsChanged = false;
  }
}

void GameAwardSystem_c::CheckClock() {
  const std::uint32_t now = m_clock.ticksMs();
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFF000 to 0x00000400
  // it is 0x1400, or 5120 ms, which is past the 5000 ms interval.
  if (now - m_intervalStart < kCheckIntervalMs) return;
  m_intervalStart = now;
  qvl::DateTime_s time;
  m_clock.localTime(time);
  // With a check about every five seconds, the matching minute is met several times, so GrantAward
  // can be called repeatedly for the same award.
  if ((time.hour == 11 || time.hour == 23) && time.minute == 11) {
    if (qvl::AwardManager_c* awards = qvl::AwardManager_c::GetInstance()) {
      awards->GrantAward(kTimeOfDayAward);
    }
  }
  qvl::TrophyManager_c* trophies = qvl::TrophyManager_c::GetInstance();
  // The trophy itself must still be locked here, so it cannot be part of the count that is
  // compared with the other 29.
  if (trophies && !trophies->IsUnlocked(0, kAllTrophiesTrophy) &&
      trophies->CountUnlocked(0) >= kOtherTrophyCount) {
    trophies->UnlockTrophy(0, kAllTrophiesTrophy);
  }
}

void GameAwardSystem_c::UnlockTrophy(int id) {
  // Recorded before the range check, so the list also holds negative ids and repeats. The id is
  // that of an award; its trophy follows through OnAwardAchieved.
  m_granted.push_back(id);
  if (id < 0) return;
  if (qvl::AwardManager_c* awards = qvl::AwardManager_c::GetInstance()) {
    awards->GrantAward(static_cast<std::uint32_t>(id));
  }
}

void GameAwardSystem_c::SetClock(const Clock_s& clock) {
  m_clock = clock;
  // The old start came from another tick source and cannot be compared with the new clock, so it
  // is taken again.
  m_intervalStart = m_clock.ticksMs();
}

void GameAwardSystem_c::OnAwardAchieved(const qvl::Award_c* award) {
  const VorskManager* manager = VorskManager::getInstance();
  // Returns before the trophy manager is touched, so an award achieved while a replay is shown
  // leaves the trophies as they are.
  if (manager && manager->playingReplayTheatre) return;
  qvl::TrophyManager_c* trophies = qvl::TrophyManager_c::GetInstance();
  if (trophies && award->GetTrophyId() != -1) {
    trophies->UnlockTrophy(0, static_cast<std::uint32_t>(award->GetTrophyId()));
  }
}

GameAwardSystem_c* getGameAwardSystem() {
  return GameAwardSystem_c::GetInstance();
}

bool trophiesCanUnlock() {
  const VorskManager* manager = VorskManager::getInstance();
  return qvl::TrophyManager_c::GetInstance() && !(manager && manager->playingReplayTheatre);
}

bool unlockTrophyOnce(std::uint32_t trophy) {
  if (!trophiesCanUnlock()) return false;
  // Needs no null check, because trophiesCanUnlock has just found the manager present.
  qvl::TrophyManager_c* trophies = qvl::TrophyManager_c::GetInstance();
  if (trophies->IsUnlocked(0, trophy)) return false;
  return trophies->UnlockTrophy(0, trophy);
}

// (trophy): unlocks the trophy unless it is unlocked already, without a
// trophy manager or during a replay in the replay theatre.
CONSOLE_FUNCTION(UnlockTrophy, void, 2, 2, "UnlockTrophy(trophy)") {
  const long trophy = std::strtol(argv[1], nullptr, 10);
  // The range is checked while the number is still a signed long; after the cast a negative one
  // would look like a huge index.
  if (trophy < 0 || trophy >= static_cast<long>(qvl::TrophyManager_c::kTrophyLimit)) return;
  unlockTrophyOnce(static_cast<std::uint32_t>(trophy));
}

// (): the same for the trophy of guarding the last of a team.
CONSOLE_FUNCTION(UnlockNotOnMyWatchTrophy, void, 1, 1, "UnlockNotOnMyWatchTrophy()") {
  unlockTrophyOnce(GameAwardSystem_c::kNotOnMyWatchTrophy);
}
