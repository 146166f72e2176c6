/*
 * Builds, registers and tears down the object that holds a match together: its worlds, encounter,
 * plans, settings and script-visible fields. The constructor makes the encounter, path finder and
 * settings; onAdd then makes the plan editor and level generator, and the first manager added
 * becomes the one that the static getters serve. Lookups and entity calls go to the current world
 * or the encounter and give a null, zero or empty answer when there is none. Worlds enter through
 * adoptCurrentWorld, which ties them to this manager's clock and id counter. Plans are reference
 * counted, so the plan lists must be released or forgotten, and the destructor's order matters.
 */
#include "game/match/VorskManager.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <utility>

#include "engine/core/config/ConfigSystem.h"
#include "engine/core/config/ConfigVar.h"
#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/files/MountManager.h"
#include "engine/files/RamFileSystem.h"
#include "game/ai/Charon.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldObject.h"
#include "game/encounter/WorldState.h"
#include "game/levelgen/LevelGenerator.h"
#include "game/match/ConsoleRegistration.h"
#include "game/match/MatchSettings.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/WaypointEdge.h"
#include "game/sim/MatchRules.h"
#include "game/sim/Pather.h"
#include "game/sim/TurnLength.h"
#include "game/units/PlayerData.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugLog.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleVariables.h"
#include "platform/script/RandomGenerator.h"
#include "platform/script/StringTable.h"

CONSOLE_FILE(Con::registerVorskManager);

IMPLEMENT_CONSOLE_CLASS(VorskManager, t2dSceneObject);

