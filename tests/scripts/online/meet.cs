// Two instances of the game meet through our online service: each sees the
// other as a friend online and playing, the one with the lower user id hosts
// a lobby the other lists and joins, they chat and share member data, a kick
// from the guest is ignored and the host's kick sends the guest away, and
// both hear pings over an authenticated peer link. Every step prints one
// "meet:" line; the driver compares them.

function meetSay(%line) {
  writeLine("meet: " @ %line);
}

function meetFinish(%code, %why) {
  if (%why !$= "")
    meetSay(%why);
  $Vorsk::exitCode = %code;
  quit();
}

// What the other instance did, as the diagnostic client reports it.
function meetHear(%line) {
  %what = getWord(%line, 0);
  if ($Meet::host) {
    if (%what $= "created") {
      meetSay("lobby created");
    } else if (%what $= "entered") {
      meetSay("member entered");
      onlineDiagChat("hello from host");
    } else if (%what $= "chat" && getWord(%line, 1) $= $Meet::friend) {
      %text = getWords(%line, 2);
      if (%text $= "kick sent") {
        meetSay("still in the lobby");
        $Meet::kickSent = true;
      } else {
        meetSay("heard: " @ %text);
      }
    } else if (%what $= "memberdata" && getWord(%line, 1) $= $Meet::friend) {
      meetSay("member data " @ getWord(%line, 2));
      $Meet::memberData = true;
    } else if (%what $= "left") {
      meetSay("member left");
      $Meet::lobbyDone = true;
    }
  } else {
    if (%what $= "lobby" && getWords(%line, 3) $= "Meet" && !$Meet::joining) {
      meetSay("listed Meet");
      $Meet::joining = true;
      onlineDiagJoin(getWord(%line, 1));
    } else if (%what $= "joined") {
      meetSay("joined");
      onlineDiagChat("hello from guest");
      onlineDiagMemberData(7);
    } else if (%what $= "chat" && getWord(%line, 1) $= $Meet::friend) {
      meetSay("heard: " @ getWords(%line, 2));
      // Not the owner: the host ignores this kick.
      onlineDiagKick($Meet::friend);
      onlineDiagChat("kick sent");
    } else if (%what $= "kicked") {
      meetSay("kicked by the owner");
      $Meet::lobbyDone = true;
    }
  }
}

function meetTick() {
  if (getRealTime() > $Meet::deadline) {
    meetFinish(4, "timed out");
    return;
  }
  if ($Meet::friend $= "") {
    %friend = onlineDiagFriend();
    if (getField(%friend, 2) $= "1" && getField(%friend, 3) $= "1") {
      $Meet::friend = getField(%friend, 0);
      $Meet::host = strcmp(getField(%friend, 4), $Meet::friend) < 0;
      meetSay($Meet::host ? "host" : "guest");
      meetSay("friend " @ getField(%friend, 1) @ " online playing");
      if ($Meet::host)
        onlineDiagCreate("Meet");
    }
  } else {
    for (%line = onlineDiagNext(); %line !$= ""; %line = onlineDiagNext())
      meetHear(%line);
    if (!$Meet::host && !$Meet::joining && getRealTime() > $Meet::nextList) {
      $Meet::nextList = getRealTime() + 300;
      onlineDiagList();
    }
    if ($Meet::host && $Meet::kickSent && $Meet::memberData && !$Meet::kicked) {
      $Meet::kicked = true;
      onlineDiagKick($Meet::friend);
    }
    // The friend's link may not be registered yet: ask again while the link
    // is not up.
    %pings = onlineDiagLinkPings();
    if (%pings < 0 && getRealTime() > $Meet::nextLink) {
      $Meet::nextLink = getRealTime() + 500;
      onlineDiagLinkTo($Meet::friend);
    }
    if (!$Meet::pinged && %pings >= 2) {
      $Meet::pinged = true;
      meetSay("pings heard over the peer link");
    }
    // Done, the instance stays a while so that the other hears its pings too.
    if ($Meet::lobbyDone && $Meet::pinged && $Meet::quitAt $= "") {
      meetSay("done");
      $Meet::quitAt = getRealTime() + 8000;
    }
    if ($Meet::quitAt !$= "" && getRealTime() > $Meet::quitAt) {
      meetFinish(0, "");
      return;
    }
  }
  schedule(20, 0, "meetTick");
}

if (!onlineDiagStart()) {
  meetFinish(3, "no online lobbies");
} else {
  $Meet::deadline = getRealTime() + 40000;
  $Meet::quitAt = "";
  $Meet::friend = "";
  meetTick();
}
