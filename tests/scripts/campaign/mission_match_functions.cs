// What the scripts that play a campaign mission use beside the missions
// functions: the match type, the medals, the statistics by name, the turn
// limit of a mission's script object, and the preferences' save and busy
// state; missions_playMission refuses a mission it cannot play.

exec("tests/scripts/lib/checks.cs");
exec("scripts/campaign/missions.cs");

new VorskManager(Match) {
   singlePlayer = 1;
   DisableVorskTicking = 1;
};

// The match type: the four kinds, and a refused one that changes nothing.
checkEq(getMatchType(), 0, "a new match is a skirmish");
%types = "1 2 3 0";
for (%i = 0; %i < getWordCount(%types); %i++)
{
   setMatchType(getWord(%types, %i));
   checkEq(getMatchType(), getWord(%types, %i), "match type " @ getWord(%types, %i));
}
setMatchType(1);
setMatchType(4);
checkEq(getMatchType(), 1, "a type outside 0..3 is refused");
setMatchType(-1);
checkEq(getMatchType(), 1, "a negative type is refused");

missions_ClearProgress();
%m01 = missionsFind("M01");
%m02 = missionsFind("M02");
checkEq(missionsFind(%m02), %m02, "a mission object finds itself");
checkEq(missionsFind("NoSuchMission"), "", "no such mission");

// Starting M01 counts it; its result counts once, in won or lost.
%started = GetStatistic("M01Started");
%all = GetStatistic("MissionsStarted_18ZfLd");
missions_SetCurrentMission(%m01);
checkEq(GetStatistic("M01Started"), %started + 1, "M01's start is counted");
checkEq(GetStatistic("MissionsStarted_18ZfLd"), %all + 1, "every mission's start is counted");
checkEq(missions_IsPlayingMission(), 1, "a campaign match with a current mission");
setMatchType(0);
checkEq(missions_IsPlayingMission(), 0, "a skirmish plays no mission");
setMatchType(1);
%won = GetStatistic("M01Won");
%lost = GetStatistic("M01Lost");
missions_NotifyMissionResult(true);
checkEq(GetStatistic("M01Won"), %won + 1, "a won mission is counted won");
checkEq(GetStatistic("M01Lost"), %lost, "and not lost");
missions_NotifyMissionResult(false);
checkEq(GetStatistic("M01Lost"), %lost + 1, "a lost mission is counted lost");
checkEq(GetStatistic("NoSuchStatistic"), 0, "a name of no statistic reads 0");

// Medals: the campaign's best and that of any play.
checkEq(missions_GetMedal(%m01, false), 0, "no medal yet");
missions_SetMissionComplete(%m01, true, 2);
checkEq(missions_GetMedal(%m01, false), 2, "the campaign medal");
checkEq(missions_GetMedal(%m01, true), 2, "the medal of any play");
missions_SetMissionComplete(%m01, true, 1);
checkEq(missions_GetMedal(%m01, false), 2, "the best medal stays");
checkEq(missions_GetMedal("NoSuchObject", true), 0, "a name of no mission has no medal");
missions_ClearProgress();
checkEq(missions_GetMedal(%m01, false), 0, "a new campaign has no medal");
checkEq(missions_GetMedal(%m01, true), 2, "the medals of any play stay");

// The mission's script object gives the turn limit.
checkEq(missions_getTurnLimit("MissionM01"), 6, "M01's turn limit");
checkEq(missions_getTurnLimit("MissionM04"), 10, "M04's turn limit");
checkEq(missions_getTurnLimit("NoSuchObject"), -1, "no script object, no limit");
checkEq(missions_playMission("NoSuchMission", "0", "0"), 0, "an unknown mission does not play");
missions_SetCurrentMission("");
checkEq(missions_playMission("", "0", "1"), 0, "a retry without a current mission does not play");
check(getKartSaveFile() !$= "", "the mission's save file has a name");

// Nothing is loading or saving; saveRestartCampaign saves what changed, and
// the save is carried through by the game loop.
checkEq(savegame_IsBusy(), 0, "the preferences are idle");
missions_SetCurrentMission(%m02);
saveRestartCampaign();
checkEq(missions_GetCurrentMission(), "", "a new campaign has no current mission");
checkEq(missions_IsMissionComplete(%m01), 0, "and nothing complete");
missionWhenSaved("savedAfterRestart");

function savedAfterRestart()
{
   checkEq(savegame_IsBusy(), 0, "the save has been carried through");
   finishChecks("mission_match_functions");
}
