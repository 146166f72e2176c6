// Planning a turn the way the planning screens do, through the plan editor's
// script functions, then committing it and playing it.
//
// Side 1 selects its units by number, lays routes with the path finder
// around a wall, and places orders with the order adders; a second group
// wait of the same group is refused; an edit away from the turn start is
// refused and seeks there; the desync check finds a plan edited after its
// file was saved; the hostage check finds a hostage left outside the exits.
// The turn is then committed with saveEncounter, collated with side 2's
// file and played to its boundary. The program exits with 1 when any check
// failed.

$timeAdvance = 32;
$Plan::failures = 0;
$Plan::checks = 0;
$Plan::length = 3200;

function check(%ok, %what)
{
   $Plan::checks++;
   if (!%ok)
   {
      $Plan::failures++;
      writeLine("FAILED: " @ %what);
   }
}

function checkEq(%got, %want, %what)
{
   check(%got $= %want, %what @ ": got \"" @ %got @ "\", want \"" @ %want @ "\"");
}

check(exec("data/scripts/match/callbacks.cs"), "the match callbacks load");

// The editor's answers to the planning screens, counted.
function tawExistingError() { $Plan::tawExisting++; }
function tawNotBaseError() { $Plan::tawNotBase++; }
function scriptPlayerSelected(%number, %name, %own, %previousNumber, %previousTeam)
{
   $Plan::selectedNumber = %number;
   $Plan::selectedName = %name;
}
function hostageCheckFail(%point, %number) { $Plan::hostageFailed = %number; }

new VorskManager(Match) {
   visMode = 0;
   singlePlayer = 1;
   checkEndCons = 0;
   DisableVorskTicking = 1;
};

new PlayerData(PlanRunnerData) {
   name = "PlanRunner";
   displayName = "Runner";
   standRunSpeed = 2.0;
   duckRunSpeed = 1.0;
   maxRange = 300;
   visAngle = 70;
   maxVisRange = 2000;
};

new PlayerData(PlanHostageData) {
   name = "PlanHostage";
   displayName = "Hostage";
   isHostage = 1;
   standRunSpeed = 1.0;
   duckRunSpeed = 0.5;
   maxVisRange = 2000;
};

function turnFile(%n)
{
   return "memory:planning/turn" @ %n @ ".enc";
}

// A wall down the middle with a gap at the bottom; two runners a side and a
// hostage with side 1; an exit zone on side 1's edge.
function buildArena()
{
   new ScriptEncounter(Arena);
   Arena.newEncounter();
   Arena.addTrigger(0, 0, 800, 400, "gameZone");
   Arena.addTrigger(0, 0, 40, 40, "exitNorth");
   Arena.addWall(392, 0, 16, 300, 0);
   $Plan::unit[10] = Arena.addUnit(60, 100, 0, 1, "PlanRunner", "");
   $Plan::unit[11] = Arena.addUnit(60, 300, 0, 1, "PlanRunner", "");
   $Plan::hostage = Arena.addUnit(100, 200, 0, 1, "PlanHostage", "");
   $Plan::unit[20] = Arena.addUnit(740, 100, 0, 2, "PlanRunner", "");
   $Plan::unit[21] = Arena.addUnit(740, 300, 0, 2, "PlanRunner", "");
   Arena.actuallyLoad();
   Arena.delete();
   Match.firstSeed = 4711;
   Match.turnStartTime = 0;
   Match.turnEndTime = $Plan::length;
   saveEncounter(turnFile(0));
}

function planSideOne()
{
   Match.activeTeam = 1;
   loadEncounterForActiveTeam(turnFile(0), 1);
   calcNavNodes();

   // Units by number.
   selectUnitByNumber(2);
   checkEq(unitIsSelected(), 1, "unit 2 of side 1 is selected");
   checkEq($Plan::selectedNumber, 2, "the screens hear of unit 2");
   checkEq(getSelectedUnitDB(), "PlanRunner", "the selected unit's type");
   selectUnitByNumber(1);
   checkEq($Plan::selectedNumber, 1, "the screens hear of unit 1");

   // Orders at the start, then a route round the wall, whose last waypoint
   // the editor selects, and orders there.
   checkEq(addDuckOrder(), 1, "a duck order at the start");
   checkEq(addTAWOrder(7, 1, 0), 1, "a group wait that counts");
   checkEq(addTAWOrder(7, 0, 1), 0, "a second group wait of the same group");
   checkEq($Plan::tawExisting, 1, "the screens hear of the group wait already placed");
   %id = $Plan::unit[10];
   checkEq(getNumberOfEdgesInPlan(0, %id), 1, "the plan is its start waypoint");
   checkEq(editorRouteTo(600, 100), 1, "a route round the wall");
   check(getNumberOfEdgesInPlan(0, %id) > 3, "the route has inner points round the wall's end");
   checkEq(getCurrentPlanPos(0, %id), "600 100", "the route ends at the point asked for");
   checkEq(addStandOrder(), 1, "a stand order at the end");
   checkEq(addMoveAimOrder(740, 300, 0), 1, "an aim order at the end");
   checkEq(addIgnoreEnemyOrder(100, 100), 0, "no enemy to ignore where there is none");

   // The second unit walks a little and waits for its group.
   selectUnitByNumber(2);
   checkEq(editorRouteTo(200, 300), 1, "a straight route");
   checkEq(getNumberOfEdgesInPlan(0, $Plan::unit[11]), 3, "a straight route is one waypoint");
   checkEq(addTAWOrder(7, 0, 1), 1, "the waiting member of the group");

   // The hostage is not yet led to an exit.
   checkEq(hostageSanityCheck(), 1, "a hostage away from every exit fails the check");
   checkEq($Plan::hostageFailed, 3, "the failing hostage's number");
   checkEq(OrdersPlacedSanityCheck(), 0, "every unit that plans has orders (hostages do not count)");
}

