// The campaign through the front end, headless, driven through the pages'
// diagnostics: the main menu, the campaign, a new campaign with the
// tutorial declined, the mission selector, M01 played to its results, on
// to M02, which is quit from its pause page back to the selector. Run as
// the entry script with FrontEnd=1 and AutoPlan=Hunter, then once more
// through campaign_flow_again.cs on the same save folder: the campaign menu
// offers to resume, M01 is complete with its medal and counted once, and a
// new campaign asks no more about the tutorial.

exec("tests/scripts/lib/checks.cs");
exec("tests/scripts/lib/frontendroad.cs");
exec("main.cs");

if ($Flow::again $= "")
   $Flow::again = 0;

// The pages and items of the road.
$Road::campaignItem = 0x327DC1DB;
$Road::newCampaign = 0xC98A72BB;
$Road::resume = 0x5ED91A92;
$Road::replay = 0x55F87115;
$Road::play = 0x0EA4AF3B;
$Road::resultsAction = 0xAAA64F7D;
$Road::quitMission = 0xD60E8966;
$Road::yes = 0x98651C2A;
$Road::no = 0x9A847EA0;
$Road::ok = 0x99847D17;

function roadMission(%id)
{
   return missionsFind(%id);
}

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
      if (flowOn("b81fee56"))
      {
         flowSay("campaign menu");
         checkEq(getField(frontEndItem($Road::resume, 0), 0), "", "nothing to resume yet");
         frontEndActivate($Road::newCampaign, 0, 1);
         flowNext();
      }
   case 3:
      if (frontEndAnswerBox($Road::no))
      {
         flowSay("the tutorial declined");
         flowNext();
      }
   case 4:
      if (frontEndAnswerBox($Road::ok))
      {
         flowSay("the tutorial skipped");
         flowNext();
      }
   case 5:
      if (flowOn("57e180f8"))
      {
         flowSay("mission selector");
         %index = missions_FindMissionIndex(roadMission("M01"));
         check(strpos(getField(frontEndItem($Road::play, %index), 0), "M01: ") == 0,
               "the selector lists M01");
         frontEndActivate($Road::play, %index, 1);
         flowNext();
      }
   case 6:
      if (flowOn("5836867d"))
      {
         flowSay("mission results");
         checkEq($Mission::id, "M01", "M01 was played");
         checkEq(getField(frontEndItem(0x88772C8D, 0), 0), "STR_VICTORY_UC", "M01 is won");
         checkEq(getField(frontEndItem(0xE94A681B, 2), 0), "MedalVal", "with medal 2");
         checkEq(getField(frontEndItem($Road::resultsAction, 1), 0), "STR_CONTINUE_UC",
                 "a won mission goes on");
         checkEq(missions_IsMissionComplete(roadMission("M01")), 1, "M01 is complete");
         frontEndActivate($Road::resultsAction, 1, 1);
         flowNext();
      }
   case 7:
      if (flowOn("bd18f608") && $Mission::id $= "M02" && $Match::turn $= "0")
      {
         flowSay("M02 offered straight after M01");
         checkEq(getMatchType(), 1, "a campaign mission");
         frontEndGoto(0x3925BF61);
         flowNext();
      }
   case 8:
      if (flowOn("3925bf61"))
      {
         flowSay("paused");
         checkEq(getField(frontEndItem($Road::quitMission, 0), 0), "STR_QUIT_MISSION",
                 "a mission can be quit");
         frontEndActivate($Road::quitMission, 0, 1);
         flowNext();
      }
   case 9:
      if (frontEndAnswerBox($Road::yes))
      {
         flowSay("quit confirmed");
         flowNext();
      }
   case 10:
      if (flowOn("57e180f8"))
      {
         flowSay("back on the selector");
         checkEq(missions_GetCurrentMission(), "", "no mission is current");
         flowFinish();
         quit();
         return true;
      }
   case 20:
      if (flowOn("b81fee56"))
      {
         flowSay("campaign menu again");
         %m01 = roadMission("M01");
         checkEq(getField(frontEndItem($Road::resume, 0), 0), "STR_CAMPAIGN_RESUME",
                 "the campaign can be resumed");
         checkEq(getField(frontEndItem($Road::replay, 0), 0), "STR_CAMPAIGN_REPLAY",
                 "M01 can be replayed");
         checkEq(missions_IsMissionComplete(%m01), 1, "M01 stays complete");
         checkEq(missions_GetMedal(%m01, false), 2, "with its medal");
         checkEq(GetStatistic("M01Started"), 1, "M01 started once");
         checkEq(GetStatistic("M01Won"), 1, "and won once");
         frontEndActivate($Road::newCampaign, 0, 1);
         flowNext();
      }
   case 21:
      if (frontEndAnswerBox($Road::yes))
      {
         flowSay("a new campaign over the progress");
         flowNext();
      }
   case 22:
      if (flowOn("57e180f8"))
      {
         flowSay("the selector without the tutorial question");
         checkEq(missions_IsMissionComplete(roadMission("M01")), 0, "the progress is gone");
         flowFinish();
         quit();
         return true;
      }
   }
   return false;
}

flowStart("campaign flow");
