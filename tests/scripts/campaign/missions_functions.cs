// The mission functions and the mission objects' methods over our campaign,
// as the program's entry script: queries, the current mission, completion,
// the message-sequence state, and names that are no mission object.

exec("tests/scripts/lib/checks.cs");

function missionById(%id)
{
   for (%i = 0; %i < missions_GetMissionCount(); %i++)
   {
      %mission = missions_GetMissionByIndex(%i);
      if (%mission.getMissionID() $= %id)
         return %mission;
   }
   return "";
}

missions_ClearProgress();
checkEq(missions_GetMissionCount(), 5, "the missions of missions.xml");
checkEq(missions_GetMissionByIndex(5), "", "an index past the table");
checkEq(missions_GetMissionByIndex(-1), "", "a negative index");

%intro = missionById("INTRO");
%m01 = missionById("M01");
%m02 = missionById("M02");
check(%m01 !$= "", "M01 is a mission object");
checkEq(%m01.getMissionName(), "Cold Harbour, The Docks", "the localised name");
checkEq(%m01.getScriptObject(), "MissionM01", "the script object");
checkEq(%m01.getMessages(), "", "no messages before the data loads");
checkEq(missions_FindMissionIndex(%m02), 2, "M02's place in the table");
checkEq(missions_FindMissionFromScriptObject("MissionM02"), %m02, "the mission of a script object");
checkEq(missions_FindMissionFromScriptObject("NoSuchScript"), "", "no mission has that script");

checkEq(missions_IsMissionAvailable(%m01), 1, "M01 is open");
checkEq(missions_IsMissionAvailable(%m02), 0, "M02 waits for M01");
checkEq(missions_HasProgress(), 0, "nothing played yet");

missions_SetCurrentMission(%m01);
checkEq(missions_GetCurrentMission(), %m01, "M01 is current");
checkEq(missions_HasProgress(), 1, "the playing bit is progress");
checkEq(missions_IsPlayingMission(), 0, "no campaign match is running");
missions_LoadData();
check(%m01.getMessages() !$= "", "the messages load with the data");
checkEq(missions_IsIMSequencePlayable(2), 0, "Turn 2 waits for its event");
missions_SignalEvent("turn1");
checkEq(missions_IsIMSequencePlayable(2), 1, "Turn 2 after turn1");
missions_SetIMSequencePlayed(2, true);
checkEq(missions_IsIMSequencePlayable(2), 0, "a played sequence plays once");
missions_ClearEvents();
missions_SetIMSequencePlayed(2, false);
checkEq(missions_IsIMSequencePlayable(2), 0, "the event is forgotten");
checkEq(missions_IsIMSequencePlayable(999), 0, "an index outside the messages");

missions_NotifyMissionResult(true);
missions_SetMissionComplete(%m01, true, 2);
checkEq(missions_IsMissionComplete(%m01), 1, "M01 complete");
checkEq(missions_GetCompletedCount(), 1, "one complete");
checkEq(missions_GetCompletedMission(0), %m01, "the first complete mission");
checkEq(missions_GetCompletedMission(1), "", "no second");
checkEq(missions_IsMissionAvailable(%m02), 1, "M02 opens after M01");
checkEq(missions_IsGameEnded(), 0, "the campaign goes on");
missions_UnloadData();
checkEq(%m01.getMessages(), "", "the messages unload");

// Names of no object, and an object that is no mission.
new ScriptObject(NotAMission);
%names = "NoSuchObject 999999 NotAMission";
for (%i = 0; %i < getWordCount(%names); %i++)
{
   %name = getWord(%names, %i);
   checkEq(missions_IsMissionComplete(%name), 0, %name @ " is not complete");
   checkEq(missions_IsMissionAvailable(%name), 0, %name @ " is not available");
   checkEq(missions_FindMissionIndex(%name), -1, %name @ " has no index");
   missions_SetMissionComplete(%name, true, 3);
}
checkEq(missions_GetCompletedCount(), 1, "nothing else completed");
missions_SetCurrentMission("NoSuchObject");
checkEq(missions_GetCurrentMission(), "", "a name of no object clears the current mission");

missions_ClearProgress();
checkEq(missions_IsMissionComplete(%m01), 0, "the progress is cleared");
checkEq(missions_GetCompletedCount(), 0, "nothing complete");
finishChecks("missions_functions");
