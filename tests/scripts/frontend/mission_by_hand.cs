// A campaign mission planned by hand through the front end, headless: the
// tutorial declined, M01 chosen on the mission selector, each of its turns
// committed as the player leaves side 1's plans (its units stay where they
// stand), the mission's events reported at each turn's start, and its
// results page leading on. Run as the entry script with FrontEnd=1 and
// without AutoPlan.

exec("tests/scripts/lib/checks.cs");
exec("tests/scripts/lib/frontendroad.cs");
exec("main.cs");

$Road::commits = 0;

// The mission's report of a turn's start is counted.
function missionReport(%what, %events)
{
   if (strpos(%what, "starts") >= 0)
      $Road::turnStarts++;
}

function flowStep(%step)
{
   switch (%step)
   {
   case 0:
      if (flowSplash())
         flowNext();
   case 1:
      if (flowActivateOn("5040bcd7", "main menu", 0x327DC1DB, 0))
         flowNext();
   case 2:
      if (flowActivateOn("b81fee56", "campaign menu", 0xC98A72BB, 0))
         flowNext();
   case 3:
      if (frontEndAnswerBox(0x9A847EA0))
         flowNext();
   case 4:
      if (frontEndAnswerBox(0x99847D17))
         flowNext();
   case 5:
      if (flowOn("57e180f8"))
      {
         flowSay("mission selector");
         frontEndActivate(0x0EA4AF3B, missions_FindMissionIndex(missionsFind("M01")), 1);
         flowNext();
      }
   case 6:
      if (flowOn("5836867d"))
      {
         flowSay("mission results after " @ $Road::commits @ " commits");
         checkEq($Preset::ai1, "Hand", "the player planned side 1");
         check($Road::turnStarts >= 1 && $Road::turnStarts == $Road::commits - 1,
               "each planned turn started the mission's events: " @ $Road::turnStarts);
         %title = getField(frontEndItem(0x88772C8D, 0), 0);
         check(%title $= "STR_VICTORY_UC" || %title $= "STR_DRAW_UC" || %title $= "STR_DEFEAT_UC",
               "the results name the outcome: " @ %title);
         checkEq(missions_IsMissionComplete(missionsFind("M01")), %title $= "STR_VICTORY_UC",
                 "only a won mission is complete");
         // A commit more after the end counts nothing again.
         checkEq(guiPrime(), false, "the ended match takes no commit");
         checkEq(GetStatistic("M01Won") + GetStatistic("M01Lost"), 1, "the result counted once");
         flowFinish();
         quit();
         return true;
      }
      else if (flowOn("bd18f608") && flowAwaitsCommit() && guiPrime())
         $Road::commits++;
   }
   return false;
}

flowStart("mission by hand");
