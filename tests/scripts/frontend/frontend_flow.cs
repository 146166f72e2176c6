// The front end's road, headless, driven through the pages' diagnostics:
// the splash, the main menu, a custom skirmish launched and confirmed, the
// match started, the pause, back to the menu; an instant skirmish played to
// its results and back; the options with the menu music changed; the quit
// question. Run as the entry script with FrontEnd=1, then once more through
// frontend_flow_again.cs on the same save folder: the options show the
// volume the first run saved.

exec("tests/scripts/lib/checks.cs");
exec("tests/scripts/lib/frontendroad.cs");
exec("main.cs");

if ($Flow::again $= "")
   $Flow::again = 0;

// One step; true when the road is done.
function flowStep(%step)
{
   switch (%step)
   {
   case 0:
      if (flowSplash())
         flowNext();
   case 1:
      if (flowOn("5040bcd7"))
      {
         flowSay("main menu");
         if ($Flow::again)
         {
            frontEndActivate(0x4FDA7A99, 0, 1);
            flowGo(20);
         }
         else
         {
            frontEndActivate(0xE35E3C3D, 0, 1);
            flowNext();
         }
      }
   case 2:
      if (flowOn("8e5527f1"))
      {
         flowSay("skirmish menu");
         frontEndActivate(0x792D6DEC, 0, 1);
         flowNext();
      }
   case 3:
      if (flowOn("060a8de5"))
      {
         flowSay("create page");
         frontEndActivate(0xA6C37660, 0, 1);
         flowNext();
      }
   case 4:
      if (frontEndAnswerBox(0xF4514DC4))
      {
         flowSay("launch confirmed");
         flowNext();
      }
   case 5:
      if (flowOn("bd18f608") && $Match::turn >= 1)
      {
         flowSay("the custom skirmish plays");
         frontEndGoto(0x3925BF61);
         flowNext();
      }
   case 6:
      if (flowOn("3925bf61"))
      {
         flowSay("paused");
         checkEq(getField(frontEndItem(0x8412E54E, 0), 0), "STR_CONTINUE", "the pause continues");
         checkEq(getField(frontEndItem(0x20822A81, 0), 0), "STR_RETURN_TO_CUSTOM",
                 "a custom skirmish goes back to its settings");
         frontEndActivate(0x65431145, 0, 1);
         flowNext();
      }
   case 7:
      if (frontEndAnswerBox(0x98651C2A))
      {
         flowSay("return to the menu confirmed");
         flowNext();
      }
   case 8:
      if (flowOn("5040bcd7"))
      {
         flowSay("main menu after the pause");
         $Flow::turnLeft = $Match::turn;
         frontEndActivate(0xE35E3C3D, 0, 1);
         flowNext();
      }
   case 9:
      if (flowOn("8e5527f1"))
      {
         checkEq($Match::turn, $Flow::turnLeft, "the match left plays no further turn");
         flowSay("instant skirmish");
         frontEndActivate(0xFB735C68, 0, 1);
         flowNext();
      }
   case 10:
      if (flowOn("4b35a405"))
      {
         flowSay("skirmish results");
         %title = getField(frontEndItem(0x88772C8D, 0), 0);
         check(%title $= "STR_VICTORY_UC" || %title $= "STR_DRAW_UC" || %title $= "STR_DEFEAT_UC",
               "the results name the outcome: " @ %title);
         checkEq(getField(frontEndItem(0x5742F8D4, 1), 0), "SkirmishMode", "the results' mode");
         checkEq(getField(frontEndItem(0xAAA64F7D, 3), 0), "STR_EXIT", "the results lead out");
         checkEq(Match.resultTag[2], "STR_SKIRMISH_TURNS_PLAYED", "the results' lines are filled");
         frontEndActivate(0xAAA64F7D, 3, 1);
         flowNext();
      }
   case 11:
      if (flowOn("5040bcd7"))
      {
         flowSay("main menu after the results");
         frontEndActivate(0x4FDA7A99, 0, 1);
         flowGo(20);
      }
   case 20:
      if (flowOn("cc909e30"))
      {
         flowSay("options");
         // The slider shows the music's volume once the audio has applied
         // it; the preferences hold it from their load on.
         if ($Flow::again)
            checkEq($pref::Audio::menumusicVolume, "0.25", "the menu music keeps its saved volume");
         else
            frontEndActivate(0xA524CFD1, 0, 0.25);
         frontEndBack();
         flowNext();
      }
   case 21:
      if (flowOn("5040bcd7"))
      {
         flowSay("quit");
         frontEndActivate(0x88403A9E, 0, 1);
         flowNext();
      }
   case 22:
      if (frontEndAnswerBox(0x98651C2A))
      {
         flowSay("quit confirmed");
         flowFinish();
         return true;
      }
   }
   return false;
}

flowStart("frontend flow");
