// The match manager and its settings as scripts make and read them.

%m = new VorskManager(M) {
  visMode = 0;
  singlePlayer = 1;
  checkEndCons = 0;
  DisableVorskTicking = 1;
  aiProcess = 0;
};
assertTrue(isObject(M));
assertEq(M.getClassName(), "VorskManager");
assertTrue(M.isMemberOfClass("t2dSceneObject"));

// Persistent fields start at their initial values and take writes.
assertTrue(M.turnEndTime == 1000000);
assertEq(M.activeTeam, "1");
assertEq(M.firstSeed, "-1");
assertEq(M.symPoint, "-1");
assertEq(M.team1Name, "Team 1");
assertEq(M.team2CurName, "Unknown");
assertEq(M.spActionTime, "1000");
assertEq(M.DisableVorskTicking, "1");
M.turnEndTime = 4992;
M.symetricalGen = 1;
M.symPoint = 450;
M.team1Name = "Reds";
M.mpCommands[3] = "$arena 2";
M.targetBoxLine = "1 0.5 0 1";
assertEq(M.turnEndTime, "4992");
assertEq(M.symetricalGen, "1");
assertEq(M.symPoint, "450");
assertEq(M.team1Name, "Reds");
assertEq(M.mpCommands[3], "$arena 2");
assertEq(M.targetBoxLine, "1 0.5 0 1");

// Settings: the defaults of a generated level.
%s = new MatchSettings(S);
assertTrue(isObject(S));
assertEq(S.GetLevelWidthUnits(), "900");
assertEq(S.GetLevelHeightUnits(), "900");
assertEq(S.GetTurnLimit(), "10");
assertEq(S.GetSquad1Count(), "0");
assertEq(S.GetGameMode(), "0");

// The generated level's settings: rooms and deterioration from the room bias.
%ms = StoreRandomSkirmishMapSettings(1200, 1000, 77, 10);
assertTrue(isObject(%ms));
assertEq(%ms.GetLevelWidthUnits(), "1200");
assertEq(%ms.GetLevelHeightUnits(), "1000");
assertEq(%ms.GetRandomSeed(), "77");
assertEq(%ms.GetNumberOfRoomsPercentage(), "100");
assertEq(%ms.GetDeteriorationPercentage(), "0");
%ms = StoreRandomSkirmishMapSettings(900, 900, 5, 0);
assertEq(%ms.GetNumberOfRoomsPercentage(), "30");
assertEq(%ms.GetDeteriorationPercentage(), "70");
assertEq(StoreRandomSkirmishMapSettings(900, 900), "");

// Integer arithmetic in 32 bits.
assertEq(MathAdd(2147483647, 1), "-2147483648");
assertEq(MathSub(5, 7), "-2");
assertEq(MathMul(-3, 4), "-12");
assertEq(MathDiv(7, 2), "3");
assertEq(MathDiv(-7, 2), "-3");
assertEq(MathDiv(1, 0), "0");
assertEq(MathAdd(1), "");

assertTrue(canAutosave());
assertFalse(isJorixPlaying());
assertFalse(isReplay());

M.delete();
assertFalse(isObject(M));
