// Our game-server scripts define every script function the program calls,
// their status table names only statuses our server sends, and their field
// escapes and file checks hold. Run as the program's entry script from the
// source folder.

exec("tests/scripts/lib/checks.cs");

check(exec("data/scripts/arguments.cs"), "the arguments load");
check(exec("data/scripts/online/gslink.cs"), "the link loads");
check(exec("data/scripts/online/gsstatus.cs"), "the statuses load");
check(exec("data/scripts/online/gscommands.cs"), "the commands load");

%catalogue = "commandToServer loginToGS logOff GetUserName GetIsConnected sendMTToGSIfOnline " @
             "IsWaitingForOpponentTurn GetCurrentMt GetCurrentMtTurn SetCurrMtOppUserId " @
             "GetCurrMtOppUserId setOpponentName createGame_Submit createGame_SubmitSpecial " @
             "getMatchmakingStatus setCampStatus sendFileToGS sendFriendsListToServer " @
             "onEulaDeclined getClientEulaFilename";
for (%i = 0; %i < getWordCount($GS::displayTypes); %i++)
   %catalogue = %catalogue SPC "createGame_Gen" @ getWord($GS::displayTypes, %i) @ "Enc";
for (%i = 0; %i < getWordCount($GS::serverTypes); %i++)
   %catalogue = %catalogue SPC "createCustomGame_Gen" @ getWord($GS::serverTypes, %i) @ "Enc";
for (%i = 0; %i < getWordCount(%catalogue); %i++)
   check(isFunction(getWord(%catalogue, %i)), getWord(%catalogue, %i) @ " is defined");

// Every status the scripts know is one the server sends.
%server = new FileObject();
check(%server.openForRead("tools/vorsk-gameserver/Server.cpp"), "the server's source reads");
%source = "";
while (!%server.isEOF())
   %source = %source @ %server.readLine() @ "\n";
%server.delete();
for (%i = 0; %i < getWordCount($GS::statusNames); %i++)
{
   %name = getWord($GS::statusNames, %i);
   check(strstr(%source, "\"" @ %name @ "\"") >= 0, "the server sends " @ %name);
}

// Fields travel escaped and come back whole; a broken escape is refused.
%field = "a\tb\\c\nd\\t";
checkEq(gsEscape(%field), "a\\tb\\\\c\\nd\\\\t", "the escape");
checkEq(gsUnescape(gsEscape(%field)), %field, "the round trip");
$GS::badEscape = false;
checkEq(gsUnescape("bad\\x"), "", "a broken escape");
check($GS::badEscape, "a broken escape is seen");

// Without a link nothing goes out, and a file outside the front end's names
// is refused.
checkEq(GetIsConnected(), "0", "not connected");
check(!commandToServer("GetRankingsInfo"), "no command without a link");
check(!sendMTToGSIfOnline("MPMatch1_1.enc"), "no turn without a link");
gsReceiveFile("../prefs.txt", 10, 10);
check(!isObject($GS::dumpFile), "a name outside vorsk/ is refused");
gsReceiveFile("vorsk/eula.txt", 10, 5000000);
check(!isObject($GS::dumpFile), "a file above 4 MiB is refused");

finishChecks("catalogue");
