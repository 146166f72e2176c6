// A skirmish the player plays: side 1 is planned by hand in the match's
// planning modes, side 2 by the computer opponent ($Preset::ai2), in-process
// or in the opponent process as the headless match plans. The level is
// generated as the headless match generates it, from $Main::seed, and the
// turn files are the headless match's.
//
// Turn N, from "memory:match/turnN.enc" loaded at its start:
//    the player plans side 1 in the live world, then commits ("guiPrime"):
//    side 1's plans are saved into tN_s1; side 2 is planned into tN_s2 over
//    frames; both are collated into turn(N+1), which is loaded and run
//    through to its start; the seek check; then the turn transition, whose
//    modes show the turn's outcome, replay it and open the next planning.
// The turn limit or a side without units ends the match in the outcome and
// the review; the commit after it ("guiPrime" again) gives the result.
//
// With $Skirmish::report (a file) the planning writes its report there:
//    planning turn=N hash=H
//    unit number=n id=i screen=X Y free=X1 Y1 X2 Y2
//    edit select number=n          (a unit selected)
//    edit waypoint turn=N n=k      (the turn's k-th waypoint added by hand)
//    commit turn=N side1=<hash> side2=<hash> turn=<hash> hash=<hash at T(N+1)>
// and the mode switches ("mode A B"); side 1's file of each commit is kept
// in the save folder as "savegame/skirmish_tN_s1.enc", so that a headless
// run can play the same plans again.

$Skirmish::active = 0;

// Starts the skirmish on $Main::seed for $Main::turns turns; $Match::endHook
// (outcome) is called with the result.
function skirmishStart()
{
   if (isObject(MatchRun))
      MatchRun.delete();
   new ScriptObject(MatchRun);
   $Skirmish::active = 1;
   $Skirmish::priming = 0;
   $Skirmish::over = 0;
   $Skirmish::reported = 0;
   $Match::startMs = getRealTime();
   $Match::planMs = 0;
   $Match::simMs = 0;
   $Match::finished = 0;
   $Match::turn = 0;
   $Judge::over = 0;
   $Preset::ai1 = "Hand";
   %planner = "in-process";
   if ($Main::aiProcess && aiClientStart($Main::port))
      %planner = "process";
   reportHeader(%planner);
   // A report the front end opened goes on; a new one starts otherwise.
   if ($Skirmish::report !$= "" && !$Skirmish::reportOpen)
      setInputReport($Skirmish::report);

   %attempts = matchLevel();
   if (%attempts == 0)
   {
      reportFailure(3, "turn 0: level generation: no accepted map from seed " @ $Main::seed @
                    " in " @ $LevelGen::maxAttempts @ " attempts");
      return;
   }
   writeLine(levelSummaryLine(%attempts));
   $Match::length = Match.turnEndTime;
   Match.DisableVorskTicking = 0;
   Match.checkEndCons = 0;
   Match.activeTeam = 1;
   createMatchHUD();
   if ($Skirmish::resumeFile $= "" || !skirmishResume($Skirmish::resumeFile, $Skirmish::resumeTurn - 1))
   {
      loadEncounter(matchTurnFile(0));
      doGoToStartOfTurn();
   }
   $Skirmish::resumeFile = "";
   skirmishOpenPlanning();
   if ($AIClient::active)
      aiClientWhenReady("skirmishOpen");
   else
      schedule($timeAdvance, matchRunObject(), "skirmishOpen");
}

// A match saved in the middle ($Skirmish::resumeFile, the file of turn
// %n's start, with $Skirmish::resumeTurn = %n + 1) goes on from there: the
// file becomes turn %n's and is run through to its start. False, and the
// match starts from its beginning, when it does not reach that start.
function skirmishResume(%file, %n)
{
   copyEncounter(%file, matchTurnFile(%n));
   if (%n < 1 || encounterFileHash(matchTurnFile(%n)) $= "")
      return skirmishResumeFailed(%file, "no turn file");
   loadEncounter(matchTurnFile(%n));
   Match.checkEndCons = 0;
   %turns = 0;
   while (%turns <= %n && !Match.stsStep())
      %turns++;
   Match.checkEndCons = 1;
   if (Match.playbackTime != %n * $Match::length)
      return skirmishResumeFailed(%file, "it ran to " @ Match.playbackTime @ " ms");
   $Match::turn = %n;
   return true;
}

function skirmishResumeFailed(%file, %why)
{
   writeErrorLine("vorsk: the saved turn " @ %file @ " does not resume (" @ %why @
                  "); the match starts from its beginning");
   return false;
}