// Side 2 stands and watches.
function planSideTwo()
{
   Match.activeTeam = 2;
   loadEncounterForActiveTeam(turnFile(0), 1);
   selectUnitByNumber(1);
   checkEq(addDuckOrder(), 1, "side 2 ducks");
   saveEncounter("memory:planning/t0_s2.enc");
}

function editsAwayFromTheTurnStart()
{
   // The playback stands a tick past the turn start: the edit is refused and
   // the playback goes back to the turn start.
   selectUnitByNumber(1);
   doGoToTime(64);
   checkEq(Match.playbackTime, 64, "the playback moved past the turn start");
   %edges = getNumberOfEdgesInPlan(0, $Plan::unit[10]);
   checkEq(editorRouteTo(700, 200), 0, "a route away from the turn start is refused");
   checkEq(Match.playbackTime, 0, "the refused edit seeks to the turn start");
   checkEq(getNumberOfEdgesInPlan(0, $Plan::unit[10]), %edges, "the refused route left the plan");
   checkEq(unitIsSelected(), 1, "the seek keeps the selected unit");
}

function desync()
{
   // After the first turn a plan that differs from the file is found.
   Match.activeTeam = 1;
   loadEncounterForActiveTeam(turnFile(1), 1);
   calcNavNodes();
   checkEq(Match.turnStartTime, $Plan::length, "the second turn starts where the first ends");
   saveEncounter("memory:planning/t1_s1.enc");
   checkEq(desyncCheck("memory:planning/t1_s1.enc"), 0, "the plans match the side's own file");
   checkEq(desyncCheck(turnFile(0)), 1, "a plan edited since the first turn's file differs from it");
   selectUnitByNumber(1);
   checkEq(editorRouteTo(650, 150), 1, "a route in the second turn");
   checkEq(desyncCheck("memory:planning/t1_s1.enc"), 0, "this turn's edits are no desync");
   checkEq(desyncCheck("memory:planning/missing.enc"), 1, "a file that does not load is a mismatch");
}

function commitAndPlay()
{
   check(collateTurnFiles("memory:planning/t0_s1.enc", "memory:planning/t0_s2.enc", turnFile(1)),
         "the turn collates");
   Match.activeTeam = 1;
   loadEncounter(turnFile(1));
   %steps = 0;
   while (!Match.stsStep() && %steps < 10)
      %steps++;
   checkEq(Match.playbackTime, $Plan::length, "the run-through ends at the next turn start");
   $Plan::runThrough = worldStateHash();
   doGoToTime(0);
   doPlay();
   schedule(32, 0, "pollPlay");
}

function pollPlay()
{
   if (isJorixPlaying())
   {
      schedule(32, 0, "pollPlay");
      return;
   }
   checkEq(Match.playbackTime, $Plan::length, "the planned turn plays to its boundary");
   checkEq(worldStateHash(), $Plan::runThrough, "live play and run-through agree");
   check(getWord(getCurrentPlayerPos(0, $Plan::unit[10]), 0) > 60, "the first runner walked");
   desync();
   finish();
}

function finish()
{
   writeLine("planning: " @ $Plan::checks @ " checks, " @ $Plan::failures @ " failed");
   if ($Plan::failures == 0)
      $Vorsk::exitCode = 0;
   else
      $Vorsk::exitCode = 1;
   quit();
}

function planningTimedOut()
{
   check(false, "the planned turn did not finish in 30 simulated seconds");
   finish();
}

schedule(30000, 0, "planningTimedOut");
buildArena();
planSideOne();
editsAwayFromTheTurnStart();
saveEncounter("memory:planning/t0_s1.enc");
planSideTwo();
commitAndPlay();