namespace {

// Set by the first manager to reach onAdd and cleared in that manager's destructor, so it is null
// before and after.
VorskManager* g_manager = nullptr;
// Borrowed from the registered manager, which owns the editor through m_planEditor; the destructor
// nulls it before the editor goes.
PlanEditor* g_planEditor = nullptr;
// Borrowed like g_planEditor. The path finder exists from the constructor on, but is published
// here only in onAdd.
Pather* g_pather = nullptr;

// The versions loadStream accepts. The entry count is passed there as a literal 1, so a new entry
// needs that number raised too.
const StreamVersion_s kStreamVersions[] = {{VorskManager::kStreamVersion, false}};

// The zone colour fields, in declaration order.
const char* const kZoneColourNames[33] = {"spawnZoneLine",
                                          "spawnZoneFill",
                                          "spawnZoneGlow",
                                          "hisSpawnZoneLine",
                                          "hisSpawnZoneFill",
                                          "hisSpawnZoneGlow",
                                          "bidPhaseSpawnLine",
                                          "bidPhaseSpawnFill",
                                          "bidPhaseSpawnGlow",
                                          "exitZoneLine",
                                          "exitZoneFill",
                                          "exitZoneGlow",
                                          "bidZoneUnactivatedLine",
                                          "bidZoneUnactivatedFill",
                                          "bidZoneUnactivatedGlow",
                                          "activatedBidLine",
                                          "activatedBidFill",
                                          "activatedBidGlow",
                                          "bidStartZoneBidWinnerLine",
                                          "bidStartZoneBidWinnerFill",
                                          "bidStartZoneBidWinnerGlow",
                                          "bidStartZoneEnemyLine",
                                          "bidStartZoneEnemyFill",
                                          "bidStartZoneEnemyGlow",
                                          "failedBidLine",
                                          "failedBidFill",
                                          "failedBidGlow",
                                          "targetBoxLine",
                                          "targetBoxFill",
                                          "targetBoxGlow",
                                          "tutZoneLine",
                                          "tutZoneFill",
                                          "tutZoneGlow"};

// A colour field as text: "r g b a".
const char* colourText(const Colour4& c) {
  // 96 bytes are enough: a float printed with %g takes at most about a dozen characters, so four
  // of them with three spaces and the terminator stay well below the limit.
  char* buffer = Con::allocateReturnBuffer(96);
  std::snprintf(buffer, 96, "%g %g %g %g", c.r, c.g, c.b, c.a);
  return buffer;
}

// Parsing stops at the first thing that is not a number, and the channels not reached keep the
// defaults of Colour4. "1 0 0" therefore sets red, green and blue but leaves alpha at its default;
// null text gives the default colour.
Colour4 colourFromText(const char* text) {
  Colour4 c;
  if (text != nullptr) std::sscanf(text, "%f %f %f %f", &c.r, &c.g, &c.b, &c.a);
  return c;
}

// Packs as alpha, red, green, blue from the highest byte down. Opaque red (1, 0, 0, 1) becomes
// 0xFFFF0000.
std::uint32_t packColour(const Colour4& c) {
  auto channel = [](float v) {
    // Clamping comes first because a channel above 1 would spill into the neighbouring byte once
    // shifted.
    v = std::clamp(v, 0.0f, 1.0f);
    // Adding 0.5 before the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, where plain
    // truncation would give 127.
    return static_cast<std::uint32_t>(v * 255.0f + 0.5f);
  };
  return (channel(c.a) << 24) | (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

// The index is a template argument because the accessors below capture nothing; each colour gets
// its own pair of functions with the index built in.
template <int Index>
void addZoneColourField() {
  ConsoleField_s field;
  field.name = StringTable::insert(kZoneColourNames[Index]);
  field.type = FieldType_e::Text;
  // Reading goes by name through colourField and writing by index through setZoneColour. Both end
  // at the same slot because the same name table serves both.
  field.get = [](const SimObject* object, int) -> const char* {
    return colourText(
        static_cast<const VorskManager*>(object)->colourField(kZoneColourNames[Index]));
  };
  field.set = [](SimObject* object, int, const char* value) {
    static_cast<VorskManager*>(object)->setZoneColour(Index, colourFromText(value));
  };
  ConsoleClass::addField(field);
}

// The fold over the comma operator runs left to right, so the fields are added in the order of the
// name table.
template <int... I>
void addZoneColourFields(std::integer_sequence<int, I...>) {
  (addZoneColourField<I>(), ...);
}

// A field of the manager's clock, read and written by its name.
template <float MatchClock::*Member>
void addClockField(const char* name) {
  // Member belongs to MatchClock, yet it is applied to a VorskManager: the manager is itself the
  // clock, which is also why adoptCurrentWorld can pass `this` to setClock.
  ConsoleField_s field;
  field.name = StringTable::insert(name);
  field.type = FieldType_e::Float;
  field.get = [](const SimObject* object, int) -> const char* {
    return Con::detail::fieldText(static_cast<const VorskManager*>(object)->*Member);
  };
  field.set = [](SimObject* object, int, const char* value) {
    Con::detail::fieldRead(static_cast<VorskManager*>(object)->*Member, value);
  };
  ConsoleClass::addField(field);
}

// A rule of play, kept in matchRules(), read and written as the manager's
// field of that name.
template <auto Member>
void addRuleField(const char* name) {
  using Value = std::remove_cvref_t<decltype(matchRules().*Member)>;
  ConsoleField_s field;
  field.name = StringTable::insert(name);
  field.type = Con::detail::fieldType<Value>();
  // The object argument is ignored. Writing a rule through one manager therefore changes it for
  // every manager in the process.
  field.get = [](const SimObject*, int) -> const char* {
    return Con::detail::fieldText(matchRules().*Member);
  };
  field.set = [](SimObject*, int, const char* value) {
    Con::detail::fieldRead(matchRules().*Member, value);
  };
  ConsoleClass::addField(field);
}

}  // namespace

// For colours that are members of their own. Unlike the zone colours they need no index or name
// lookup, and the accessors touch the member directly.
template <auto Member>
void VorskManager::addColourField(const char* name) {
  ConsoleField_s field;
  field.name = StringTable::insert(name);
  field.type = FieldType_e::Text;
  field.get = [](const SimObject* object, int) -> const char* {
    return colourText(static_cast<const VorskManager*>(object)->*Member);
  };
  field.set = [](SimObject* object, int, const char* value) {
    static_cast<VorskManager*>(object)->*Member = colourFromText(value);
  };
  ConsoleClass::addField(field);
}

// Has a setter of its own in place of addClockField's, since a turn end written by a script has to
// be adjusted to the tick length.
void VorskManager::addTurnEndField() {
  ConsoleField_s field;
  field.name = StringTable::insert("turnEndTime");
  field.type = FieldType_e::Float;
  field.get = [](const SimObject* object, int) -> const char* {
    return Con::detail::fieldText(static_cast<const VorskManager*>(object)->turnEndTime);
  };
  // The turn a script sets is a whole number of ticks long.
  field.set = [](SimObject* object, int, const char* value) {
    // The length is measured from the present turnStartTime: with a start of 5, writing 10 hands a
    // length of 5 to wholeTickTurnLength and adds the result back to 5. A script that changes both
    // times must write turnStartTime first, because a later change of the start does not adjust
    // the end again.
    auto* manager = static_cast<VorskManager*>(object);
    manager->turnEndTime =
        manager->turnStartTime + wholeTickTurnLength(Con::toFloat(value) - manager->turnStartTime);
  };
  ConsoleClass::addField(field);
}

// The strings are the names scripts use and often differ from the members, as with mpCommands for
// m_mpCommands. Renaming a member is harmless to scripts, renaming a string is not. Fields added
// with addRuleField live in matchRules(), not in this object.
void VorskManager::initPersistFields() {
  Parent::initPersistFields();
  ConsoleClass::addField<&VorskManager::isInMapPreview>("isInMapPreview");
  ConsoleClass::addField<&VorskManager::m_mapPreviewRevision>("mapPreviewRevision");
  ConsoleClass::addField<&VorskManager::m_singlePlayer>("singlePlayer");
  addClockField<&MatchClock::playbackTime>("playbackTime");
  ConsoleClass::addField<&VorskManager::m_primeError>("primeError");
  ConsoleClass::addField<&VorskManager::playingReplay>("playingReplay");
  ConsoleClass::addField<&VorskManager::m_gameSurrendered>("GameSurrendered");
  ConsoleClass::addField<&VorskManager::m_inPlanningPhase>("InPlanningPhase");
  ConsoleClass::addField<&VorskManager::playingReplayTheatre>("playingReplayTheatre");
  addClockField<&MatchClock::turnStartTime>("turnStartTime");
  addTurnEndField();
  ConsoleClass::addField<&VorskManager::activeTeam>("activeTeam");
  ConsoleClass::addField<&VorskManager::m_gameTurnLimit>("m_GameTurnLimit");
  ConsoleClass::addField<&VorskManager::m_gameResult>("m_GameResult");
  ConsoleClass::addField<&VorskManager::resultTag>("resultTag");
  ConsoleClass::addField<&VorskManager::resultValue>("resultValue");
  ConsoleClass::addField<&VorskManager::endValue>("endValue");
  ConsoleClass::addField<&VorskManager::resultText>("resultText");
  ConsoleClass::addField<&VorskManager::resultTextArg>("resultTextArg");
  ConsoleClass::addField<&VorskManager::m_scoreElement>("m_ScoreElement");
  ConsoleClass::addField<&VorskManager::m_scoreTotal>("m_ScoreTotal");
  ConsoleClass::addField<&VorskManager::m_scoreElementName>("m_ScoreElementName");
  ConsoleClass::addField<&VorskManager::m_medalScore>("m_MedalScore");
  ConsoleClass::addField<&VorskManager::m_nextRankHint>("m_NextRankHint");
  ConsoleClass::addField<&VorskManager::m_nextRankHintVal>("m_NextRankHintVal");
  ConsoleClass::addField<&VorskManager::m_opponentScoreElement>("m_OpponentScoreElement");
  ConsoleClass::addField<&VorskManager::m_opponentScoreTotal>("m_OpponentScoreTotal");
  ConsoleClass::addField<&VorskManager::m_opponentScoreElementName>("m_OpponentScoreElementName");
  ConsoleClass::addField<&VorskManager::firstSeed>("firstSeed");
  ConsoleClass::addField<&VorskManager::m_mpCommands>("mpCommands");
  ConsoleClass::addField<&VorskManager::m_nMPC>("nMPC");
  ConsoleClass::addField<&VorskManager::visMode>("visMode");
  ConsoleClass::addField<&VorskManager::m_checkEndCons>("checkEndCons");
  addRuleField<&MatchRules::runCoverRange>("kRunCoverRange");
  addRuleField<&MatchRules::runCoverValue>("kRunCoverVal");
  ConsoleClass::addField<&VorskManager::m_isEndplay>("isEndplay");
  ConsoleClass::addField<&VorskManager::m_team1Name>("team1Name");
  ConsoleClass::addField<&VorskManager::m_team2Name>("team2Name");
  ConsoleClass::addField<&VorskManager::m_team1CurName>("team1CurName");
  ConsoleClass::addField<&VorskManager::m_team2CurName>("team2CurName");
  addRuleField<&MatchRules::wallClipCheck>("wallClipCheck");
  ConsoleClass::addField<&VorskManager::m_disablePlaying>("disablePlaying");
  ConsoleClass::addField<&VorskManager::m_disableOrders>("disableOrders");
  ConsoleClass::addField<&VorskManager::bidWinner>("bidWinner");
  ConsoleClass::addField<&VorskManager::m_dontDeleteOppPlans>("dontDeleteOppPlans");
  ConsoleClass::addField<&VorskManager::m_showAllPlansBrightly>("showAllPlansBrightly");
  ConsoleClass::addField<&VorskManager::m_disableMostOrders>("disableMostOrders");
  ConsoleClass::addField<&VorskManager::m_disableDragging>("disableDragging");
  ConsoleClass::addField<&VorskManager::m_onlyDragTimebar>("onlyDragTimebar");
  ConsoleClass::addField<&VorskManager::m_penetrationStartTime>("penetrationStartTime");
  ConsoleClass::addField<&VorskManager::biddingPhase>("biddingPhase");
  ConsoleClass::addField<&VorskManager::m_runThrough>("runThrough");
  ConsoleClass::addField<&VorskManager::onLoadRunThrough>("onLoadRunThrough");
  addRuleField<&MatchRules::onlyTeam1GetBoxes>("onlyTeam1GetBoxes");
  ConsoleClass::addField<&VorskManager::boxStartLimit>("boxStartLimit");
  ConsoleClass::addField<&VorskManager::m_dropBoxOnDeath>("dropBoxOnDeath");
  addRuleField<&MatchRules::onlyLeaveWithBoxes>("onlyLeaveWithBoxes");
  ConsoleClass::addField<&VorskManager::m_inBaseViewEditor>("inBaseViewEditor");
  ConsoleClass::addField<&VorskManager::m_hostageCanMoveTime>("hostageCanMoveTime");
  ConsoleClass::addField<&VorskManager::m_triggerEditor>("triggerEditor");
  ConsoleClass::addField<&VorskManager::m_hideOtherPlans>("hideOtherPlans");
  ConsoleClass::addField<&VorskManager::m_indivMode>("indivMode");
  ConsoleClass::addField<&VorskManager::m_indivId>("indivId");
  ConsoleClass::addField<&VorskManager::m_onlySelectAimToken>("onlySelectAimToken");
  ConsoleClass::addField<&VorskManager::m_onlyDragAimHandle>("onlyDragAimHandle");
  // 33 has to agree with the length of kZoneColourNames and with the bounds used in colourField
  // and setZoneColour.
  addZoneColourFields(std::make_integer_sequence<int, 33>{});
  addColourField<&VorskManager::m_team1Colour>("team1Colour");
  addColourField<&VorskManager::m_team2Colour>("team2Colour");
  addColourField<&VorskManager::m_specColour>("specColour");
  addColourField<&VorskManager::m_friendCivColour>("friendCivColour");
  addColourField<&VorskManager::m_enemyCivColour>("enemyCivColour");
  addRuleField<&MatchRules::actionTime>("spActionTime");
  ConsoleClass::addField<&VorskManager::symPoint>("symPoint");
  ConsoleClass::addField<&VorskManager::m_grandServer>("grandServer");
  ConsoleClass::addField<&VorskManager::m_disableTurnPause>("disableTurnPause");
  ConsoleClass::addField<&VorskManager::m_colourBlind>("colourBlind");
  ConsoleClass::addField<&VorskManager::canDeployInBid>("canDeployInBid");
  ConsoleClass::addField<&VorskManager::m_onlyOneBidZone>("onlyOneBidZone");
  ConsoleClass::addField<&VorskManager::symetricalGen>("symetricalGen");
  addRuleField<&MatchRules::chargeMode>("chargeMode");
  addRuleField<&MatchRules::secureMode>("secureMode");
  ConsoleClass::addField<&VorskManager::m_disableTurnVising>("disableTurnVising");
  ConsoleClass::addField<&VorskManager::m_snapcam>("mSnapcam");
  addRuleField<&MatchRules::noDeathTeam1>("noDeathTeam1");
  ConsoleClass::addField<&VorskManager::m_controlAI>("controlAI");
  ConsoleClass::addField<&VorskManager::m_aiProcess>("aiProcess");
  ConsoleClass::addField<&VorskManager::m_disableVorskTicking>("DisableVorskTicking");
  ConsoleClass::addField<&VorskManager::m_activeCoopPlayer>("activeCoopPlayer");
  ConsoleClass::addField<&VorskManager::m_casting>("casting");
  ConsoleClass::addField<&VorskManager::actionMode>("actionMode");
  ConsoleClass::addField<&VorskManager::m_mtExterminationSpawnType>("m_mtExterminationSpawnType");
}

// Leaves the process-wide pointers alone: getInstance, getPlanEditor and getPather do not see this
// object until onAdd. The plan editor and level generator are not made here either.
VorskManager::VorskManager() {
  // 2: a new empty encounter.
  m_encounter = new Encounter;
  // Has to follow the creation of the encounter, since it does nothing while m_encounter is null.
  watchEncounterTriggers();
  // 4: the computer opponent's state.
  m_opponentState = std::make_unique<Charon>();
  // 5: turn and score state.
  resetTurnAndScore();
  // Set separately because resetTurnAndScore does not cover it.
  symPoint = -1.0f;
  // The rules of play are the process's: a second manager leaves the live
  // match's as they are.
  if (g_manager == nullptr) resetMatchObjectRules();
  // 6: the path finder; script globals.
  m_pather = std::make_unique<Pather>();
  // These script globals are written by each new manager, so creating a second one sets them back
  // to false as well.
  Con::setBoolVariable("$preReleaseTesting", false);
  Con::setBoolVariable("$debugGuard", false);
  // 8: the two settings.
  m_matchSettings = new MatchSettings;
  // Both settings are owned through raw pointers and deleted in the destructor.
  m_customMatchSettings = new MatchSettings;
  // 9: the camera configuration variables, then the side colours.
  if (qvl::ConfigSystem_c* config = qvl::ConfigSystem_c::GetInstance()) {
    // The config system is asked once and the results are kept in m_cameraVars. Without a config
    // system this block is skipped and the array keeps its initial contents.
    m_cameraVars[0] = config->GetFloat("WorldBoundsTopPadding", "Game/Camera", 100.0f, true, true);
    m_cameraVars[1] = config->GetFloat("WorldBoundsBottomPadding", "Game/Camera", 0.0f, true, true);
    m_cameraVars[2] = config->GetFloat("ZoomedInSnapDistance", "Game/Camera", 20.0f, true, true);
    m_cameraVars[3] = config->GetFloat("ZoomedOutSnapDistance", "Game/Camera", 50.0f, true, true);
    m_cameraVars[4] = config->GetFloat("CursorUnlockFraction", "Game/Camera", 0.2f, true, true);
  }
  resetTeamColours();
}

// Goes from the users to what they use: queued objects, worlds and snapshots first, then the
// plans, the encounter and the helpers. Moving a step up can leave a world pointing at something
// already gone.
VorskManager::~VorskManager() {
  delete m_matchSettings;
  delete m_customMatchSettings;
  m_matchSettings = nullptr;
  m_customMatchSettings = nullptr;
  // Works on m_currentWorld, so it must come before that world is deleted.
  flushDeletedObjects();
  // The base and current worlds are deleted one after the other, so the two pointers must never
  // name the same object.
  delete m_baseWorld;
  m_baseWorld = nullptr;
  delete m_currentWorld;
  m_currentWorld = nullptr;
  clearSnapshots();
  // After the worlds, whose units may still hold retired and spawn plans.
  releaseRetiredPlans();
  std::vector<Plan*> placement;
  // The list is emptied before the first release, so a forgetPlan call made during a release could
  // not alter the vector being walked.
  placement.swap(m_placementPlans);
  for (Plan* plan : placement) plan->release();
  clearSpawnPlans();
  // The comparison lets a second manager end without taking away the editor that the registered
  // one published. The same test guards g_pather and g_manager below.
  if (g_planEditor == m_planEditor.get()) g_planEditor = nullptr;
  m_planEditor.reset();
  // A borrowed encounter belongs to someone else and is only let go. When it is owned, deleting it
  // may report its triggers to forgetTrigger; both world pointers are null by now, so that call
  // has no deleted world to visit.
  if (!m_encounterBorrowed) delete m_encounter;
  m_encounter = nullptr;
  m_opponentState.reset();
  if (g_pather == m_pather.get()) g_pather = nullptr;
  m_pather.reset();
  m_levelGenerator.reset();
  deleteNamedObjects();
  // The match's "memory:" files (turn files, generated blocks) go with it.
  if (qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance()) {
    // The cast makes sure that only a file system held in memory is emptied; if something else or
    // nothing is mounted under that name, nothing is removed.
    if (auto* ram = dynamic_cast<qvl::RamFileSystem_c*>(mounts->GetMountedFileSystem("memory:")))
      ram->RemoveAll();
  }
  // Cleared last, so code that runs during the steps above can still reach the manager through
  // getInstance.
  if (g_manager == this) g_manager = nullptr;
}

// Shared starting values for a new manager. playbackTime is not touched, so a caller that wants
// the clock at zero has to set it.
void VorskManager::resetTurnAndScore() {
  turnStartTime = 0.0f;
  // Written directly, without the tick adjustment that a script's write gets. The large value
  // leaves the turn practically open-ended until a real end is set.
  turnEndTime = 1000000.0f;
  m_gameTurnLimit = 0;
  m_gameResult = 0;
  m_scoreTotal = 0;
  m_medalScore = 0;
  m_opponentScoreTotal = 0;
  // Three is the length of all four score arrays; values and names are cleared together so that no
  // old label stays beside a zero.
  for (int i = 0; i < 3; ++i) {
    m_scoreElement[i] = 0;
    m_opponentScoreElement[i] = 0;
    m_scoreElementName[i].clear();
    m_opponentScoreElementName[i].clear();
  }
  m_nextRankHint.clear();
  m_nextRankHintVal.clear();
  m_teamLevel1 = 0;
  m_teamLevel2 = 0;
  m_singlePlayer = true;
  activeTeam = 1;
  firstSeed = -1;
  m_disablePlaying = false;
  m_disableOrders = false;
}

VorskManager* VorskManager::getInstance() {
  return g_manager;
}

// Static, so code without a manager at hand can ask for the time; with none registered it reads as
// 0.
float VorskManager::currentPlaybackTime() {
  return g_manager != nullptr ? g_manager->playbackTime : 0.0f;
}

PlanEditor* VorskManager::getPlanEditor() {
  return g_planEditor;
}

Pather* VorskManager::getPather() {
  return g_pather;
}

void VorskManager::bindGameRuleVariables() {
  bindMatchRuleVariables();
}

// Only the first manager becomes the process-wide one. A later manager gets its own editor and
// generator but stays unpublished, even after the first has gone.
bool VorskManager::onAdd() {
  const bool first = g_manager == nullptr;
  if (first) g_manager = this;
  m_planEditor = std::make_unique<PlanEditor>();
  m_levelGenerator = std::make_unique<LevelGenerator>();
  if (first) {
    g_planEditor = m_planEditor.get();
    g_pather = m_pather.get();
  }
  const std::uint64_t frequency = os::performanceFrequency();
  // Counter ticks to milliseconds: 50,000,000 ticks at 10,000,000 a second give 5000. Multiplying
  // before dividing keeps the fraction of a second, and a frequency of zero yields 0 in place of a
  // division by zero.
  const std::uint64_t ms = frequency ? os::performanceCounter() * 1000 / frequency : 0;
  // The mask keeps the low 31 bits, so the seed is never negative after the cast. This seeds the
  // shared game generator, so adding a second manager restarts its sequence too.
  Sim::gameRandom().setSeed(static_cast<std::int32_t>(ms & 0x7FFFFFFF));
  setProcessTicks(true);
  return Parent::onAdd();
}

// Ticking stops before the parent removes the object. g_manager is kept, so getInstance still
// returns this manager until it is destroyed.
void VorskManager::onRemove() {
  setProcessTicks(false);
  Parent::onRemove();
}

// The pass number lets an object reached several times in one save be written once: further calls
// with the same number return true and write nothing.
bool VorskManager::saveStream(qvl::BinaryWriter_c& writer, std::int32_t pass) {
  if (pass == m_writePass) return true;
  m_writePass = pass;
  if (!writeStream(writer, pass, m_streamValue)) return false;
  // Key and version come after the body, and loadStream reads them in that same order. Moving them
  // changes the format.
  return writer.WriteU32(kStreamKey) && writer.WriteU32(kStreamVersion);
}

// The counterpart of saveStream: body first, then key and version. A false return can come after
// the body has been read, so the manager may already hold loaded values by then.
bool VorskManager::loadStream(qvl::BinaryReader_c& reader) {
  if (!readStream(reader)) return false;
  if (!readStreamHeader(reader, kStreamKey, kStreamVersions, 1)) return false;
  // Kept because saveStream passes this value back to writeStream on the next save.
  m_streamValue = getStoredValue();
  return true;
}

// Returns the object's position counted from one, which equals the list's new size: the first
// object added gives 1. That leaves 0 free to mean that nothing was added.
std::int32_t VorskManager::addWorldEntity(WorldObject* object) {
  if (m_currentWorld == nullptr || object == nullptr) return 0;
  m_currentWorld->getObjects().push_back(object);
  return static_cast<std::int32_t>(m_currentWorld->getObjects().size());
}

void VorskManager::addWorldEntityToSecondList(WorldObject* object) {
  if (m_currentWorld == nullptr || object == nullptr) return;
  m_currentWorld->getExplosions().push_back(object);
}

WorldObject* VorskManager::getUnitById(std::int32_t id) const {
  return m_currentWorld ? m_currentWorld->getUnitById(id) : nullptr;
}

// Only puts the object in the world's queue; flushDeletedObjects carries the deletions out.
// Without a current world the call has no effect and the object stays the caller's concern.
void VorskManager::queueDelete(WorldObject* object) {
  if (m_currentWorld != nullptr) m_currentWorld->queueDelete(object);
}

void VorskManager::flushDeletedObjects() {
  if (m_currentWorld != nullptr) m_currentWorld->flushDeletedObjects();
}

std::size_t VorskManager::getQueuedDeleteCount() const {
  return m_currentWorld != nullptr ? m_currentWorld->getQueuedDeleteCount() : 0;
}

// The listener belongs to the encounter and captures this manager, so this must be called again
// whenever m_encounter is replaced by another one.
void VorskManager::watchEncounterTriggers() {
  if (m_encounter != nullptr)
    m_encounter->setTriggerDeletionListener([this](const Trigger* zone) { forgetTrigger(zone); });
}

// Worlds can refer to a trigger as a hacked zone. All of them have to drop it, not just the
// current one, or a restored world would bring back a pointer to a deleted trigger.
void VorskManager::forgetTrigger(const Trigger* zone) {
  for (WorldState* world : {m_currentWorld, m_baseWorld})
    if (world != nullptr) world->forgetHackedZone(zone);
  // Snapshots are worlds that can become current later, so they are cleared of the trigger too; a
  // slot without a world is passed over.
  for (WorldSnapshot& snapshot : m_snapshots)
    if (snapshot.world != nullptr) snapshot.world->forgetHackedZone(zone);
}

Trigger* VorskManager::findTriggerByName(const char* name, int* index) const {
  return m_encounter ? m_encounter->findTriggerByName(name, index) : nullptr;
}

// Interning the wanted name turns the comparison into one of pointers, which works because stored
// names are interned as well. A miss returns null and sets the index to the list size, one past
// the last entry, so an index alone does not prove a match.
Plan* VorskManager::findSplitByName(const char* name, int* index) const {
  const StringTableEntry interned = StringTable::insert(name ? name : "");
  for (std::size_t i = 0; i < m_splits.size(); ++i) {
    if (m_splits[i] != nullptr && m_splits[i]->name == interned) {
      if (index) *index = static_cast<int>(i);
      return m_splits[i];
    }
  }
  if (index) *index = static_cast<int>(m_splits.size());
  return nullptr;
}

// Same contract as findSplitByName. Entries are used without a null test, which relies on
// addPlayerData refusing null.
PlayerData* VorskManager::findPlayerData(const char* name, int* index) const {
  const StringTableEntry interned = StringTable::insert(name != nullptr ? name : "");
  for (std::size_t i = 0; i < m_playerDataList.size(); ++i) {
    if (m_playerDataList[i]->name != interned) continue;
    if (index) *index = static_cast<int>(i);
    return m_playerDataList[i];
  }
  if (index) *index = static_cast<int>(m_playerDataList.size());
  return nullptr;
}

// Refuses null, nameless and duplicate data. After a false return the list does not hold the
// pointer, so the caller still has to deal with the object.
bool VorskManager::addPlayerData(PlayerData* data) {
  if (data == nullptr) return false;
  if (data->name == nullptr || *data->name == '\0') {
    os::debugLogLine("VorskManager::addPlayerData: a player data without a name");
    return false;
  }
  // Must precede the search and the insertion: findPlayerData compares name pointers, and a name
  // that is not interned would never match.
  data->name = StringTable::insert(data->name);
  if (findPlayerData(data->name) != nullptr) {
    std::string line =
        "VorskManager::addPlayerData: trying to add a player data with an existing name: ";
    line += data->name;
    os::debugLogLine("%s", line.c_str());
    return false;
  }
  m_playerDataList.push_back(data);
  // The script hears of the new data after it is in the list, so a lookup made from the script
  // already finds it.
  Con::executef("addPlayerData", data->name);
  return true;
}

// Takes over one reference from the caller, who must not release it again. Retirement delays the
// release so that units still pointing at the plan do not lose it at once.
void VorskManager::retirePlan(Plan* plan) {
  if (plan == nullptr) return;
  if (std::find(m_retiredPlans.begin(), m_retiredPlans.end(), plan) != m_retiredPlans.end()) {
    // Listed already: the list holds one reference, so this one goes.
    plan->release();
    return;
  }
  m_retiredPlans.push_back(plan);
}

void VorskManager::releaseRetiredPlans() {
  std::vector<Plan*> retired;
  // Swapping first leaves m_retiredPlans empty and valid, so a plan retired while these are being
  // released joins the fresh list and waits for the next call.
  retired.swap(m_retiredPlans);
  for (Plan* plan : retired) plan->release();
}

// Drops the pointer without releasing it, for a plan whose lifetime is settled elsewhere. At most
// one entry is removed from each list.
void VorskManager::forgetPlan(const Plan* plan) {
  for (std::vector<Plan*>* list : {&m_retiredPlans, &m_placementPlans}) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      if ((*list)[i] != plan) continue;
      (*list)[i] = list->back();
      // The last entry has been copied over the found one, so removal costs no shifting but
      // changes the order: forgetting A in A, B, C leaves C, B. If the found entry is the last, it
      // is copied onto itself and then removed.
      list->pop_back();
      break;
    }
  }
}

