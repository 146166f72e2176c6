// Units walking their plans through the program's own game loop.
//
// Run 1 builds an arena in a script encounter, gives the units plans with
// waypoints and orders, hands it to the match and plays the turn; run 2 loads
// the spawner arena (tests/fixtures/match/spawner.enc), whose split sends
// runners of side 2 along it, and plays two turns, the second from the
// snapshot the run-through of the first leaves, and once more from a save
// made in the middle of playback. Both print the units' positions every 10
// ticks and check that a seek lands where straight play stood: the same
// tick, the same world state hash. The program exits with 1 when any check
// failed.

$timeAdvance = 32;

exec("tests/scripts/lib/checks.cs");

new VorskManager(Match) {
   visMode = 0;
   singlePlayer = 1;
   checkEndCons = 0;
   DisableVorskTicking = 1;
};

new PlayerData(TestRunnerData) {
   name = "TestRunner";
   displayName = "Runner";
   standRunSpeed = 3.0;
   duckRunSpeed = 1.5;
   maxRange = 300;
   visAngle = 70;
   maxVisRange = 2000;
};

new PlayerData(TestWalkerData) {
   name = "TestWalker";
   displayName = "Walker";
   standRunSpeed = 2.0;
   duckRunSpeed = 1.0;
   maxRange = 300;
   visAngle = 70;
   maxVisRange = 2000;
};

// --- Straight play, recorded tick by tick ------------------------------------

// The hash and the positions at the playback time, every tick while playing;
// play that goes on from a seek is checked against the hashes kept instead.
function recordTick()
{
   %t = Match.playbackTime;
   if ($Walk::replaying)
      checkEq(worldStateHash(), $Walk::hash[%t], "hash of play after a seek at " @ %t);
   else
      $Walk::hash[%t] = worldStateHash();
   $Walk::last = %t;
   if (%t % 320 == 0)
      printPositions(%t);
}

// Units are numbered from 1 in both arenas, and the runners the spawner
// sends take the ids after them.
function printPositions(%t)
{
   %count = getSubStr(getWord(worldStateSummary(), 2), 6, 10);
   %line = "t=" @ %t;
   for (%id = 1; %id <= %count; %id++)
      %line = %line @ "  #" @ %id @ " " @ getCurrentPlayerPos(0, %id);
   writeLine(%line);
}

// Plays until the clock reaches %end, then calls %then.
function playTo(%end, %then)
{
   $Walk::end = %end;
   $Walk::then = %then;
   recordTick();
   doPlay();
   schedule(32, 0, "pollPlay");
}

function pollPlay()
{
   if (Match.playbackTime != $Walk::last)
      recordTick();
   if (isJorixPlaying() && Match.playbackTime < $Walk::end)
   {
      schedule(32, 0, "pollPlay");
      return;
   }
   if (Match.playbackTime < $Walk::end)
   {
      // Paused at a turn boundary on the way: play on.
      doPlay();
      schedule(32, 0, "pollPlay");
      return;
   }
   doPause();
   call($Walk::then);
}

// A seek lands on the tick at or before the time, with the hash straight
// play had there.
function checkSeek(%time, %lands)
{
   doGoToTime(%time);
   checkEq(Match.playbackTime, %lands, "seek to " @ %time);
   checkEq(worldStateHash(), $Walk::hash[%lands], "hash after the seek to " @ %time);
}

// --- Run 1: an arena built by a script ---------------------------------------

function buildArena()
{
   %enc = new ScriptEncounter(Arena);
   Arena.newEncounter();
   Arena.addTrigger(0, 0, 600, 400, "gameZone");
   Arena.addWall(280, 0, 16, 160, 0);
   Arena.addWall(280, 240, 16, 160, 0);
   Arena.addWall(140, 120, 60, 8, 1);

   %a = Arena.addUnit(60, 200, 0, 1, "TestRunner", "");
   planAddWaypoint(Arena, %a, 200, 200, "");
   planAddOrder(Arena, %a, 0, "DuckOrder");
   planAddWaypoint(Arena, %a, 400, 200, "");
   planAddOrder(Arena, %a, 0, "StandOrder");
   planAddWaypoint(Arena, %a, 520, 100, "");

   %b = Arena.addUnit(540, 320, 0, 2, "TestWalker", "");
   planAddOrder(Arena, %b, 0, "SetSpeedOrder", 1.5);
   planAddOrder(Arena, %b, 0, "MoveAimOrder2", 60, 200);
   planAddWaypoint(Arena, %b, 380, 320, "");

   %c = Arena.addUnit(60, 340, 0, 1, "TestRunner", "");
   planAddWaypoint(Arena, %c, 240, 340, "");
   planAddWaypoint(Arena, %c, 0, -80, "RELATIVE");

   checkEq(getNumberOfEdgesInPlan(Arena, %a), 7, "edges of the runner's plan");
   checkEq(getNumberOfEdgesInPlan(Arena, %c), 5, "edges of the second runner's plan");

   $Walk::unit[0] = %a;
   $Walk::unit[1] = %b;
   $Walk::unit[2] = %c;

   Arena.actuallyLoad();
   Arena.delete();
   Match.firstSeed = 1234;
   Match.turnStartTime = 0;
   Match.turnEndTime = 3200;
   forceGoToBeginning();
   checkEq(Match.playbackTime, 0, "the arena starts at 0");
   checkEq(getCurrentPlayerPos(0, %a), "60 200", "the runner stands at its start");
}

