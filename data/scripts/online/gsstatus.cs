// The game server's statuses as the scripts see them. The front end compares
// status names by their FNV-1 hash; three of them it knows only by hash, and
// ours carry names with those hashes (the server's table is the same):
//    MTGameGone2AYs3P     0x6F3CDEF3  the game is gone: delete it
//    MTQuickCreate22HMA3  0x4B7CD462  quick match: create a game against this key
//    MTQuickWait0AKbNi    0x201CA5DD  quick match: wait for a game from this key
// The login's own statuses are answered here first; every status then goes
// to the front end.

$GS::statusNames = "LoggedIn LoggedOut LoginFailed NotLoggedIn EulaRequired SetMyStats " @
                   "MTSubmitted MTSubmittedAlready MTSubmitRefused MTNewTurn MTGameGone2AYs3P " @
                   "MTOppPrimed MTOppStatus MTNewGame MTGameSurrendered MTGameAccepted " @
                   "MTCreated MTCreateFailed MTJoinOpenGame MTAcceptRefused MTTooManyGames " @
                   "MTQuickCreate22HMA3 MTQuickWait0AKbNi Favourite ResultReported " @
                   "ResultCounted ResultRefused GiveUpRefused DownloadRefused UploadRefused " @
                   "InGameStatusRefused FavouriteRefused ReportStatRefused UnknownCommand";

function gsOnStatus(%name, %data)
{
   if (%name $= "LoggedIn")
   {
      $GS::loggedIn = 1;
   }
   else if (%name $= "LoggedOut")
      $GS::loggedIn = 0;
   else if (%name $= "EulaRequired")
      $connectEULAHash = qvlFrontEndEulaReceived("memory:vorsk/eula.txt");
   else if (%name $= "MTQuickCreate22HMA3" || %name $= "MTQuickWait0AKbNi")
      $GS::matchmakingStatus = %name TAB %data;
   qvlFrontEndServerStatusMessage(%name, %data);
}