// Returns the first match, so with several plans for one unit the earliest in the list wins. The
// list keeps its reference; the caller gets a borrowed pointer.
Plan* VorskManager::findPlacementPlan(std::int32_t unitId) const {
  for (Plan* plan : m_placementPlans) {
    if (plan->ownerUnitId == unitId) return plan;
  }
  return nullptr;
}

Trigger* VorskManager::findFirstTriggerWithPrefix(const char* text) const {
  return m_encounter ? m_encounter->findTriggerWithPrefix(text) : nullptr;
}

// Not the plain opposite of isPlannerIdle: without an opponent state both return false. Code
// waiting for the planner to finish has to choose which of the two it means.
bool VorskManager::isPlannerRunning() const {
  return m_opponentState != nullptr && !m_opponentState->isDone();
}

bool VorskManager::isPlannerIdle() const {
  return m_opponentState != nullptr && m_opponentState->isDone();
}

// Takes ownership of the new world and deletes the old one. The early return matters: with the
// same pointer, the world just installed would be deleted.
void VorskManager::setCurrentWorld(WorldState* world) {
  if (world == m_currentWorld) return;
  delete adoptCurrentWorld(world);
}

// Hands the previous world back instead of deleting it, so the caller then owns it, or gets null
// if there was none.
WorldState* VorskManager::exchangeCurrentWorld(WorldState* world) {
  return adoptCurrentWorld(world);
}

