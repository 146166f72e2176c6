// Three turns of a match through the program's own game loop, both sides
// planned by script.
//
// Each turn: each side loads the turn file for itself (the turn boundary
// makes every plan restart where its unit stands), adds its waypoints and
// orders and saves its side's file; the two files are collated into the next
// turn's file, which is loaded and run through to its start; then the turn
// just planned is played live from its start to the boundary pause. The
// hashes of the live play, of the run-through and of a seek to the turn's end
// must agree, and so must a load of the same file for either side. The
// program exits with 1 when any check failed.

$timeAdvance = 32;
$Cycle::length = 3200;
$Cycle::turns = 3;

exec("tests/scripts/lib/checks.cs");

check(exec("data/scripts/match/callbacks.cs"), "the match callbacks load");

// The commands that come with a turn file set their variable only with a
// whole number; nothing else is run.
function checkCommands()
{
   $gameMode = "";
   $arena = "";
   $Cycle::ran = 0;
   execMPCommand("$gameMode 3");
   execMPCommand("$gameMode 2.5");
   execMPCommand("$gameMode 1; $Cycle::ran = 1;");
   execMPCommand("$Cycle::ran = 1;");
   execMPCommand("$arena 2");
   execMPCommand("$arena");
   execMPCommand("$theme 1e3");
   checkEq($gameMode, 3, "a game mode command");
   checkEq($arena, 2, "an arena command");
   checkEq($theme, "", "a theme that is no whole number");
   checkEq($Cycle::ran, 0, "no command text is run");
}
checkCommands();

new VorskManager(Match) {
   visMode = 0;
   singlePlayer = 1;
   checkEndCons = 0;
   DisableVorskTicking = 1;
};

new PlayerData(CycleRunnerData) {
   name = "CycleRunner";
   displayName = "Runner";
   standRunSpeed = 2.0;
   duckRunSpeed = 1.0;
   maxRange = 300;
   visAngle = 70;
   maxVisRange = 2000;
};

function turnFile(%n)
{
   return "memory:turncycle/turn" @ %n @ ".enc";
}

function sideFile(%n, %side)
{
   return "memory:turncycle/t" @ %n @ "_s" @ %side @ ".enc";
}

// Two units a side, kept apart by a wall across the arena.
function buildArena()
{
   new ScriptEncounter(Arena);
   Arena.newEncounter();
   Arena.addTrigger(0, 0, 800, 400, "gameZone");
   Arena.addWall(392, 0, 16, 400, 0);
   Arena.addWall(150, 180, 60, 8, 1);
   $Cycle::unit[10] = Arena.addUnit(60, 100, 0, 1, "CycleRunner", "");
   $Cycle::unit[11] = Arena.addUnit(60, 300, 0, 1, "CycleRunner", "");
   $Cycle::unit[20] = Arena.addUnit(740, 100, 0, 2, "CycleRunner", "");
   $Cycle::unit[21] = Arena.addUnit(740, 300, 0, 2, "CycleRunner", "");
   Arena.actuallyLoad();
   Arena.delete();
   Match.firstSeed = 777;
   Match.turnStartTime = 0;
   Match.turnEndTime = $Cycle::length;
   saveEncounter(turnFile(0));
}

// The side's orders for turn %n: each unit walks on from where its plan now
// ends, the first ducking on the way in the second turn.
function planSide(%n, %side)
{
   Match.activeTeam = %side;
   loadEncounterForActiveTeam(turnFile(%n), 1);
   checkEq(Match.playbackTime, %n * $Cycle::length, "side " @ %side @ " plans at the turn start of turn " @ %n);
   %dir = 1;
   if (%side == 2)
      %dir = -1;
   for (%i = 0; %i < 2; %i++)
   {
      %id = $Cycle::unit[%side * 10 + %i];
      %pos = getCurrentPlanPos(0, %id);
      %x = getWord(%pos, 0) + %dir * 70;
      %y = getWord(%pos, 1) + 20 - 40 * %i;
      if (%n == 1 && %i == 0)
         planAddOrder(0, %id, 0, "DuckOrder");
      planAddWaypoint(0, %id, %x, %y, "");
      if (%n == 2)
         planAddOrder(0, %id, 0, "StandOrder");
      planAddWaypoint(0, %id, %x + %dir * 40, %y, "");
   }
   saveEncounter(sideFile(%n, %side));
}

