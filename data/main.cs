// The entry script of Vorsk: a headless match between two computer
// opponents on a generated level, played turn by turn to a result.
//    vorsk [preset=duel|standard|large] [seed=N] [turns=N] [aiProcess=0|1]
//          [AIPort=N] [hashLog=FILE] [GfxDevice=gl]
// Standard output gets the match's own lines (the same for the same
// arguments); timings and errors go to standard error. Exit codes: 0 done,
// 2 usage, 3 a planner or collate failure, 4 the opponent process was lost,
// 5 a seek check failed.
//
// With GfxDevice=gl the match is watched in a window: the loop's clock paces
// the ticks, and the match opens once, before its first turn plays, through
// the turn transition (the screen fades in from black, the intro camera
// starts and the level build sounds).
//
// With "-aiProcess" (added by startAIProcess) this program is the opponent
// process instead: it connects to the match on AIPort and plans the turns it
// is sent.

$timeAdvance = 1024;

function mainStart()
{
   exec("scripts/arguments.cs");
   if (!mainReadArguments())
      return;

   exec("scripts/match/matchscripts.cs");
   loadMatchScripts();
   exec("presets/" @ $Main::preset @ ".cs");
   if ($Main::seed $= "")
      $Main::seed = $Preset::seed;
   if ($Main::turns $= "")
      $Main::turns = $Preset::turnLimit;

   if ($Main::watched && !$Main::child)
      $timeAdvance = 0;
   if ($Main::child)
      aiServerStart($Main::port);
   else
      matchStart();
}

// The front end (FrontEnd=1, the default in a window without match
// arguments): the menus start the matches through the front-end scripts.
//    vorsk [GfxDevice=gl] [FrontEnd=1] [report=FILE]
function frontEndStart()
{
   exec("scripts/arguments.cs");
   $Main::child = 0;
   $Main::aiProcess = 0;
   $Main::port = 28650;
   $Main::hashLog = "";
   $Main::watched = programArgument("GfxDevice", "null") $= "gl";
   exec("scripts/match/matchscripts.cs");
   loadMatchScripts();
   exec("presets/standard.cs");
   exec("scripts/frontend/frontend.cs");
   // The campaign: the missions' scripts the pages start, and the
   // preferences with the campaign's progress, which the start-up page waits
   // for (the headless match neither reads nor writes them).
   exec("scripts/campaign/missions.cs");
   exec("scripts/campaign/tutorial.cs");
   savegame_Load();
   if ($Main::watched)
      $timeAdvance = 0;
   // report=FILE: the planning report of the matches started from the
   // menus, which also notes each page the front end shows.
   $Skirmish::report = programArgument("report", "");
   if ($Skirmish::report !$= "" && setInputReport($Skirmish::report))
   {
      $Skirmish::reportOpen = 1;
      frontEndReportPages("");
   }
}

if ($Game::frontEnd)
   frontEndStart();
else
   mainStart();
