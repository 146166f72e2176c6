// Entry zones are the triggers beginning with "ep"; an index equal to the
// count gives the empty text.
new ScriptEncounter(Zones);
Zones.newEncounter();
Zones.addTrigger(1, 2, 3, 4, "ep1");
Zones.addTrigger(5, 6, 7, 8, "EPside", 2);
Zones.addTrigger(0, 0, 9, 9, "start1");
Zones.saveEncounter("enc/zones.enc");
assertEq(Zones.getEPZCount(), 0);

new ScriptEncounter(Loaded);
Loaded.loadEncounter("enc/zones.enc");
assertEq(Loaded.getEPZCount(), 2);
assertEq(Loaded.getEPZ(0), "1 2 3 4");
assertEq(Loaded.getEPZ(1), "5 6 7 8");
assertEq(Loaded.getEPZ(2), "");
assertEq(Loaded.getEPZ(-1), "");
Loaded.dignify();
assertEq(Loaded.getEPZCount(), 0);
assertEq(Loaded.getTriggerByName("ep1"), "");
