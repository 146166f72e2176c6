// The match, turn by turn: both sides planned by the computer opponent, the
// plans merged into the next turn's file, the turn run through silently and
// then played live from its start, and a seek check on the state hash. Each
// state schedules the next, so the game loop and the opponent link keep
// running in between.
//
// Turn N (L the turn length, T_N = N * L), from "memory:match/turnN.enc":
//    side 2 planned into tN_s2; side 1 planned on the side-swapped file
//    (tN_rev -> tN_s1rev, swapped back into tN_s1); both collated into
//    turn(N+1); turn(N+1) loaded and run through to its start; turn N played
//    live from T_N to the boundary pause (or the end of the match); a seek to
//    T_N and back must give the same state hash.

// A script that plays the match for more than its report (a campaign
// mission) names its functions here: $Match::turnStartHook(turn) before a
// turn is planned, $Match::turnEndHook(turn) after its report, and
// $Match::endHook(outcome) after the result, in place of the exit.
$Match::turnStartHook = "";
$Match::turnEndHook = "";
$Match::endHook = "";
// A match on a level of its own (a tutorial's) names its encounter file
// here; without one the level generator makes the level from the preset.
$Match::levelFile = "";

// In a run of the front end a match's steps are scheduled on its run
// object, so that leaving the match (matchStop) drops every pending step.
// The headless match schedules them on no object.
function matchRunObject()
{
   if (isObject(MatchRun))
      return "MatchRun";
   return 0;
}

// Stops the match's turns where they are.
function matchStop()
{
   if (isObject(MatchRun))
      MatchRun.delete();
   $Match::finished = 1;
   $Report::watching = 0;
   $Skirmish::active = 0;
   $Skirmish::over = 0;
}

// --- Planning one side ---------------------------------------------------------

// A run that takes this many steps more than its total counts as failed.
$PlanSide::spareSteps = 1000;

// Plans side 2 of the turn file %in into %out with the AI type, one planner
// step per frame; then calls %then(steps, error), error "" on success.
function planSide(%in, %out, %ai, %then)
{
   loadEncounter(%in);
   doGoToStartOfTurn();
   setAIType(%ai);
   initAI();
   $PlanSide::out = %out;
   $PlanSide::then = %then;
   $PlanSide::taken = 0;
   $PlanSide::steps = calcAITurn(%in, %out);
   schedule($timeAdvance, matchRunObject(), "planSideStep");
}

function planSideStep()
{
   if (!calcAIStep())
   {
      $PlanSide::taken++;
      if ($PlanSide::taken < $PlanSide::steps + $PlanSide::spareSteps)
      {
         schedule($timeAdvance, matchRunObject(), "planSideStep");
         return;
      }
      call($PlanSide::then, $PlanSide::steps, "the planner did not finish in " @
           $PlanSide::taken @ " steps");
      return;
   }
   %error = "";
   if (encounterFileHash($PlanSide::out) $= "")
      %error = "the planner wrote no plan to " @ $PlanSide::out;
   call($PlanSide::then, $PlanSide::steps, %error);
}

// --- The turn files -----------------------------------------------------------

function matchTurnFile(%n)
{
   return "memory:match/turn" @ %n @ ".enc";
}

function matchFile(%n, %part)
{
   return "memory:match/t" @ %n @ "_" @ %part @ ".enc";
}

// --- The match ----------------------------------------------------------------

