// One of two instances of the game playing an asynchronous online match
// through our game server, headless, from the online pages. The entry script
// sets $Online::creates: the creating instance launches a game with an open
// seat from the create page; the other finds it on the open-games page and
// accepts it. Then each, turn by turn, downloads the match file, plans its
// own side with the computer opponent, submits the turn and waits for the
// collated next turn, which it runs through and prints with its state hash.
// At the end both report the result, which the server counts when both
// agree, and then both ask for a quick match: the server pairs them, one
// makes the game and the other waits for it, and both open it at turn 0.
// Last, the creator downloads the finished game from the replay browser and
// runs it through to the same state hash.
// Every step prints one "client:" line; the driver compares the two runs.

exec("scripts/arguments.cs");
$Main::child = 0;
$Main::aiProcess = 0;
$Main::hashLog = "";
$Main::watched = 0;
exec("scripts/match/matchscripts.cs");
loadMatchScripts();
exec("presets/duel.cs");

$Online::turns = 2;
$Online::deadline = getRealTime() + 60000;
$Online::step = "menu";
$Online::match = "memory:vorsk/recChooseMT.enc";

function clientSay(%line)
{
   writeLine("client: " @ %line);
}

function clientFinish(%code)
{
   $Vorsk::exitCode = %code;
   quit();
}

// The statuses the server sent, the newest data under each name, as well as
// what the game's own status handling does with them.
function gsOnStatus(%name, %data)
{
   $Online::status[%name] = %data;
   $Online::statusCount[%name]++;
   if (%name $= "LoggedIn")
      $GS::loggedIn = 1;
   else if (%name $= "LoggedOut")
      $GS::loggedIn = 0;
   else if (%name $= "EulaRequired")
      $connectEULAHash = qvlFrontEndEulaReceived("memory:vorsk/eula.txt");
   qvlFrontEndServerStatusMessage(%name, %data);
}

// The page opened the game: the in-simulation page plays the game's match
// record.
function onlineInGame(%game)
{
   return frontEndPage() $= "bd18f608" && getField(readEncHeader($Online::match), 0) $= %game;
}

function onlineGo(%step)
{
   $Online::step = %step;
}

// The match file of the turn, once it has arrived: its header names the game
// and the turn.
function onlineMatchOfTurn(%turn)
{
   %header = readEncHeader($Online::match);
   return getField(%header, 0) $= $Online::game && getField(%header, 5) $= %turn;
}

// Plans this instance's side of the turn's match file into the turn's plan,
// as the main job plans it: side 2 directly, side 1 on the swapped file.
function onlinePlan(%turn)
{
   $Online::header = readEncHeader($Online::match);
   $Online::side = getField($Online::header, 1);
   $Online::plan = "memory:online/t" @ %turn @ "_plan.enc";
   if ($Online::side == 2)
      return planSide($Online::match, $Online::plan, $Preset::ai1, "onlinePlanned");
   reverseEncounter($Online::match, "memory:online/rev.enc");
   planSide("memory:online/rev.enc", "memory:online/planrev.enc", $Preset::ai1, "onlinePlanned");
}

function onlinePlanned(%steps, %error)
{
   if (%error !$= "")
   {
      clientSay("the plan failed: " @ %error);
      return clientFinish(3);
   }
   if ($Online::side == 1)
      reverseEncounter("memory:online/planrev.enc", $Online::plan);
   // The turn goes up under the header of the match file it was planned on.
   if (readEncHeader($Online::plan) !$= $Online::header)
      writeEncHeader($Online::plan, $Online::header);
   qvlFrontEndSubmitTurn($Online::game, $Online::plan);
   onlineGo("submitted");
}

// Runs the collated turn through to its end; the state hash it ends on.
function onlineRunThrough(%turn)
{
   loadEncounter($Online::match);
   Match.checkEndCons = 0;
   %steps = 0;
   while (%steps <= %turn && !Match.stsStep())
      %steps++;
   return worldStateHash();
}

// The match's result for this instance's side: 1 won, 0 drawn, -1 lost.
function onlineOutcome()
{
   %winner = getWord(judgeResult(), 0);
   if (%winner == 0)
      return 0;
   return %winner == $Online::side ? 1 : -1;
}