function runTurn(%n)
{
   $Cycle::turn = %n;
   %start = %n * $Cycle::length;
   %end = %start + $Cycle::length;
   planSide(%n, 1);
   planSide(%n, 2);
   check(collateTurnFiles(sideFile(%n, 1), sideFile(%n, 2), turnFile(%n + 1)),
         "turn " @ %n @ " collates");

   // The next turn's file, run through to its start.
   Match.activeTeam = 1;
   loadEncounter(turnFile(%n + 1));
   checkEq(Match.turnStartTime, %end, "the collated turn starts where turn " @ %n @ " ends");
   %steps = 0;
   while (!Match.stsStep() && %steps < 10)
      %steps++;
   checkEq(Match.playbackTime, %end, "the run-through of turn " @ %n @ " ends at the turn start");
   $Cycle::runThrough = worldStateHash();
   $Cycle::units = getCurrentPlayerPos(0, $Cycle::unit[10]);

   // Turn %n live, from its start to the boundary pause.
   doGoToTime(%start);
   checkEq(Match.playbackTime, %start, "the seek to the start of turn " @ %n);
   $Cycle::last = %start;
   $Cycle::live[%start] = worldStateHash();
   $Cycle::end = %end;
   doPlay();
   schedule(32, 0, "pollPlay");
}

function pollPlay()
{
   %t = Match.playbackTime;
   if (%t != $Cycle::last)
   {
      $Cycle::live[%t] = worldStateHash();
      $Cycle::last = %t;
   }
   if (isJorixPlaying())
   {
      schedule(32, 0, "pollPlay");
      return;
   }
   turnPlayed();
}

function turnPlayed()
{
   %n = $Cycle::turn;
   %start = %n * $Cycle::length;
   %end = $Cycle::end;
   checkEq(Match.playbackTime, %end, "live play of turn " @ %n @ " pauses at its boundary");
   checkEq(worldStateHash(), $Cycle::runThrough, "live play and run-through agree at the end of turn " @ %n);
   checkEq(getCurrentPlayerPos(0, $Cycle::unit[10]), $Cycle::units, "the unit stands where the run-through left it");

   // Seeks: back to the start, into the middle and to the end of the turn.
   %middle = %start + 1600;
   doGoToTime(%middle);
   checkEq(worldStateHash(), $Cycle::live[%middle], "a seek into turn " @ %n);
   doGoToTime(%start);
   checkEq(worldStateHash(), $Cycle::live[%start], "a seek to the start of turn " @ %n);
   doGoToTime(%end);
   checkEq(worldStateHash(), $Cycle::live[%end], "a seek to the end of turn " @ %n);

   // Either side's load of the file lands on the same world.
   Match.activeTeam = 2;
   loadEncounterForActiveTeam(turnFile(%n + 1), 0);
   checkEq(Match.playbackTime, %end, "side 2's load seeks to the turn start");
   checkEq(worldStateHash(), $Cycle::runThrough, "side 2's load of turn " @ (%n + 1));
   Match.activeTeam = 1;

   writeLine("turn " @ (%n + 1) @ "/" @ $Cycle::turns @ ": " @ worldStateSummary() @ " #" @ $Cycle::unit[10] @ " at " @ $Cycle::units @ " hash=" @ $Cycle::runThrough);
   if (%n + 1 < $Cycle::turns)
      runTurn(%n + 1);
   else
      finish();
}

function finish()
{
   // A file that cannot be read changes nothing.
   %before = worldStateHash();
   loadEncounterForActiveTeam("memory:turncycle/missing.enc", 1);
   checkEq(worldStateHash(), %before, "a missing turn file changes nothing");

   finishChecks("turncycle");
}

function cycleTimedOut()
{
   check(false, "the turn cycle did not finish in 60 simulated seconds (at turn " @ $Cycle::turn @ ")");
   finish();
}

schedule(60000, 0, "cycleTimedOut");
buildArena();
runTurn(0);
