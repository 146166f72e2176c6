// The front end against our game server, headless: on the multiplayer menu
// it logs in, is sent the EULA, accepts it and logs in again; the menu then
// offers its items, and the player's active games arrive and are merged.
// Every step prints one "client:" line; the driver compares them.

exec("tests/scripts/lib/checks.cs");
exec("data/scripts/arguments.cs");
exec("data/scripts/online/gslink.cs");
exec("data/scripts/online/gsstatus.cs");
exec("data/scripts/online/gscommands.cs");

$Client::deadline = getRealTime() + 40000;
$Client::step = "menu";

function clientSay(%line)
{
   writeLine("client: " @ %line);
}

function clientFinish(%code)
{
   $Vorsk::exitCode = %code;
   quit();
}

function clientTick()
{
   if (getRealTime() > $Client::deadline)
   {
      clientSay("timed out at " @ $Client::step);
      clientFinish(4);
      return;
   }
   if ($Client::step $= "menu")
   {
      frontEndGoto(0xE3F296EA);
      $Client::step = "eula";
   }
   else if ($Client::step $= "eula")
   {
      if (frontEndAnswerEula(1))
      {
         clientSay("the EULA was shown and accepted");
         $Client::step = "login";
      }
   }
   else if ($Client::step $= "login")
   {
      // The quick match is open once the player is logged in.
      if (getField(frontEndItem(0x98E4E0A1, 0), 1) $= "0")
      {
         clientSay("logged in, the menu offers its items");
         $GS::dumpName = "";
         commandToServer("requestPlayerActiveGames", GetUserName());
         $Client::step = "games";
      }
   }
   else if ($Client::step $= "games")
   {
      if ($GS::dumpName $= "vorsk/ppActiveGamesRec.txt")
      {
         clientSay("the active games arrived: " @ getField(frontEndItem(0xFC0C42F8, 0), 0));
         clientSay("done");
         clientFinish(0);
         return;
      }
   }
   schedule(50, 0, "clientTick");
}

schedule(50, 0, "clientTick");
