// reverseEncounter swaps sides 1 and 2 and leaves every other side as it is;
// stripEncounter drops the units.
new VorskManager(M);
new PlayerData(Sniper) { name = "Sniper"; };

new ScriptEncounter(Sides);
Sides.newEncounter();
assertEq(Sides.addUnit(10, 10, 0, 1, "Sniper", ""), 1);
Sides.addUnit(20, 20, 0, 1, "Sniper", "");
Sides.addUnit(30, 30, 0, 2, "Sniper", "");
Sides.addUnit(40, 40, 0, 0, "Sniper", "");
assertEq(Sides.addUnit(50, 50, 0, 1, "NoSuchType", ""), -1);
Sides.addTrigger(0, 0, 500, 500, "gameZone");
Sides.saveEncounter("enc/sides.enc");

reverseEncounter("enc/sides.enc", "enc/sides_reversed.enc");
new ScriptEncounter(Reversed);
Reversed.loadEncounter("enc/sides_reversed.enc");
assertEq(Reversed.getNUnitsForTeam(1), 1);
assertEq(Reversed.getNUnitsForTeam(2), 2);
assertEq(Reversed.getNUnitsForTeam(0), 1);
assertEq(Reversed.getNUnitsForTeam(3), 0);

stripEncounter("enc/sides.enc", "enc/sides_stripped.enc");
new ScriptEncounter(Stripped);
Stripped.loadEncounter("enc/sides_stripped.enc");
assertEq(Stripped.getNUnitsForTeam(1), 0);
assertEq(Stripped.getTriggerByName("gameZone"), "0 0 500 500");
