// Playing a campaign mission. The pages (and missions/playmission.cs) call
// missions_playMission; the mission's script object (Missions/scripts/)
// sets the level's preset and seed in onMissionStart and starts the match
// with missionMatchStart. The match is the one data/scripts/match/ plays,
// with the mission's events around it:
//    at each turn's start the events are cleared and "turn<N-1>" is
//    signalled (the sequences of "Turn N", and of "Instructions" in turn 1);
//    at each turn's end the kills and losses of side 1 (the player) in that
//    turn are signalled, with the deaths by unit type;
//    at the end the mission's success or failure.
// Each time the mission's script object adds its own (onTurnStart,
// onTurnEnd, onMissionEnd), and every sequence that became playable is
// printed and marked as played. Then the result and the medal (by the
// mission's own rule, from onMissionEnd) are recorded and the preferences
// saved; in the front end the mission's results page follows.
//    mission M01: turn 1 starts: events turn0 -> sequences 0 1
//    mission M01: won with medal 2 (complete=1)

// The texts of the events whose hashes the message sequences wait for.
$MissionEvent::firstKill = "FirstKill_7gDqUC";
$MissionEvent::kill = "KillMade_gMVoV";
$MissionEvent::singleKill = "SingleKill_IH0cH";
$MissionEvent::manyKills = "ManyKill_1jMi1W";
$MissionEvent::firstLoss = "FirstLoss_UaSNR";
$MissionEvent::loss = "LossTaken_4zUWNA";
$MissionEvent::singleLoss = "SingleLoss_eheDR";
$MissionEvent::manyLosses = "ManyLoss_0EyL0q";
$MissionEvent::trade = "Trade_9rGLIW";
$MissionEvent::success = "MissionWon_2I4PQ1";
$MissionEvent::failure = "MissionLost_5oExyf";
$MissionEvent::firstUnitSpotted = "FirstUnitSpotted_zMRjh";
$MissionEvent::firstBodyguardDown = "FirstBodyguardDown_1YmkG8";
$MissionEvent::firstBodyguardAlive = "FirstBodyguardAlive_0LzKpT";
$MissionEvent::secondBodyguardDown = "SecondBodyguardDown_2kAxQ3";
$MissionEvent::secondBodyguardAlive = "SecondBodyguardAlive_0kNvXW";

// --- The functions the pages call -------------------------------------------------

// The mission object of a mission id ("M01"), or of an object name or id;
// "" when there is none.
function missionsFind(%name)
{
   for (%i = 0; %i < missions_GetMissionCount(); %i++)
   {
      %mission = missions_GetMissionByIndex(%i);
      if (%mission.getMissionID() $= %name || %mission $= %name)
         return %mission;
   }
   return "";
}

// Plays the mission (a mission id or object) as a campaign match; with
// %retry the current mission is played again (the caller restarts its
// message state). With %fromSaved the mission saved in the middle goes on
// from the turn it was saved at, when that is this mission and its turn
// file is still there; otherwise it starts from the beginning. False when
// the mission is unknown or has no script object.
function missions_playMission(%missionName, %fromSaved, %retry)
{
   if (%retry)
      %mission = missions_GetCurrentMission();
   else
      %mission = missionsFind(%missionName);
   %script = %mission $= "" ? "" : %mission.getScriptObject();
   if (%script $= "" || !isObject(%script))
   {
      writeErrorLine("vorsk: no mission to play: " @ %missionName);
      return false;
   }
   setMatchType(1);
   %resume = %fromSaved && !%retry && missionSavedTurn(%mission) > 0;
   // A resumed mission is the current one already, and was counted as
   // started when it began.
   if (!%retry && !(%resume && missions_GetCurrentMission() $= %mission))
      missions_SetCurrentMission(%mission);
   missions_LoadData();
   $Mission::object = %mission;
   $Mission::id = %mission.getMissionID();
   $Mission::script = %script;
   $Mission::shownKills = 0;
   $Mission::shownLosses = 0;
   $Mission::spotted = 0;
   $Mission::played = "";
   Match.resultText = "";
   Match.resultTextArg = "";
   $Skirmish::resumeFile = "";
   $Skirmish::resumeTurn = 0;
   if (%resume)
      missionRestoreSaved();
   %script.onMissionStart();
   return true;
}

