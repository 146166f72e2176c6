// Collating two sides' turn files: the next turn starts one turn length
// after the later of the two starts, a side unit whose plan in the first
// file is at least as long as in the second comes from the first and stops
// being a side unit for good, and a missing input writes nothing.
new VorskManager(M);
new PlayerData(Sniper) { name = "Sniper"; };

// One side's turn file: a side unit of side 1 whose plan has that many more
// waypoints, a unit of each side, the turn from start to start + 4992.
function sideTurn(%name, %waypoints, %start, %path)
{
   %enc = new ScriptEncounter(%name);
   %enc.newEncounter();
   %enc.addTrigger(0, 0, 500, 500, "gameZone");
   %side = %enc.addUnit(50, 50, 0, 1, "Sniper", "none*0*sideUnit");
   %enc.addUnit(60, 100, 0, 1, "Sniper", "");
   %enc.addUnit(400, 100, 0, 2, "Sniper", "");
   for (%i = 0; %i < %waypoints; %i++)
      planAddWaypoint(%enc, %side, 100 + 40 * %i, 50, "");
   %enc.actuallyLoad();
   M.turnStartTime = %start;
   M.turnEndTime = %start + 4992;
   saveEncounter(%path);
}

sideTurn(SideOne, 2, 5000, "enc/collate_a.enc");
sideTurn(SideTwo, 0, 10000, "enc/collate_b.enc");

assertTrue(collateTurnFiles("enc/collate_a.enc", "enc/collate_b.enc", "enc/collate_next.enc"));
loadEncounter("enc/collate_next.enc");
assertEq(M.turnStartTime, 14992, "the later start plus the first file's turn length");

new ScriptEncounter(Next);
Next.loadEncounter("enc/collate_next.enc");
assertEq(Next.getNUnitsForTeam(1), 2);
assertEq(Next.getNUnitsForTeam(2), 1);
assertEq(Next.getNNonSideUnitsForTeam(1), 2, "the side unit came from the first file as a plain unit");

// The longer plan in the second file: the side unit stays one and comes from there.
sideTurn(SideThree, 3, 10000, "enc/collate_c.enc");
assertTrue(collateTurnFiles("enc/collate_a.enc", "enc/collate_c.enc", "enc/collate_kept.enc"));
new ScriptEncounter(Kept);
Kept.loadEncounter("enc/collate_kept.enc");
assertEq(Kept.getNUnitsForTeam(1), 2);
assertEq(Kept.getNNonSideUnitsForTeam(1), 1);

assertTrue(!collateTurnFiles("enc/collate_a.enc", "enc/no_such.enc", "enc/collate_none.enc"));
assertEq(encounterFileHash("enc/collate_none.enc"), "");
