// The determinism gate on one encounter file that holds every turn's plans:
// the runs below are compared with live play tick by tick. Per-tick hashes
// come from the tick hash log. The entry script calls
// gateStart(file, name, planFile) and defines gateDone(ok), which the gate
// calls with 1 when every check passed, after printing "NAME: ok".
//
//  1. live play from 0, resumed after each turn-boundary pause, to the end of
//     the last turn, where playback stops (the reference)
//  2. the silent run-through, tick by tick, and the server run-through
//  3. seeks to every turn boundary, 30 scattered times and a rewind; the 64
//     ticks played after three of the seeks
//  4. the run-through watched by side 2, and with visibility mode 1
//  5. a save in the middle of a turn, reloaded and run through
//  6. when planFile is given: the planner of aiType twice on it, live playback
//     between: the same plan, and the live match as it was around each run

exec("tests/scripts/lib/checks.cs");

function gateStart(%file, %name, %planFile, %aiType)
{
   $Gate::planAI = %aiType;
   $Gate::file = %file;
   $Gate::name = %name;
   $Gate::planIn = %planFile;
   $Gate::log = %name @ "_ticks.log";
   $timeAdvance = 32;
   gateLive();
}

function gateFinish()
{
   setTickHashLogging(0);
   writeLine($Gate::name @ ": " @ $Check::checks @ " checks, " @ $Check::failures @ " failed");
   if ($Check::failures == 0)
      writeLine($Gate::name @ ": ok");
   gateDone($Check::failures == 0);
}

// --- Tick hash logs ---------------------------------------------------------------

function gateLogStart()
{
   check(openTickHashLog($Gate::log), "the tick hash log opens");
   setTickHashLogging(1);
}

// Reads the log written since gateLogStart into $Gate::<%name>[tick]; the
// ticks in $Gate::<%name>First .. Last.
function gateLogRead(%name)
{
   setTickHashLogging(0);
   %file = new FileObject();
   check(%file.openForRead($Gate::log), "the tick hash log reads back");
   %first = -1;
   %last = -1;
   while (!%file.isEOF())
   {
      %line = %file.readLine();
      if (%line $= "")
         continue;
      %tick = getWord(%line, 0);
      $Gate::hash[%name, %tick] = getWord(%line, 1);
      if (%first < 0)
         %first = %tick;
      %last = %tick;
   }
   %file.close();
   %file.delete();
   $Gate::first[%name] = %first;
   $Gate::last[%name] = %last;
}

// Run %name ends at tick %lastTick, and every tick of it that live play
// reached has the live hash.
function gateCompare(%name, %what, %lastTick)
{
   %first = $Gate::first[%name];
   %last = $Gate::last[%name];
   check(%first == 1 && %last == %lastTick, %what @ " runs ticks " @ %first @ " to " @ %last @
         ", not 1 to " @ %lastTick);
   if (%last > $Gate::last["live"])
      %last = $Gate::last["live"];
   %bad = 0;
   for (%t = %first; %t <= %last && %bad < 3; %t++)
   {
      if ($Gate::hash[%name, %t] !$= $Gate::hash["live", %t])
      {
         %bad++;
         check(false, %what @ " at tick " @ %t @ ": " @ $Gate::hash[%name, %t] @ ", live " @
               $Gate::hash["live", %t]);
      }
   }
}

// --- 1. Live play -----------------------------------------------------------------

function gateLive()
{
   Match.activeTeam = 1;
   Match.visMode = 0;
   loadEncounter($Gate::file);
   $Gate::end = Match.turnStartTime;
   $Gate::liveEnd = mFloor(Match.turnEndTime / 32) * 32;
   doGoToTime(0);
   $Gate::hash["live", 0] = worldStateHash();
   gateLogStart();
   doPlay();
   schedule(32, 0, "gateLivePoll");
}

function gateLivePoll()
{
   if (Match.playbackTime >= $Gate::liveEnd)
   {
      doPause();
      gateLogRead("live");
      checkEq($Gate::last["live"], $Gate::liveEnd / 32, "the last tick of live play");
      gateRunThrough();
      return;
   }
   if (!isJorixPlaying())
      doPlay();
   schedule(32, 0, "gateLivePoll");
}

// --- 2. and 4. Run-throughs -----------------------------------------------------------

function gateRunThroughAs(%team, %visMode, %name, %what)
{
   Match.activeTeam = %team;
   Match.visMode = %visMode;
   Match.checkEndCons = 0;
   gateLogStart();
   loadEncounter($Gate::file);
   %i = 0;
   while (%i < 100 && !Match.stsStep())
      %i++;
   gateLogRead(%name);
   checkEq(Match.playbackTime, $Gate::end, %what @ " ends at the last turn's start");
   gateCompare(%name, %what, $Gate::end / 32);
   Match.activeTeam = 1;
   Match.visMode = 0;
}

function gateRunThrough()
{
   gateRunThroughAs(1, 0, "through", "the run-through");
   gateRunThroughAs(2, 0, "side2", "the run-through watched by side 2");
   gateRunThroughAs(1, 1, "vis1", "the run-through with visibility mode 1");
   gateServerRunThrough();
   gateSeeks();
}

// The server's run-through simulates the whole last turn too, to one tick
// past its end, in one call; its ticks up to the turn's end are compared.
function gateServerRunThrough()
{
   Match.checkEndCons = 0;
   gateLogStart();
   loadEncounter($Gate::file);
   %last = mFloor(Match.turnEndTime / 32) + 1;
   doServerRunThrough();
   gateLogRead("server");
   checkEq(Match.playbackTime, %last * 32, "the server run-through ends one tick past the turn");
   gateCompare("server", "the server run-through", %last);
}

