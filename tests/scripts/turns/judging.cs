// The match's own callbacks and its judge: the end test over a small arena,
// the verdicts, the kill list and the multiplayer commands a turn file may
// carry. The program exits with 1 when any check failed.


exec("tests/scripts/lib/checks.cs");

exec("data/scripts/match/callbacks.cs");
exec("data/scripts/match/endconditions.cs");

new VorskManager(Match) {
   visMode = 0;
   singlePlayer = 1;
   checkEndCons = 0;
   DisableVorskTicking = 1;
};

new PlayerData(JudgeUnitData) {
   name = "JudgeUnit";
   displayName = "Judged";
   maxRange = 300;
   visAngle = 70;
   maxVisRange = 2000;
};

function buildArena(%side1, %side2)
{
   new ScriptEncounter(Arena);
   Arena.newEncounter();
   Arena.addTrigger(0, 0, 600, 400, "gameZone");
   for (%i = 0; %i < %side1; %i++)
      Arena.addUnit(60, 40 + %i * 40, 0, 1, "JudgeUnit", "");
   for (%i = 0; %i < %side2; %i++)
      Arena.addUnit(540, 40 + %i * 40, 0, 2, "JudgeUnit", "");
   Arena.actuallyLoad();
   Arena.delete();
}

function checkJudging()
{
   buildArena(2, 1);
   checkEq(getNUnitsForTeam(1) @ "/" @ getNUnitsForTeam(2), "2/1", "units in play");
   check(!testEndConditions(1), "no end while both sides stand");
   checkEq(judgeResult(), "1 units", "more units in play win at the turn limit");

   buildArena(1, 1);
   checkEq(judgeResult(), "0 draw", "equal counts are a draw");

   buildArena(1, 0);
   $Report::watching = 0;
   $Judge::over = 0;
   check(testEndConditions(1), "a side without units ends the match");
   checkEq($Judge::over, 0, "the end is noted only while watched");
   $Report::watching = 1;
   check(testEndConditions(1), "the end again, watched");
   checkEq($Judge::over, 1, "the watched end is noted");
   checkEq($Judge::alive1 @ "/" @ $Judge::alive2, "1/0", "the counts at the end");
   checkEq(judgeResult(), "1 extermination", "side 1 wins by extermination");

   buildArena(0, 2);
   checkEq(judgeResult(), "2 extermination", "side 2 wins by extermination");
}

function checkKillList()
{
   $Report::killLines = 0;
   $Report::watching = 0;
   onPlayerKilled(52, 4, 1, 2, 1, 0, "", "", "ShotGunner", "Sniper", 0, 0, 0);
   checkEq($Report::killLines, 0, "kills are not listed while not watched");
   $Report::watching = 1;
   Match.playbackTime = 2336;
   onPlayerKilled(52, 4, 1, 2, 1, 0, "", "", "ShotGunner", "Sniper", 0, 0, 0);
   checkEq($Report::killLines, 1, "a watched kill is listed");
   checkEq($Report::killLine[0], "t=2.336 s Sniper#4 (side 1) killed ShotGunner#52 (side 2)",
           "the kill line");
   checkEq($Report::kills[1], 1, "the kill counts for side 1");
   $Report::watching = 0;
   Match.playbackTime = 0;
}

function checkCommands()
{
   $gameMode = "";
   $arena = "";
   $theme = "";
   execMPCommand("$gameMode 3");
   execMPCommand("$arena 2;");
   execMPCommand("$theme -1");
   checkEq($gameMode @ "/" @ $arena @ "/" @ $theme, "3/2/-1", "the three commands set their values");
   $Judge::evaluated = 0;
   execMPCommand("$gameMode 4; $Judge::evaluated = 1");
   execMPCommand("$arena x");
   execMPCommand("$theme 2.5");
   execMPCommand("$Judge::evaluated 1");
   execMPCommand("quit();");
   checkEq($gameMode @ "/" @ $arena @ "/" @ $theme, "3/2/-1", "other texts change nothing");
   checkEq($Judge::evaluated, 0, "no command text is evaluated");
   checkEq(needsProcessBidding("x", 5), "0", "turns are never bid for");
}

checkJudging();
checkKillList();
checkCommands();
finishChecks("judging");