// The first turn opens through the encounter's transition (a fade to black
// and back), then the bar's end, whose fade in leads into the intro and the
// turn-start screen.
function skirmishOpen()
{
   triggerEncProgressBarOn();
   schedule(32, matchRunObject(), "skirmishOpenStep");
}

function skirmishOpenStep()
{
   if (!waitForProgressBarTransition())
      return schedule(32, matchRunObject(), "skirmishOpenStep");
   triggerProgressBarOff();
}

// The world is at the start of turn $Match::turn: the planning phase is on
// for the player's side, after the turn's start hook ($Match::turnStartHook,
// as the headless match calls it before its planning).
function skirmishOpenPlanning()
{
   if ($Match::turnStartHook !$= "")
      call($Match::turnStartHook, $Match::turn + 1);
   Match.activeTeam = 1;
   Match.InPlanningPhase = 1;
   $Skirmish::waypoints = 0;
   $Match::turnStartMs = getRealTime();
}

// Leaving the turn-start screen moves into the planning of the current turn.
function onMoveIntoCurrentTurn()
{
   if (!$Skirmish::active || $Match::finished || $Skirmish::reported == $Match::turn + 1)
      return;
   $Skirmish::reported = $Match::turn + 1;
   // After the turn-start screen's exit, which starts the camera's blend.
   schedule(1, matchRunObject(), "skirmishReportPlanning", $Match::turn + 1);
}

// The report's planning lines: the state hash at the turn's start and, per
// own unit, where it shows and two free spots beside it (towards the
// level's middle) where a waypoint can go. While the turn is planned the
// unit lines are written again whenever the camera has moved them, so that
// the last ones hold where the units are.
function skirmishReportPlanning(%turn)
{
   if ($Skirmish::report $= "")
      return;
   settleCamera();
   inputReportLine("planning turn=" @ %turn @ " hash=" @ worldStateHash());
   skirmishWatchUnits(%turn, "");
}

function skirmishWatchUnits(%turn, %last)
{
   if (!$Skirmish::active || $Match::turn + 1 != %turn || !Match.InPlanningPhase)
      return;
   %lines = skirmishUnitLines();
   if (%lines !$= %last)
   {
      for (%i = 0; %i < $Skirmish::unitLines; %i++)
         inputReportLine($Skirmish::unitLine[%i]);
   }
   schedule(250, matchRunObject(), "skirmishWatchUnits", %turn, %lines);
}

// The "unit" lines of the side's units into $Skirmish::unitLine[0 ..
// unitLines - 1]; all of them in one text.
function skirmishUnitLines()
{
   %lines = "";
   %ids = getTeamUnitIdString(1, 1);
   %middle = (getFarthestRightUnitX(1) + getFarthestLeftUnitX(2)) / 2;
   for (%i = 0; %i < getWordCount(%ids); %i++)
   {
      %id = getWord(%ids, %i);
      %at = getUnitIdPos(%id);
      %x = getWord(%at, 0);
      %y = getWord(%at, 1);
      %step = %x < %middle ? 60 : -60;
      %free1 = editorFreeSpot(%x + %step, %y);
      %free2 = editorFreeSpot(%x + 2 * %step, %y + 30);
      %line = "unit number=" @ (%i + 1) @ " id=" @ %id @ " screen=" @ unitScreenPoint(%id) @
              " free=" @ groundScreenPoint(getWord(%free1, 0), getWord(%free1, 1)) SPC
              groundScreenPoint(getWord(%free2, 0), getWord(%free2, 1));
      $Skirmish::unitLine[%i] = %line;
      %lines = %lines @ %line @ ";";
   }
   $Skirmish::unitLines = getWordCount(%ids);
   return %lines;
}

// The player's edits the report notes: a unit selected (its number in the
// side) and each waypoint the planning modes add.
function scriptPlayerSelected(%number, %name)
{
   if ($Skirmish::active && $Skirmish::report !$= "")
      inputReportLine("edit select number=" @ %number);
}

function scriptOnNewWaypoint()
{
   if (!$Skirmish::active || $Skirmish::report $= "")
      return;
   $Skirmish::waypoints++;
   inputReportLine("edit waypoint turn=" @ ($Match::turn + 1) @ " n=" @ $Skirmish::waypoints);
}

// Where a reported skirmish keeps side 1's plans of turn %n: in the save
// folder's store.
function skirmishSavedPlans(%n)
{
   return "savegame/skirmish_t" @ %n @ "_s1.enc";
}