// The turn limit of the mission whose script object is named.
function missions_getTurnLimit(%scriptObject)
{
   if (!isObject(%scriptObject))
      return -1;
   return %scriptObject.turnLimit;
}

// A new campaign: the progress goes (the best medals of any play stay) and
// the preferences keep it.
function saveRestartCampaign()
{
   missions_ClearProgress();
   savegame_SaveIfChanged();
}

// Where the campaign mission's turn is saved in the middle of a mission:
// in the save folder, so that a later run resumes it.
function getKartSaveFile()
{
   return "savegame/campaign_turn.enc";
}

// --- A mission saved in the middle -------------------------------------------------
// While a mission is planned by hand, each turn's planning from the second
// on keeps the turn file it starts from in getKartSaveFile() and notes in
// the preferences the turn (pref::saveTurn), the mission and what the
// mission has shown so far (pref::saveIMString: "<mission id> <kills>
// <losses> <spotted> <played sequences ...>"). The campaign menu's resume
// plays the mission on from that turn; its end clears the save. A replay of
// a completed mission ($disableCupSaving) saves nothing.

// The turn the mission was saved at, 0 when the save is not of this
// mission or its turn file is gone.
function missionSavedTurn(%mission)
{
   if ($pref::saveTurn < 1 || getWord($pref::saveIMString, 0) !$= %mission.getMissionID())
      return 0;
   if (encounterFileHash(getKartSaveFile()) $= "")
      return 0;
   return $pref::saveTurn;
}

// What the mission had shown when it was saved, back, and the turn to go
// on from for the match.
function missionRestoreSaved()
{
   %state = $pref::saveIMString;
   $Mission::shownKills = getWord(%state, 1);
   $Mission::shownLosses = getWord(%state, 2);
   $Mission::spotted = getWord(%state, 3);
   for (%i = 4; %i < getWordCount(%state); %i++)
   {
      missions_SetIMSequencePlayed(getWord(%state, %i), true);
      $Mission::played = trim($Mission::played SPC getWord(%state, %i));
   }
   $Skirmish::resumeFile = getKartSaveFile();
   $Skirmish::resumeTurn = $pref::saveTurn;
   writeLine("mission " @ $Mission::id @ ": resumed at turn " @ $pref::saveTurn);
}

// Turn %turn of the mission planned by hand opens: its turn file and the
// mission's state are saved.
function missionSaveTurn(%turn)
{
   if (!$Skirmish::active || %turn < 2 || $disableCupSaving $= "1")
      return;
   copyEncounterForceDisk(matchTurnFile(%turn - 1), getKartSaveFile());
   $pref::saveIMString = trim($Mission::id SPC $Mission::shownKills SPC $Mission::shownLosses SPC
                              ($Mission::spotted ? 1 : 0) SPC $Mission::played);
   $pref::saveTurn = %turn;
   $pref::saveHasSave = 1;
   savegame_SaveMissionTurn();
}

// --- The mission's match ----------------------------------------------------------

// Starts the match of the mission's preset ($Preset::*), planned by hand in
// the front end; called by the mission's onMissionStart.
function missionMatchStart()
{
   $Main::preset = $Mission::id;
   $Main::seed = $Preset::seed;
   $Main::turns = missions_getTurnLimit($Mission::script);
   $Match::turnStartHook = "missionTurnStart";
   $Match::turnEndHook = "missionTurnEnd";
   $Match::endHook = "missionMatchEnd";
   $Report::deathHook = "missionUnitDied";
   if (missionPlannedByHand())
      return skirmishStart();
   matchStart();
}

// In the front end the player plans side 1 of a mission by hand, unless
// "AutoPlan=" names the computer opponent that plans it; headless, the
// mission's own opponent does.
function missionPlannedByHand()
{
   if (!$Game::frontEnd)
      return false;
   $Preset::ai1 = programArgument("AutoPlan", "");
   return $Preset::ai1 $= "";
}

