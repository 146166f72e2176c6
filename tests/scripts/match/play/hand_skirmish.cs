// The skirmish planned by hand, through its commits ("guiPrime"), and a
// headless replay of the plans it saved give the same state hash at the
// start of every turn (their files differ only in the turn records, which
// the hash leaves out). Side 1 is planned here with the plan editor's
// script functions, as the planning modes plan it; the match waits for each
// commit. Run as the program's entry script from the source folder with
// report=FILE.

exec("tests/scripts/lib/checks.cs");
exec("scripts/arguments.cs");
$timeAdvance = 1024;
$Main::child = 0;
$Main::aiProcess = 0;
$Main::port = 28650;
$Main::hashLog = "";
$Main::watched = 0;
$Main::preset = "duel";
$Skirmish::report = programArgument("report", "");
exec("scripts/match/matchscripts.cs");
loadMatchScripts();
exec("presets/duel.cs");
$Main::seed = 101;
$Main::turns = 2;
$Hand::limit = getRealTime() + 120000;

function handTimedOut(%what)
{
   check(false, "timed out " @ %what);
   finishChecks("hand skirmish");
}

// True while the match waits for the player's plan.
function handPlanning()
{
   return waitForProgressBarTransition() && !$Skirmish::priming && Match.InPlanningPhase;
}

function handTurn1()
{
   if (getRealTime() > $Hand::limit)
      return handTimedOut("before the first planning");
   if (!handPlanning())
      return schedule(100, 0, "handTurn1");
   checkEq($Match::turn, 0, "the first planning is turn 0's");
   // The second unit goes two steps towards the enemy; the first stays.
   selectUnitByNumber(2);
   %at = getUnitIdPos(getWord(getTeamUnitIdString(1, 1), 1));
   %step = getWord(%at, 0) < getFarthestLeftUnitX(2) ? 60 : -60;
   %spot = editorFreeSpot(getWord(%at, 0) + %step, getWord(%at, 1));
   check(%spot !$= "", "a free spot beside the unit");
   checkEq(editorWaypointAt(getWord(%spot, 0), getWord(%spot, 1)), "1", "the first waypoint");
   %spot = editorFreeSpot(getWord(%at, 0) + 2 * %step, getWord(%at, 1) + 30);
   checkEq(editorWaypointAt(getWord(%spot, 0), getWord(%spot, 1)), "1", "the second waypoint");
   $Hand::planning0 = worldStateHash();
   check(guiPrime(), "the first commit primes the turn");
   check(!guiPrime(), "a second commit while priming is refused");
   check(!Match.InPlanningPhase, "the planning phase ends with the commit");
   schedule(100, 0, "handTurn2");
}

function handTurn2()
{
   if (getRealTime() > $Hand::limit)
      return handTimedOut("before the second planning");
   if (!handPlanning())
      return schedule(100, 0, "handTurn2");
   checkEq($Match::turn, 1, "the second planning is turn 1's");
   checkEq(Match.playbackTime, $Match::length, "the second planning starts at the turn's start");
   // Side 1 keeps its plan in the second turn.
   check(guiPrime(), "the second commit primes the turn");
   schedule(100, 0, "handOver");
}

function handOver()
{
   if (getRealTime() > $Hand::limit)
      return handTimedOut("before the match's end");
   if (!$Skirmish::over || $Skirmish::priming)
      return schedule(100, 0, "handOver");
   checkEq($Match::turn, 1, "the last turn played is the second");
   check(guiPrime(), "the commit after the match ends it");
}

// The result; then the replay of the saved plans.
function handEnded(%outcome)
{
   $Match::finished = 1;
   $Hand::outcome = %outcome;
   handReadReport();
   checkEq($Hand::commits, 2, "the report has both commits");
   matchLevel();
   $Replay::turn = 0;
   handReplayTurn();
}

// The commit lines the skirmish kept: $Hand::commit[N, field].
function handReadReport()
{
   $Hand::commits = 0;
   for (%turn = 1; $Skirmish::commit[%turn] !$= ""; %turn++)
   {
      %line = $Skirmish::commit[%turn];
      for (%i = 2; %i < getWordCount(%line); %i++)
      {
         %pair = getWord(%line, %i);
         %eq = strpos(%pair, "=");
         $Hand::commit[%turn, getSubStr(%pair, 0, %eq)] = getSubStr(%pair, %eq + 1, 99);
      }
      $Hand::commits++;
   }
}

function handReplayFile(%n)
{
   if (%n == 0)
      return matchTurnFile(0);
   return "memory:replay/turn" @ %n @ ".enc";
}

function handReplayTurn()
{
   %n = $Replay::turn;
   if (%n >= 2)
      return finishChecks("hand skirmish");
   planSide(handReplayFile(%n), "memory:replay/t" @ %n @ "_s2.enc", $Preset::ai2, "handReplayPlanned");
}

function handReplayPlanned(%steps, %error)
{
   %n = $Replay::turn;
   checkEq(%error, "", "the replay plans side 2 of turn " @ %n);
   %side1 = skirmishSavedPlans(%n);
   %side2 = "memory:replay/t" @ %n @ "_s2.enc";
   %turn = %n + 1;
   checkEq(encounterFileHash(%side1), $Hand::commit[%turn, "side1"], "turn " @ %turn @ "'s saved side-1 plans");
   check(collateTurnFiles(%side1, %side2, handReplayFile(%turn)), "the replay collates turn " @ %turn);
   loadEncounter(handReplayFile(%turn));
   Match.checkEndCons = 0;
   %turns = 0;
   while (%turns <= %turn && !Match.stsStep())
      %turns++;
   checkEq(Match.playbackTime, %turn * $Match::length, "the replay runs through to turn " @ %turn);
   checkEq(worldStateHash(), $Hand::commit[%turn, "hash"], "the state hash at turn " @ %turn @ "'s start");
   $Replay::turn++;
   schedule($timeAdvance, 0, "handReplayTurn");
}

$Match::endHook = "handEnded";
skirmishStart();
schedule(100, 0, "handTurn1");
