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

function flowStep(%step)
{
   switch (%step)
   {
   case 0:
      if (flowSplash())
         flowNext();
   case 1:
      if (flowActivateOn("5040bcd7", "main menu", 0x06E5FFCA, 0))
         flowNext();
   case 2:
      if (flowActivateOn("47ed13e7", "tutorial menu", 0x73FD73E8, 0))
         flowNext();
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
      else if (flowOn("bd18f608") && flowAwaitsCommit() && guiPrime())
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
      if (flowActivateOn("b81fee56", "campaign menu", 0xC98A72BB, 0))
         flowNext();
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