// Ties the world to this manager's clock and id counter before it becomes current. Sharing one
// counter keeps ids from starting over when worlds are exchanged. Null is allowed and leaves the
// manager without a world; the old one is returned and must not be dropped.
WorldState* VorskManager::adoptCurrentWorld(WorldState* world) {
  if (world != nullptr) {
    world->setClock(this);
    world->setObjectIds(&m_nextObjectId);
  }
  return std::exchange(m_currentWorld, world);
}

bool VorskManager::isPlannerBusy() const {
  return m_opponentState != nullptr && !m_opponentState->isDone();
}

// Clearing the flag also clears the opponent's session counter; setting it leaves the counter as
// it is.
void VorskManager::setSessionFlag(bool flag) {
  m_frontEndFlag = flag;
  if (!flag && m_opponentState) m_opponentState->clearSessionCounter();
}

// An unknown name gives a default Colour4, which the caller cannot tell from a zone that really
// has that colour.
Colour4 VorskManager::colourField(const char* name) const {
  for (int i = 0; i < 33; ++i) {
    if (StringTable::insert(name) == StringTable::insert(kZoneColourNames[i]))
      return m_zoneColours[i];
  }
  return {};
}

// An index outside 0 to 32 is ignored, so a bad call changes no colour.
void VorskManager::setZoneColour(int index, const Colour4& colour) {
  if (index >= 0 && index < 33) m_zoneColours[index] = colour;
}

