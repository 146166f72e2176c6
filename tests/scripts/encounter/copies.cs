// Copies: byte for byte without a new name, renamed with one; a copy of a
// file that is not there writes nothing; the file hash follows the bytes.
new ScriptEncounter(Source);
Source.newEncounter();
Source.addTrigger(0, 0, 100, 100, "gameZone");
Source.addTrigger(5, 5, 10, 10, "move2", 2);
Source.saveEncounter("enc/copy_source.enc");

copyEncounter("enc/copy_source.enc", "enc/copy_same.enc");
assertEq(encounterFileHash("enc/copy_same.enc"), encounterFileHash("enc/copy_source.enc"));
assertEq(strlen(encounterFileHash("enc/copy_same.enc")), 16);

copyEncounter("enc/copy_source.enc", "enc/copy_named.enc", "Named copy");
assertEq(readEncHeader("enc/copy_named.enc"), "Named copy");
assertTrue(encounterFileHash("enc/copy_named.enc") !$= encounterFileHash("enc/copy_source.enc"));

writeEncHeader("enc/copy_named.enc", "Renamed");
assertEq(readEncHeader("enc/copy_named.enc"), "Renamed");

copyEncounter("enc/no_such.enc", "enc/copy_none.enc");
assertEq(encounterFileHash("enc/copy_none.enc"), "");

reverseEncounter("enc/copy_source.enc", "enc/copy_reversed.enc", "Reversed");
assertEq(readEncHeader("enc/copy_reversed.enc"), "Reversed");

new ScriptEncounter(Reversed);
Reversed.loadEncounter("enc/copy_reversed.enc");
assertEq(Reversed.getTriggerByName("move2"), "5 5 10 10");
Reversed.clearTriggers();
assertEq(Reversed.getTriggerByName("gameZone"), "");
assertEq(Reversed.getBidArea(), 0);
Reversed.delete();
