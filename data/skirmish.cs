// The entry script of a skirmish the player plays at once, without the front
// end's pages: side 1 is planned by hand, side 2 by the preset's computer
// opponent, on the level the headless match generates from the same preset
// and seed.
//    vorsk skirmish.cs [preset=duel|standard|large] [seed=N] [turns=N]
//          [report=FILE] [aiProcess=0|1] [AIPort=N] GfxDevice=gl
// The arguments are refused as the headless match refuses them (exit 2).
// report=FILE writes the planning report there (an unwritable file is said
// once on standard error, and play goes on). The match's lines go to
// standard output as the headless match prints them; after the match, the
// commit in the review ends the program.
//
// With "-aiProcess" (added by startAIProcess) this program is the opponent
// process instead, as for the headless match.

$timeAdvance = 1024;

function skirmishEntryStart()
{
   exec("scripts/arguments.cs");
   if (!mainReadArguments())
      return;
   $Skirmish::report = programArgument("report", "");

   exec("scripts/match/matchscripts.cs");
   loadMatchScripts();
   exec("presets/" @ $Main::preset @ ".cs");
   if ($Main::seed $= "")
      $Main::seed = $Preset::seed;
   if ($Main::turns $= "")
      $Main::turns = $Preset::turnLimit;
   if ($Main::child)
      return aiServerStart($Main::port);
   if ($Main::watched)
      $timeAdvance = 0;
   skirmishStart();
}

skirmishEntryStart();