// Starts the match: the opponent process when asked for, the header, the
// level, then turn 0.
function matchStart()
{
   if ($Game::frontEnd)
   {
      if (isObject(MatchRun))
         MatchRun.delete();
      new ScriptObject(MatchRun);
   }
   $Match::startMs = getRealTime();
   $Match::planMs = 0;
   $Match::simMs = 0;
   $Match::finished = 0;
   $Judge::over = 0;
   %planner = "in-process";
   if ($Main::aiProcess && aiClientStart($Main::port))
      %planner = "process";
   reportHeader(%planner);

   %attempts = matchLevel();
   if (%attempts == 0 && $Match::levelFile !$= "")
   {
      reportFailure(3, "turn 0: level: " @ $Match::levelFile @ " cannot be read");
      return;
   }
   if (%attempts == 0)
   {
      reportFailure(3, "turn 0: level generation: no accepted map from seed " @ $Main::seed @
                    " in " @ $LevelGen::maxAttempts @ " attempts");
      return;
   }
   writeLine(levelSummaryLine(%attempts));
   $Match::length = Match.turnEndTime;
   if ($Main::hashLog !$= "" && !openTickHashLog($Main::hashLog))
   {
      writeErrorLine("vorsk: the hash log " @ $Main::hashLog @ " cannot be written");
      $Main::hashLog = "";
   }
   if ($AIClient::active)
      aiClientWhenReady("matchTurn", 0);
   else
      schedule($timeAdvance, matchRunObject(), "matchTurn", 0);
}

// The match's level in "memory:match/turn0.enc": read from $Match::levelFile
// (1), or generated from the preset (the attempts it took); 0 when none.
function matchLevel()
{
   if ($Match::levelFile $= "")
      return generateLevel($Main::seed);
   if (encounterFileHash($Match::levelFile) $= "")
      return 0;
   loadEncounter($Match::levelFile);
   Match.firstSeed = $Main::seed;
   Match.turnStartTime = 0;
   Match.turnEndTime = $Preset::turnLength;
   saveEncounter("memory:match/turn0.enc");
   return 1;
}

// The turn's steps on standard error when something failed, then the exit.
function matchFail(%exitCode, %step, %error)
{
   reportFailure(%exitCode, "turn " @ ($Match::turn + 1) @ ": " @ %step @ ": " @ %error);
}

// Step 1: side 2 plans turn %n.
function matchTurn(%n)
{
   $Match::turn = %n;
   if ($Match::turnStartHook !$= "")
      call($Match::turnStartHook, %n + 1);
   $Match::turnStartMs = getRealTime();
   matchPlan(matchTurnFile(%n), matchFile(%n, "s2"), $Preset::ai2, 2, "matchSide2Planned");
}

// Plans side 2 of %in into %out in-process or in the opponent process. In a
// tutorial no computer plans: every unit keeps the plan it has.
function matchPlan(%in, %out, %ai, %side, %then)
{
   if (IsInTutorial())
   {
      loadEncounter(%in);
      saveEncounter(%out);
      call(%then, 0, "");
      return;
   }
   if ($AIClient::active)
      aiClientPlan(%in, %out, %ai, %side, %then);
   else
      planSide(%in, %out, %ai, %then);
}

// Step 2: side 1 plans on the swapped file.
function matchSide2Planned(%steps, %error)
{
   %n = $Match::turn;
   if (%error !$= "")
      return matchFail(3, "plan side 2", %error);
   $Match::steps2 = %steps;
   $Match::plan2Ms = getRealTime() - $Match::turnStartMs;
   reverseEncounter(matchTurnFile(%n), matchFile(%n, "rev"));
   if (encounterFileHash(matchFile(%n, "rev")) $= "")
      return matchFail(3, "plan side 1", "the turn file could not be swapped");
   $Match::side1StartMs = getRealTime();
   matchPlan(matchFile(%n, "rev"), matchFile(%n, "s1rev"), $Preset::ai1, 1, "matchSide1Planned");
}

// Steps 3 and 4: the merge and the silent run-through of the merged turn.
function matchSide1Planned(%steps, %error)
{
   %n = $Match::turn;
   if (%error !$= "")
      return matchFail(3, "plan side 1", %error);
   $Match::steps1 = %steps;
   $Match::plan1Ms = getRealTime() - $Match::side1StartMs;
   reverseEncounter(matchFile(%n, "s1rev"), matchFile(%n, "s1"));
   if (encounterFileHash(matchFile(%n, "s1")) $= "")
      return matchFail(3, "plan side 1", "the plan could not be swapped back");
   reportPlans(%n + 1, $Match::steps2, encounterFileHash(matchFile(%n, "s2")), $Match::steps1,
               encounterFileHash(matchFile(%n, "s1")));

   if (!collateTurnFiles(matchFile(%n, "s1"), matchFile(%n, "s2"), matchTurnFile(%n + 1)))
      return matchFail(3, "collate", "the two plans could not be merged");
   $Match::simStartMs = getRealTime();
   loadEncounter(matchTurnFile(%n + 1));
   Match.checkEndCons = 0;
   %turns = 0;
   while (%turns <= %n + 1 && !Match.stsStep())
      %turns++;
   if (Match.playbackTime != (%n + 1) * $Match::length)
      return matchFail(3, "run-through", "the merged turn ran to " @ Match.playbackTime @
                       " ms, not to its start at " @ ((%n + 1) * $Match::length) @ " ms");
   schedule($timeAdvance, matchRunObject(), "matchPlayTurn");
}

