// A campaign mission saved in the middle and resumed, headless through the
// pages' diagnostics, in two runs on one save folder. The first run plays
// M01's first turn by hand, finds the mission saved when the second turn's
// planning opens, and quits the mission from the pause page. The second
// run (mission_resume_again.cs) resumes the campaign from its menu: M01
// goes on at its second turn, with the world of the first run's second
// turn. Each run prints "resume: turn=N hash=H" for the driver to compare.
// Run as the entry script with FrontEnd=1 -noscaleform.

exec("tests/scripts/lib/checks.cs");
exec("tests/scripts/lib/frontendroad.cs");
exec("main.cs");

$Road::campaignItem = 0x327DC1DB;
$Road::newCampaign = 0xC98A72BB;
$Road::resume = 0x5ED91A92;
$Road::play = 0x0EA4AF3B;
$Road::quitMission = 0xD60E8966;
$Road::yes = 0x98651C2A;
$Road::no = 0x9A847EA0;
$Road::ok = 0x99847D17;

function flowStep(%step)
{
   switch (%step)
   {
   case 0:
      if (flowSplash())
         flowNext();
   case 1:
      if (flowActivateOn("5040bcd7", "main menu", $Road::campaignItem, 0))
         flowGo($Flow::again ? 20 : 2);
   case 2:
      if (flowActivateOn("b81fee56", "campaign menu", $Road::newCampaign, 0))
         flowNext();
   case 3:
      if (frontEndAnswerBox($Road::no))
         flowNext();
   case 4:
      if (frontEndAnswerBox($Road::ok))
         flowNext();
   case 5:
      if (flowOn("57e180f8"))
      {
         flowSay("mission selector");
         checkEq($pref::saveTurn, 0, "no mission is saved in the middle yet");
         frontEndActivate($Road::play, missions_FindMissionIndex(missionsFind("M01")), 1);
         flowNext();
      }
   case 6:
      if (flowOn("bd18f608") && flowAwaitsCommit())
      {
         if ($Match::turn == 0)
         {
            checkEq($pref::saveTurn, 0, "the first turn is not saved");
            guiPrime();
         }
         else
         {
            flowSay("resume: turn=" @ ($Match::turn + 1) @ " hash=" @ worldStateHash());
            checkEq($pref::saveTurn, 2, "the second turn's planning saved the mission");
            checkEq(getWord($pref::saveIMString, 0), "M01", "M01 is the mission saved");
            check(encounterFileHash(getKartSaveFile()) !$= "", "with its turn file");
            frontEndGoto(0x3925BF61);
            flowNext();
         }
      }
   case 7:
      if (flowOn("3925bf61"))
      {
         frontEndActivate($Road::quitMission, 0, 1);
         flowNext();
      }
   case 8:
      if (frontEndAnswerBox($Road::yes))
         flowNext();
   case 9:
      if (flowOn("57e180f8"))
      {
         flowSay("quit to the selector");
         checkEq($pref::saveTurn, 2, "quitting keeps the saved turn");
         flowFinish();
         quit();
         return true;
      }
   case 20:
      if (flowOn("b81fee56"))
      {
         checkEq(getField(frontEndItem($Road::resume, 0), 0), "STR_CAMPAIGN_RESUME",
                 "the campaign can be resumed");
         flowActivateOn("b81fee56", "resume the campaign", $Road::resume, 0);
         flowNext();
      }
   case 21:
      if (flowOn("bd18f608") && flowAwaitsCommit())
      {
         flowSay("resume: turn=" @ ($Match::turn + 1) @ " hash=" @ worldStateHash());
         checkEq($Mission::id, "M01", "M01 goes on");
         checkEq(GetStatistic("M01Started"), 1, "started once, not again on resuming");
         guiPrime();
         flowNext();
      }
   case 22:
      if (flowOn("5836867d") || (flowOn("bd18f608") && flowAwaitsCommit() && $Match::turn >= 2))
      {
         flowSay("the resumed mission plays on: turn " @ ($Match::turn + 1));
         flowFinish();
         quit();
         return true;
      }
   }
   return false;
}

flowStart("mission resume");
