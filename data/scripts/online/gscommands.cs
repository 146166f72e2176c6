// The script functions the program calls to reach the game server: the
// commands, the login, the turns and uploads, and the values of the game
// being played. Every one of them is here, so that none answers "" for want
// of a definition.

$GS::userKey = "";
$GS::currentMt = "";
$GS::currentMtTurn = "";
$GS::oppUserId = "";
$GS::oppName = "";
$GS::matchmakingStatus = "";
$GS::waitingForOpponentTurn = 0;
// The server's game types after the names the create pages show.
$GS::displayTypes = "Extermination Secure Disputed Hostage Charge";
$GS::serverTypes = "Extermination Secure2 Disputed HostageCamp Charge";

// A command and up to nine arguments; trailing empty arguments are not sent.
function commandToServer(%name, %a0, %a1, %a2, %a3, %a4, %a5, %a6, %a7, %a8)
{
   return gsSendLine(%name, %a0, %a1, %a2, %a3, %a4, %a5, %a6, %a7, %a8);
}

// (local id as 16 hex digits, unused): opens the link; the login line goes
// once it is open, or now when it is.
function loginToGS(%userKey, %unused)
{
   $GS::userKey = %userKey;
   if ($GS::connected)
      gsSendLogin();
   else
      gsConnect();
}

// The ticket is a secret: it goes on the wire only, never into a log.
function gsSendLogin()
{
   if ($GS::userKey $= "")
      return;
   %hash = $pref::Net::iNet_EULA_Accepted_Hash;
   if (%hash $= "")
      %hash = 0;
   gsSendLine("LOGIN", $GS::userKey, GetAuthTicket(), %hash);
}

function logOff()
{
   gsDisconnect();
}

function GetUserName()
{
   return $GS::userKey;
}

function GetIsConnected()
{
   return $GS::connected && $GS::loggedIn ? "1" : "0";
}

// The path a file object reads the "memory:" file of the name by.
function gsMemoryPath(%name)
{
   if (strpos(%name, "memory:") == 0)
      return %name;
   return "memory:" @ %name;
}

// The outgoing turn file (a "memory:" file) goes to the server when the link
// is up; the game list sends it again until the server acknowledges it.
function sendMTToGSIfOnline(%file)
{
   if (GetIsConnected() $= "0")
      return false;
   return gsUpload(gsMemoryPath(%file), %file);
}

function IsWaitingForOpponentTurn()
{
   return $GS::waitingForOpponentTurn ? "true" : "false";
}

function GetCurrentMt()
{
   return $GS::currentMt;
}

function GetCurrentMtTurn()
{
   return $GS::currentMtTurn;
}

function SetCurrMtOppUserId(%id)
{
   $GS::oppUserId = %id;
}

function GetCurrMtOppUserId()
{
   return $GS::oppUserId;
}

function setOpponentName(%name, %open)
{
   $GS::oppName = %open $= "Open" ? "Open" : %name;
}

// (opponent key or "Open", server game type, dark flag, turns, turn length in
// ms, seconds a seat may take): the game is made when the level the create
// page generated ("memory:level.enc") has arrived.
function createGame_Submit(%opponent, %type, %dark, %turns, %turnMs, %seatSeconds)
{
   if (!gsSendLine("createGame_Submit", %opponent, %type, %dark, %turns, %turnMs, %seatSeconds))
      return false;
   return gsUpload("memory:level.enc", "level.enc");
}

// An arena game on a special skirmish's encounter (encounter file, opponent
// key or "Open", dark flag, turns, the special's 1-based index, its theme):
// the encounter becomes the game's level.
function createGame_SubmitSpecial(%encounter, %opponent, %dark, %turns, %special, %theme)
{
   if (!isObject(Match) || encounterFileHash(%encounter) $= "")
   {
      error("vorsk: the arena's encounter " @ %encounter @ " does not load");
      return false;
   }
   loadEncounter(%encounter);
   saveEncounter("memory:level.enc");
   return createGame_Submit(%opponent, "Extermination", %dark, %turns, 5000, 252900);
}

// Generates the level of a new game from the settings object (its seed,
// else the preset's) with our level generator into "memory:level.enc".
function gsGenerateLevel(%settings)
{
   if (!isObject(Match) || !isFunction("generateLevel"))
   {
      error("vorsk: no level generator to make a game's level with");
      return false;
   }
   %seed = isObject(%settings) ? %settings.seed : "";
   if (generateLevel(%seed) == 0)
      return false;
   saveEncounter("memory:level.enc");
   return encounterFileHash("memory:level.enc") !$= "";
}

function createGame_GenExterminationEnc(%settings) { return gsGenerateLevel(%settings); }
function createGame_GenSecureEnc(%settings) { return gsGenerateLevel(%settings); }
function createGame_GenDisputedEnc(%settings) { return gsGenerateLevel(%settings); }
function createGame_GenHostageEnc(%settings) { return gsGenerateLevel(%settings); }
function createGame_GenChargeEnc(%settings) { return gsGenerateLevel(%settings); }
function createCustomGame_GenExterminationEnc(%settings) { return gsGenerateLevel(%settings); }
function createCustomGame_GenSecure2Enc(%settings) { return gsGenerateLevel(%settings); }
function createCustomGame_GenDisputedEnc(%settings) { return gsGenerateLevel(%settings); }
function createCustomGame_GenHostageCampEnc(%settings) { return gsGenerateLevel(%settings); }
function createCustomGame_GenChargeEnc(%settings) { return gsGenerateLevel(%settings); }

// The last pairing of the quick match: the status name and the key.
function getMatchmakingStatus()
{
   return $GS::matchmakingStatus;
}

function setCampStatus(%want, %kind)
{
   if (%want $= "Want")
      $GS::matchmakingStatus = "";
   return gsSendLine("setCampStatus", %want, %kind);
}

function sendFileToGS(%file, %name, %flag)
{
   return gsUpload(%file, %name);
}

// The friends' ids go up as a file; the server answers "vorsk/flist.txt".
function sendFriendsListToServer()
{
   if (!$GS::loggedIn || !WriteFriendsListToFile("vorsk/friends.txt"))
      return false;
   return gsUpload("vorsk/friends.txt", "friends.txt");
}

// The file the terms screen shows: the terms text the game server sent.
function getClientEulaFilename()
{
   return "memory:vorsk/eula.txt";
}

function onEulaDeclined()
{
   gsDisconnect();
}

// Plays an online game from its match record, a file of "memory:" the
// front end loaded from the game list: the match takes the game as the
// record holds it.
function loadMTOffline(%file, %flag)
{
   %path = strstr(%file, "memory:") == 0 ? %file : "memory:" @ %file;
   if (!isObject(Match) || encounterFileHash(%path) $= "")
   {
      error("vorsk: the online game's match record " @ %file @ " does not load");
      return false;
   }
   loadEncounter(%path);
   return true;
}
