// A fixed firefight of three against three through the program's own game
// loop, with the project's unit types (data/units/playerdata.cs).
//
// The arena has low cover in the middle, one "event_1_explode_100" zone and
// the "triggerEvent_1_0_0" zone that sets it off when any unit enters. Both
// squads advance, engaging on sight. The fight is played live until one side
// is gone or the clock runs out; the kills come from "onPlayerKilled" (the
// match callbacks) and are printed with the final counts. Then the world
// state hash after seeks to 20 times, forward and backward, must be the one
// live play had at those ticks. The program exits with 1 when any check failed.

$timeAdvance = 32;

exec("tests/scripts/lib/checks.cs");

check(exec("data/scripts/match/callbacks.cs"), "the match callbacks load");
check(exec("tests/scripts/match/lib/firefight_arena.cs"), "the arena loads");
newFirefightMatch();
check(exec("data/units/playerdata.cs"), "the unit types load");

// --- Live play -------------------------------------------------------------------

function recordTick()
{
   %t = Match.playbackTime;
   $Fight::hash[%t] = worldStateHash();
   $Fight::last = %t;
}

function over()
{
   return getNUnitsForTeam(1) == 0 || getNUnitsForTeam(2) == 0;
}

function play()
{
   $Report::watching = 1;
   $Report::killLines = 0;
   recordTick();
   doPlay();
   schedule(32, 0, "pollPlay");
}

function pollPlay()
{
   if (Match.playbackTime != $Fight::last)
      recordTick();
   if (!over() && Match.playbackTime < $Fight::end)
   {
      if (!isJorixPlaying())
         doPlay();
      schedule(32, 0, "pollPlay");
      return;
   }
   doPause();
   $Report::watching = 0;
   played();
}

function played()
{
   %end = Match.playbackTime;
   for (%i = 0; %i < $Report::killLines; %i++)
      writeLine("  " @ $Report::killLine[%i]);
   writeLine("firefight: t=" @ %end @ " alive " @ getNUnitsForTeam(1) @ "v" @
             getNUnitsForTeam(2) @ "  kills " @ ($Report::kills[1] + 0) @ "/" @
             ($Report::kills[2] + 0) @ "  deaths " @ $Report::killLines);
   %blast = 0;
   for (%i = 0; %i < $Report::killLines; %i++)
      if (strpos($Report::killLine[%i], ") died") >= 0)
         %blast++;
   check(%blast > 0, "the blast of the event zone killed");
   check($Report::killLines > %blast, "the squads killed");
   $Fight::endHash = worldStateHash();
   $Fight::deathsLive = $Report::killLines;

   // Seeks to 20 ticks of the fight, from the end back to the start and on
   // again, land on the hashes live play had.
   %ticks = mFloor(%end / 32);
   for (%i = 0; %i < 20; %i++)
   {
      %k = (%i * 7) % 20;
      %t = mFloor(%ticks * %k / 19) * 32;
      doGoToTime(%t);
      checkEq(Match.playbackTime, %t, "seek to " @ %t);
      checkEq(worldStateHash(), $Fight::hash[%t], "hash after the seek to " @ %t);
   }
   doGoToTime(%end);
   checkEq(worldStateHash(), $Fight::endHash, "the end of the fight again");
   checkEq($Report::killLines, $Fight::deathsLive, "seeks tell no kills");
   finish();
}

function finish()
{
   finishChecks("firefight");
}

function fightTimedOut()
{
   check(false, "the fight did not finish in 60 simulated seconds");
   finish();
}

schedule(60000, 0, "fightTimedOut");
buildArena();
play();
