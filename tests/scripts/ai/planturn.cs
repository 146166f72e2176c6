// The computer opponent plans a turn of the duel level through the script
// surface the match uses: load the turn, go to its start, pick the AI type,
// build the grid, start the run with calcAITurn and step it with calcAIStep
// until it is done.
//
// The run's step total comes from the level trigger and the squads (3 + 18
// with "ailevel_1" and three units a side, 3 + 22 + 2 x 3 without a level
// trigger); two runs on one input in one process, with an unrelated live
// playback between them, write the same turn file; the live match keeps its
// clock and its playing state through a run.
//
// Runs from the build folder, where the main pack provides data/.

$timeAdvance = 1024;
$Test::evaluations = 0;
exec("tests/scripts/lib/checks.cs");

check(exec("scripts/match/callbacks.cs"), "the match callbacks load");
check(exec("scripts/match/endconditions.cs"), "the end conditions load");
check(exec("levelgen/generate.cs"), "the level generator loads");

// Every evaluation of a combination reports its score.
function logAIScore(%score)
{
   $Test::evaluations++;
}

new VorskManager(Match) {
   visMode = 0;
   singlePlayer = 1;
   checkEndCons = 0;
   DisableVorskTicking = 1;
};
check(exec("units/playerdata.cs"), "the unit types load");
check(exec("ai/aitypes.cs"), "the AI types load");
check(exec("presets/duel.cs"), "the duel preset loads");

$Test::turn0 = "memory:match/turn0.enc";

// One whole run on the turn file; returns the step total calcAITurn gave.
function planTurn(%out, %aiType)
{
   loadEncounter($Test::turn0);
   doGoToStartOfTurn();
   setAIType(%aiType);
   initAI();
   %total = calcAITurn($Test::turn0, %out);
   %calls = 1;
   while (!calcAIStep())
   {
      %calls++;
      if (%calls > 500)
      {
         check(false, "the run to " @ %out @ " ends");
         break;
      }
   }
   check(encounterFileHash(%out) !$= "", "the run writes " @ %out);
   return %total;
}

function runFirstPlan()
{
   check(generateLevel() > 0, "the duel level is generated");
   checkEq(getNTriggersWithPrefix("ailevel_1"), 1, "the duel level names planner level 1");
   checkEq(getNUnitsForTeam(1) SPC getNUnitsForTeam(2), "3 3", "three units a side");

   $Test::evaluations = 0;
   checkEq(planTurn("memory:planturn/a.enc", "Careful"), 21, "the step total at level 1, 3 v 3");
   check($Test::evaluations > 0, "the run evaluates combinations");
   checkEq(Match.playbackTime, 0, "the live match stays at its turn start");
   checkEq(isJorixPlaying(), 0, "the live match is not playing after the run");
   $Test::hashA = encounterFileHash("memory:planturn/a.enc");

   // An unrelated live playback of the same turn, to the boundary pause.
   loadEncounter($Test::turn0);
   doGoToStartOfTurn();
   doPlay();
   schedule(32, 0, "waitForPlayback", 0);
}

function waitForPlayback(%polls)
{
   if (isJorixPlaying() && %polls < 2000)
   {
      schedule(32, 0, "waitForPlayback", %polls + 1);
      return;
   }
   checkEq(Match.playbackTime, $Preset::turnLength, "the live playback pauses at the turn end");
   runSecondPlan();
}

function runSecondPlan()
{
   checkEq(planTurn("memory:planturn/b.enc", "Careful"), 21, "the step total again");
   checkEq(encounterFileHash("memory:planturn/b.enc"), $Test::hashA,
           "a second run on the same input writes the same turn");

   // Without a level trigger the planner plans at level 2.
   $Preset::plannerLevel = 0;
   check(generateLevel() > 0, "the level without a level trigger is generated");
   checkEq(getNTriggersWithPrefix("ailevel_"), 0, "no level trigger");
   checkEq(planTurn("memory:planturn/c.enc", "Hunter"), 31, "the step total at level 2, 3 v 3");
   finish();
}

function finish()
{
   if ($Check::failures == 0)
      writeLine("planturn: ok");
   finishChecks("planturn");
}

runFirstPlan();
