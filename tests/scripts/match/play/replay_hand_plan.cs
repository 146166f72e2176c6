// The headless replay of a skirmish's first turn planned by hand: the level
// of the preset and seed, the side-1 plans the commit kept in the save
// folder (SaveGameDir= as the skirmish had it), side 2 planned by the computer as in the skirmish,
// both collated and run through to the next turn's start. Prints the commit
// line the skirmish's report has for that turn, as reached here, and
// "replay: moved ID" for each side-1 unit that moved; exit 1 when a step
// fails.

$timeAdvance = 1024;

function replayFail(%why)
{
   writeLine("replay: " @ %why);
   $Vorsk::exitCode = 1;
   quit();
}

function replayStart()
{
   exec("scripts/arguments.cs");
   if (!mainReadArguments())
      return;
   exec("scripts/match/matchscripts.cs");
   loadMatchScripts();
   exec("presets/" @ $Main::preset @ ".cs");
   $Replay::side1 = skirmishSavedPlans(0);
   if (encounterFileHash($Replay::side1) $= "")
      return replayFail("no side-1 plans in " @ $Replay::side1);
   if (matchLevel() == 0)
      return replayFail("no level from seed " @ $Main::seed);
   $Replay::ids = getTeamUnitIdString(1, 1);
   for (%i = 0; %i < getWordCount($Replay::ids); %i++)
   {
      %id = getWord($Replay::ids, %i);
      $Replay::at[%id] = getUnitIdPos(%id);
   }
   planSide(matchTurnFile(0), matchFile(0, "s2"), $Preset::ai2, "replayPlanned");
}

function replayPlanned(%steps, %error)
{
   if (%error !$= "")
      return replayFail("side 2: " @ %error);
   if (!collateTurnFiles($Replay::side1, matchFile(0, "s2"), matchTurnFile(1)))
      return replayFail("the plans could not be merged");
   loadEncounter(matchTurnFile(1));
   Match.checkEndCons = 0;
   %turns = 0;
   while (%turns <= 1 && !Match.stsStep())
      %turns++;
   writeLine("replay: commit turn=1 side1=" @ encounterFileHash($Replay::side1) @ " side2=" @
             encounterFileHash(matchFile(0, "s2")) @ " turn=" @
             encounterFileHash(matchTurnFile(1)) @ " hash=" @ worldStateHash());
   for (%i = 0; %i < getWordCount($Replay::ids); %i++)
   {
      %id = getWord($Replay::ids, %i);
      if (getUnitIdPos(%id) !$= $Replay::at[%id])
         writeLine("replay: moved " @ %id);
   }
   $Vorsk::exitCode = 0;
   quit();
}

replayStart();
