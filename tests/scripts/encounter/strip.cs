// stripEncounter keeps only the game-zone and power triggers, last first.
new ScriptEncounter(StripSource);
StripSource.newEncounter();
StripSource.addTrigger(0, 0, 900, 900, "gameZone");
StripSource.addTrigger(10, 10, 20, 20, "move1", 1);
StripSource.addTrigger(30, 30, 40, 40, "powerNode");
StripSource.saveEncounter("enc/strip_in.enc");
stripEncounter("enc/strip_in.enc", "enc/strip_out.enc", "stripped");
assertEq(readEncHeader("enc/strip_out.enc"), "stripped");

new ScriptEncounter(Stripped);
Stripped.loadEncounter("enc/strip_out.enc");
assertEq(Stripped.getFirstTriggerWithPrefix(""), "30 30 40 40");
assertEq(Stripped.getTriggerByName("gameZone"), "0 0 900 900");
assertEq(Stripped.getTriggerByName("move1"), "");
Stripped.removeTriggerByName("powerNode");
assertEq(Stripped.getFirstTriggerWithPrefix(""), "0 0 900 900");