// Prints the events signalled and the sequences that became playable, and
// marks those as played.
function missionReport(%what, %events)
{
   %messages = $Mission::object.getMessages();
   %count = %messages $= "" ? 0 : %messages.getSequenceCount();
   %played = "";
   for (%i = 0; %i < %count; %i++)
   {
      if (missions_IsIMSequencePlayable(%i))
      {
         missions_SetIMSequencePlayed(%i, true);
         %played = trim(%played SPC %i);
         $Mission::played = trim($Mission::played SPC %i);
      }
   }
   if (%events $= "")
      %events = "none";
   if (%played $= "")
      %played = "none";
   writeLine("mission " @ $Mission::id @ ": " @ %what @ ": events " @ %events @ " -> sequences " @
             %played);
}

// Clears the events and signals those of the list (and the mission's own,
// a list its callback answers); the list of all of them.
function missionSignal(%events, %own)
{
   missions_ClearEvents();
   %all = trim(%events SPC %own);
   for (%i = 0; %i < getWordCount(%all); %i++)
      missions_SignalEvent(strreplace(getWord(%all, %i), "+", " "));
   return %all;
}

function missionTurnStart(%turn)
{
   $Mission::turnKills = 0;
   $Mission::turnLosses = 0;
   $Mission::turnDeaths = "";
   %events = missionSignal("turn" @ (%turn - 1), $Mission::script.onTurnStart(%turn));
   missionReport("turn " @ %turn @ " starts", %events);
   missionSaveTurn(%turn);
}

// A unit died in the live playback: side 1 is the player's.
function missionUnitDied(%victim, %victimSide, %victimType, %killerSide)
{
   if (%victimSide $= "1")
   {
      $Mission::turnLosses++;
      $Mission::turnDeaths = trim($Mission::turnDeaths SPC "death+of+" @ %victimType);
   }
   else
   {
      $Mission::turnDeaths = trim($Mission::turnDeaths SPC "death+of+sideunit+" @ %victimType);
      if (%killerSide $= "1")
         $Mission::turnKills++;
   }
}

// The events of the kills and losses of the turn; an event of several words
// is written with "+" for its blanks.
function missionTurnEvents()
{
   %events = "";
   %kills = $Mission::turnKills;
   %losses = $Mission::turnLosses;
   if (%kills > 0)
   {
      %events = %events SPC $MissionEvent::kill;
      if ($Mission::shownKills == 0)
         %events = %events SPC $MissionEvent::firstKill;
      %events = %events SPC (%kills == 1 ? $MissionEvent::singleKill : $MissionEvent::manyKills);
   }
   if (%losses > 0)
   {
      %events = %events SPC $MissionEvent::loss;
      if ($Mission::shownLosses == 0)
         %events = %events SPC $MissionEvent::firstLoss;
      %events = %events SPC (%losses == 1 ? $MissionEvent::singleLoss : $MissionEvent::manyLosses);
   }
   if (%kills > 0 && %losses > 0)
      %events = %events SPC $MissionEvent::trade;
   if (!$Mission::spotted && haveVisedAnEnemy())
   {
      $Mission::spotted = 1;
      %events = %events SPC $MissionEvent::firstUnitSpotted;
   }
   $Mission::shownKills += %kills;
   $Mission::shownLosses += %losses;
   return trim(%events SPC $Mission::turnDeaths);
}

function missionTurnEnd(%turn)
{
   %events = missionSignal(missionTurnEvents(), $Mission::script.onTurnEnd(%turn));
   missionReport("turn " @ %turn @ " ends", %events);
}