// Stores the colour and its text together so that they stay in step. The text is eight hex digits
// in packColour's order, so opaque red becomes "FFFF0000"; with the terminator that is nine
// characters of the sixteen. A side other than 1 or 2 changes nothing.
void VorskManager::setSideColour(int side, const Colour4& colour) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", packColour(colour));
  if (side == 1) {
    team1DrawColour = colour;
    team1ColourText = text;
  } else if (side == 2) {
    team2DrawColour = colour;
    team2ColourText = text;
  }
}

// Turns the byte flag into a bool, so a nonzero value of 2 counts the same as 1.
bool VorskManager::pickKillCameraSubject(int mode, int unitParameter, bool exact, std::uint8_t flag) {
  return chooseKillCamShot(mode, unitParameter, exact, flag != 0);
}

std::int32_t VorskManager::getUnitCount() const {
  return m_currentWorld ? static_cast<std::int32_t>(m_currentWorld->getUnits().size()) : 0;
}

void VorskManager::setSavedCamera(float x, float y, float z, float distance) {
  m_savedCameraTarget.x = x;
  m_savedCameraTarget.y = y;
  m_savedCameraTarget.z = z;
  m_savedCameraDistance = distance;
}

// Without settings the answer is 0, which is also a value the theme itself can have.
std::int32_t VorskManager::getLevelStyleIndex() const {
  return m_matchSettings != nullptr ? m_matchSettings->theme : 0;
}