// Step 5: turn N live, from its start to the boundary pause. A watched match
// opens first.
function matchPlayTurn()
{
   if ($Main::watched && !$Match::opened)
      return matchOpen();
   doGoToTime($Match::turn * $Match::length);
   $Report::watching = 1;
   Match.checkEndCons = 1;
   if ($Main::hashLog !$= "")
      setTickHashLogging(1);
   doPlay();
   schedule(32, matchRunObject(), "matchPollPlay");
}

// The watched match's opening: the turn transition's encounter bar (a fade
// to black and back), then its end (the fade in from black with the intro
// camera and the level build's sound); then the first turn plays.
function matchOpen()
{
   $Match::opened = 1;
   triggerEncProgressBarOn();
   schedule(32, matchRunObject(), "matchOpenStep", 0);
}

function matchOpenStep(%stage)
{
   if (!waitForProgressBarTransition())
      return schedule(32, matchRunObject(), "matchOpenStep", %stage);
   if (%stage == 0)
   {
      triggerProgressBarOff();
      return schedule(32, matchRunObject(), "matchOpenStep", 1);
   }
   matchPlayTurn();
}

function matchPollPlay()
{
   if (isJorixPlaying())
   {
      schedule(32, matchRunObject(), "matchPollPlay");
      return;
   }
   if ($Main::hashLog !$= "")
      setTickHashLogging(0);
   $Report::watching = 0;
   Match.checkEndCons = 0;
   matchCheckTurn();
}

// Seeks from one time to another (the seek check goes back and forth).
function matchSeekBetween(%from, %to)
{
   doGoToTime(%from);
   doGoToTime(%to);
}

// Steps 6 and 7: the seek check, the turn's report, and the next turn or the end.
function matchCheckTurn()
{
   %n = $Match::turn;
   %k = Match.playbackTime;
   %h = worldStateHash();
   matchSeekBetween(%n * $Match::length, %k);
   %back = worldStateHash();
   if (%back !$= %h)
   {
      reportFailure(5, "turn " @ (%n + 1) @ ": seek check failed at tick " @ mFloor(%k / 32) @
                    ": hash " @ %h @ " after play, " @ %back @ " after the seeks");
      return;
   }
   %simMs = getRealTime() - $Match::simStartMs;
   $Match::planMs += $Match::plan2Ms + $Match::plan1Ms;
   $Match::simMs += %simMs;
   reportTurn(%n + 1, %h);
   reportTiming(%n + 1, $Match::plan2Ms, $Match::plan1Ms, %simMs, $Match::length);
   if ($Match::turnEndHook !$= "")
      call($Match::turnEndHook, %n + 1);

   if ($Judge::over)
      return matchEnd(judgeResult());
   if (%n + 1 >= $Main::turns)
      return matchEnd(judgeResult());
   schedule($timeAdvance, matchRunObject(), "matchTurn", %n + 1);
}

function matchEnd(%outcome)
{
   reportResult(%outcome, $Match::turn + 1);
   reportMatchTiming(getRealTime() - $Match::startMs, $Match::planMs, $Match::simMs,
                     Match.playbackTime);
   if ($Match::endHook !$= "")
      return call($Match::endHook, %outcome);
   matchFinish(0);
}

// Ends the program with the exit code; the opponent process is told to quit.
function matchFinish(%exitCode)
{
   $Match::finished = 1;
   $Vorsk::exitCode = %exitCode;
   aiClientStop();
   quit();
}
