// Tutorial 1 through the front end, headless, driven through the pages'
// diagnostics: the main menu, the tutorial menu, tutorial 1 on its own
// level with the player's side planned by hand (each turn committed as the
// level plans it), its results page, the exit to the main menu; then a new
// campaign asks nothing about the tutorial, since one was finished. Run as
// the entry script with FrontEnd=1.

exec("tests/scripts/lib/checks.cs");
exec("tests/scripts/lib/frontendroad.cs");
exec("main.cs");

$Road::commits = 0;

// True while the match waits for the player's commit: of a turn's plan, or
// after the last turn, of its end.
function roadPlanning()
{
   return waitForProgressBarTransition() && !$Skirmish::priming &&
          (Match.InPlanningPhase || $Skirmish::over);
}

function flowStep(%step)
{
   switch (%step)
   {
   case 0:
      if (flowOn("1eba8281"))
      {
         flowSay("splash");
         frontEndActivate(0xA99EF113, 0, 1);
         flowNext();
      }
   case 1:
      if (flowOn("5040bcd7"))
      {
         flowSay("main menu");
         frontEndActivate(0x06E5FFCA, 0, 1);
         flowNext();
      }
   case 2:
      if (flowOn("47ed13e7"))
      {
         flowSay("tutorial menu");
         frontEndActivate(0x73FD73E8, 0, 1);
         flowNext();
      }
   case 3:
      if (flowOn("bd18f608") && IsInTutorial())
      {
         flowSay("tutorial 1 runs");
         checkEq($Tutorial::number, 1, "the tutorial chosen");
         checkEq(getMatchType(), 2, "a tutorial match");
         checkEq($Match::levelFile, "Tutorials/tutorial01.enc", "on its own level");
         checkEq(GetStatistic("TutorialStarted1_0R0zFN"), 1, "counted as started");
         flowNext();
      }
   case 4:
      if (flowOn("0b987b1f"))
      {
         flowSay("tutorial results after " @ $Road::commits @ " commits");
         checkEq($Road::commits, 5, "one commit a turn, and the one after the last");
         checkEq(getField(frontEndItem(0x5742F8D4, 4), 0), "TutorialMode", "the results' mode");
         checkEq(getField(frontEndItem(0xAAA64F7D, 0), 0), "STR_EXIT",
                 "a tutorial from the menu leads out");
         frontEndActivate(0xAAA64F7D, 0, 1);
         flowNext();
      }
      else if (flowOn("bd18f608") && roadPlanning() && guiPrime())
         $Road::commits++;
   case 5:
      if (flowOn("5040bcd7"))
      {
         flowSay("main menu after the tutorial");
         checkEq(IsInTutorial(), false, "the tutorial has ended");
         frontEndActivate(0x327DC1DB, 0, 1);
         flowNext();
      }
   case 6:
      if (flowOn("b81fee56"))
      {
         flowSay("campaign menu");
         frontEndActivate(0xC98A72BB, 0, 1);
         flowNext();
      }
   case 7:
      if (flowOn("57e180f8"))
      {
         flowSay("a new campaign without the tutorial question");
         flowFinish();
         quit();
         return true;
      }
   }
   return false;
}

flowStart("tutorial play");