function clientTick()
{
   if (getRealTime() > $Online::deadline)
   {
      clientSay("timed out at " @ $Online::step);
      return clientFinish(4);
   }
   %step = $Online::step;
   if (%step $= "menu")
   {
      frontEndGoto(0xE3F296EA);
      onlineGo("eula");
   }
   else if (%step $= "eula")
   {
      if (frontEndAnswerEula(1))
         onlineGo("login");
   }
   else if (%step $= "login")
   {
      if (getField(frontEndItem(0x98E4E0A1, 0), 1) $= "0")
      {
         clientSay("logged in");
         if ($Online::creates)
         {
            frontEndGoto(0xC6E10782);
            onlineGo("launch");
         }
         else
         {
            frontEndGoto(0x4E889C7F);
            onlineGo("find");
         }
      }
   }
   else if (%step $= "launch")
   {
      // The create page, with the settings kept for a custom game: an open
      // seat. Launch, and confirm.
      if (frontEndPage() $= "c6e10782" && frontEndActivate(0xA6C37660, 0, 0))
         onlineGo("confirm");
   }
   else if (%step $= "confirm")
   {
      if (frontEndAnswerBox(0xF4514DC4))
         onlineGo("created");
   }
   else if (%step $= "created")
   {
      if ($Online::status["MTCreated"] !$= "")
      {
         $Online::game = $Online::status["MTCreated"];
         clientSay("the game is open");
         onlineGo("accepted");
      }
   }
   else if (%step $= "accepted")
   {
      if (getField($Online::status["MTGameAccepted"], 0) $= $Online::game &&
          onlineInGame($Online::game))
      {
         clientSay("the game was accepted");
         onlineGo("games");
      }
   }
   else if (%step $= "find")
   {
      // The open-games page: the first row is accepted once listed.
      %row = frontEndListRow(0);
      if (%row !$= "")
      {
         $Online::game = getField(%row, 0);
         clientSay("an open game is listed");
         frontEndAcceptGame($Online::game);
         onlineGo("join");
      }
      else if (frontEndPage() $= "4e889c7f" && getRealTime() > $Online::nextList)
      {
         $Online::nextList = getRealTime() + 250;
         frontEndRequestRows(0, 10);
      }
   }
   else if (%step $= "join")
   {
      if ($Online::status["MTJoinOpenGame"] $= $Online::game && onlineInGame($Online::game))
      {
         clientSay("the game was joined");
         onlineGo("games");
      }
   }
   else if (%step $= "games")
   {
      // The active games: the list takes the game and downloads its match.
      commandToServer("requestPlayerActiveGames", GetUserName());
      $Online::turn = 0;
      onlineGo("download");
   }
   else if (%step $= "download")
   {
      if (onlineMatchOfTurn($Online::turn))
      {
         onlineGo("planning");
         onlinePlan($Online::turn);
      }
   }
   else if (%step $= "restart")
   {
      if ($Online::statusCount["LoggedIn"] > 1)
      {
         clientSay("logged in again");
         onlineGo("planning");
         onlinePlan($Online::turn);
      }
   }
   else if (%step $= "submitted")
   {
      if ($Online::status["MTSubmitted"] $= $Online::game)
      {
         $Online::status["MTSubmitted"] = "";
         clientSay("turn " @ ($Online::turn + 1) @ " submitted as side " @ $Online::side);
         onlineGo("collated");
      }
   }
   else if (%step $= "collated")
   {
      if (onlineMatchOfTurn($Online::turn + 1))
      {
         $Online::turn++;
         $Online::hash = onlineRunThrough($Online::turn);
         clientSay("turn " @ $Online::turn @ " hash=" @ $Online::hash);
         // After the first turn the driver kills the game server and starts
         // it again; the front end logs in again by itself.
         if ($Online::turn == 1)
            onlineGo("restart");
         else if ($Online::turn < $Online::turns)
         {
            onlineGo("planning");
            onlinePlan($Online::turn);
         }
         else
         {
            commandToServer("ReportMTResult", $Online::game, $Online::turn, onlineOutcome(),
                            $Online::hash);
            onlineGo("result");
         }
      }
   }
   else if (%step $= "result")
   {
      if (getField($Online::status["ResultCounted"], 0) $= $Online::game)
      {
         clientSay("result " @ getField($Online::status["ResultCounted"], 1));
         writeLine("mt-result game=" @ $Online::game @ " turns=" @ $Online::turn @ " hash=" @
                   $Online::hash);
         $Online::statsSeen = $Online::statusCount["SetMyStats"];
         commandToServer("GetMyStats");
         onlineGo("record");
      }
   }
   else if (%step $= "record")
   {
      // The player's record after the counted result: wins, losses, draws
      // and games played.
      if ($Online::statusCount["SetMyStats"] > $Online::statsSeen)
      {
         %stats = $Online::status["SetMyStats"];
         clientSay("record " @ getField(%stats, 1) @ "-" @ getField(%stats, 2) @ "-" @
                   getField(%stats, 3) @ " played " @ getField(%stats, 5));
         frontEndGoto(0x37F34488);
         onlineGo("quick");
      }
   }
   else if (%step $= "quick")
   {
      // The quick match opens the paired game at turn 0.
      %header = readEncHeader($Online::match);
      if (frontEndPage() $= "bd18f608" && getField(%header, 0) !$= $Online::game &&
          getField(%header, 5) $= "0")
      {
         clientSay("quick match game=" @ getField(%header, 0) @ " turn 0");
         if (!$Online::creates)
         {
            clientSay("done");
            return clientFinish(0);
         }
         // The creator watches the finished game from the replay browser.
         frontEndGoto(0xF9CCECB9);
         onlineGo("channels");
      }
   }
   else if (%step $= "channels")
   {
      // The player's own matches.
      if (frontEndPage() $= "f9ccecb9" && frontEndActivate(0x6E7E7EAD, 0, 0))
         onlineGo("replays");
   }
   else if (%step $= "replays")
   {
      %row = frontEndListRow(0);
      if (getField(%row, 0) $= $Online::game)
      {
         frontEndDownloadReplay(getField(%row, 1));
         onlineGo("replay");
      }
      else if (frontEndPage() $= "d70a5ff9" && getRealTime() > $Online::nextList)
      {
         $Online::nextList = getRealTime() + 250;
         frontEndRequestRows(0, 10);
      }
   }
   else if (%step $= "replay")
   {
      %replay = "memory:vorsk/recMTReplay.enc";
      if (getField(readEncHeader(%replay), 0) $= $Online::game)
      {
         $Online::match = %replay;
         clientSay("replay hash=" @ onlineRunThrough($Online::turns));
         clientSay("done");
         return clientFinish(0);
      }
   }
   schedule(50, 0, "clientTick");
}

schedule(50, 0, "clientTick");