// --- 3. Seeks ---------------------------------------------------------------------

// A fixed scatter of times in [0, end]: a linear congruential sequence.
function gateScatter(%i)
{
   %x = (%i * 7919 + 104729) % 9973;
   return mFloor(%x * $Gate::end / 9973);
}

function gateSeekTo(%t, %what)
{
   doGoToTime(%t);
   %tick = mFloor(%t / 32);
   checkEq(worldStateHash(), $Gate::hash["live", %tick], %what @ " (" @ %t @ " ms)");
}

function gateSeeks()
{
   loadEncounter($Gate::file);
   %length = Match.turnEndTime - Match.turnStartTime;
   for (%t = 0; %t <= $Gate::end; %t += %length)
      gateSeekTo(%t, "a seek to a turn boundary");
   gateSeekTo($Gate::end, "a seek to the end");
   gateSeekTo(0, "a seek to 0");
   for (%i = 0; %i < 30; %i++)
      gateSeekTo(gateScatter(%i), "seek " @ %i);
   // A rewind within the current turn goes back one tick.
   %t = $Gate::end + 320;
   gateSeekTo(%t, "a seek into the current turn");
   doRewind();
   checkEq(Match.playbackTime, %t - 32, "a rewind goes back one tick");
   checkEq(worldStateHash(), $Gate::hash["live", %t / 32 - 1], "a rewind");
   $Gate::playFrom = 0;
   gatePlayAfterSeek();
}

// Three seeks, each followed by 64 ticks of play compared with live play.
function gatePlayAfterSeek()
{
   if ($Gate::playFrom >= 3)
   {
      gateSaveMidTurn();
      return;
   }
   %t = mFloor(gateScatter(40 + $Gate::playFrom) / 32) * 32;
   if (%t + 64 * 32 > $Gate::end)
      %t = $Gate::end - 64 * 32;
   if (%t < 0)
      %t = 0;
   $Gate::playFrom++;
   $Gate::playStart = %t;
   gateSeekTo(%t, "a seek before play");
   doPlay();
   schedule(32, 0, "gatePlayPoll");
}

function gatePlayPoll()
{
   %t = Match.playbackTime;
   checkEq(worldStateHash(), $Gate::hash["live", %t / 32], "play after a seek at " @ %t @ " ms");
   if (%t >= $Gate::playStart + 64 * 32 || %t >= $Gate::end)
   {
      doPause();
      gatePlayAfterSeek();
      return;
   }
   if (!isJorixPlaying())
      doPlay();
   schedule(32, 0, "gatePlayPoll");
}

// --- 5. A save in the middle of a turn ----------------------------------------------

function gateSaveMidTurn()
{
   loadEncounter($Gate::file);
   %length = Match.turnEndTime - Match.turnStartTime;
   doGoToTime(%length + 1600);
   saveEncounter("memory:gate/midturn.enc");
   gateLogStart();
   loadEncounter("memory:gate/midturn.enc");
   %i = 0;
   while (%i < 100 && !Match.stsStep())
      %i++;
   gateLogRead("reload");
   gateCompare("reload", "the reload of a save made mid-turn", $Gate::end / 32);
   gatePlanTwice();
}

// --- 6. The planner twice ---------------------------------------------------------

// What a planner run must leave as it was: the clock, the game generator,
// playing and the selection. (Its last step writes the chosen plans into the
// live units before it saves them, so the state hash itself changes.)
function gateLiveState()
{
   return Match.playbackTime SPC getRandomSeed() SPC isJorixPlaying() SPC getSelectedUnitDB();
}

function gatePlanTwice()
{
   if ($Gate::planIn $= "")
   {
      gateFinish();
      return;
   }
   loadEncounter($Gate::planIn);
   doGoToStartOfTurn();
   setAIType($Gate::planAI);
   initAI();
   $Gate::before = gateLiveState();
   $Gate::steps = calcAITurn($Gate::planIn, "memory:gate/planA.enc");
   $Gate::stepsTaken = 0;
   gatePlanStep("gatePlannedA");
}

function gatePlanStep(%then)
{
   if (calcAIStep() || $Gate::stepsTaken > $Gate::steps + 1000)
   {
      call(%then);
      return;
   }
   $Gate::stepsTaken++;
   schedule(32, 0, "gatePlanStep", %then);
}

function gatePlannedA()
{
   checkEq(gateLiveState(), $Gate::before, "the live match after the first planner run");
   check(encounterFileHash("memory:gate/planA.enc") !$= "", "the first run wrote its plan");
   // Live playback between the runs.
   doPlay();
   $Gate::between = 0;
   schedule(32, 0, "gateBetweenRuns");
}

function gateBetweenRuns()
{
   $Gate::between++;
   if ($Gate::between < 20)
   {
      schedule(32, 0, "gateBetweenRuns");
      return;
   }
   doPause();
   doGoToStartOfTurn();
   $Gate::before = gateLiveState();
   checkEq(calcAITurn($Gate::planIn, "memory:gate/planB.enc"), $Gate::steps,
           "the second run's step total");
   $Gate::stepsTaken = 0;
   gatePlanStep("gatePlannedB");
}

function gatePlannedB()
{
   checkEq(gateLiveState(), $Gate::before, "the live match after the second planner run");
   checkEq(encounterFileHash("memory:gate/planB.enc"), encounterFileHash("memory:gate/planA.enc"),
           "the two planner runs' plans");
   gateFinish();
}
