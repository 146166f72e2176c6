// The firefight's arena: three against three with the project's unit types,
// low cover in the middle, one "event_1_explode_100" zone and the
// "triggerEvent_1_0_0" zone that sets it off when any unit enters. Both
// squads advance, engaging on sight. buildArena() loads it into the match
// at time 0, as one turn that ends at $Fight::end.

$Fight::end = 19968;

// The match the arena plays in: one side's view, no end conditions and no
// per-tick HUD callback.
function newFirefightMatch()
{
   new VorskManager(Match) {
      visMode = 0;
      singlePlayer = 1;
      checkEndCons = 0;
      DisableVorskTicking = 1;
   };
}

// A unit of the side at (x, y) that engages on sight and walks to (tx, ty).
function addFighter(%type, %side, %x, %y, %tx, %ty)
{
   %unit = Arena.addUnit(%x, %y, 0, %side, %type, "");
   planAddOrder(Arena, %unit, 0, "EOSOrder");
   planAddWaypoint(Arena, %unit, %tx, %ty, "");
   return %unit;
}

function buildArena()
{
   new ScriptEncounter(Arena);
   Arena.newEncounter();
   Arena.addTrigger(0, 0, 1000, 600, "gameZone");
   // Low cover across the middle, with gaps.
   Arena.addWall(420, 100, 8, 100, 1);
   Arena.addWall(420, 400, 8, 100, 1);
   Arena.addWall(572, 250, 8, 100, 1);
   // A full wall that keeps the north pair apart at first.
   Arena.addWall(496, 0, 8, 80, 0);
   // Whoever walks into the middle lane east of the cover sets off a blast around it.
   Arena.addTrigger(700, 260, 40, 80, "triggerEvent_1_0_0");
   Arena.addTrigger(660, 250, 100, 100, "event_1_explode_100");

   // The machine gunner of side 1 ducks behind the north cover.
   %mg = addFighter("MachineGunner", 1, 80, 150, 400, 150);
   planAddOrder(Arena, %mg, 0, "DuckOrder");
   addFighter("Sniper", 1, 80, 300, 300, 300);
   addFighter("ShotGunner", 1, 80, 450, 400, 450);
   addFighter("MachineGunner", 2, 920, 150, 620, 150);
   addFighter("ShotGunner", 2, 920, 300, 640, 300);
   addFighter("RocketMan", 2, 920, 450, 560, 450);

   Arena.actuallyLoad();
   Arena.delete();
   Match.firstSeed = 2468;
   Match.turnStartTime = 0;
   Match.turnEndTime = $Fight::end;
   forceGoToBeginning();
   checkEq(getNUnitsForTeam(1) @ "v" @ getNUnitsForTeam(2), "3v3", "the squads at the start");
}
