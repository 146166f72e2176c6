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

$Main::presets = "duel standard large";

function mainUsage(%why)
{
   writeErrorLine("vorsk: " @ %why);
   writeErrorLine("vorsk: 'vorsk --help' lists the options, the match arguments and the settings");
   $Vorsk::exitCode = 2;
   quit();
   return false;
}

// True when the text is a whole number of decimal digits.
function mainIsCount(%text)
{
   if (%text $= "" || strlen(%text) > 9)
      return false;
   for (%i = 0; %i < strlen(%text); %i++)
   {
      if (strpos("0123456789", getSubStr(%text, %i, 1)) < 0)
         return false;
   }
   return true;
}

// Reads and checks the arguments into $Main::*; false (after the usage) when
// one is refused. The seed and turns default to the preset's.
function mainReadArguments()
{
   $Main::child = programHasSwitch("-aiProcess");
   $Main::preset = programArgument("preset", "standard");
   $Main::seed = programArgument("seed", "");
   $Main::turns = programArgument("turns", "");
   $Main::aiProcess = programArgument("aiProcess", "0");
   $Main::port = programArgument("AIPort", "28650");
   $Main::hashLog = programArgument("hashLog", "");
   $Main::watched = programArgument("GfxDevice", "null") $= "gl";
   if (strpos(" " @ $Main::presets @ " ", " " @ $Main::preset @ " ") < 0 || $Main::preset $= "")
      return mainUsage("unknown preset: " @ $Main::preset);
   if ($Main::seed !$= "" && !mainIsCount($Main::seed))
      return mainUsage("the seed is no number: " @ $Main::seed);
   if ($Main::turns !$= "" && (!mainIsCount($Main::turns) || $Main::turns < 1))
      return mainUsage("the turns are no number of at least 1: " @ $Main::turns);
   if ($Main::aiProcess !$= "0" && $Main::aiProcess !$= "1")
      return mainUsage("aiProcess is 0 or 1: " @ $Main::aiProcess);
   if (!mainIsCount($Main::port) || $Main::port < 1 || $Main::port > 65535)
      return mainUsage("AIPort is no port number: " @ $Main::port);
   return true;
}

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
}

if ($Game::frontEnd)
   frontEndStart();
else
   mainStart();
