// Generates one level and prints its summary line on standard output; its
// errors and the usage go to standard error:
//    vorsk levelgen/genlevel.cs preset=standard seed=7
// Exit codes: 0 done, 2 usage (unknown preset or a seed that is no number),
// 3 no accepted map within the attempts allowed.

function genLevelUsage(%why)
{
   writeErrorLine("genlevel: " @ %why);
   writeErrorLine("usage: vorsk levelgen/genlevel.cs [preset=duel|standard|large] [seed=N]");
   $Vorsk::exitCode = 2;
   quit();
}

function genLevelMain()
{
   %preset = "standard";
   %seed = "";
   for (%i = 1; %i < $Game::argc; %i++)
   {
      %arg = $Game::argv[%i];
      if (strpos(%arg, "preset=") == 0)
         %preset = getSubStr(%arg, 7, strlen(%arg) - 7);
      else if (strpos(%arg, "seed=") == 0)
         %seed = getSubStr(%arg, 5, strlen(%arg) - 5);
   }
   if (%preset !$= "duel" && %preset !$= "standard" && %preset !$= "large")
      return genLevelUsage("unknown preset " @ %preset);
   exec("presets/" @ %preset @ ".cs");
   if (%seed $= "")
      %seed = $Preset::seed;
   if (%seed $= "" || %seed !$= mFloor(%seed))
      return genLevelUsage("the seed is no number: " @ %seed);

   exec("levelgen/generate.cs");
   new VorskManager(Match) {
      visMode = 0;
      singlePlayer = 1;
      checkEndCons = 0;
      DisableVorskTicking = 1;
   };
   exec("units/playerdata.cs");
   %attempts = generateLevel(%seed);
   if (%attempts == 0)
   {
      writeErrorLine("genlevel: no accepted map from seed " @ %seed @ " in " @
                $LevelGen::maxAttempts @ " attempts");
      $Vorsk::exitCode = 3;
   }
   else
   {
      writeLine(levelSummaryLine(%attempts));
      $Vorsk::exitCode = 0;
   }
   quit();
}

genLevelMain();