// The match's outcome ("<winner> <how>"): the mission's script object
// answers the medal (0 for a lost mission); side 1 must have won.
function missionMatchEnd(%outcome)
{
   // The match is over: a second commit after it ends nothing again.
   $Match::finished = 1;
   %winner = getWord(%outcome, 0);
   %medal = $Mission::script.onMissionEnd(%winner == 1, $Mission::shownKills,
                                          $Mission::shownLosses, $Match::turn + 1);
   %won = %winner == 1 && %medal > 0;
   // The results page shows the outcome (1 won, 0 draw, -1 lost) and medal.
   Match.m_GameResult = %won ? 1 : (%winner == 0 ? 0 : -1);
   Match.m_MedalScore = %won ? %medal : 0;
   // The results' line: in how many turns it was won, or in which it was lost.
   Match.resultText = %won ? "STR_MISSION_WON_IN_TURNS" : "STR_MISSION_LOST_IN_TURN";
   Match.resultTextArg = $Match::turn + 1;
   %events = missionSignal(%won ? $MissionEvent::success : $MissionEvent::failure, "");
   missionReport("the mission ends", %events);
   missions_NotifyMissionResult(%won);
   missions_SetMissionComplete($Mission::object, %won, %won ? %medal : 0);
   writeLine("mission " @ $Mission::id @ ": " @ (%won ? "won with medal " @ %medal : "lost") @
             " (complete=" @ missions_IsMissionComplete($Mission::object) @ ")");
   missions_UnloadData();
   // Played to its end, the mission is no longer saved in the middle.
   savegame_ClearSavedMission();
   savegame_SaveIfChanged();
   missionWhenSaved("missionFinish");
}

// Calls %then once the preferences are neither loading nor saving.
function missionWhenSaved(%then)
{
   if (savegame_IsBusy())
      return schedule(32, 0, "missionWhenSaved", %then);
   call(%then);
}

// The headless mission ends the program; in the front end the mission's
// results page follows.
function missionFinish()
{
   $Match::endHook = "";
   missionsReportProgress("after");
   if ($Game::frontEnd)
   {
      $Match::finished = 1;
      ShowContinueHide();
      return;
   }
   matchFinish(0);
}

// The campaign's progress and statistics, a line a mission:
//    progress before: M01 complete=1 available=1 medal=2 started=1 won=1 lost=0
function missionsReportProgress(%when)
{
   for (%i = 0; %i < missions_GetMissionCount(); %i++)
   {
      %mission = missions_GetMissionByIndex(%i);
      %id = %mission.getMissionID();
      if (%mission.getScriptObject() $= "")
         continue;
      writeLine("progress " @ %when @ ": " @ %id @ " complete=" @
                missions_IsMissionComplete(%mission) @ " available=" @
                missions_IsMissionAvailable(%mission) @ " medal=" @
                missions_GetMedal(%mission, false) @ " started=" @ GetStatistic(%id @ "Started") @
                " won=" @ GetStatistic(%id @ "Won") @ " lost=" @ GetStatistic(%id @ "Lost"));
   }
   writeLine("progress " @ %when @ ": missions started=" @ GetStatistic("MissionsStarted_18ZfLd") @
             " completed=" @ missions_GetCompletedCount());
}

// The level and squads of a mission: a small level of %width x %height from
// the seed, squads as "MG SG Sn Ro Gr" counts (the kinds of
// $LevelGen::unitNames), mirrored when both squads are alike; the computer
// plays side 1 as Hunter and side 2 as %ai2.
function missionPreset(%width, %height, %seed, %squad1, %squad2, %ai2)
{
   $Preset::width = %width;
   $Preset::height = %height;
   $Preset::roomBias = 3;
   $Preset::roomSize = 10;
   $Preset::rooms = 50;
   $Preset::doors = 50;
   $Preset::windows = 50;
   $Preset::cover = 50;
   $Preset::deterioration = 0;
   $Preset::symmetrical = %squad1 $= %squad2 && %width == %height;
   $Preset::seed = %seed;
   $Preset::squad1 = %squad1;
   $Preset::squad2 = %squad2;
   $Preset::turnLength = 4992;
   $Preset::minDist = 300;
   $Preset::ai1 = "Hunter";
   $Preset::ai2 = %ai2;
   $Preset::plannerLevel = 1;
}

exec("Missions/scripts/m01.cs");
exec("Missions/scripts/m02.cs");
exec("Missions/scripts/m03.cs");
exec("Missions/scripts/m04.cs");