function runArena()
{
   $Walk::run = 1;
   writeLine("run 1: arena");
   buildArena();
   playTo(3200, "arenaPlayed");
}

function arenaPlayed()
{
   %a = $Walk::unit[0];
   %b = $Walk::unit[1];
   checkEq(Match.playbackTime, 3200, "the arena turn ends at its boundary");
   check(!isJorixPlaying(), "playback pauses at the turn boundary");
   check(getCurrentPlayerPos(0, %a) !$= "60 200", "the runner has left its start");
   check(getCurrentPlayerPos(0, %b) !$= "540 320", "the walker has left its start");
   %end = worldStateHash();

   // The seek rules.
   checkSeek(0, 0);
   checkSeek(40, 32);
   checkSeek(1000, 992);
   checkSeek(1600, 1600);
   checkSeek(3200, 3200);
   checkEq(worldStateHash(), %end, "the end of the turn again");
   checkSeek(993, 992);
   doGoToTime(-5);
   checkEq(Match.playbackTime, 0, "a negative time seeks to 0");
   doGoToTime(992);
   doRewind();
   checkEq(Match.playbackTime, 960, "rewind moves one tick back");
   doGoToTime(0);
   doRewind();
   checkEq(Match.playbackTime, 0, "rewind at the turn start stays");
   checkEq(worldStateHash(), $Walk::hash[0], "the start again");

   // Play on from a seek: the ticks after it are straight play's.
   doGoToTime(1600);
   $Walk::replaying = 1;
   playTo(1920, "arenaResumed");
}

function arenaResumed()
{
   $Walk::replaying = 0;
   checkEq(Match.playbackTime, 1920, "play after a seek stops where asked");
   runSpawner();
}

// --- Run 2: the spawner arena from its file ------------------------------------

function runSpawner()
{
   $Walk::run = 2;
   writeLine("run 2: spawner arena");
   loadEncounter("tests/fixtures/match/spawner.enc");
   checkEq(Match.firstSeed, 99, "the first seed of the spawner arena");
   checkEq(Match.turnEndTime, 3200, "the spawner arena's turn length");
   checkEq(worldStateSummary(), "walls=2 objects=0 units=2", "the spawner arena");
   Match.firstSeed = 4321;
   forceGoToBeginning();
   // Two turns of straight play.
   Match.turnEndTime = 6400;
   playTo(6400, "spawnerPlayed");
}

function spawnerPlayed()
{
   check(getWord(worldStateSummary(), 2) !$= "units=2", "the spawner has sent runners");
   %end = worldStateHash();

   checkSeek(2000, 1984);
   checkSeek(40, 32);
   checkSeek(6400, 6400);
   checkEq(worldStateHash(), %end, "the end of the second turn again");

   // Saved in the middle of playback and loaded again, the turn plays the same.
   doGoToTime(2000);
   saveEncounter("memory:walk/middle.enc");
   checkEq(Match.playbackTime, 1984, "a save leaves the clock where it was");
   checkEq(worldStateHash(), $Walk::hash[1984], "a save leaves the world as it was");
   loadEncounter("memory:walk/middle.enc");
   checkEq(Match.playbackTime, 0, "a load starts at the turn start");
   checkSeek(3000, 2976);
   checkSeek(6400, 6400);

   // The second turn as a match plays it: the first run through into a snapshot.
   Match.turnStartTime = 3200;
   forceGoToBeginning();
   %steps = 0;
   while (!Match.stsStep() && %steps < 10)
      %steps++;
   checkEq(Match.playbackTime, 3200, "the run-through ends at the turn start");
   checkEq(worldStateHash(), $Walk::hash[3200], "the run-through's turn start");
   checkSeek(4000, 4000);
   checkSeek(3232, 3232);
   checkSeek(6400, 6400);
   checkSeek(3300, 3296);
   finish();
}

function finish()
{
   finishChecks("walk");
}

// A run that stops making progress fails instead of waiting for ever.
function walkTimedOut()
{
   check(false, "the walk did not finish in 60 simulated seconds (at run " @ $Walk::run @ ")");
   finish();
}

schedule(60000, 0, "walkTimedOut");
runArena();