// The commit of the turn, from the commit mode: side 1's plans are saved
// and the rest of the turn goes on over frames; false when they cannot be
// saved. After the match the commit gives its result.
function guiPrime()
{
   if (!$Skirmish::active || $Match::finished || $Skirmish::priming)
      return false;
   if ($Skirmish::over)
   {
      matchEnd($Skirmish::outcome);
      return true;
   }
   %n = $Match::turn;
   doGoToStartOfTurn();
   saveEncounter(matchFile(%n, "s1"));
   if (encounterFileHash(matchFile(%n, "s1")) $= "")
   {
      Match.primeError = 1;
      return false;
   }
   if ($Skirmish::report !$= "")
      saveEncounter(skirmishSavedPlans(%n));
   $Skirmish::priming = 1;
   $Match::plan1Ms = getRealTime() - $Match::turnStartMs;
   Match.InPlanningPhase = 0;
   triggerProgressBarOn();
   schedule($timeAdvance, matchRunObject(), "skirmishPlanSide2");
   return true;
}

function skirmishPlanSide2()
{
   %n = $Match::turn;
   $Match::side2StartMs = getRealTime();
   matchPlan(matchTurnFile(%n), matchFile(%n, "s2"), $Preset::ai2, 2, "skirmishSide2Planned");
}

// Side 2 is planned: the merge, the run-through of the merged turn to the
// next turn's start and the seek check; then the transition.
function skirmishSide2Planned(%steps, %error)
{
   %n = $Match::turn;
   if (%error !$= "")
      return matchFail(3, "plan side 2", %error);
   $Match::plan2Ms = getRealTime() - $Match::side2StartMs;
   %side1 = encounterFileHash(matchFile(%n, "s1"));
   %side2 = encounterFileHash(matchFile(%n, "s2"));
   reportPlans(%n + 1, %steps, %side2, 0, %side1);
   if (!collateTurnFiles(matchFile(%n, "s1"), matchFile(%n, "s2"), matchTurnFile(%n + 1)))
      return matchFail(3, "collate", "the two plans could not be merged");
   $Match::simStartMs = getRealTime();
   loadEncounter(matchTurnFile(%n + 1));
   Match.checkEndCons = 0;
   %turns = 0;
   while (%turns <= %n + 1 && !Match.stsStep())
      %turns++;
   %end = (%n + 1) * $Match::length;
   if (Match.playbackTime != %end)
      return matchFail(3, "run-through", "the merged turn ran to " @ Match.playbackTime @
                       " ms, not to its start at " @ %end @ " ms");
   %h = worldStateHash();
   matchSeekBetween(%n * $Match::length, %end);
   %back = worldStateHash();
   if (%back !$= %h)
      return reportFailure(5, "turn " @ (%n + 1) @ ": seek check failed at tick " @
                           mFloor(%end / 32) @ ": hash " @ %h @ " after the run-through, " @
                           %back @ " after the seeks");
   // The commit's line, kept for the scripts as the report has it.
   $Skirmish::commit[%n + 1] = "commit turn=" @ (%n + 1) @ " side1=" @ %side1 @ " side2=" @
                               %side2 @ " turn=" @ encounterFileHash(matchTurnFile(%n + 1)) @
                               " hash=" @ %h;
   if ($Skirmish::report !$= "")
      inputReportLine($Skirmish::commit[%n + 1]);
   %simMs = getRealTime() - $Match::simStartMs;
   $Match::planMs += $Match::plan2Ms + $Match::plan1Ms;
   $Match::simMs += %simMs;
   reportTurn(%n + 1, %h);
   reportTiming(%n + 1, $Match::plan2Ms, $Match::plan1Ms, %simMs, $Match::length);
   if ($Match::turnEndHook !$= "")
      call($Match::turnEndHook, %n + 1);

   // The match is over when a side has no unit left or the turns are played;
   // the replay's end conditions then end it where the run-through did.
   $Skirmish::over = getNUnitsForTeam(1) == 0 || getNUnitsForTeam(2) == 0 || %n + 1 >= $Main::turns;
   if ($Skirmish::over)
   {
      $Skirmish::outcome = judgeResult();
      $Skirmish::endTime = %end;
   }
   $Skirmish::priming = 0;
   if ($Skirmish::over)
      Match.InPlanningPhase = 0;
   else
   {
      $Match::turn = %n + 1;
      skirmishOpenPlanning();
   }
   Match.checkEndCons = 1;
   triggerProgressBarOff();
}

// The replay of the last turn stops where the match ended.
function skirmishEndReached()
{
   return $Skirmish::active && $Skirmish::over && !Match.playingReplay &&
          Match.playbackTime >= $Skirmish::endTime;
}
