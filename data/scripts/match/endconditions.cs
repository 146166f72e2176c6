// Judging the match. The step loop asks testEndConditions after every tick
// while the match checks end conditions; judgeResult gives the outcome once
// the match ended or ran out of turns. Neither changes match state.

// True when a side has no unit left in play. While a turn is watched live the
// end and the counts are noted for the report.
function testEndConditions(%ticks)
{
   %alive1 = getNUnitsForTeam(1);
   %alive2 = getNUnitsForTeam(2);
   %over = %alive1 == 0 || %alive2 == 0;
   // A skirmish played by hand also ends at its turn limit.
   if (!%over && $Skirmish::active)
      %over = skirmishEndReached();
   if (%over && $Report::watching && !$Judge::over)
   {
      $Judge::over = 1;
      $Judge::alive1 = %alive1;
      $Judge::alive2 = %alive2;
      $Judge::endTime = Match.playbackTime;
   }
   return %over;
}

// "<winner> <how>": winner 1 or 2, 0 for a draw; how is "extermination" when
// a side has no unit left, "units" when the side with more units in play
// wins at the turn limit, "draw" when they are equal.
function judgeResult()
{
   %alive1 = getNUnitsForTeam(1);
   %alive2 = getNUnitsForTeam(2);
   $Judge::alive1 = %alive1;
   $Judge::alive2 = %alive2;
   if (%alive1 == 0 && %alive2 == 0)
      return "0 draw";
   if (%alive2 == 0)
      return "1 extermination";
   if (%alive1 == 0)
      return "2 extermination";
   if (%alive1 > %alive2)
      return "1 units";
   if (%alive2 > %alive1)
      return "2 units";
   return "0 draw";
}
