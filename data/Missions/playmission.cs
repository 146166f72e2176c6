// The entry script that plays one campaign mission without the front end:
//    vorsk missions/playmission.cs mission=M01 autoplay=1 [SaveGameDir=DIR]
// The preferences (the campaign's progress and the statistics) are loaded
// from the save folder first, and the progress is printed; then the mission
// plays with the computer on both sides (autoplay=1; nobody can plan side 1
// by hand without the front end), printing the match as the main job does,
// with the events signalled and the message sequences that became playable
// around each turn; then its result and medal are recorded, the preferences
// saved and the progress printed again. Standard output gets the same lines
// for the same save folder. Exit codes: 0 done (won or lost), 2 usage, and
// the match's own (data/main.cs).

$timeAdvance = 1024;

function playMissionUsage(%why)
{
   writeErrorLine("vorsk: " @ %why);
   writeErrorLine("vorsk: usage: vorsk missions/playmission.cs mission=ID autoplay=1");
   $Vorsk::exitCode = 2;
   quit();
}

function playMissionStart()
{
   exec("scripts/arguments.cs");
   $Main::child = 0;
   $Main::aiProcess = 0;
   $Main::port = 28650;
   $Main::hashLog = "";
   $Main::watched = 0;
   exec("scripts/match/matchscripts.cs");
   loadMatchScripts();
   exec("scripts/campaign/missions.cs");

   $PlayMission::id = programArgument("mission", "");
   if (missionsFind($PlayMission::id) $= "" || $PlayMission::id $= "")
      return playMissionUsage("no such mission: " @ $PlayMission::id);
   if (programArgument("autoplay", "0") !$= "1")
      return playMissionUsage("a mission is played by hand only through the front end: give autoplay=1");

   // The campaign's entry loads the preferences and waits for them.
   savegame_Load();
   missionWhenSaved("playMissionLoaded");
}

function playMissionLoaded()
{
   missionsReportProgress("before");
   if (!missions_IsMissionAvailable(missionsFind($PlayMission::id)))
   {
      writeErrorLine("vorsk: the mission " @ $PlayMission::id @ " is not open yet");
      $Vorsk::exitCode = 2;
      return quit();
   }
   if (!missions_playMission($PlayMission::id, "0", "0"))
   {
      $Vorsk::exitCode = 2;
      quit();
   }
}

playMissionStart();
